/*
 * Sells one store item through a popup, running three coroutines that the engine's calls start and
 * do not await. Awake's preparation fills _storeItem, which the purchase flow later reads, so a
 * click that comes too early or follows a failed preparation ends as a failed purchase. A click
 * runs the purchase, then the analytics report, then a refresh of economy, save, ledger and
 * inventory, and finally the closing and the mark. Show resets the visuals and starts the
 * animation, and the _showing counter lets a newer showing stop an older animation run.
 */
#include "shop/PopupOffers.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/TweenWait.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "shop/AdsManager.h"
#include "shop/ShopPurchaseAnalytics.h"
#include "shop/ShopReport.h"
#include "shop/StoreItem.h"

#include <memory>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(PopupOffers);

namespace {

using QuorVella::Extensions::WaitForTween;

using Quorvella::Systems::Inventory::InventoryManager;

// Tolerates a reference that is unset or whose object is gone, so the panels and marks are
// optional and no caller has to test them first.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

// Returns a reference, never null: a missing GameManager and a missing InventoryManager both end
// in the same exception. Callers inside the purchase flow have it caught and logged there.
InventoryManager& RequiredInventory() {
    const General::GameManager* const host = General::GameManager::Instance();
    InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    if (inventory == nullptr) {
        throw Engine::InvalidOperationException(
            "The bundle popup found no InventoryManager in the scene's systems, so the items bought are not "
            "refreshed.");
    }
    return *inventory;
}

// The name serves only the error text; the lookup itself goes by the type T. A missing coordinator
// and a missing system give the same exception, so callers can use the pointer without a test.
template <class T>
std::shared_ptr<T> RequiredKitSystem(const char* name) {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    std::shared_ptr<T> system = coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
    if (system == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The bundle popup found no {0}: the start-up coordinator must build it before the popup sells.",
            name));
    }
    return system;
}

// The error through the kit's logger, as the kit's own failures are; the engine's log without one.
void LogKitError(std::exception_ptr error) {
    const MetaKit::MetaKitCoordinator* const         coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::SystemsContainer> container =
        coordinator != nullptr ? coordinator->Container() : nullptr;
    // The text is built once, before the logger is chosen, so both branches report the same
    // description. Container and logger are each tested because either can be missing.
    const std::string text = Engine::Debug::Describe(error);
    if (container != nullptr && container->SharedLogger() != nullptr) {
        container->SharedLogger()->Error("Exception was thrown with error: {0}", text);
    } else {
        Engine::Debug::LogError(fmt::format(StoreItem::ErrorFormat, text));
    }
}

}  // namespace

// The base class's fields are registered first. Each key is a literal of its own, so renaming a
// member in C++ does not change the key it is registered under.
void PopupOffers::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("id", id);
    fields.Field("transactionSuccess", transactionSuccess);
    fields.Field("transactionFailed", transactionFailed);
    fields.Field("transactionProgress", transactionProgress);
    fields.Field("noAdsButton", noAdsButton);
    fields.Field("buyButton", buyButton);
    fields.Field("buyButtonText", buyButtonText);
    fields.Field("closeButtonGroup", closeButtonGroup);
    fields.Field("fadeBackground", fadeBackground);
    fields.Field("animationObjects", animationObjects);
    fields.Field("animationDelayInMilisec", animationDelayInMilisec);
}

void PopupOffers::Awake() {
    // Awake returns while Prepare may still be waiting for the inventory, so _storeItem can be
    // empty for a while after the popup exists.
    Prepare().Forget();
}

void PopupOffers::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnButtonClicked") {
        OnButtonClicked();
    } else if (method == "Close") {
        // The sound belongs to the player's tap alone: PurchaseFlow calls Close directly and
        // closes the popup without it.
        ButtonSoundPlay();
        Close();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("PopupOffers has no method '{}' to bind: use OnButtonClicked or Close.", method));
    }
}

// Sets _storeItem only when every step before it succeeded. If the inventory refresh throws, the
// economy is missing or the id is unknown, the optional stays empty, the price text is left as it
// was and PurchaseStoreItem refuses to buy.
Engine::Task<void> PopupOffers::Prepare() {
    co_await Engine::Owned(this, RequiredInventory().RefreshInventoryAsync());
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        throw Engine::InvalidOperationException("The bundle popup found no EconomySystem: it sells nothing.");
    }
    for (const MetaKit::EconomyStoreItem& item : economy->StoreItems()) {
        if (item.Id == id) {
            // The item is copied into the popup, so later steps do not depend on the store's list
            // staying unchanged. With duplicate ids the first one wins.
            _storeItem = item;
            break;
        }
    }
    if (!_storeItem) {
        throw Engine::KeyNotFoundException(fmt::format(
            "The kit's store has no item '{}', which the bundle popup {} sells.", id, gameObject()->name()));
    }
    if (Engine::TextLabel* const price = buyButtonText.Get()) {
        price->SetText(_storeItem->Cost.LocalizedProductPrice);
    }
}

// The reset has to come before Animate: it raises _showing, and Animate hands that new number to
// its run. In the other order the new run would see a changed number at its first check and stop.
void PopupOffers::Show() {
    AbstractPopup::Show();
    ResetAnimation();
    Animate();
}

void PopupOffers::Close() {
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::UIManager* const queue = host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
    if (queue != nullptr) {
        queue->TryHidePopup(this);
    } else {
        Hide();  // no queue showed it: close it directly
    }
}

void PopupOffers::OnButtonClicked() {
    PurchaseFlow().Forget();
}

Engine::Task<void> PopupOffers::PurchaseStoreItem() {
    // The missing item is reported by throwing rather than by returning, so PurchaseFlow treats it
    // like a refused purchase: logged, counted and shown with the failure mark.
    if (!_storeItem) {
        throw Engine::InvalidOperationException(
            fmt::format("The bundle popup {} has no store item '{}' to buy.", gameObject()->name(), id));
    }
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        throw Engine::InvalidOperationException("The bundle popup found no EconomySystem: it sells nothing.");
    }
    co_await Engine::Owned(this, economy->PurchaseStoreItemAsync(_storeItem->Id));
}

// Every path that locks the button and lives on to its end unlocks it again. The exception is a
// popup being destroyed, where the cancellation is rethrown and nothing more is touched.
Engine::Task<void> PopupOffers::PurchaseFlow() {
    if (Engine::Input::touchCount() >= 2) {
        // This leaves before the button is locked and the progress panel shown, so there is
        // nothing to undo.
        co_return;  // two fingers on the screen are no tap
    }
    if (Engine::Button* const button = buyButton.Get()) {
        button->set_interactable(false);
    }
    SetTransactionProgress(true);

    // C++ forbids co_await inside a catch handler, and the failure step has to wait for its mark.
    // The handlers therefore only store the exception, and the waiting happens after the try
    // block.
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, PurchaseStoreItem());
    } catch (const Engine::TaskCanceledException&) {
        // A cancellation has two meanings here. If the popup's own destroy token is set, the flow
        // must end at once; otherwise the purchase itself was cancelled while the popup lives, and
        // that counts as a failure.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;  // the popup is gone: nothing of it is left to update
        }
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ++ShopRunFigures::Current().failures;
        // This returns only after the failure mark has run its 1500 ms, so the buy button stays
        // locked for that time and a second attempt cannot overlap the mark.
        co_await Engine::Owned(this, HandleException(failure));
        if (Engine::Button* const button = buyButton.Get()) {
            button->set_interactable(true);
        }
        co_return;
    }

    // _storeItem holds a value from here on, because PurchaseStoreItem throws when it is empty.
    // The purchase is recorded and reported before the refreshes, so an error in those cannot lose
    // it.
    ShopRunFigures::Current().purchases.push_back({_storeItem->Id, ShopName});
    if (const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get()) {
        ShopPurchaseAnalytics::ReportPurchase(*_storeItem, *economy, PurchaseSource,
                                              ShopPurchaseAnalytics::PopupOfferProducts);
    }
    // This try block is separate from the purchase's on purpose: an error in the follow-up is
    // logged, but the flow still closes the popup and shows the success mark, since the purchase
    // itself went through.
    try {
        co_await Engine::Owned(this, AfterPurchase());
    } catch (const Engine::TaskCanceledException&) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
        LogKitError(std::current_exception());
    } catch (...) {
        // The kit has the purchase: the player got what he paid for, and the next refresh brings it.
        LogKitError(std::current_exception());
    }
    Close();
    // The reward decides this, not the popup's id, so a bundle with the no-ads item among its
    // rewards hides the button whatever the bundle is called.
    if (_storeItem->Reward.Items.ContainsKey(AdsManager::NoAdsItemId)) {
        SetActive(noAdsButton, false);
    }
    SetTransactionProgress(false);
    // Waits out the 1500 ms mark before the button is unlocked, as the failure path does.
    co_await Engine::Owned(this, SetTransactionSuccess());
    if (Engine::Button* const button = buyButton.Get()) {
        button->set_interactable(true);
    }
}

// The steps run strictly one after another, and the first that throws skips the rest. If the save
// fails, for example, neither the ledger nor the inventory is refreshed and the counters are not
// redrawn; PurchaseFlow logs the error.
Engine::Task<void> PopupOffers::AfterPurchase() {
    const auto economy = RequiredKitSystem<MetaKit::EconomySystem>("EconomySystem");
    co_await Engine::Owned(this, economy->RefreshAsync());
    // The purchase's currencies are the server's: the save sends what the ledger has not sent yet,
    // and the ledger's refresh brings back the balances as the server now has them.
    const auto saves = RequiredKitSystem<QuorVella::SaveSystem>("SaveSystem");
    co_await Engine::Owned(this, saves->Save(std::nullopt));
    const auto ledger = RequiredKitSystem<TembuPavro::Core::PavroSystem>("PavroSystem");
    co_await Engine::Owned(this, ledger->RefreshAsync());
    co_await Engine::Owned(this, RequiredInventory().RefreshInventoryAsync());
    // Comes last so that the counters are drawn after the ledger's refresh. Without a
    // CurrencyManager there is nothing to redraw, which is no error.
    if (QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance()) {
        wallet->UpdateAllResourcesText();
    }
}

Engine::Task<void> PopupOffers::HandleException(std::exception_ptr error) {
    LogKitError(error);
    // The progress panel goes off before the mark appears, so the two are not shown together
    // during the wait.
    SetTransactionProgress(false);
    co_await Engine::Owned(this, SetTransactionFailed());
}

void PopupOffers::SetTransactionProgress(bool state) {
    SetActive(transactionProgress, state);
}

Engine::Task<void> PopupOffers::SetTransactionSuccess() {
    co_await Engine::Owned(this, SetTransactionStatus(true));
}

Engine::Task<void> PopupOffers::SetTransactionFailed() {
    co_await Engine::Owned(this, SetTransactionStatus(false));
}

Engine::Task<void> PopupOffers::SetTransactionStatus(bool success) {
    // Both marks are set, not just the wanted one, so a mark left on from before cannot stand
    // beside its opposite. After the wait both go off, whichever was shown.
    SetActive(transactionSuccess, success);
    SetActive(transactionFailed, !success);
    co_await Engine::Owned(this, Engine::Delay(StatusMarkMs));
    SetActive(transactionSuccess, false);
    SetActive(transactionFailed, false);
}

void PopupOffers::ResetAnimation() {
    // Makes every earlier animation run out of date. If run 1 is still waiting when the popup is
    // shown again, _showing becomes 2, and run 1 finds 1 != 2 at its next check and returns. Only
    // inequality is tested, so a wrap of the unsigned counter does no harm.
    ++_showing;
    if (Engine::Image* const fade = fadeBackground.Get()) {
        Engine::Color color = fade->color();
        // Only the alpha is cleared; the colour set on the image is kept for the fade to bring
        // back.
        color.a = 0.0f;
        fade->set_color(color);
    }
    if (Engine::CanvasGroup* const close = closeButtonGroup.Get()) {
        close->set_alpha(0.0f);
        // An invisible control could still take taps, so it is locked as well as made transparent,
        // until the fade-in at the end of AnimateAsync unlocks it.
        close->set_interactable(false);
    }
    for (const Engine::Ref<Engine::Transform>& part : animationObjects) {
        if (Engine::Transform* const transform = part.Get()) {
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
}

void PopupOffers::Animate() {
    AnimateAsync(_showing, destroyCancellationToken()).Forget();
}

// With a background, three parts and a delay of 100 ms, the fade ends at about 0.25 s, the parts
// start at about 0.25, 0.35 and 0.45 s, and the loop ends at 0.55 s. The close control then waits
// 1 s, fades for 0.1 s and accepts taps from about 1.65 s.
Engine::Task<void> PopupOffers::AnimateAsync(uint32_t showing, Engine::CancellationToken token) {
    if (Engine::Image* const fade = fadeBackground.Get()) {
        Engine::Task<void> faded = WaitForTween(Tweening::DOFade(fade, FadeAlpha, FadeSeconds), token);
        co_await Engine::Owned(this, faded);
        // Checked after the wait because the popup may have been destroyed or shown again
        // meanwhile; continuing would scale parts that a newer run has just reset.
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }
    // The loop goes by index because it suspends in its body: an iterator held across the wait
    // would dangle if the vector were changed meanwhile, while an index is checked against the
    // current size.
    for (size_t i = 0; i < animationObjects.size(); ++i) {
        if (Engine::Transform* const part = animationObjects[i].Get()) {
            // The tween is started, not awaited, so with a delay under 0.4 s the pop-ins overlap.
            // OutBack goes a little past full size before settling at 1.
            Tweening::DOScale(part, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack);
        }
        // An empty entry still costs its delay, so the parts after it keep their timing.
        co_await Engine::Owned(this, Engine::Delay(animationDelayInMilisec, token));
        if (showing != _showing) {
            co_return;
        }
    }
    if (Engine::CanvasGroup* const close = closeButtonGroup.Get()) {
        // The callback runs more than a second later, when the group may be gone. It therefore
        // captures a Ref and asks it again instead of keeping the raw pointer.
        const Engine::Ref<Engine::CanvasGroup> group(close);
        Tweening::DOFade(close, 1.0f, CloseButtonFadeSeconds)
            .SetDelay(CloseButtonDelaySeconds)
            .OnComplete([group] {
                if (Engine::CanvasGroup* const faded = group.Get()) {
                    faded->set_interactable(true);
                }
            });
    }
}

}  // namespace QuorVella::Scripts::Core::UI
