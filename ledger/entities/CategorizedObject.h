#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <string>

namespace TembuPavro::Core {

// A scene object filed under a category name on the scene entity manager. In scene files the
// object is a reference; naming a component type picks that component, naming none picks the
// object's transform.
struct CategorizedObject {
    std::string                 Category;
    Engine::Ref<Engine::Object> Object;

    void Reflect(Engine::Fields& fields) {
        fields.Field("Category", Category);
        fields.Field("Object", Object);
    }
};

}  // namespace TembuPavro::Core
