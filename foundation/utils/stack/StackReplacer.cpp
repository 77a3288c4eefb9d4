/*
 * Computes each height from the item below, whose TargetY the previous step of the loop has just
 * written, so the list must come bottom first.
 */
#include "foundation/utils/stack/StackReplacer.h"

#include "platform/engine/Component.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Transform.h"

#include <cstddef>

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::StackSystem {

void StackReplacer::Apply(const std::vector<ICollectable*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        ICollectable* const item = items[i];
        float               height = 0.0f;
        if (i > 0) {
            const ICollectable* const below = items[i - 1];
            // Items adding 0.5, 0.3 and 0.2 end up at 0, 0.5 and 0.8; the top item's own value is
            // not used.
            height = below->TargetY() + below->DistanceValue();
        }
        TransformOf(item)->set_localPosition(glm::vec3(0.0f, height, 0.0f));
        item->set_TargetY(height);
    }
}

Engine::Transform* StackReplacer::TransformOf(ICollectable* item) {
    // A cross-cast from the interface to the component base; a null item also gives null and ends
    // in the exception.
    auto* const component = dynamic_cast<Engine::Component*>(item);
    if (component == nullptr || component->gameObject() == nullptr) {
        throw Engine::InvalidOperationException(
            "A carried item must be a scene component implementing ICollectable.");
    }
    return component->transform();
}

}  // namespace QuorVella::Scripts::StackSystem
