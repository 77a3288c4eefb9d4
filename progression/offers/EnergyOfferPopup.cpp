/*
 * Presents a free, a video and a gem offer of energy and passes claims to the EnergyOffers object
 * given to Initialize, without which a press claims nothing. A press first disables its own
 * button, which the Set...UI methods, an unpaid video or a declined gem payment can enable again.
 * The free claim goes straight through, the video claim waits for a bus event, and the gem claim
 * takes its payment first. Beside this a countdown task runs from Initialize until StopListening
 * cancels it.
 */
#include "progression/offers/EnergyOfferPopup.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/offers/EnergyOffers.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyOfferPopup);

namespace {

using QuorVella::Utils::SetActive;
using QuorVella::Utils::SetText;

// The number is printed as given, so callers pass the claims remaining, not the claims made: 3
// gives "Left Today : 3".
std::string LeftToday(int32_t usage) {
    return fmt::format("Left Today : {}", usage);
}

}  // namespace

void EnergyOfferPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("freeButton", freeButton);
    fields.Field("adsButton", adsButton);
    fields.Field("gemButton", gemButton);
    fields.Field("infoButton", infoButton);
    fields.Field("freeRewardAmount", freeRewardAmount);
    fields.Field("adsRewardAmount", adsRewardAmount);
    fields.Field("gemRewardAmount", gemRewardAmount);
    fields.Field("remainedAdsAmount", remainedAdsAmount);
    fields.Field("remainedGemAmount", remainedGemAmount);
    fields.Field("timer", timer);
    fields.Field("adsTimer", adsTimer);
    fields.Field("gemTimer", gemTimer);
    fields.Field("freeButtonText", freeButtonText);
    fields.Field("infoPopup", infoPopup);
    fields.Field("adsButtonText", adsButtonText);
    fields.Field("gemButtonText", gemButtonText);
    fields.Field("adsButtonTimeIcon", adsButtonTimeIcon);
    fields.Field("gemButtonTimeIcon", gemButtonTimeIcon);
    fields.Field("adsButtonMainIcon", adsButtonMainIcon);
    fields.Field("gemButtonMainIcon", gemButtonMainIcon);
    fields.Field("alertIcon", alertIcon);
    fields.Field("freeIconPosition", freeIconPosition);
    fields.Field("adIconPosition", adIconPosition);
    fields.Field("gemIconPosition", gemIconPosition);
}

// A negative amount gives 0, which EnergyResourceAnimation takes as nothing to fly. The cap limits
// only the icons; the reward labels print the full amount.
int32_t EnergyOfferPopup::EnergyIconCount(int32_t amount) {
    return std::clamp(amount, 0, MaxEnergyIcons);
}

// Each part is padded to two digits: 5 hours, 7 minutes and 9 seconds become "05:07:09".
std::string EnergyOfferPopup::FormatCountdown(Engine::TimeSpan left) {
    return fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
}

void EnergyOfferPopup::Initialize(EnergyOffers* offers) {
    // Binding happens once while the offers are alive. A second pass would add each click handler
    // again, so one press would claim twice, and would start another countdown.
    if (offers == nullptr || _offers.Get() != nullptr) {
        return;
    }
    _offers.Reset(offers);
    if (Engine::Button* const button = freeButton.Get()) {
        button->onClick().AddListener(this, &EnergyOfferPopup::OnFreeButtonClicked);
    }
    if (Engine::Button* const button = adsButton.Get()) {
        button->onClick().AddListener(this, &EnergyOfferPopup::OnAdsButtonClicked);
    }
    if (Engine::Button* const button = gemButton.Get()) {
        button->onClick().AddListener(this, &EnergyOfferPopup::OnGemButtonClicked);
    }
    if (Engine::Button* const button = infoButton.Get()) {
        button->onClick().AddListener(this, &EnergyOfferPopup::OpenInfo);
    }
    // Linked to the popup's own end, which also comes to a popup that was never shown.
    _cts.emplace(Engine::CancellationTokenSource::CreateLinkedTokenSource(destroyCancellationToken()));
    // Nothing awaits this task, so StartTimer has to catch its own exceptions. The token source
    // above must exist before the token is taken from it.
    StartTimer(_cts->Token()).Forget();
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(RewardAdsEvent, this);
        _isListening = true;
    }
    _flyAnimation = std::make_unique<UIFlyAnimation>();
}

// Ends the countdown and the bus subscription together. It may run more than once, or without
// Initialize: the source is dropped and the flag cleared, so a further call finds nothing to do.
void EnergyOfferPopup::StopListening() {
    if (_cts) {
        _cts->Cancel();
        _cts.reset();
    }
    if (_isListening) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
}

void EnergyOfferPopup::OnDestroy() {
    StopListening();
    AbstractPopup::OnDestroy();
}

// Counts down to the next UTC midnight: at 21:30:15 the text is "02:29:45". The clock is read once
// for both terms, because two readings could fall on either side of midnight and be a day out.
void EnergyOfferPopup::WriteCountdown() {
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    const std::string      text = FormatCountdown(now.Date().AddDays(1) - now);
    SetText(timer, text);
    SetText(adsTimer, text);
    SetText(gemTimer, text);
}

Engine::Task<void> EnergyOfferPopup::StartTimer(Engine::CancellationToken token) {
    try {
        // The labels are written before the first wait, so they are filled at once. Each pass
        // works from the clock again, so late ticks don't add up to an error. Cancellation ends
        // the loop through this test or through the exception caught below.
        while (!token.IsCancellationRequested()) {
            WriteCountdown();
            co_await Engine::Owned(this, Engine::Delay(TimerIntervalMs, token));
        }
    } catch (const Engine::OperationCanceledException&) {
        // The countdown ends quietly with the popup.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("Exception occurred: ") + error.what());
    }
}

// The alert icon follows the free offer alone; the ads and gem setters leave it untouched.
void EnergyOfferPopup::SetFreeUI(bool activeness, int32_t /*freeAmount*/, int32_t rewardAmount) {
    SetButtonActiveness(freeButton.Get(), activeness);
    SetAlertUI(activeness);
    SetText(freeButtonText, activeness ? "CLAIM" : "CLAIMED");
    SetText(freeRewardAmount, std::to_string(rewardAmount));
}

// Swaps the button between two faces: label and main icon while the offer can be claimed,
// countdown and time icon while it can't. The reward and the remaining count are written in both
// cases.
void EnergyOfferPopup::SetAdsUI(bool activeness, int32_t usageAmount, int32_t rewardAmount) {
    SetButtonActiveness(adsButton.Get(), activeness);
    SetActive(adsButtonText, activeness);
    SetActive(adsButtonMainIcon, activeness);
    // Hides the label's whole object. WriteCountdown goes on writing its text meanwhile, so the
    // time is current when the label appears again.
    if (Engine::TextLabel* const countdown = adsTimer.Get()) {
        countdown->gameObject()->SetActive(!activeness);
    }
    SetActive(adsButtonTimeIcon, !activeness);
    SetText(adsRewardAmount, std::to_string(rewardAmount));
    SetText(remainedAdsAmount, LeftToday(usageAmount));
}

// The same swap as in SetAdsUI. With activeness false and usageAmount 0 the player sees the
// countdown and "Left Today : 0".
void EnergyOfferPopup::SetGemUI(bool activeness, int32_t usageAmount, int32_t rewardAmount) {
    SetButtonActiveness(gemButton.Get(), activeness);
    SetActive(gemButtonText, activeness);
    SetActive(gemButtonMainIcon, activeness);
    if (Engine::TextLabel* const countdown = gemTimer.Get()) {
        countdown->gameObject()->SetActive(!activeness);
    }
    SetActive(gemButtonTimeIcon, !activeness);
    SetText(gemRewardAmount, std::to_string(rewardAmount));
    SetText(remainedGemAmount, LeftToday(usageAmount));
}

void EnergyOfferPopup::SetAlertUI(bool active) {
    SetActive(alertIcon, active);
}

// Accepts null, so callers can pass the result of Get() for a button that isn't assigned.
void EnergyOfferPopup::SetButtonActiveness(Engine::Button* button, bool active) {
    if (button != nullptr) {
        button->set_interactable(active);
    }
}

// Routes method names to the handlers, and ignores unknown names. The three claim buttons and the
// info button also get these handlers in Initialize, so a button wired both ways would run its
// handler twice per press. "Hide" goes through TriggerHide, not straight to Hide.
void EnergyOfferPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "TriggerShow") {
        TriggerShow();
    } else if (method == "OnFreeButtonClicked") {
        OnFreeButtonClicked();
    } else if (method == "OnAdsButtonClicked") {
        OnAdsButtonClicked();
    } else if (method == "OnGemButtonClicked") {
        OnGemButtonClicked();
    } else if (method == "OpenInfo") {
        OpenInfo();
    } else if (method == "CloseInfo") {
        CloseInfo();
    } else if (method == "Hide") {
        TriggerHide();
    }
}

void EnergyOfferPopup::OnFreeButtonClicked() {
    // Disabled before the claim, so that any button state set during UseFreeButton is the one that
    // stays.
    SetButtonActiveness(freeButton.Get(), false);
    ButtonSoundPlay();
    if (EnergyOffers* const offers = _offers.Get()) {
        offers->UseFreeButton();
    }
}

void EnergyOfferPopup::OnAdsButtonClicked() {
    SetButtonActiveness(adsButton.Get(), false);
    ButtonSoundPlay();
    // The video itself is the advertisement manager's; its reward comes back as "RewardAdsEvent"
    // with "EnergyRecover".
    _awaitingVideo = true;
    // Subscribed on the first press and kept for later ones; without this test each press would
    // add another handler.
    if (!_unpaidConnection.IsConnected()) {
        _unpaidConnection = AdsManager::OnRewardedUnpaid.SubscribeScoped(
            [this](const std::string& placement) { OnRewardedUnpaid(placement); }, LifetimeToken());
    }
    // Called last, so that the flag and the subscription are in place even if the answer comes
    // during the call.
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->Reward(EnergyRecoverPlacement);
    }
}

// Gives the button back when the video brought no reward. Other placements are ignored, and so is
// a signal that arrives when no video is awaited, which could otherwise enable a button whose
// claim was already used.
void EnergyOfferPopup::OnRewardedUnpaid(const std::string& placement) {
    if (placement != EnergyRecoverPlacement || !_awaitingVideo) {
        return;
    }
    _awaitingVideo = false;
    SetButtonActiveness(adsButton.Get(), true);
}

// The reward side of the video claim. A payload that isn't a string yields null here instead of
// throwing, and other placements are left alone. The flag is cleared before the claim, so a later
// unpaid signal can't enable the button again.
void EnergyOfferPopup::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    if (placement == nullptr || *placement != EnergyRecoverPlacement) {
        return;
    }
    _awaitingVideo = false;
    if (EnergyOffers* const offers = _offers.Get()) {
        offers->UseAdsButton();
    }
}

void EnergyOfferPopup::OnGemButtonClicked() {
    SetButtonActiveness(gemButton.Get(), false);
    ButtonSoundPlay();
    EnergyOffers* const offers = _offers.Get();
    // No gems are taken for an offer that has no claim left (or no offer at all).
    if (offers == nullptr || offers->Usage(EnergyOfferType::Gem) <= 0) {
        return;
    }
    CurrencyManager* const wallet = CurrencyManager::Instance();
    // With too few gems the shop opens at its gems over the offers, which stay and show again after.
    if (wallet != nullptr && !wallet->HasEnoughGem(GemPrice, false)) {
        Scripts::Core::UI::Store::ShowSceneShop(Scripts::Core::UI::Store::GemsCategory);
        SetButtonActiveness(gemButton.Get(), true);
        return;
    }
    // This is the actual payment, and it can still refuse after the check above. A missing wallet
    // also ends here, since that check lets null pass. The claim below is reached only once
    // ConsumeGem has returned true.
    if (wallet == nullptr || !wallet->ConsumeGem(GemPrice)) {
        SetButtonActiveness(gemButton.Get(), true);
        return;
    }
    offers->UseGemButton();
}

void EnergyOfferPopup::OpenInfo() {
    ButtonSoundPlay();
    SetActive(infoPopup, true);
}

void EnergyOfferPopup::CloseInfo() {
    PlayPopupSound(CancelSound);
    SetActive(infoPopup, false);
}

void EnergyOfferPopup::Hide() {
    PlayPopupSound(CancelSound);
    AbstractPopup::Hide();
}

// Plays only the visual flight to the energy bar and grants no energy itself, so every early
// return skips just the icons.
void EnergyOfferPopup::EnergyResourceAnimation(int32_t amount, const std::string& claimType) {
    const int32_t count = EnergyIconCount(amount);
    if (count <= 0) {
        return;
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Transform* const target = assets != nullptr ? assets->EnergySliderTransform.Get() : nullptr;
    if (target == nullptr) {
        Engine::Debug::LogWarning("EnergyOfferPopup flies no energy icons: set "
                                  "GameAssets.EnergySliderTransform to the HUD's energy bar.");
        return;
    }
    const Engine::Transform* anchor = nullptr;
    // The claim type must match one of these three names exactly. For another name, or an anchor
    // that isn't assigned, the icons start from the origin.
    if (claimType == "Free") {
        anchor = freeIconPosition.Get();
    } else if (claimType == "Ads") {
        anchor = adIconPosition.Get();
    } else if (claimType == "Gem") {
        anchor = gemIconPosition.Get();
    }
    const glm::vec3 start = anchor != nullptr ? anchor->position() : glm::vec3(0.0f);
    // Covers a popup that is asked to animate before Initialize has created the helper.
    if (_flyAnimation == nullptr) {
        _flyAnimation = std::make_unique<UIFlyAnimation>();
    }
    using Systems::Haptic::HapticType;
    FlyAnimationUIData data =
        FlyAnimationUIData(start, target->position(), Quorvella::Systems::Pool::PoolType::EnergyUIIcon, count,
                           1.5f, 2.0f, 1.2f)
            .SetHaptics(HapticType::Light, HapticType::Rigid);
    // The flight goes on after this method returns, which is why the helper is a member and not a
    // local.
    _flyAnimation->DisperseFromUICordinateWithScaleAsync(std::move(data)).Forget();
}

}  // namespace QuorVella
