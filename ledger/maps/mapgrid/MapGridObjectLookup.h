#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace TembuPavro::MapTool {

// The first component of type T in an object a map builder created: on the object itself, then on
// its active children depth first, each child's own components before its children's. The object
// itself is searched whether or not it is active, since a layer that starts hidden is switched
// off only after its objects were handed to the modifiers.
template <class T>
T* FirstComponentInCreatedObject(const Engine::GameObject* created) {
    if (created == nullptr) {
        return nullptr;
    }
    if (T* own = created->GetComponent<T>()) {
        return own;
    }
    for (const Engine::Transform* child : created->transform()->children()) {
        const Engine::GameObject* object = child->gameObject();
        if (!object->activeSelf()) {
            continue;
        }
        if (T* found = FirstComponentInCreatedObject<T>(object)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace TembuPavro::MapTool
