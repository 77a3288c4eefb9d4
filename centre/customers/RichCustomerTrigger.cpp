/*
 * Asks for the offer popup from three trigger callbacks: entering remembers the player's
 * controller, each stay step checks that he stands still, and one lock, cleared on exit, keeps the
 * request from repeating.
 */
#include "centre/customers/RichCustomerTrigger.h"

#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/player/PlayerController.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"

namespace Customers::RichCustomerSystem {

ENGINE_REGISTER_COMPONENT(RichCustomerTrigger);

using QuorVella::Scripts::PlayerMovement::PlayerController;

// Colliders without a PlayerController on their own object leave the remembered player unchanged.
void RichCustomerTrigger::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    if (PlayerController* const player = other->gameObject()->GetComponent<PlayerController>()) {
        _player = Engine::Ref<PlayerController>(player);
    }
}

void RichCustomerTrigger::OnTriggerStay(Engine::Collider* other) {
    if (other == nullptr || !other->gameObject()->CompareTag("Player") || _isLock) {
        return;
    }
    const PlayerController* const player = _player.Get();
    // A controller without a movement provider counts as standing still.
    if (player == nullptr || (player->MovementProvider != nullptr && player->MovementProvider->IsMoving())) {
        return;
    }
    // Locked before the sound and the event, so later stay steps stop at the first check.
    _isLock = true;
    const General::GameManager* const host = General::GameManager::Instance();
    if (auto* const sounds =
            host != nullptr ? host->GetSystem<Quorvella::Systems::Sound::SoundManager>() : nullptr) {
        sounds->PlaySound(ComingPopUpsSound, 0.05f);
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(OpenPopUpEvent);
    }
}

void RichCustomerTrigger::OnTriggerExit(Engine::Collider* other) {
    if (other == nullptr || !other->gameObject()->CompareTag("Player")) {
        return;
    }
    // Forgetting the player also blocks the popup until OnTriggerEnter finds a controller again.
    _player = nullptr;
    _isLock = false;
}

}  // namespace Customers::RichCustomerSystem
