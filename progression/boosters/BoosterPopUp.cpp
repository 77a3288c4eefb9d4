#include "progression/boosters/BoosterPopUp.h"

#include "centre/helpers/IHelperBoost.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/DayNightCycle.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/gacha/GatchaRewardRoad.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/Store.h"

#include <cmath>
#include <utility>

namespace UI {

ENGINE_REGISTER_COMPONENT(BoosterPopUp);

namespace {

using QuorVella::BoosterType;

Managers::BoosterManager* SceneBoosterManager() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<Managers::BoosterManager>() : nullptr;
}

}  // namespace

void BoosterPopUp::BoosterData::Reflect(Engine::Fields& fields) {
    fields.Field("Header", Header);
    fields.Field("Description", Description);
    fields.Field("Duration", Duration);
}

void BoosterPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("popUpHeader", popUpHeader);
    fields.Field("popUpDescriptionText", popUpDescriptionText);
    fields.Field("popUpDurationText", popUpDurationText);
    fields.Field("popUpOfferImage", popUpOfferImage);
    fields.Field("timer", timer);
    fields.Field("boosterDataList", boosterDataList);
    fields.Field("animationObjects", animationObjects);
}

void BoosterPopUp::Awake() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(RewardAdsEvent, this);
        _isListening = true;
    }
}

void BoosterPopUp::OnDestroy() {
    if (_isListening) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
            bus != nullptr && bus->HasEvent(RewardAdsEvent)) {
            bus->RemoveListener(RewardAdsEvent, this);
        }
        _isListening = false;
    }
    AbstractPopup::OnDestroy();
}

// --- Filling -------------------------------------------------------------------------------------

void BoosterPopUp::SetBoosterPopUp(Boosters::Booster* booster, Engine::Transform* targetTransform) {
    if (booster == nullptr) {
        return;
    }
    // The popup holds one offer: a helper offer (or another booster) waiting for it is forgotten,
    // so that the payment goes to the booster on show.
    ForgetOffer(true);
    _activeBoosterInPopUp.Reset(booster);
    _boosterName = booster->boosterName();
    _targetTransform.Reset(targetTransform);
    // The floor booster stays where it is while it is on offer.
    booster->SetOnGroundTimerCanRunning(false);

    SetBoosterIcon(booster->PopupIcon());
    const auto  kind = static_cast<size_t>(booster->boosterType);
    std::string description = booster->CustomDescription();
    if (description.empty() && kind < boosterDataList.size()) {
        description = boosterDataList[kind].Description;
    }
    SetDescriptionText(description);
    SetHeader(_boosterName);
    const bool hasDuration =
        booster->boosterType == BoosterType::Magnet || booster->boosterType == BoosterType::Hoverboard;
    if (Engine::GameObject* const durationLine = timer.Get()) {
        durationLine->SetActive(hasDuration);
    }
    if (hasDuration && kind < boosterDataList.size()) {
        SetDurationText(boosterDataList[kind].Duration);
    }
    TriggerShow();
}

void BoosterPopUp::SetHelperPopup(Helpers::IHelperBoost* helperBoost) {
    if (helperBoost == nullptr) {
        return;
    }
    ForgetOffer(true);
    helperBooster.Reset(helperBoost);
    _boosterName = helperBoost->Name();
    const std::shared_ptr<Engine::Sprite>& icon = helperBoost->Icon();
    if (Engine::Image* const image = popUpOfferImage.Get()) {
        image->set_sprite(icon);
        if (Engine::RectTransform* const rect = image->rectTransform(); rect != nullptr && icon != nullptr) {
            rect->set_sizeDelta(glm::vec2(icon->rect().width, icon->rect().height) * 3.0f);
        }
    }
    SetDescriptionText(helperBoost->Description());
    SetHeader(helperBoost->HeaderName());
    if (Engine::GameObject* const durationLine = timer.Get()) {
        durationLine->SetActive(true);
    }
    SetDurationText(HelperDurationText(helperBoost->ActivityDuration()));
    TriggerShow();
}

std::string BoosterPopUp::HelperDurationText(float seconds) {
    if (seconds == 0) {
        return "Limitless";
    }
    const int64_t minutes = static_cast<int64_t>(std::floor(seconds / 60.0f));
    const int64_t rest = static_cast<int64_t>(std::floor(seconds - static_cast<float>(minutes) * 60.0f));
    return std::to_string(minutes) + " MIN " + std::to_string(rest) + " SEC";
}

void BoosterPopUp::SetBoosterIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* const image = popUpOfferImage.Get()) {
        image->set_sprite(sprite);
        image->SetNativeSize();
    }
}

void BoosterPopUp::SetDurationText(const std::string& text) {
    if (Engine::TextLabel* const label = popUpDurationText.Get()) {
        label->set_text(text);
    }
}

void BoosterPopUp::SetDescriptionText(const std::string& text) {
    if (Engine::TextLabel* const label = popUpDescriptionText.Get()) {
        label->set_text(text);
    }
}

void BoosterPopUp::SetHeader(const std::string& text) {
    if (Engine::TextLabel* const label = popUpHeader.Get()) {
        label->set_text(text);
    }
}

// --- Showing -------------------------------------------------------------------------------------

void BoosterPopUp::Show() {
    ResetAnimation();
    AbstractPopup::Show();
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>()) {
            haptics->Play(QuorVella::Systems::Haptic::HapticType::Medium);
        }
    }
    Animate();
}

void BoosterPopUp::ResetAnimation() {
    for (const Engine::Ref<Engine::Transform>& entry : animationObjects) {
        if (Engine::Transform* const part = entry.Get()) {
            part->set_localScale(glm::vec3(0));
        }
    }
}

void BoosterPopUp::Animate() {
    PopInAsync().Forget();
}

Engine::Task<void> BoosterPopUp::PopInAsync() {
    const Engine::CancellationToken                   lifetime = destroyCancellationToken();
    const std::vector<Engine::Ref<Engine::Transform>> parts = animationObjects;
    for (size_t index = 0; index < parts.size(); ++index) {
        if (Engine::Transform* const part = parts[index].Get()) {
            Tweening::DOScale(part, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack);
        }
        if (index + 1 < parts.size()) {
            try {
                co_await Engine::Delay(PopInStepMs, lifetime);
            } catch (const Engine::OperationCanceledException&) {
                co_return;
            }
        }
    }
}

void BoosterPopUp::Hide() {
    // Covered by the gem shop the offer stays: the queue shows it again when the shop closes.
    if (!IsWaitingInQueue()) {
        ForgetOffer(true);
    }
    AbstractPopup::Hide();
}

// --- Paying --------------------------------------------------------------------------------------

void BoosterPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "BoosterTakeButton") {
        BoosterTakeButton();
    } else if (method == "AdsButton") {
        AdsButton();
    } else if (method == "ClosePopupButton") {
        ClosePopupButton();
    }
}

void BoosterPopUp::BoosterTakeButton() {
    ButtonSoundPlay();
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    // Short of gems the shop opens at its gems over this popup, which shows again when it closes.
    if (!wallet->HasEnoughGem(GemPrice, false)) {
        QuorVella::Scripts::Core::UI::Store::ShowSceneShop(QuorVella::Scripts::Core::UI::Store::GemsCategory);
        return;
    }
    if (_activeBoosterInPopUp.Get() == nullptr && helperBooster.Get() == nullptr) {
        // The offer went meanwhile (the booster ended or moved away): nothing to pay for.
        ForgetOffer(false);
        TriggerHide();
        return;
    }
    if (!wallet->ConsumeGem(GemPrice)) {
        return;
    }
    CollectOffer(true);
}

void BoosterPopUp::AdsButton() {
    ButtonSoundPlay();
    // The rewarded video pays back as "RewardAdsEvent" with the offer's name.
    if (_boosterName.empty()) {
        return;
    }
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        ads->Reward(_boosterName);
    }
}

void BoosterPopUp::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != RewardAdsEvent) {
        return;
    }
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    // A reward for a closed offer finds no name and changes nothing, and hides no other popup.
    if (placement == nullptr || _boosterName.empty() || *placement != _boosterName ||
        (_activeBoosterInPopUp.Get() == nullptr && helperBooster.Get() == nullptr)) {
        return;
    }
    CollectOffer(false);
}

void BoosterPopUp::CollectOffer(bool paidWithGems) {
    const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find();
    if (Helpers::IHelperBoost* const helper = helperBooster.Get()) {
        helper->WhenTaken();
        if (analytics != nullptr) {
            analytics->HelperUnlock(TokenHelperId, CustomGameAnalyticsSystem::DayState(),
                                    QuorVella::DayNightCycle::DayCounter,
                                    paidWithGems ? "Gem" : "RewardedVideo");
        }
    } else if (const Boosters::Booster* const offered = _activeBoosterInPopUp.Get()) {
        const BoosterType type = offered->boosterType;
        HandleBoosterCollection();
        if (analytics != nullptr) {
            // The booster's claim type is lower case, the helper's capitalised: each is reported so.
            analytics->BoosterClaim(BoosterTypeName(type), paidWithGems ? "gem" : "RewardedVideo",
                                    CustomGameAnalyticsSystem::DayState(),
                                    CustomGameAnalyticsSystem::WalletGems());
        }
    }
    ForgetOffer(false);
    TriggerHide();
}

namespace {

// The kind's own report, then the claim; an energy cell has only the claim.
void ReportCollection(BoosterType type) {
    switch (type) {
    case BoosterType::Magnet:
        Managers::AchievementManager::Report(AchievementProgressionType::MagnetBoost, 1);
        break;
    case BoosterType::Hoverboard:
        Managers::AchievementManager::Report(AchievementProgressionType::SpeedBoost, 1);
        break;
    case BoosterType::ChipRain:
        Managers::AchievementManager::Report(AchievementProgressionType::ChipRainBoost, 1);
        break;
    default:
        break;
    }
    Managers::AchievementManager::Report(AchievementProgressionType::BoosterClaim, 1);
}

}  // namespace

void BoosterPopUp::HandleBoosterCollection() {
    Boosters::Booster* const offered = _activeBoosterInPopUp.Get();
    if (offered == nullptr) {
        return;
    }
    ReportCollection(offered->boosterType);
    Managers::BoosterManager* const manager = SceneBoosterManager();
    Boosters::Booster* const        active =
        manager != nullptr ? manager->GetCollectedBooster(offered->boosterType) : nullptr;
    if (active != nullptr && active != offered) {
        active->AddBoosterTimer(static_cast<int32_t>(offered->activityDuration));
        Engine::Destroy(offered->gameObject());
        return;
    }
    offered->WhenTaken(_targetTransform.Get());
}

void BoosterPopUp::ClosePopupButton() {
    ButtonSoundPlay();
    ForgetOffer(true);
    TriggerHide();
}

void BoosterPopUp::ForgetOffer(bool releaseFloorTimer) {
    if (Boosters::Booster* const booster = _activeBoosterInPopUp.Get();
        booster != nullptr && releaseFloorTimer) {
        booster->SetOnGroundTimerCanRunning(true);
    }
    _activeBoosterInPopUp.Reset();
    helperBooster.Reset();
    _targetTransform.Reset();
    _boosterName.clear();
}

}  // namespace UI
