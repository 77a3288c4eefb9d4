#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace Engine {
class CanvasGroup;
class Fields;
class Image;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace QuorVella {
class UIFlyAnimation;
}  // namespace QuorVella

namespace Quorvella::DailyReward {

class DailyRewardItem;
class DailyRewardSystem;
class DailyRewardUI;

// One day of the calendar. The system sets each tile's look for the day (locked, today's,
// received), opens today's cover once the popup shows and, at the claim, has the tile grant its
// rewards (GrantRewards, at once and all together, so the claim can be saved with them) and then
// play them out (OnClaimClickAsync: icons flying to the HUD, a booster or skin handed over, the
// claim look and the ball that flies to the milestone strip's place).
class DailyReward : public Engine::Behaviour {
public:
    static constexpr const char* OpenSound = "WindMiddle";
    static constexpr const char* SkinClaimEvent = "DailyRewardSkinClaim";
    static constexpr int32_t     MaxFlyIcons = 10;
    static constexpr float       ReceivedAlpha = 0.5f;

    DailyReward();
    ~DailyReward() override;

    void Reflect(Engine::Fields& fields) override;

    virtual void               Initalize(DailyRewardUI* mainUI, const QuorVella::DailyRewardDatas& giftData,
                                         DailyRewardSystem* system);
    virtual void               LockTheGift();
    virtual void               UnlockTheGift();
    virtual void               MakeGiftReceived();
    virtual Engine::Task<void> OpenRewardAnimation();
    virtual Engine::Task<void> ClaimAnimationAsync(float multiplier);
    virtual Engine::Task<void> UIClaimAnimationAsync() = 0;
    virtual void               TicAnimationAsync();
    // Grants everything the tile gives, with the multiplier (a skin once), without waiting.
    virtual void GrantRewards(float multiplier) = 0;

    // The claim's animations, after GrantRewards.
    Engine::Task<void> OnClaimClickAsync(float multiplier);
    // The ball's flight to the milestone strip, which then moves on by today's day.
    Engine::Task<void> BallParticleAnimation();

    // Icons a gem or player-coin grant flies: 10 above 10, else the amount truncated.
    static int32_t FlyIconCount(float amount);
    // The amount a gem, player-coin or booster item grants with the multiplier, truncated.
    static int64_t ScaledAmount(const QuorVella::DailyRewardItemData& item, float multiplier);

    const QuorVella::DailyRewardDatas& GiftData() const { return _dailyGiftData; }

    Engine::Ref<Engine::Image>          lockWall;
    Engine::Ref<Engine::Image>          defaultBgImage;
    Engine::Ref<Engine::Image>          activeRewardBgImage;
    Engine::Ref<Engine::Image>          tick;
    Engine::Ref<Engine::CanvasGroup>    canvasGroup;
    Engine::Ref<Engine::ParticleSystem> bladeParticle;
    Engine::Ref<Engine::ParticleSystem> ballParticle;
    Engine::Ref<Engine::ParticleSystem> confettiParticle;

protected:
    // One item's grant. The ordinary tile shows a hidden player-coin counter before it grants coins.
    void GrantItem(const QuorVella::DailyRewardItemData& item, float multiplier, bool showCoinCounter) const;
    // One item's animation, by its kind, from the row that shows it.
    Engine::Task<void> ItemAnimationAsync(const QuorVella::DailyRewardItemData& item, float multiplier,
                                          DailyRewardItem* row, bool coinCounterWait);
    Engine::Task<void> CashAnimationAsync(float multiplier, DailyRewardItem* row);
    Engine::Task<void> GemAnimationAsync(float multiplier, const QuorVella::DailyRewardItemData& item,
                                         DailyRewardItem* row);
    Engine::Task<void> PlayerCoinAnimationAsync(float multiplier, const QuorVella::DailyRewardItemData& item,
                                                DailyRewardItem* row, bool counterWait);
    Engine::Task<void> BoosterAnimationAsync(DailyRewardItem* row);
    Engine::Task<void> SkinAnimationAsync(DailyRewardItem* row);

    QuorVella::DailyRewardDatas    _dailyGiftData;
    Engine::Ref<DailyRewardSystem> _dailyRewardSystem;
    Engine::Ref<DailyRewardUI>     _mainUI;

private:
    Engine::Task<void> MoveStripOn();
    Engine::Task<void> FlyIcons(DailyRewardItem* row, Quorvella::Systems::Pool::PoolType type,
                                Engine::Transform* target, int32_t count);
    // The booster's and skin's hand-over: the row's icon grows on the gameplay canvas while the
    // popup fades away, jumps to the canvas centre and vanishes, then the popup comes back.
    Engine::Task<void> HandOverAnimationAsync(DailyRewardItem* row);

    std::unique_ptr<QuorVella::UIFlyAnimation> _flyAnimation;
};

}  // namespace Quorvella::DailyReward
