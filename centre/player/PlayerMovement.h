#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Engine {
class Animator;
class Camera;
class Joystick;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {

class AnimatorController;
class IInputProvider;
class MovementProvider;
class StateChecker;

// A simpler movement component than the player controller: every physics step it moves its body
// from its joystick at a fixed speed relative to `cam` and passes the input strength to the
// animator. No scene of the game carries it.
class PlayerMovement final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerMovement")

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void FixedUpdate() override;

    void SetSpeed(float value) { speed = value; }

    Engine::Ref<Engine::Joystick> joystick;
    float                         speed = 5;
    Engine::Ref<Engine::Camera>   cam;
    Engine::Ref<Engine::Animator> animator;

private:
    std::shared_ptr<IInputProvider>     _inputProvider;
    std::shared_ptr<MovementProvider>   _movementProvider;
    std::shared_ptr<AnimatorController> _animatorController;
    std::shared_ptr<StateChecker>       _stateChecker;
};

}  // namespace QuorVella::Scripts::PlayerMovement
