#pragma once

#include "rewards/daily_reward/DailyReward.h"

#include <vector>

namespace Quorvella::DailyReward {

// The seventh day: every item of its entry, one row each, granted one after another.
class FinalDailyReward final : public DailyReward {
    ENGINE_COMPONENT("FinalDailyReward")

public:
    void Reflect(Engine::Fields& fields) override;

    void               Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                                 DailyRewardSystem* system) override;
    Engine::Task<void> ClaimAnimationAsync(float multiplier) override;
    Engine::Task<void> UIClaimAnimationAsync() override;
    void               GrantRewards(float multiplier) override;

    // A row from rewardItemRef under rewardItemsParent for each item, in order.
    void CreateItems();

    const std::vector<Engine::Ref<DailyRewardItem>>&   Rows() const { return _dailyRewardItems; }
    const std::vector<QuorVella::DailyRewardItemData>& Items() const { return _items; }

    Engine::Ref<Engine::Transform> rewardItemsParent;
    Engine::Ref<DailyRewardItem>   rewardItemRef;  // the row template, kept hidden

private:
    std::vector<Engine::Ref<DailyRewardItem>>   _dailyRewardItems;
    std::vector<QuorVella::DailyRewardItemData> _items;
};

}  // namespace Quorvella::DailyReward
