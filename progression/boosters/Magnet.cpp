/*
 * Controls when the magnet's mesh and effect are visible and links the booster's signals to the
 * player controller. WhenActivated hides the effect, WhenTaken subscribes the controller and
 * listens to the player's token collector, and OnRewardAnimationComplete turns the effect on. From
 * then on the collector's area signal hides and shows the look, until HandleDestroyState restores
 * it and drops the listener. The flag _listeningToCollector and the token _exchangeAreaToken
 * change together, so at most one such listener is held.
 */
#include "progression/boosters/Magnet.h"

#include "centre/player/PlayerController.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/ui/Sprite.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/BoosterUIController.h"

namespace Boosters {

ENGINE_REGISTER_COMPONENT(Magnet);

using Player = QuorVella::Scripts::PlayerMovement::PlayerController;

void Magnet::Reflect(Engine::Fields& fields) {
    Booster::Reflect(fields);
    fields.Field("magnetMesh", magnetMesh);
    fields.Field("popupIcon", popupIcon);
    fields.Field("magnetTakenEffect", magnetTakenEffect);
}

Engine::Transform* Magnet::_targetTransform() const {
    const Player* const player = _playerController.Get();
    return player != nullptr ? player->magnetTakenPos.Get() : nullptr;
}

void Magnet::SetTakenLook(bool shown) {
    if (Engine::MeshRenderer* const mesh = magnetMesh.Get()) {
        mesh->set_enabled(shown);
    }
    if (Engine::GameObject* const effect = magnetTakenEffect.Get()) {
        effect->SetActive(shown);
    }
}

void Magnet::WhenActivated() {
    if (Engine::GameObject* const effect = magnetTakenEffect.Get()) {
        effect->SetActive(false);
    }
    Booster::WhenActivated();
}

void Magnet::OnPlayerStayHandler() {
    Booster::OnPlayerStayHandler();
    const Player* const      player = _playerController.Get();
    Engine::Transform* const target = player != nullptr ? player->magnetTakenPos.Get() : nullptr;
    // Returning right after the take keeps the popup from opening for a magnet that is already
    // taken.
    if (isSpecialSpawn) {
        WhenTaken(target);
        return;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    if (BoosterUIController* const hud = host != nullptr ? host->GetSystem<BoosterUIController>() : nullptr) {
        hud->ShowBoosterPopUp(this, target);
    }
}

void Magnet::WhenTaken(Engine::Transform* parentTransform) {
    // The callbacks capture this copy of the reference, not the booster, and resolve it again on
    // each call; when it yields null, the call does nothing. Both subscriptions come before the
    // base's take, so a signal raised during it already reaches the controller.
    const Engine::Ref<Player> player = _playerController;
    OnEffect.Subscribe(
        [player](Booster* booster) {
            if (Player* const controller = player.Get()) {
                controller->MagnetBoosterEffect(booster);
            }
        },
        LifetimeToken());
    OnDestroyed.Subscribe(
        [player](Booster* booster) {
            if (Player* const controller = player.Get()) {
                controller->MagnetOnDestroy(booster);
            }
        },
        LifetimeToken());
    Booster::WhenTaken(parentTransform);
    Player* const                              controller = player.Get();
    TokenAndMoneySystem::TokenCollector* const collector =
        controller != nullptr ? controller->tokenCollector.Get() : nullptr;
    // Without the flag a second take would add another listener and overwrite the stored token,
    // leaving the first with nothing to unsubscribe it by.
    if (collector != nullptr && !_listeningToCollector) {
        _exchangeAreaToken = collector->OnInteractTokenExchangeArea().Subscribe(
            [this](bool entered) { OnInteractTokenExchangeArea(entered); }, LifetimeToken());
        _listeningToCollector = true;
    }
}

void Magnet::OnRewardAnimationComplete(Engine::Transform* parent) {
    Booster::OnRewardAnimationComplete(parent);
    if (Engine::GameObject* const effect = magnetTakenEffect.Get()) {
        effect->SetActive(true);
    }
}

void Magnet::OnInteractTokenExchangeArea(bool entered) {
    SetTakenLook(!entered);
}

void Magnet::HandleDestroyState() {
    // The magnet may end while the player stands in an exchange area, with the mesh disabled.
    // Showing it here keeps that state from lasting into a later use; the effect, switched on as
    // well, is hidden by the next WhenActivated.
    SetTakenLook(true);
    StopListeningToCollector();
    Booster::HandleDestroyState();
}

void Magnet::StopListeningToCollector() {
    // Makes repeated calls harmless, and covers a magnet that ends without having found a
    // collector.
    if (!_listeningToCollector) {
        return;
    }
    _listeningToCollector = false;
    const Player* const controller = _playerController.Get();
    if (TokenAndMoneySystem::TokenCollector* const collector =
            controller != nullptr ? controller->tokenCollector.Get() : nullptr) {
        collector->OnInteractTokenExchangeArea().Unsubscribe(_exchangeAreaToken);
    }
    _exchangeAreaToken = {};
}

}  // namespace Boosters
