#pragma once

#include "rewards/daily_reward/DailyReward.h"

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace Quorvella::DailyReward {

// An ordinary day: one reward, the first item of its entry.
class GeneralDailyReward final : public DailyReward {
    ENGINE_COMPONENT("GeneralDailyReward")

public:
    void Reflect(Engine::Fields& fields) override;

    // Throws ContentException for an entry without items.
    void               Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                                 DailyRewardSystem* system) override;
    void               UnlockTheGift() override;
    void               MakeGiftReceived() override;
    Engine::Task<void> ClaimAnimationAsync(float multiplier) override;
    Engine::Task<void> UIClaimAnimationAsync() override;
    void               GrantRewards(float multiplier) override;

    const QuorVella::DailyRewardItemData& ActiveItem() const { return activeItem; }

    Engine::Ref<DailyRewardItem>   dailyRewardItem;
    Engine::Ref<Engine::TextLabel> amountText;

private:
    QuorVella::DailyRewardItemData activeItem;
};

}  // namespace Quorvella::DailyReward
