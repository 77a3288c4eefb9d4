#pragma once

#include "foundation/utils/stack/ICollectable.h"

#include <vector>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::StackSystem {

// Lays a stack's items out again, bottom first: the first at the local origin, each next one on
// top of the one below it (its height plus the height that one adds). Every item's TargetY is set
// to its new height.
class StackReplacer {
public:
    // Throws InvalidOperationException for an item that is not a scene component.
    static void Apply(const std::vector<ICollectable*>& items);

    // The transform of the component that implements the item; throws InvalidOperationException
    // when the item is not a scene component.
    static Engine::Transform* TransformOf(ICollectable* item);
};

}  // namespace QuorVella::Scripts::StackSystem
