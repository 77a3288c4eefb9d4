#pragma once

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/ShapeMath.h"

#include <cstddef>
#include <vector>

namespace PhysicsTests {

// The trigger contacts the physics world should hold among `all`, counted the slow way: every pair
// with a trigger on one side and a body on at least one, not of one body, whose shapes overlap.
inline size_t TriggerPairsByEveryPair(const std::vector<Engine::Collider*>& all) {
    size_t pairs = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Engine::Rigidbody* a = all[i]->attachedRigidbody();
            const Engine::Rigidbody* b = all[j]->attachedRigidbody();
            if ((all[i]->isTrigger() || all[j]->isTrigger()) && (a != nullptr || b != nullptr) && a != b &&
                Engine::detail::ShapeMath::Overlap(all[i]->ComputeWorldShape(),
                                                   all[j]->ComputeWorldShape())) {
                ++pairs;
            }
        }
    }
    return pairs;
}

}  // namespace PhysicsTests
