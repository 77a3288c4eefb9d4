/*
 * Sells an energy top-up for a rewarded video or for gems, and keeps the day's video count in
 * PlayerPrefs. Initalize loads the count, Show fills the bar and listens on the event bus, and
 * Hide and OnDestroy stop listening. Both ways of paying meet in OnReward, which grants the
 * energy, runs the bar to full and then closes the popup. _awaitingVideo ties an incoming ad
 * result to a request made here, and _isToppingUp refuses a second purchase while the bar is
 * filling.
 */
#include "progression/NotEnoghEnergyPopup.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/GeneralExtensions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/EnergySystemManager.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(NotEnoghEnergyPopup);

void NotEnoghEnergyPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("canvasGrp", canvasGrp);
    fields.Field("energyBarSlider", energyBarSlider);
    fields.Field("adButton", adButton);
    fields.Field("adButtonNormalState", adButtonNormalState);
    fields.Field("adButtonNoAdState", adButtonNoAdState);
    fields.Field("remainingAdText", remainingAdText);
    fields.Field("timerText", timerText);
}

void NotEnoghEnergyPopup::OnDestroy() {
    StopListening();
    AbstractPopup::OnDestroy();
}

float NotEnoghEnergyPopup::TopUpAmount(float currentEnergy, float dailyNeed) {
    // A need of 10 with 7.4 held gives 2.6, rounded up to 3; with 12 held the difference is -2 and
    // the result is 1.
    return std::max(1.0f, std::ceil(dailyNeed - currentEnergy));
}

// Looked up on first use and again whenever the reference is empty. It returns null without a game
// manager or an energy system, so callers have to check.
EnergySystemManager* NotEnoghEnergyPopup::Manager() {
    if (_manager.Get() == nullptr) {
        if (const General::GameManager* const host = General::GameManager::Instance()) {
            _manager.Reset(host->GetSystem<EnergySystemManager>());
        }
    }
    return _manager.Get();
}

void NotEnoghEnergyPopup::Initalize() {
    if (_isInitalized) {
        return;
    }
    // The count must be loaded before SetVariables, which writes _remainingAdCount back to the
    // preferences; the other way round the default of 3 would overwrite the stored number.
    FindRemainingAdCount();
    SetVariables();
    Manager();
    _isInitalized = true;
}

void NotEnoghEnergyPopup::FindRemainingAdCount() {
    if (Engine::PlayerPrefs::HasKey(LAST_AD_DATE_PREF_ID)) {
        Engine::DateTime stamp;
        if (Engine::DateTime::TryParse(Engine::PlayerPrefs::GetString(LAST_AD_DATE_PREF_ID), stamp)) {
            // Dates are compared in UTC, so a stamp from 23:59 read at 00:01 the next day refills
            // the count to 3, whatever the local time zone. On the same date the stored count
            // stands.
            if (stamp.ToUniversalTime().Date() != Engine::DateTime::UtcNow().Date()) {
                Engine::PlayerPrefs::SetInt(REMAINING_AD_PREF_ID, DEFAULT_AD_COUNT);
            }
        } else {
            // An unreadable stamp counts as a day of its own, as a missing one would.
            Engine::Debug::LogWarning(std::string("NotEnoghEnergyPopup: the stamp ") + LAST_AD_DATE_PREF_ID +
                                      " is not a date; the video count is kept as stored.");
        }
    }
    // The videos left today: more than a day gives (a damaged or edited store) is held to it.
    _remainingAdCount =
        Engine::PlayerPrefs::GetIntWithin(REMAINING_AD_PREF_ID, DEFAULT_AD_COUNT, 0, DEFAULT_AD_COUNT);
}

void NotEnoghEnergyPopup::SetVariables() {
    const bool hasVideo = _remainingAdCount > 0;
    if (Engine::Button* const button = adButton.Get()) {
        button->set_interactable(hasVideo);
    }
    if (Engine::GameObject* const normal = adButtonNormalState.Get()) {
        normal->SetActive(hasVideo);
    }
    if (Engine::GameObject* const noAd = adButtonNoAdState.Get()) {
        noAd->SetActive(!hasVideo);
    }
    if (hasVideo) {
        if (Engine::TextLabel* const text = remainingAdText.Get()) {
            text->SetText(std::to_string(_remainingAdCount));
            // The number is hidden when one video is left. At 0 the label is not touched here.
            text->gameObject()->SetActive(_remainingAdCount != 1);
        }
    }
    // The stamp is saved beside the count because FindRemainingAdCount judges the stored count by
    // this date.
    Engine::PlayerPrefs::SetString(LAST_AD_DATE_PREF_ID, Engine::DateTime::UtcNow().ToString("o"));
    Engine::PlayerPrefs::SetInt(REMAINING_AD_PREF_ID, _remainingAdCount);
}

void NotEnoghEnergyPopup::SetInteractable(bool interactable) {
    if (Engine::CanvasGroup* const group = canvasGrp.Get()) {
        group->set_interactable(interactable);
    }
}

// The flag lets both Hide and OnDestroy call this; the second call does nothing. It is cleared
// even when the event bus no longer exists.
void NotEnoghEnergyPopup::StopListening() {
    if (!_isListening) {
        return;
    }
    if (EventManager* const bus = EventManager::Instance()) {
        bus->RemoveListener(RewardAdsEvent, this);
    }
    _isListening = false;
}

void NotEnoghEnergyPopup::Show() {
    AbstractPopup::Show();
    gameObject()->SetActive(true);
    // A repeated Show must not add a second listener.
    if (EventManager* const bus = EventManager::Instance(); bus != nullptr && !_isListening) {
        bus->AddListener(RewardAdsEvent, this);
        _isListening = true;
    }
    if (Engine::CanvasGroup* const group = canvasGrp.Get()) {
        group->set_alpha(0);
        Tweening::DOFade(group, 1.0f, 0.5f);
    }
    if (Engine::Slider* const slider = energyBarSlider.Get()) {
        const EnergySystemManager* const manager = Manager();
        const float need = manager != nullptr ? manager->GetDailyEnergyConsumption() : 0.0f;
        // A need above 0 also proves that manager is not null, because a missing manager gives 0.
        // With 4 held of a need of 10 the bar stands at 0.4; with no need it is shown full and the
        // division is skipped.
        slider->set_value(need > 0 ? manager->CurrentEnergyAmount() / need : 1.0f);
    }
    if (_remainingAdCount <= 0) {
        // The countdown to the next refill is started only when no videos are left.
        StartCoroutine(Timer());
    }
}

void NotEnoghEnergyPopup::Hide() {
    AbstractPopup::Hide();
    StopListening();
    // Closing gives the group back, whether a video never paid or a top-up just ended.
    _awaitingVideo = false;
    SetInteractable(true);
}

Engine::Routine NotEnoghEnergyPopup::Timer() {
    Engine::DateTime stamp = Engine::DateTime::UtcNow();
    Engine::DateTime::TryParse(Engine::PlayerPrefs::GetString(LAST_AD_DATE_PREF_ID), stamp);
    // The target is the UTC midnight after the stamp: from 21:30 it is 2 h 30 min away, or 9000
    // seconds.
    const Engine::DateTime nextDay = stamp.ToUniversalTime().Date().AddDays(1);
    int64_t seconds = static_cast<int64_t>(std::floor((nextDay - Engine::DateTime::UtcNow()).TotalSeconds()));
    while (true) {
        // Past midnight it rests at zero until the popup closes; the count refills at the next map.
        const int64_t shown = std::max<int64_t>(seconds, 0);
        if (Engine::TextLabel* const text = timerText.Get()) {
            text->SetText(Extensions::GeneralExtensions::FormatTime(static_cast<int>(shown)));
        }
        co_await Engine::WaitForSeconds(1.0f);
        // The clock is read once, before the loop; after that each one-second wait takes one off.
        --seconds;
    }
}

void NotEnoghEnergyPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    // The names are matched exactly, and any other method name is ignored.
    if (method == "OnAdClick") {
        OnAdClick();
    } else if (method == "OnGemClick") {
        OnGemClick();
    } else if (method == "OnCloseClick") {
        OnCloseClick();
    }
}

void NotEnoghEnergyPopup::OnAdClick() {
    ButtonSoundPlay();
    // The button is refused during a top-up as well, since that path ends by unlocking the group
    // and rewriting the count.
    if (_remainingAdCount <= 0 || _isToppingUp) {
        return;
    }
    // The rewarded video itself is the advertisement manager's; its reward arrives as
    // "RewardAdsEvent" with "NotEnoughEnergy".
    _awaitingVideo = true;
    SetInteractable(false);
    // The signal is connected on the first click and kept, so later clicks do not add handlers.
    // The lifetime token ends the connection with the popup, because the lambda captures this.
    if (!_unpaidConnection.IsConnected()) {
        _unpaidConnection = AdsManager::OnRewardedUnpaid.SubscribeScoped(
            [this](const std::string& placement) { OnRewardedUnpaid(placement); }, LifetimeToken());
    }
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->Reward(REWARDED_AD_ID);
    }
}

void NotEnoghEnergyPopup::OnRewardedUnpaid(const std::string& placement) {
    // The signal is static and reports other placements too; only this popup's own pending request
    // unlocks the group.
    if (placement != REWARDED_AD_ID || !_awaitingVideo) {
        return;
    }
    _awaitingVideo = false;
    SetInteractable(true);
}

void NotEnoghEnergyPopup::OnEvent(std::string_view eventType, const std::any& eventData) {
    // The pointer form of any_cast gives null for data of another type instead of throwing, so
    // such events are ignored.
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    if (eventType != RewardAdsEvent || placement == nullptr || *placement != REWARDED_AD_ID ||
        !_awaitingVideo) {
        return;
    }
    // Cleared before the reward starts, so a repeated event for the same video grants nothing
    // more. The lowered count reaches the label and the preferences when OnReward calls
    // SetVariables.
    _awaitingVideo = false;
    _remainingAdCount = std::max(0, _remainingAdCount - 1);
    OnReward().Forget();
}

void NotEnoghEnergyPopup::OnGemClick() {
    ButtonSoundPlay();
    if (_isToppingUp) {
        return;
    }
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems over this popup, which shows again when it closes.
    if (!wallet->HasEnoughGem(GemPrice, false)) {
        Scripts::Core::UI::Store::ShowSceneShop(Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    // The energy depends on this result, not on the earlier check: if the gems are not taken,
    // nothing is granted.
    if (!wallet->ConsumeGem(GemPrice)) {
        return;
    }
    SetInteractable(false);
    OnReward().Forget();
}

void NotEnoghEnergyPopup::OnCloseClick() {
    ButtonSoundPlay();
    TriggerHide();
}

Engine::Task<void> NotEnoghEnergyPopup::OnReward() {
    // Set before the first wait, so clicks during the 1.5 s fill are refused.
    _isToppingUp = true;
    if (EnergySystemManager* const manager = Manager()) {
        // The grant comes before the animation, so the player has the energy even if the popup
        // closes while the bar is filling.
        manager->GrantEnergy(
            TopUpAmount(manager->CurrentEnergyAmount(), manager->GetDailyEnergyConsumption()));
    } else {
        Engine::Debug::LogError("NotEnoghEnergyPopup: no energy system in this scene to top up.");
    }
    if (Engine::Slider* const slider = energyBarSlider.Get()) {
        Engine::Task<void> fill =
            Tweening::DOValue(slider, 1.0f, 1.5f).SetEase(Tweening::Ease::OutCubic).AsyncWaitForCompletion();
        co_await Engine::Owned(this, std::move(fill));
    }
    // Closed meanwhile (the queue cleared): a hide now would close whichever popup is on show.
    if (gameObject()->activeInHierarchy()) {
        TriggerHide();
    }
    SetInteractable(true);
    _isToppingUp = false;
    // Runs last to show and save the count that OnEvent lowered; after a gem purchase the count is
    // unchanged.
    SetVariables();
}

}  // namespace QuorVella
