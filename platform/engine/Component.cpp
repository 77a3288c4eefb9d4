/*
 * Forwards a component's lookups to its owning GameObject; without an owner transform() gives null
 * and CompareTag() false, while tag() requires one.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace Engine {

void Component::Reflect(Fields& /*fields*/) {}

Transform* Component::transform() const {
    return _gameObject != nullptr ? _gameObject->transform() : nullptr;
}

const std::string& Component::tag() const {
    return _gameObject->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject != nullptr && _gameObject->CompareTag(tag);
}

}  // namespace Engine
