#pragma once

#include <string>
#include <typeinfo>

namespace Lirra::UI {

// A class's name without its namespaces and enclosing classes ("MainMenuScreen" for
// Lirra::UI::Template::MainMenuScreen), as the template finds a screen that is asked for without a
// name.
std::string ShortClassName(const std::type_info& type);

// ShortClassName of T, worked out once.
template <class T>
const std::string& ShortClassNameOf() {
    static const std::string name = ShortClassName(typeid(T));
    return name;
}

}  // namespace Lirra::UI
