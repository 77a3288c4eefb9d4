/*
 * Both lookups go through the collider, so a miss, with its null collider, answers nullptr and
 * callers need no check first.
 */
#include "platform/engine/physics/RaycastHit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Engine {

Transform* RaycastHit::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

}  // namespace Engine
