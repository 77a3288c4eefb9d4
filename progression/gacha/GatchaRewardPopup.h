#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Tween.h"
#include "progression/gacha/GatchaRewardRoad.h"

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
class ParticleSystem;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

// The popup that describes the reward a spin revealed ("SetGatchaRewardPopup") and pays it out on
// its claim button: gacha tokens and cash into the wallet, a booster through the booster manager,
// a booster buff on the player and a skin into the kit's inventory, for the reward's duration. A claim
// advances the road by one spin and raises "GatchaRewardEarned" with the reward once it is paid. It is
// created active, to hear the reveal from the start, and hides itself on its first frame.
class GatchaRewardPopup final : public Scripts::Core::UI::AbstractPopup,
                                public IEventListener,
                                public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("GatchaRewardPopup")

public:
    static constexpr const char* Id = "GatchaRewardPopup";
    static constexpr const char* SetGatchaRewardPopupEvent = "SetGatchaRewardPopup";
    static constexpr const char* GatchaRewardEarnedEvent = "GatchaRewardEarned";
    static constexpr const char* RoadIndexKey = "GatchaRewardRoadIndex";
    static constexpr const char* TotalSpinKey = "GatchaRewardRoadTotalSpin";
    static constexpr const char* LastUpgradedMachineRemainingCostKey = "LastUpgradedMachineRemainingCost";
    static constexpr const char* DefaultSkinName = "default_character";
    static constexpr int32_t     CashStep = 50;  // cash rewards are whole multiples of it
    static constexpr int32_t     CashPerIcon = 100;
    static constexpr int32_t     MaxCashIcons = 10;
    static constexpr int64_t     CashIconIntervalMs = 50;
    static constexpr float       IconLifeSeconds = 1.0f;  // a reward icon's flight to the HUD

    GatchaRewardPopup();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup's own object too: the popup stays in the scene hidden between rewards.
    void Show() override;
    void Hide() override;
    bool IsOnShow() const { return _isOnShow; }

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Describes the reward and asks the popup queue to show it.
    void SetRewardPopup(GatchaReward reward);
    // Pays the reward out, advances the road and closes the popup.
    void ClaimButton();

    // base x share / 100 (whole numbers), then to the nearest multiple of 50 with halves to the
    // even multiple; a result of 0 becomes a multiple of 50 drawn from 100 to 1000.
    static int32_t CashRewardAmount(int64_t base, int32_t share);
    // Reward icons a cash claim creates: one per 100 cash, at most 10.
    static int32_t CashIconCount(int32_t cash);
    // The skin a skin reward grants at this total spin count ("default_character" off the table).
    std::string SkinForTotalSpin(int32_t totalSpin) const;

    const GatchaReward& CurrentReward() const { return _currentReward; }
    int32_t             EarnedCashAmount() const { return _earnedCashAmount; }
    // Reward icons created by the claims of this popup so far.
    int32_t CreatedIconCount() const { return _createdIconCount; }

    Engine::Ref<Engine::TextLabel>      rewardDescriptionText;
    Engine::Ref<Engine::TextLabel>      rewardDurationText;
    Engine::Ref<Engine::Transform>      glowTransform;  // optional
    Engine::Ref<Engine::ParticleSystem> confettiEffect;

    std::map<int32_t, std::string> spinToSkinMap;

private:
    std::string        Describe(const GatchaReward& reward);
    void               SetDurationLine(int32_t duration);
    Engine::Task<void> PayOutAsync(GatchaReward reward, int32_t cash);
    // The skin of a skin reward, for `duration` seconds (0: for good), unless the player owns it.
    Engine::Task<void> GrantSkinAsync(std::string skinName, int32_t duration);
    void               CreateRewardIcon(Engine::Transform* parent);
    void               ApplyBoosterReward(const GatchaReward& reward);

    GatchaReward    _currentReward;
    int32_t         _earnedCashAmount = 0;
    int32_t         _createdIconCount = 0;
    bool            _isListening = false;
    bool            _isOnShow = false;
    Tweening::Tween _glowTween;
};

}  // namespace QuorVella
