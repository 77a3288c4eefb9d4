#pragma once

#include "foundation/utils/stack/ItemType.h"
#include "platform/engine/async/Task.h"

#include <any>

namespace QuorVella::Scripts::StackSystem {

// An item a player can carry in a stack, implemented by a scene component on the item's object.
// Collect and Drop are the item's own reaction to being collected or dropped (a flight, a bounce);
// the stack starts them and does not wait for them. The stack hands them the transform the item
// now belongs under (`Engine::Transform*`, null for the top level of the scene).
class ICollectable {
public:
    virtual ~ICollectable() = default;

    virtual General::ItemType Type() const = 0;
    // The item's height in the stack, kept by the stack.
    virtual float TargetY() const = 0;
    virtual void  set_TargetY(float value) = 0;
    // The height the item adds to the stack.
    virtual float DistanceValue() const = 0;

    virtual Engine::Task<void> Collect(std::any obj) = 0;
    virtual Engine::Task<void> Drop(std::any obj) = 0;
};

}  // namespace QuorVella::Scripts::StackSystem
