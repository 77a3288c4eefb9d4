/*
 * Smooths the length of the movement input into one velocity and feeds it to the character's
 * animator and, while one is set, the vehicle's. Both get the same value in the same call, so
 * their blends stay in step.
 */
#include "centre/player/AnimationProvider.h"

#include "centre/player/AnimatorExtensions.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/animation/Animator.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace QuorVella::Scripts::PlayerMovement {

AnimationProvider::AnimationProvider(Engine::Ref<Engine::Animator> animator)
    : _animator(std::move(animator)) {}

void AnimationProvider::SetAnimations(const glm::vec3& input) {
    // With a step of 0.02 s the factor is 0.4, so full input from rest gives 0.4, 0.64, 0.784. The
    // upper clamp keeps steps longer than 0.05 s from overshooting.
    const float factor = std::clamp(Engine::Time::fixedDeltaTime() * 20.0f, 0.0f, 1.0f);
    _velocity += (glm::length(input) - _velocity) * factor;
    _velocity = std::clamp(_velocity, 0.0f, 1.0f);
    if (Engine::Animator* const animator = _animator.Get()) {
        animator->SetFloat(Extensions::AnimatorExtensions::VelocityHash, _velocity);
    }
    if (Engine::Animator* const vehicle = _vehicleAnimator.Get()) {
        vehicle->SetFloat(Extensions::AnimatorExtensions::VelocityHash, _velocity);
    }
}

void AnimationProvider::SetAnimatorController(std::shared_ptr<Engine::RuntimeAnimatorController> controller) {
    if (Engine::Animator* const animator = _animator.Get()) {
        animator->set_runtimeAnimatorController(std::move(controller));
    }
}

void AnimationProvider::SetVehicleAnimator(Engine::Ref<Engine::Animator> animator) {
    _vehicleAnimator = std::move(animator);
}

}  // namespace QuorVella::Scripts::PlayerMovement
