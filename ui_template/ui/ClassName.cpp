#include "ui_template/ui/ClassName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Lirra::UI {

std::string ShortClassName(const std::type_info& type) {
    int                                          status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled != nullptr ? std::string(demangled.get()) : type.name();
    // Template arguments may hold "::" of their own; the class's own name ends before them.
    const size_t arguments = full.find('<');
    const size_t separator = full.rfind("::", arguments == std::string::npos ? std::string::npos : arguments);
    return separator == std::string::npos ? full : full.substr(separator + 2);
}

}  // namespace Lirra::UI
