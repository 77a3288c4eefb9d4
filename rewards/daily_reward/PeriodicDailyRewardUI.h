#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Fields;
class RectTransform;
class Slider;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Quorvella::DailyReward {

class DailyRewardSystem;
class DailyRewardUI;
class PeriodicDailyReward;
class PeriodicDailyRewardInfoData;

// The strip of milestone gifts under the calendar: a slider over the final milestone's days (F),
// filled to the days claimed, and one marker per milestone of "DailyRewardConfig" at its day. Each
// claim of a tile moves it on by a day. A configuration whose days are all 0 or below has nothing
// to place: the strip then shows no markers and an empty slider, and the tile is claimed as ever.
class PeriodicDailyRewardUI final : public Engine::Behaviour {
    ENGINE_COMPONENT("PeriodicDailyRewardUI")

public:
    static constexpr const char* SliderSound = "CancelButton";
    static constexpr int32_t     BoxTierCount = 4;

    void Reflect(Engine::Fields& fields) override;

    // Builds the strip for the milestone counter p: the slider and day count at the p − 1 days
    // claimed before today, then a marker for every milestone in configuration order.
    std::vector<Engine::Ref<PeriodicDailyReward>> Initalize(int32_t currentProgress);
    // Closes every marker's bubble.
    void CloseOpenedInfos();
    // Today's day joins the strip: the background pulses, the slider fills to p / F, the count reads p.
    Engine::Task<void> SliderAnimation();

    // The marker's local x: the container's width / F × the day (0 without a positive F).
    float                           GetLocalXPos(int32_t rewardDay) const;
    std::shared_ptr<Engine::Sprite> GetSpriteByDay(int32_t rewardDay) const;
    // The box tier of a day: 0 up to F / 3, 1 up to 2F / 3, 2 below F, 3 from F on (32-bit floats).
    static int32_t BoxTier(int32_t rewardDay, int32_t finalDay);
    // The bubble icon of a kind. Throws ContentException when the scene data gives none.
    std::shared_ptr<Engine::Sprite> GetInfoSpriteByType(QuorVella::PeriodicRewardType type) const;

    const std::vector<Engine::Ref<PeriodicDailyReward>>& Markers() const { return _periodicDailyRewards; }
    int32_t                                              CurrentProgress() const { return _currentProgress; }
    int32_t                                              FinalDay() const;

    Engine::Ref<DailyRewardSystem>                            dailyRewardSystem;
    Engine::Ref<DailyRewardUI>                                dailyRewardUI;
    std::vector<std::shared_ptr<PeriodicDailyRewardInfoData>> periodicDailyRewardInfoDatas;
    Engine::Ref<Engine::Slider>                               slider;
    Engine::Ref<Engine::TextLabel>                            dayText;
    Engine::Ref<PeriodicDailyReward>                          periodicDailyRewardRef;  // the marker template
    Engine::Ref<Engine::RectTransform>                        dailyRewardsParent;      // spans F days
    std::vector<std::shared_ptr<Engine::Sprite>>              boxSpritesByPriority;    // by BoxTier
    Engine::Ref<Engine::Transform>                            calenderBgTra;

private:
    // progress / F, or 0 without a positive F.
    float SliderValue(int32_t progress) const;

    std::vector<Engine::Ref<PeriodicDailyReward>>   _periodicDailyRewards;  // in configuration order
    std::vector<QuorVella::PeriodicDailyRewardData> _rewardDatas;
    int32_t                                         _currentProgress = 1;
};

}  // namespace Quorvella::DailyReward
