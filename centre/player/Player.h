#pragma once

#include "centre/interaction_systems/Interactor.h"
#include "platform/engine/Behaviour.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace QuorVella {

// Marks the player character (the camera follows the object that carries it) and sends the
// interactables its collider meets through an interactor; the handler changes nothing in the game.
class Player final : public Engine::Behaviour {
    ENGINE_COMPONENT("Player")

public:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    void OnInteract(Quorvella::InteractionSystems::IInteractable& interactable,
                    Engine::GameObject*                           interactableObject);

    const Quorvella::InteractionSystems::Interactor& interactor() const { return _interactor; }

private:
    Quorvella::InteractionSystems::Interactor _interactor;
};

}  // namespace QuorVella
