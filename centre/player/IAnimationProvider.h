#pragma once

#include "platform/engine/Ref.h"

#include <memory>

#include <glm/vec3.hpp>

namespace Engine {
class Animator;
class RuntimeAnimatorController;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {

// Drives the character's animators from the movement input.
class IAnimationProvider {
public:
    virtual ~IAnimationProvider() = default;

    virtual void SetAnimations(const glm::vec3& input) = 0;
    virtual void SetAnimatorController(std::shared_ptr<Engine::RuntimeAnimatorController> controller) = 0;
    // None clears the vehicle animator.
    virtual void SetVehicleAnimator(Engine::Ref<Engine::Animator> animator) = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement
