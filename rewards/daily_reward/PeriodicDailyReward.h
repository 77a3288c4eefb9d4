#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Fields;
class Image;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {
class UIFlyAnimation;
}  // namespace QuorVella

namespace Quorvella::DailyReward {

class DailyRewardSystem;
class DailyRewardUI;
class PeriodicDailyRewardUI;
class PeriodicRewardInfo;
class PeriodicRewardInfoItem;

// One milestone of the strip under the calendar: a gift box at its day, a bubble listing its
// rewards on a tap, and, on its day, the gift claimed with today's tile. As with the tile, the
// claim grants first (GrantRewards, at once, so the system saves the claim with every grant) and
// plays out afterwards (OnClaimClickAsync: the box pops, the bubble opens and each row's reward
// flies to the HUD or is handed over).
class PeriodicDailyReward final : public Engine::Behaviour {
    ENGINE_COMPONENT("PeriodicDailyReward")

public:
    static constexpr const char* MarkerNamePrefix = "MilestoneMarker";  // followed by the day
    static constexpr float       ReceivedAlpha = 0.5f;

    // A bubble row with the reward it shows.
    struct InfoRow {
        Engine::Ref<PeriodicRewardInfoItem>    item;
        QuorVella::PeriodicDailyRewardItemData reward;
        bool                                   granted = false;  // by this claim's GrantRewards
    };

    PeriodicDailyReward();
    ~PeriodicDailyReward() override;

    void Reflect(Engine::Fields& fields) override;

    void Initalize(PeriodicDailyRewardUI*                    periodicDailyRewardUI,
                   const QuorVella::PeriodicDailyRewardData& periodicRewardData,
                   DailyRewardSystem* dailyRewardSystem, DailyRewardUI* dailyRewardUI);
    void SetLocalPos();
    void SetSelfButton();
    // A tap: closes an open bubble, else closes every bubble and opens this one for four seconds.
    void SelfOnClick();
    void CloseInfo();
    // Received: the bubble no longer opens and the box is dimmed.
    void MakeGiftReceived();
    // Grants every row's reward with the multiplier (a skin once, and none the player owns by now).
    void GrantRewards(float multiplier);
    // The claim's show, after GrantRewards.
    Engine::Task<void> OnClaimClickAsync(float multiplier);
    Engine::Task<void> GiftReceiveAnimationAsync();

    // Whether the player owns the skin; an id the item codex does not hold is logged (with what
    // follows from it) and read as owned, so nothing is shown or granted for it.
    static bool SkinOwned(const std::string& skinId, std::string_view consequence);
    // m × amount as a 32-bit float product, truncated.
    static int64_t ScaledAmount(int32_t amount, float multiplier);

    void AddInfoItem(PeriodicRewardInfoItem* item, const QuorVella::PeriodicDailyRewardItemData& reward);

    const QuorVella::PeriodicDailyRewardData& PeriodicRewardData() const { return _periodicRewardData; }
    const std::vector<InfoRow>&               InfoItems() const { return infoItemList; }
    PeriodicRewardInfo*                       Info() const { return info.Get(); }

    Engine::Ref<Engine::Image>      giftIcon;
    Engine::Ref<Engine::TextLabel>  dayCountText;
    Engine::Ref<PeriodicRewardInfo> info;
    Engine::Ref<Engine::Button>     selfButton;

private:
    Engine::Task<void> CashAnimationAsync(int64_t amount, PeriodicRewardInfoItem* item);
    Engine::Task<void> GemAnimationAsync(int64_t amount, PeriodicRewardInfoItem* item);
    Engine::Task<void> PlayerCoinAnimationAsync(int64_t amount, PeriodicRewardInfoItem* item);
    Engine::Task<void> BoosterAnimationAsync(PeriodicRewardInfoItem* item);
    Engine::Task<void> SkinAnimationAsync(PeriodicRewardInfoItem* item);
    Engine::Task<void> FlyIcons(PeriodicRewardInfoItem* item, Quorvella::Systems::Pool::PoolType type,
                                Engine::Transform* target, int32_t count);
    void               GrantRow(InfoRow& row, float multiplier);
    // Hides the calendar popup for the rest of the claim.
    void HidePopup();

    QuorVella::PeriodicDailyRewardData         _periodicRewardData;
    std::vector<InfoRow>                       infoItemList;  // in entry order
    Engine::Ref<DailyRewardSystem>             _dailyRewardSystem;
    Engine::Ref<PeriodicDailyRewardUI>         _rewardUI;
    Engine::Ref<DailyRewardUI>                 _dailyRewardUI;
    std::unique_ptr<QuorVella::UIFlyAnimation> _flyAnimation;
};

}  // namespace Quorvella::DailyReward
