/*
 * Copies wallet amounts into the HUD's counters and reveals two of them on game events. Start and
 * OnEnable both run UpdateTextFields and then UpdateActions: the first writes the current amounts,
 * the second subscribes to later changes. Wallet subscriptions end when the bar is disabled, while
 * event bus listening lasts until the reveal or OnDestroy, so a disabled bar can still react to a
 * popup or tutorial. One flag for the wallet and one for each bus event keep repeated calls from
 * joining twice.
 */
#include "shop/hud/Resources.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "rewards/gamer_road/GamerRoad.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "tutorials/TutorialSystem.h"

#include <memory>
#include <string>

namespace UI {

ENGINE_REGISTER_COMPONENT(Resources);

using QuorVella::CurrencyManager;
using QuorVella::ResourceUIUpdate;

void Resources::Reflect(Engine::Fields& fields) {
    fields.Field("gatchaTokenResource", gatchaTokenResource);
    fields.Field("gemResource", gemResource);
    fields.Field("playerCoinResource", playerCoinResource);
    fields.Field("cashResource", cashResource);
    fields.Field("energyCellResource", energyCellResource);
}

void Resources::Start() {
    // The energy-cell counter waits for the producer's tutorial (without tutorials it shows). The
    // player-coin counter's wait (HidePlayerCoinCounter) joins here with the user-interface
    // tutorials.
    if (const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
            Quorvella::Managers::TutorialSystem::Find();
        tutorials != nullptr && !tutorials->IsTutorialCompleted(EnergyCellTutorialId)) {
        HideEnergyCellCounter();
    }
    UpdateTextFields();
    UpdateActions();
    // Set last, so that from here on OnEnable does the refresh and the binding itself.
    _isInitialized = true;
}

void Resources::OnEnable() {
    if (!_isInitialized) {
        return;  // the first frame fills and binds
    }
    UpdateTextFields();
    UpdateActions();
}

void Resources::OnDisable() {
    Unbind();
}

void Resources::OnDestroy() {
    Unbind();
    // Left here and not in OnDisable, because the event that reveals a counter may come while the
    // bar is disabled.
    StopListening(PopUpOnHideEvent, _listensForPopups);
    StopListening(TutorialCompletedEvent, _listensForTutorials);
}

// Needed besides the subscriptions, which report only changes: an amount altered while the bar was
// unbound would otherwise stay stale until its next change.
void Resources::UpdateTextFields() {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        Engine::Debug::LogWarning("The HUD's top bar on " + gameObject()->name() +
                                  " found no wallet (CurrencyManager): its counters keep their texts.");
        return;
    }
    if (ResourceUIUpdate* const gem = gemResource.Get()) {
        gem->UpdateText(wallet->GetGemAmount());
    }
    if (ResourceUIUpdate* const coins = playerCoinResource.Get()) {
        coins->UpdateText(wallet->GetPlayerCoinAmount());
    }
    if (ResourceUIUpdate* const cash = cashResource.Get()) {
        cash->UpdateText(wallet->GetCash());
    }
    if (ResourceUIUpdate* const cells = energyCellResource.Get()) {
        cells->UpdateText(wallet->GetEnergyCellAmount());
    }
}

void Resources::UpdateActions() {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    // Without a wallet `_bound` stays false, so the next OnEnable tries again.
    if (wallet == nullptr || _bound) {
        return;
    }
    const std::weak_ptr<const void> alive = gameObject()->SharedComponent(this);
    // Paired by index with `counters` below, so both lists must keep the same order; swapping two
    // entries in one of them would show gems in the coin counter, for example.
    Engine::Signal<int>* const      events[BindingCount] = {
             &wallet->OnGemAmountChange, &wallet->OnPlayerCoinAmountChange, &wallet->OnCashAmountChange,
             &wallet->OnEnergyCellAmountChange};
    const Engine::Ref<ResourceUIUpdate> counters[BindingCount] = {gemResource, playerCoinResource,
                                                                  cashResource, energyCellResource};
    for (size_t i = 0; i < BindingCount; ++i) {
        if (counters[i] == nullptr) {
            continue;
        }
        _bindings[i] = events[i]->SubscribeScoped(
            [counter = counters[i]](int amount) {
                if (ResourceUIUpdate* const live = counter.Get()) {
                    live->UpdateText(amount);
                }
            },
            alive);
    }
    // Covers the bar as a whole: a counter that was missing in the loop is considered again only
    // after Unbind has cleared this flag.
    _bound = true;
}

void Resources::Unbind() {
    // Disconnecting is safe whether or not the wallet still exists: each connection outlives its event.
    for (Engine::ScopedSignalConnection& binding : _bindings) {
        binding.Disconnect();
    }
    _bound = false;
}

void Resources::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == PopUpOnHideEvent) {
        PopUpOnHideHandler(eventData);
    } else if (eventType == TutorialCompletedEvent) {
        OnTutorialCompletedHandler(eventData);
    }
}

// Decides by the type of the closed popup whether the player-coin counter may appear. An event
// that reveals nothing leaves the listener in place, so a later popup close can still do it.
void Resources::PopUpOnHideHandler(const std::any& eventData) {
    if (!eventData.has_value()) {
        return;
    }
    // Every popup but these two reveals nothing.
    const auto* const popup = std::any_cast<QuorVella::Scripts::Core::UI::AbstractPopup*>(&eventData);
    // The pointer form of any_cast gives null instead of throwing when the payload is not exactly
    // an AbstractPopup pointer; a pointer stored as a derived popup type would not match either.
    if (popup == nullptr || *popup == nullptr) {
        return;
    }
    if (dynamic_cast<const SkinAndAbilityUIController*>(*popup) != nullptr) {
        const ResourceUIUpdate* const coins = playerCoinResource.Get();
        if (coins != nullptr && !coins->gameObject()->activeSelf()) {
            RevealPlayerCoinCounter();
        }
    } else if (dynamic_cast<const QuorVella::GamerRoad*>(*popup) != nullptr) {
        const CurrencyManager* const wallet = CurrencyManager::Instance();
        // With 0 coins the counter stays as it is and the bar keeps listening; with 1 or more it
        // is revealed.
        if (wallet != nullptr && wallet->GetPlayerCoinAmount() >= 1) {
            RevealPlayerCoinCounter();
        }
    }
}

void Resources::OnTutorialCompletedHandler(const std::any& eventData) {
    const std::string* const tutorialId = std::any_cast<std::string>(&eventData);
    // Another tutorial's id, or a payload that is not a std::string, is ignored and the bar goes
    // on listening.
    if (tutorialId == nullptr || *tutorialId != EnergyCellTutorialId) {
        return;
    }
    StopListening(TutorialCompletedEvent, _listensForTutorials);
    if (ResourceUIUpdate* const cells = energyCellResource.Get()) {
        cells->ResourceOpenAnimation();
    }
}

void Resources::HidePlayerCoinCounter() {
    if (ResourceUIUpdate* const coins = playerCoinResource.Get()) {
        coins->gameObject()->SetActive(false);
    }
    Listen(PopUpOnHideEvent, _listensForPopups);
}

void Resources::HideEnergyCellCounter() {
    Listen(TutorialCompletedEvent, _listensForTutorials);
    if (ResourceUIUpdate* const cells = energyCellResource.Get()) {
        cells->gameObject()->SetActive(false);
    }
}

void Resources::RevealPlayerCoinCounter() {
    // Stops listening first, so that later popup closes do not replay the reveal.
    StopListening(PopUpOnHideEvent, _listensForPopups);
    if (ResourceUIUpdate* const coins = playerCoinResource.Get()) {
        coins->ResourceOpenAnimation();
    }
}

// `listening` refers to the member flag of this event. It turns true only once the bus has taken
// the listener, so a call made without a bus can be repeated later.
void Resources::Listen(const char* eventType, bool& listening) {
    if (listening) {
        return;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(eventType, this);
        listening = true;
    }
}

void Resources::StopListening(const char* eventType, bool& listening) {
    if (!listening) {
        return;
    }
    // Cleared before the bus is asked, so the flag ends false even if there is no bus or the
    // removal throws.
    listening = false;
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        try {
            bus->RemoveListener(eventType, this);
        } catch (const QuorVella::NotExistEventException&) {
            // The bus was replaced with the scene: nothing of ours is left on it.
        }
    }
}

}  // namespace UI
