#pragma once

#include "centre/player/IAnimationProvider.h"
#include "platform/engine/Ref.h"

namespace QuorVella::Scripts::PlayerMovement {

// Writes the smoothed input strength to the animator's float "Velocity" (and to the vehicle's
// animator while one is set), with the same smoothing as the input provider.
class AnimationProvider final : public IAnimationProvider {
public:
    explicit AnimationProvider(Engine::Ref<Engine::Animator> animator);

    void SetAnimations(const glm::vec3& input) override;
    void SetAnimatorController(std::shared_ptr<Engine::RuntimeAnimatorController> controller) override;
    void SetVehicleAnimator(Engine::Ref<Engine::Animator> animator) override;

    float Velocity() const { return _velocity; }

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Animator> _vehicleAnimator;
    float                         _velocity = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement
