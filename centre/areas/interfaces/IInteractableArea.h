#pragma once

#include "platform/engine/async/Task.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace QuorVella::Scripts::Areas::Interfaces {

// An area the player walks into and out of, and which completes once its cost is covered.
class IInteractableArea {
public:
    virtual ~IInteractableArea() = default;

    virtual void               OnEnter(Engine::Collider* other) = 0;
    virtual void               OnExit(Engine::Collider* other) = 0;
    virtual Engine::Task<void> OnComplete() = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces
