/*
 * Builds the milestone strip and moves it on when a day is claimed. Initalize reads the
 * configuration, replaces the old markers and leaves the slider and count one day short of the
 * stored progress; SliderAnimation later brings both up to that progress, so it has to run after
 * Initalize. Slider values, marker positions and box sprites are all measured against the system's
 * final gift day, which is asked for anew at each use.
 */
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/PeriodicDailyReward.h"
#include "rewards/daily_reward/PeriodicDailyRewardInfoData.h"
#include "rewards/daily_reward/PeriodicRewardInfo.h"

#include <string>

#include <fmt/format.h>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(PeriodicDailyRewardUI);

namespace {

constexpr float   kPulseScale = 1.3f;
constexpr float   kPulseUpSeconds = 0.3f;
constexpr float   kPulseDownSeconds = 0.2f;
constexpr float   kSliderSeconds = 0.5f;
// Counted from the start of the animation, not from the slider's end: the pulse (0.3 s + 0.2 s)
// and the slider (0.5 s) both take 0.5 s, which leaves about 0.8 s of rest.
constexpr int64_t kAfterSliderMs = 1300;

}  // namespace

void PeriodicDailyRewardUI::Reflect(Engine::Fields& fields) {
    fields.Field("dailyRewardSystem", dailyRewardSystem);
    fields.Field("dailyRewardUI", dailyRewardUI);
    fields.Field("periodicDailyRewardInfoDatas", periodicDailyRewardInfoDatas);
    fields.Field("slider", slider);
    fields.Field("dayText", dayText);
    fields.Field("periodicDailyRewardRef", periodicDailyRewardRef);
    fields.Field("dailyRewardsParent", dailyRewardsParent);
    fields.Field("boxSpritesByPriority", boxSpritesByPriority);
    fields.Field("calenderBgTra", calenderBgTra);
}

// Without a system this gives 0, which the callers here treat as having no strip length, so they
// need no null check of their own.
int32_t PeriodicDailyRewardUI::FinalDay() const {
    const DailyRewardSystem* const system = dailyRewardSystem.Get();
    return system != nullptr ? system->FinalPeriodicGiftDay() : 0;
}

float PeriodicDailyRewardUI::SliderValue(int32_t progress) const {
    const int32_t finalDay = FinalDay();
    return finalDay > 0 ? static_cast<float>(progress) / static_cast<float>(finalDay) : 0.0f;
}

std::vector<Engine::Ref<PeriodicDailyReward>> PeriodicDailyRewardUI::Initalize(int32_t currentProgress) {
    DailyRewardSystem* const         system = dailyRewardSystem.Get();
    const PeriodicDailyReward* const markerTemplate = periodicDailyRewardRef.Get();
    // Checked before anything is changed, so a throw leaves the previous markers and progress as
    // they were.
    if (system == nullptr || markerTemplate == nullptr) {
        throw Engine::MissingReferenceException("PeriodicDailyRewardUI needs its dailyRewardSystem and the "
                                                "periodicDailyRewardRef marker template.");
    }
    _rewardDatas = system->ReadConfig().periodicDailyRewardItemDatas;
    _currentProgress = currentProgress;
    if (Engine::Slider* const bar = slider.Get()) {
        // With progress 5 and a final day of 28 the bar starts at 4/28, about 0.14, and
        // SliderAnimation takes it to 5/28, about 0.18.
        bar->set_value(SliderValue(currentProgress - 1));
    }
    if (Engine::TextLabel* const label = dayText.Get()) {
        label->set_text(std::to_string(currentProgress - 1));
    }
    // A repeated call would otherwise stack a second set of markers on the first. The Ref is
    // resolved first because a marker may already be gone.
    for (const Engine::Ref<PeriodicDailyReward>& old : _periodicDailyRewards) {
        if (PeriodicDailyReward* const marker = old.Get()) {
            Engine::Destroy(marker->gameObject());
        }
    }
    _periodicDailyRewards.clear();
    if (FinalDay() <= 0) {
        // No milestone has a day to stand at; there is nothing to place or to claim.
        return _periodicDailyRewards;
    }
    // Falls back to this object's own transform when no container is set; GetLocalXPos then gives
    // 0 for every day.
    Engine::Transform* const parent =
        dailyRewardsParent.Get() != nullptr ? dailyRewardsParent.Get()->transform() : transform();
    for (const QuorVella::PeriodicDailyRewardData& data : _rewardDatas) {
        PeriodicDailyReward* const marker = Engine::Instantiate(markerTemplate, parent, false);
        marker->gameObject()->SetActive(true);
        // The marker joins the list only after its own setup, so CloseOpenedInfos does not reach
        // it during this call.
        marker->Initalize(this, data, system, dailyRewardUI.Get());
        _periodicDailyRewards.emplace_back(marker);
    }
    return _periodicDailyRewards;
}

void PeriodicDailyRewardUI::CloseOpenedInfos() {
    for (const Engine::Ref<PeriodicDailyReward>& ref : _periodicDailyRewards) {
        if (PeriodicDailyReward* const marker = ref.Get()) {
            marker->CloseInfo();
        }
    }
}

Engine::Task<void> PeriodicDailyRewardUI::SliderAnimation() {
    QuorVella::Scripts::Core::UI::AbstractPopup::PlayPopupSound(SliderSound);
    if (Engine::Transform* const background = calenderBgTra.Get()) {
        // The tween is started and not awaited, so the pulse runs alongside the slider. The
        // callback resolves the Ref again because the background may be destroyed during the 0.3 s
        // of growth.
        Tweening::DOScale(background, kPulseScale, kPulseUpSeconds)
            .OnComplete([pulsed = Engine::Ref<Engine::Transform>(background)] {
                if (Engine::Transform* const alive = pulsed.Get()) {
                    Tweening::DOScale(alive, 1.0f, kPulseDownSeconds);
                }
            });
    }
    if (Engine::Slider* const bar = slider.Get()) {
        Tweening::DOValue(bar, SliderValue(_currentProgress), kSliderSeconds);
    }
    if (Engine::TextLabel* const label = dayText.Get()) {
        label->set_text(std::to_string(_currentProgress));
    }
    // This wait is what holds the caller until the tweens have played; they are not awaited
    // themselves. It takes the destroy token, so it is tied to this component's lifetime.
    co_await Engine::Owned(this, Engine::Delay(kAfterSliderMs, destroyCancellationToken()));
}

float PeriodicDailyRewardUI::GetLocalXPos(int32_t rewardDay) const {
    const int32_t                finalDay = FinalDay();
    Engine::RectTransform* const container = dailyRewardsParent.Get();
    if (finalDay <= 0 || container == nullptr) {
        return 0.0f;
    }
    // A container 700 wide with a final day of 28 gives 25 per day, so day 7 lands at 175.
    return container->rect().width / static_cast<float>(finalDay) * static_cast<float>(rewardDay);
}

// Tests run from the lowest tier up, and the first match wins. With a final day of 28 the limits
// are about 9.33 and 18.67: days up to 9 give 0, 10 to 18 give 1, 19 to 27 give 2, and 28 gives 3.
int32_t PeriodicDailyRewardUI::BoxTier(int32_t rewardDay, int32_t finalDay) {
    const float final = static_cast<float>(finalDay);
    const float day = static_cast<float>(rewardDay);
    if (final / 3.0f >= day) {
        return 0;
    }
    if (2.0f * final / 3.0f >= day) {
        return 1;
    }
    return day < final ? 2 : 3;
}

std::shared_ptr<Engine::Sprite> PeriodicDailyRewardUI::GetSpriteByDay(int32_t rewardDay) const {
    // BoxTier returns 0 to 3, so the cast cannot wrap. A list of three sprites still serves the
    // lower tiers and throws only for a milestone on or past the final day.
    const size_t tier = static_cast<size_t>(BoxTier(rewardDay, FinalDay()));
    if (tier >= boxSpritesByPriority.size()) {
        throw Engine::ContentException(fmt::format(
            "PeriodicDailyRewardUI gives {} box sprites; the milestone of day {} takes sprite {}.",
            boxSpritesByPriority.size(), rewardDay, tier));
    }
    return boxSpritesByPriority[tier];
}

std::shared_ptr<Engine::Sprite>
PeriodicDailyRewardUI::GetInfoSpriteByType(QuorVella::PeriodicRewardType type) const {
    for (const std::shared_ptr<PeriodicDailyRewardInfoData>& data : periodicDailyRewardInfoDatas) {
        // Empty list slots are skipped. A matching entry ends the search even if its icon is null,
        // so the exception below covers a missing kind, not a missing sprite.
        if (data != nullptr && data->PeriodicGiftType == type) {
            return data->GiftIcon;
        }
    }
    throw Engine::ContentException(
        fmt::format("PeriodicDailyRewardUI has no periodicDailyRewardInfoDatas entry for reward kind {}.",
                    static_cast<int32_t>(type)));
}

}  // namespace Quorvella::DailyReward
