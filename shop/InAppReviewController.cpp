/*
 * Runs the rating prompt as a small state machine kept in device preferences. The gift popup's
 * hide signal arms it, the night switch signal opens the review popup, and opening it at once
 * writes a provisional answer that the accept and decline buttons then overwrite. The popup's hide
 * signal finally removes the popup and this controller. An in-memory flag mirrors the saved armed
 * state, and the two are changed together.
 */
#include "shop/InAppReviewController.h"

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/InAppReviewPopUp.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightSwitch.h"
#include "services/InAppReviewSystem.h"
#include "shop/GiftOfferPopUp.h"
#include "shop/InAppReviewType.h"
#include "shop/ShopRunCounters.h"

#include <exception>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(InAppReviewController);

namespace {

// A missing key reads as NotAsked (0). Callers compare only with NotAsked, so every other stored
// number counts as already asked.
int32_t Answer() {
    return Engine::PlayerPrefs::GetInt(InAppReviewController::InAppReviewAnswer,
                                       static_cast<int32_t>(InAppReviewType::NotAsked));
}

void SetAnswer(InAppReviewType answer) {
    Engine::PlayerPrefs::SetInt(InAppReviewController::InAppReviewAnswer, static_cast<int32_t>(answer));
}

}  // namespace

void InAppReviewController::Reflect(Engine::Fields& fields) {
    fields.Field("inAppReviewPopUp", inAppReviewPopUp);
    fields.Field("giftOfferPopUp", giftOfferPopUp);
    fields.Field("acceptControl", acceptControl);
    fields.Field("declineControl", declineControl);
}

void InAppReviewController::Awake() {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _inAppReviewSystem = coordinator->GetSystem<MetaKit::InAppReviewSystem>();
    }
    // The review popup is a shared prefab that cannot name this controller, so the binding is made
    // from this side; the listeners go with this controller.
    if (Engine::Button* const accept = acceptControl.Get()) {
        accept->onClick().AddListener(this, &InAppReviewController::AcceptRateUs);
    }
    if (Engine::Button* const decline = declineControl.Get()) {
        decline->onClick().AddListener(this, &InAppReviewController::DeclineRateUs);
    }
}

void InAppReviewController::OnEnable() {
    // The lambdas capture a bare this, so each subscription is also given the controller's
    // lifetime token.
    const std::weak_ptr<const void> lifetime = LifetimeToken();
    if (GiftOfferPopUp* const gift = giftOfferPopUp.Get()) {
        _giftHideToken = gift->OnHide().Subscribe([this] { SetIARStatus(); }, lifetime);
    }
    _nightSwitchToken = DayNightSwitch::OnInteract.Subscribe([this] { RateUs(); }, lifetime);
    if (Scripts::Core::UI::InAppReviewPopUp* const review = inAppReviewPopUp.Get()) {
        _reviewHideToken = review->OnHide().Subscribe([this] { InAppReviewPopUpOnHide(); }, lifetime);
    }
    // Picks up arming saved by an earlier run; a missing key or any value other than 1 leaves the
    // prompt unarmed.
    _canShowRateAppPopUp = Engine::PlayerPrefs::GetInt(CanShowRateAppPopUpKey, 0) == 1;
}

void InAppReviewController::OnDisable() {
    // Each hook goes with its own signal: a popup already destroyed took its slots with it, and a
    // night switch destroyed with its scene cleared them.
    if (GiftOfferPopUp* const gift = giftOfferPopUp.Get()) {
        gift->OnHide().Unsubscribe(_giftHideToken);
    }
    if (Scripts::Core::UI::InAppReviewPopUp* const review = inAppReviewPopUp.Get()) {
        review->OnHide().Unsubscribe(_reviewHideToken);
    }
    StopHearingNightSwitch();
    // OnEnable sets these only when the popup resolves, so clearing them keeps a stale token from
    // surviving into the next enable.
    _giftHideToken = {};
    _reviewHideToken = {};
}

void InAppReviewController::Start() {
    // Covers a run that ended while the popup was open: Declined was already saved at opening, but
    // the hide that triggers the removal never came.
    if (Answer() != static_cast<int32_t>(InAppReviewType::NotAsked)) {
        DestroyGiftAndReviewSystem();
    }
}

void InAppReviewController::StopHearingNightSwitch() {
    DayNightSwitch::OnInteract.Unsubscribe(_nightSwitchToken);
    _nightSwitchToken = {};
}

// RateUs tests the flag, while the preference only feeds the next OnEnable, so both must be set.
void InAppReviewController::SetIARStatus() {
    _canShowRateAppPopUp = true;
    Engine::PlayerPrefs::SetInt(CanShowRateAppPopUpKey, 1);
}

void InAppReviewController::InAppReviewPopUpOnHide() {
    DestroyGiftAndReviewSystem();
}

void InAppReviewController::RateUs() {
    // The answer is checked as well because SetIARStatus arms without looking at it: with the flag
    // true and a saved answer of 2, nothing opens.
    if (!_canShowRateAppPopUp || Answer() != static_cast<int32_t>(InAppReviewType::NotAsked)) {
        return;
    }
    try {
        // Opening comes first: if it throws, WhenRateUsOpened is skipped, so the answer, the flag
        // and the subscription stay as they were.
        OpenRateUs();
        WhenRateUsOpened();
    } catch (const std::exception& error) {
        // The prompt stays armed for the next night switch.
        Engine::Debug::LogWarning(std::string("InAppReviewController: the review popup could not open: ") +
                                  error.what());
    }
}

void InAppReviewController::OpenRateUs() {
    Scripts::Core::UI::InAppReviewPopUp* const review = inAppReviewPopUp.Get();
    if (review == nullptr) {
        // Throws instead of returning quietly, so that RateUs does not record a prompt nobody saw.
        throw Engine::InvalidOperationException("the scene has no review popup");
    }
    review->TriggerShow();
}

void InAppReviewController::WhenRateUsOpened() {
    // Declined stands until the player answers, so leaving without pressing a button counts as a
    // refusal; AcceptRateUs replaces it with Accepted.
    SetAnswer(InAppReviewType::Declined);
    // Counts showings, not presses: the first showing takes it from 0 to 1, and neither button
    // changes it afterwards.
    Engine::PlayerPrefs::SetInt(InAppReviewDeclineCount,
                                Engine::PlayerPrefs::GetInt(InAppReviewDeclineCount, 0) + 1);
    _canShowRateAppPopUp = false;
    Engine::PlayerPrefs::SetInt(CanShowRateAppPopUpKey, 0);
    StopHearingNightSwitch();
    ShopRunCounters::Current().reviewPromptShown = true;
}

void InAppReviewController::AcceptRateUs() {
    Scripts::Core::UI::AbstractPopup::PlayPopupSound(Scripts::Core::UI::AbstractPopup::ButtonClickSound);
    // Saved before the review flow is requested, so the answer does not depend on that call.
    SetAnswer(InAppReviewType::Accepted);
    if (const std::shared_ptr<MetaKit::InAppReviewSystem> review = _inAppReviewSystem.lock()) {
        review->TriggerNativeInAppReview();
    }
    CloseReviewPopup();
}

void InAppReviewController::DeclineRateUs() {
    Scripts::Core::UI::AbstractPopup::PlayPopupSound(Scripts::Core::UI::AbstractPopup::ButtonClickSound);
    SetAnswer(InAppReviewType::Declined);
    CloseReviewPopup();
}

// Only closes the popup; the cleanup follows from its hide signal through InAppReviewPopUpOnHide.
void InAppReviewController::CloseReviewPopup() {
    Scripts::Core::UI::InAppReviewPopUp* const review = inAppReviewPopUp.Get();
    if (review == nullptr) {
        return;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    // Null when there is no game manager or when it has no UIManager; both cases take the direct
    // Hide below.
    UIManager* const                  queue = host != nullptr ? host->GetSystem<UIManager>() : nullptr;
    if (queue != nullptr) {
        queue->TryHidePopup(review);
    } else {
        review->Hide();  // no queue showed it: close it directly
    }
}

// Reached from Start for an answered prompt and from the popup's hide. The review popup may
// already be gone, but the controller's own object is destroyed either way.
void InAppReviewController::DestroyGiftAndReviewSystem() {
    if (Scripts::Core::UI::InAppReviewPopUp* const review = inAppReviewPopUp.Get()) {
        Engine::Destroy(review->gameObject());
    }
    Engine::Destroy(gameObject());
}

}  // namespace QuorVella
