#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quorvella::Core {

// Tells whether the player (an object whose transform carries a PlayerController) stands in this
// object's trigger volume; other objects are ignored. Scenes may place it; nothing in the game
// subscribes to it. Registered apart from the areas' own trigger relay, which keys on the tag.
class TriggerHandler final : public Engine::Behaviour {
    ENGINE_COMPONENT("TutorialTriggerHandler")

public:
    bool IsPlayerInside() const { return _isPlayerInside; }

    Engine::Signal<> OnEnter;
    Engine::Signal<> OnExit;

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    static bool IsPlayer(const Engine::Collider* other);

    bool _isPlayerInside = false;
};

}  // namespace Quorvella::Core
