/*
 * Presents one store bundle on a card and plays its entrance. Init fills the card and arms the
 * popup; Show uses that arming up, links a purchase to the HUD button and starts the animation. A
 * show without a fresh Init only closes the popup a moment later. _showing numbers the entrances,
 * so that an animation still waiting from an earlier show stops when a newer one has begun.
 */
#include "shop/OfferPopup.h"

#include "foundation/animation/TweenWait.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "shop/IOfferButton.h"
#include "shop/Store.h"
#include "shop/StoreItem.h"

#include <memory>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(OfferPopup);

namespace {

using QuorVella::Extensions::WaitForTween;

using Quorvella::Systems::Inventory::InventoryManager;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

void OfferPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("transactionSuccess", transactionSuccess);
    fields.Field("transactionFailed", transactionFailed);
    fields.Field("transactionProgress", transactionProgress);
    fields.Field("storeItem", storeItem);
    fields.Field("canvasGrp", canvasGrp);
    fields.Field("animateObjects", animateObjects);
    fields.Field("closeButtonCanvas", closeButtonCanvas);
}

void OfferPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "Close") {
        ButtonSoundPlay();
        Close();
    } else {
        Engine::Debug::LogWarning(fmt::format("OfferPopup has no method '{}' to bind: use Close.", method));
    }
}

// Each refusal returns before the card or isInitialized is touched, so a refused offer leaves an
// earlier arming as it was.
bool OfferPopup::Init(const std::string& storeItemId, Engine::DateTime endTime, Engine::DateTime startTime) {
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        Engine::Debug::LogWarning("The offer popup found no EconomySystem, so it offers nothing.");
        return false;
    }
    const MetaKit::EconomyStoreItem* item = nullptr;
    for (const MetaKit::EconomyStoreItem& listed : economy->StoreItems()) {
        if (listed.Id == storeItemId) {
            item = &listed;
            break;
        }
    }
    if (item == nullptr) {
        return false;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // Without an inventory the lookup answers false for every id.
    if (Store::IsOwned(*item, [inventory](const std::string& id) {
            return inventory != nullptr && inventory->HasItem(id);
        })) {
        return false;
    }
    StoreItem* const card = storeItem.Get();
    if (card == nullptr) {
        Engine::Debug::LogError("The offer popup has no card (storeItem), so it offers nothing.");
        return false;
    }
    const std::string iconId = item->AdditionalProperties.GetValueOrDefault("iconId");
    const std::string backgroundId = item->AdditionalProperties.GetValueOrDefault("backgroundId");
    card->Init(*item, this, ShopName, nullptr)
        ->SetIcon(Store::ShopIcon(iconId))
        ->SetTitle(item->Name)
        ->SetContent(item->Reward)
        ->SetBackground(Store::ShopIcon(backgroundId))
        ->SetDescription(item->Description)
        ->SetPrice(item->Cost.LocalizedProductPrice)
        ->SetCountDown(endTime, startTime);
    // The card is the popup's for every offer: one bought before left its button off.
    if (Engine::Button* const buy = card->buyButton.Get()) {
        buy->set_interactable(true);
    }
    isInitialized = true;
    return true;
}

OfferPopup* OfferPopup::SetOfferButton(IOfferButton* button) {
    offerButton.Reset(button);
    return this;
}

// Init, Show, then a second Show without Init: the first clears isInitialized at its end, so the
// second takes the closing path and adds no purchase listener.
void OfferPopup::Show() {
    if (!isInitialized) {
        CloseNextFrame().Forget();
        return;
    }
    if (StoreItem* const card = storeItem.Get()) {
        // The button is read when the purchase happens, not now, so one set after the show still
        // counts and one destroyed meanwhile is skipped.
        card->whenPurchased.AddListener([this] {
            if (IOfferButton* const button = offerButton.Get()) {
                button->TimesUp();
            }
        });
    }
    // Before the base show, so that the popup starts with its window transparent and its parts at
    // scale 0.
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
    isInitialized = false;
}

void OfferPopup::Hide() {
    AbstractPopup::Hide();
    if (StoreItem* const card = storeItem.Get()) {
        // The card is reused for later offers; a listener left on it would run again beside the
        // one the next show adds.
        card->whenPurchased.RemoveAllListeners();
    }
}

Engine::Task<void> OfferPopup::CloseNextFrame() {
    // Once the queue has finished showing it: its show then leaves the queue as it found it.
    co_await Engine::Owned(this, Engine::Yield());
    Close();
}

void OfferPopup::Close() {
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::UIManager* const queue = host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
    if (queue != nullptr) {
        queue->TryHidePopup(this);
    } else {
        Hide();  // no queue showed it: close it directly
    }
}

void OfferPopup::SetTransactionProgress(bool state) {
    SetActive(transactionProgress, state);
}

Engine::Task<void> OfferPopup::SetTransactionStatus(bool success) {
    // Both marks are set each time, so a failure mark still on show gives way to a success mark.
    SetActive(transactionSuccess, success);
    SetActive(transactionFailed, !success);
    co_await Engine::Owned(this, Engine::Delay(StatusMarkMs));
    SetActive(transactionSuccess, false);
    SetActive(transactionFailed, false);
    if (success) {
        Close();
    }
}

void OfferPopup::ResetAnimation() {
    // Retires an animation still waiting from the previous show: its own number no longer matches.
    ++_showing;
    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        window->set_alpha(0.0f);
    }
    if (Engine::CanvasGroup* const close = closeButtonCanvas.Get()) {
        close->set_alpha(0.0f);
        // A control at alpha 0 could otherwise still be pressed before it is seen.
        close->set_interactable(false);
    }
    for (const Engine::Ref<Engine::Transform>& part : animateObjects) {
        if (Engine::Transform* const transform = part.Get()) {
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
}

void OfferPopup::Animate() {
    // Passes the current number, so ResetAnimation must have run first; without it, this run and
    // an earlier one would share a number and both go on.
    AnimateAsync(_showing, destroyCancellationToken()).Forget();
}

// `showing` is this run's own copy of the number, compared with _showing after each wait. With
// three parts and a window, the close control starts to appear after about 0.25 + 3 x 0.2 + 1 =
// 1.85 s.
Engine::Task<void> OfferPopup::AnimateAsync(uint32_t showing, Engine::CancellationToken token) {
    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        Engine::Task<void> faded = WaitForTween(Tweening::DOFade(window, 1.0f, FadeSeconds), token);
        co_await Engine::Owned(this, faded);
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }
    for (size_t i = 0; i < animateObjects.size(); ++i) {
        if (Engine::Transform* const part = animateObjects[i].Get()) {
            // Not awaited: a pop-in lasts 0.4 s and the next part starts after 0.2 s, so
            // neighbours overlap.
            Tweening::DOScale(part, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack);
        }
        // An empty entry still takes its 200 ms, so the parts after it keep their timing.
        co_await Engine::Owned(this, Engine::Delay(PopInGapMs, token));
        if (showing != _showing) {
            co_return;
        }
    }
    co_await Engine::Owned(this, Engine::Delay(CloseButtonWaitMs, token));
    if (showing != _showing) {
        co_return;
    }
    if (Engine::CanvasGroup* const close = closeButtonCanvas.Get()) {
        // Enabled before the fade, so the control can be pressed while it is still appearing.
        close->set_interactable(true);
        Tweening::DOFade(close, 1.0f, CloseButtonFadeSeconds);
    }
}

}  // namespace QuorVella::Scripts::Core::UI
