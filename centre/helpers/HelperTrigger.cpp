/*
 * Opens the helper popup when the player stands still inside a trigger volume. Awake looks up the
 * offer on boostObj, OnTriggerEnter remembers the player, and OnTriggerStay waits until that
 * player's movement provider reports no movement. The _isLock flag then holds back further popups
 * until OnTriggerExit or IsLockedFalse clears it.
 */
#include "centre/helpers/HelperTrigger.h"

#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/helpers/IHelperBoost.h"
#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "progression/boosters/BoosterUIController.h"

namespace Helpers {

using QuorVella::Scripts::PlayerMovement::PlayerController;

ENGINE_REGISTER_COMPONENT(HelperTrigger);

void HelperTrigger::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("boostObj", boostObj);
}

void HelperTrigger::Awake() {
    if (Engine::GameObject* const offer = boostObj.Get()) {
        _boost = offer->GetComponent<IHelperBoost>();
    }
}

IHelperBoost* HelperTrigger::Boost() const {
    return _boost.Get();
}

void HelperTrigger::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    if (PlayerController* const player = other->gameObject()->GetComponent<PlayerController>()) {
        _player = player;
    }
}

void HelperTrigger::OnTriggerExit(Engine::Collider* other) {
    // Forgetting the player here means that OnTriggerStay can do nothing until the next
    // OnTriggerEnter finds a PlayerController again.
    if (other != nullptr && other->CompareTag("Player")) {
        _player = nullptr;
        _isLock = false;
    }
}

void HelperTrigger::OnTriggerStay(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player") || _isLock) {
        return;
    }
    const PlayerController* const player = _player.Get();
    if (player == nullptr || player->MovementProvider == nullptr || player->MovementProvider->IsMoving()) {
        return;
    }
    // Stay is reported repeatedly while the player remains inside, so the lock is what keeps the
    // sound and the popup from repeating. Walking on within the spot does not clear it.
    _isLock = true;
    const General::GameManager* const host = General::GameManager::Instance();
    if (host == nullptr) {
        return;
    }
    if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
        sounds->PlaySound(ComingPopUpsSound, 0.05f);
    }
    if (auto* const hud = host->GetSystem<Boosters::BoosterUIController>()) {
        hud->ShowHelperPopup(_boost.Get());
    }
}

}  // namespace Helpers
