#pragma once

#include "centre/player/IAnimatorController.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/animation/Animator.h"

namespace QuorVella::Scripts::PlayerMovement {

// Writes the float "Velocity" and the bool "isCarry". The player controller does not use it; the
// simpler PlayerMovement component does.
class AnimatorController final : public IAnimatorController {
public:
    static constexpr int VelocityHash = Engine::Animator::StringToHash("Velocity");
    static constexpr int IsCarryHash = Engine::Animator::StringToHash("isCarry");

    explicit AnimatorController(Engine::Ref<Engine::Animator> animator) : _animator(std::move(animator)) {}

    void SetVelocity(float velocity) override {
        if (Engine::Animator* const animator = _animator.Get()) {
            animator->SetFloat(VelocityHash, velocity);
        }
    }
    void SetCarryState(bool carrying) override {
        if (Engine::Animator* const animator = _animator.Get()) {
            animator->SetBool(IsCarryHash, carrying);
        }
    }

private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace QuorVella::Scripts::PlayerMovement
