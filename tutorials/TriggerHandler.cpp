/*
 * Turns the engine's trigger callbacks into OnEnter and OnExit signals for the player alone,
 * remembering the latest of the two.
 */
#include "tutorials/TriggerHandler.h"

#include "centre/player/PlayerController.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"

namespace Quorvella::Core {

ENGINE_REGISTER_COMPONENT(TriggerHandler);

void TriggerHandler::OnTriggerEnter(Engine::Collider* other) {
    if (IsPlayer(other)) {
        // Set before the signal is raised, so a subscriber that asks IsPlayerInside gets the new
        // answer.
        _isPlayerInside = true;
        OnEnter.Invoke();
    }
}

void TriggerHandler::OnTriggerExit(Engine::Collider* other) {
    if (IsPlayer(other)) {
        _isPlayerInside = false;
        OnExit.Invoke();
    }
}

// Only the collider's own object is asked for the controller, not its parents.
bool TriggerHandler::IsPlayer(const Engine::Collider* other) {
    return other != nullptr && other->gameObject() != nullptr &&
           other->gameObject()->GetComponent<QuorVella::Scripts::PlayerMovement::PlayerController>() !=
               nullptr;
}

}  // namespace Quorvella::Core
