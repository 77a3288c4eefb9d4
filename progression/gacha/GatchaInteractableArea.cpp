/*
 * Moves gacha tokens from the player's wallet into the machine's saved count, one per step. The
 * physics callbacks drive it: entering stores the player's movement provider and transform,
 * staying starts a step whenever none is running, and leaving allows feeding again. A step feeds
 * one token, waits, then clears _feedRunning, so the repetition comes from OnTriggerStay and not
 * from a loop. The spin event blocks feeding until the player leaves, which keeps tokens from
 * flowing straight into the next spin.
 */
#include "progression/gacha/GatchaInteractableArea.h"

#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/player/PlayerController.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "progression/gacha/GatchaMachinePopup.h"
#include "progression/gacha/GatchaShared.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <exception>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GatchaInteractableArea);

void GatchaInteractableArea::Reflect(Engine::Fields& fields) {
    fields.Field("tokenPlace", tokenPlace);
    fields.Field("gatchaMachinePopup", gatchaMachinePopup);
}

void GatchaInteractableArea::OnEnable() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(GatchaShared::SpinTriggerEvent, this);
        // Remembers that the listener was really added, so OnDisable removes it only then.
        _isListening = true;
    }
}

void GatchaInteractableArea::OnDisable() {
    if (_isListening) {
        _isListening = false;
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(GatchaShared::SpinTriggerEvent, this);
        }
    }
    // A cancelled step returns without clearing the flag; left set, it would block feeding after
    // the area is enabled again.
    _feedRunning = false;
}

void GatchaInteractableArea::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType == GatchaShared::SpinTriggerEvent) {
        _playerCanExchangeGatchaToken = false;
    }
}

void GatchaInteractableArea::OnTriggerEnter(Engine::Collider* other) {
    // The first provider found is kept for later visits. While it is still null, each new entry
    // tries again.
    if (other == nullptr || !other->CompareTag("Player") || _movementProvider != nullptr) {
        return;
    }
    const auto* const player = other->GetComponent<Scripts::PlayerMovement::PlayerController>();
    if (player == nullptr) {
        return;
    }
    _movementProvider = player->MovementProvider;
    _player = other->transform();
}

void GatchaInteractableArea::OnTriggerStay(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    // Called repeatedly while the player is inside, so all four conditions are checked anew:
    // walking on pauses the feeding, and standing still resumes it.
    if (_movementProvider != nullptr && !_movementProvider->IsMoving() && _playerCanExchangeGatchaToken &&
        !_feedRunning) {
        // Set before the step starts, because the step itself clears it.
        _feedRunning = true;
        FeedStepAsync().Forget();
    }
}

void GatchaInteractableArea::OnTriggerExit(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    _playerCanExchangeGatchaToken = true;
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const CurrencyManager* const wallet = CurrencyManager::Instance();
        // Reports the tokens still in the wallet, or 0 without a wallet, on each exit of the
        // player.
        analytics->GatchaMachineUsed(wallet != nullptr ? wallet->GetGatchaTokenAmount() : 0);
    }
}

Engine::Task<void> GatchaInteractableArea::FeedStepAsync() {
    try {
        FeedOneToken();
        Engine::Task<void> wait = Engine::Delay(FeedIntervalMs, destroyCancellationToken());
        co_await Engine::Owned(this, wait);
    } catch (const Engine::OperationCanceledException&) {
        co_return;  // the area went away
    } catch (const std::exception& error) {
        // A failed step is logged and falls through to the line that clears the flag, so one error
        // doesn't stop the feeding for good.
        Engine::Debug::LogErrorFormat("GatchaInteractableArea: feeding failed: {}", error.what());
    }
    _feedRunning = false;
}

// Checks the limit, spends, saves, then animates, in that order. If a spin needs 3 tokens and the
// machine holds 2, this call saves 3 and the next returns at the limit without touching the
// wallet.
void GatchaInteractableArea::FeedOneToken() {
    const GatchaMachinePopup* const popup = gatchaMachinePopup.Get();
    if (popup == nullptr) {
        Engine::Debug::LogError("gatchaMachinePopup is not assigned.");
        return;
    }
    const int32_t inMachine = GatchaShared::TokensInMachine();
    if (inMachine >= popup->GetgatchaTokenAmountForSpin()) {
        return;
    }
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr || wallet->GetGatchaTokenAmount() < 1 || !wallet->ConsumeGatchaToken(1)) {
        return;
    }
    // Stored once the wallet has given the token, so a refused spend never fills the machine.
    Engine::PlayerPrefs::SetInt(GatchaShared::TokenAmountKey, inMachine + 1);
    // Raised after the save, so a listener that reads the stored count finds the new one.
    GatchaShared::Raise(GatchaShared::UpdateUIEvent);
    ObjectPools::Poolable<Engine::Transform>* const pool = GatchaShared::TokenPool();
    Engine::Transform* const token = pool != nullptr && pool->Pool != nullptr ? pool->Pool->Get() : nullptr;
    const Engine::Transform* const player = _player.Get();
    // The token is already paid and counted here, so a missing pool or player costs only the sound
    // and the jump.
    if (token == nullptr || player == nullptr) {
        return;
    }
    token->set_position(player->position() + glm::vec3(0, 1, 0));
    token->set_eulerAngles(glm::vec3(0, 90, 90));
    GatchaShared::PlaySound("SellJeton");
    Engine::Ref<Engine::Transform> jumping(token);
    const Engine::Transform* const target = tokenPlace.Get() != nullptr ? tokenPlace.Get() : transform();
    Extensions::Animations::JumpWithRotateAndAction(
        token, target, 1.5f, 0.5f, glm::vec3(90, 0, 90), [jumping]() {
            // The pool is looked up again and the token checked through its reference, since
            // either may have gone during the jump.
            ObjectPools::Poolable<Engine::Transform>* const tokens = GatchaShared::TokenPool();
            if (jumping.Get() != nullptr && tokens != nullptr && tokens->Pool != nullptr) {
                tokens->Pool->Release(jumping);
            }
        });
}

}  // namespace QuorVella
