#include "progression/EndOfDayPopUp.h"

#include "centre/tokens/TokenExchange.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"
#include "progression/MultiplierController.h"
#include "progression/ProgressionReport.h"
#include "progression/SliderValues.h"

#include <algorithm>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EndOfDayPopUp);

void EndOfDayPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("multiplierController", multiplierController);
    fields.Field("moneyParent", moneyParent);
    fields.Field("headerText", headerText);
    fields.Field("earningText", earningText);
    fields.Field("adsButtonText", adsButtonText);
    fields.Field("gemButtonText", gemButtonText);
    fields.Field("recordText", recordText);
}

int32_t EndOfDayPopUp::CashIconCount(int32_t bonus) {
    return bonus < 1100 ? std::max(0, bonus / 100) : 10;
}

std::string EndOfDayPopUp::FormatCount(int64_t value) {
    const bool  negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return negative ? "-" + digits : digits;
}

void EndOfDayPopUp::Awake() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(RewardAdsEvent, this);
        _isListening = true;
    }
}

void EndOfDayPopUp::OnDestroy() {
    if (_isListening) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
    AbstractPopup::OnDestroy();
}

void EndOfDayPopUp::Show() {
    const int32_t earnings = ::TokenAndMoneySystem::TokenExchange::TodayEarningMoney();
    _isRecord = false;
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    if (SavedData* const player = saves != nullptr ? saves->PlayerData() : nullptr) {
        // The first read stamps -1, so a game's first day is always a record.
        if (player->GetInt(MaxDailyGainedCashKey, -1) < earnings) {
            _isRecord = true;
            player->SetData(MaxDailyGainedCashKey, SaveValue(earnings));
        }
    }
    MarkLastEndedDay(_isRecord, 0);
    if (Engine::TextLabel* const header = headerText.Get()) {
        header->SetText("End of Day " + std::to_string(DayNightCycle::DayCounter));
    }
    if (Engine::GameObject* const record = recordText.Get()) {
        record->SetActive(_isRecord);
    }
    AbstractPopup::Show();
    gameObject()->SetActive(true);
    _countTarget = std::max(earnings, MinimumBase);
    _countElapsed = 0;
    if (Engine::TextLabel* const text = earningText.Get()) {
        text->SetText("0");
    }
    _earningMoney = 0;
    _claimingByVideo = false;
    _isPaying = false;
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->WhenShowPopUp(earnings);
    }
    _isActive = true;
}

void EndOfDayPopUp::Update() {
    if (_countElapsed >= 0) {
        _countElapsed += Engine::Time::deltaTime();
        const float   fraction = std::clamp(_countElapsed / CountUpSeconds, 0.0f, 1.0f);
        const int64_t shown = fraction >= 1.0f ? _countTarget : static_cast<int64_t>(_countTarget * fraction);
        if (Engine::TextLabel* const text = earningText.Get()) {
            text->SetText(FormatCount(shown));
        }
        if (fraction >= 1.0f) {
            _countElapsed = -1;
        }
    }
    if (!_isActive) {
        return;
    }
    MultiplierController* const controller = multiplierController.Get();
    _earningMoney = controller != nullptr ? controller->CalculateMoneyWithMultiplier() : 0;
    SetButtonTexts(std::to_string(_earningMoney));
}

void EndOfDayPopUp::SetButtonTexts(const std::string& text) {
    for (Engine::TextLabel* const label : {adsButtonText.Get(), gemButtonText.Get()}) {
        if (label != nullptr) {
            label->SetText(text);
        }
    }
}

void EndOfDayPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "PlayRewardedAd") {
        PlayRewardedAd();
    } else if (method == "TakeMoneyButton") {
        TakeMoneyButton();
    } else if (method == "OnNoThanksClick") {
        OnNoThanksClick();
    }
}

void EndOfDayPopUp::StopSlider() {
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->SetMovingState(false);
    }
}

void EndOfDayPopUp::PlayRewardedAd() {
    if (!_isActive || _isPaying) {
        return;
    }
    ButtonSoundPlay();
    StopSlider();
    // The rewarded video itself is the advertisement manager's; its reward arrives as
    // "RewardAdsEvent" with "CashMultiplier".
    _claimingByVideo = true;
}

void EndOfDayPopUp::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    // Only a claim by video that is still open pays: a late reward after the popup closed pays
    // nothing and closes no other popup.
    if (placement == nullptr || *placement != CashMultiplierPlacement || !_claimingByVideo || !_isActive) {
        return;
    }
    _claimingByVideo = false;
    WhenRewardCollected();
}

void EndOfDayPopUp::TakeMoneyButton() {
    if (!_isActive || _isPaying) {
        return;
    }
    ButtonSoundPlay();
    StopSlider();
    CurrencyManager* const wallet = CurrencyManager::Instance();
    // The gem shop joins with the shop; with too few gems the popup stays with the slider stopped.
    if (wallet == nullptr || !wallet->HasEnoughGem(GemPrice, false)) {
        return;
    }
    if (wallet->ConsumeGem(GemPrice)) {
        WhenRewardCollected();
    }
}

void EndOfDayPopUp::WhenRewardCollected() {
    _isActive = false;
    _isPaying = true;
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->lastClaimedSliderValues = controller->GetSliderConfig();
    }
    MoneyAnimationAsync(_earningMoney).Forget();
}

Engine::Task<void> EndOfDayPopUp::MoneyAnimationAsync(int32_t bonus) {
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->GrantCash(bonus);
    }
    MarkLastEndedDay(_isRecord, bonus);
    _earningMoney = 0;
    co_await Engine::Owned(this, Engine::Delay(CloseAfterPayoutMs, destroyCancellationToken()));
    TriggerHide();
}

void EndOfDayPopUp::OnNoThanksClick() {
    ButtonSoundPlay();
    _claimingByVideo = false;
    TriggerHide();
}

void EndOfDayPopUp::Hide() {
    AbstractPopup::Hide();
    _isActive = false;
    _claimingByVideo = false;
    _isPaying = false;
    SetButtonTexts("0");
    if (MultiplierController* const controller = multiplierController.Get()) {
        controller->WhenHidePopUp();
        controller->lastClaimedSliderValues = nullptr;
    }
    HideFlowAsync().Forget();
}

Engine::Task<void> EndOfDayPopUp::HideFlowAsync() {
    co_await Engine::Owned(this, Engine::Delay(CloseEventDelayMs, destroyCancellationToken()));
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(CloseEvent);
    }
}

}  // namespace QuorVella
