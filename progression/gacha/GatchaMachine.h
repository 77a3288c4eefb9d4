#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/media/animation/Animator.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Engine {
class Fields;
class GameObject;
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {

class GatchaRewardManager;
class Machines;
struct GatchaReward;

// The gacha machine: a spin ("GatchaMachineSpinTrigger") empties it, plays its spin and, 3.5 s
// later, reveals the next reward of the reward road as a ball that grows, shakes and shrinks before
// the reward popup opens ("SetGatchaRewardPopup"). It also gives gacha tokens for device upgrades
// ("UpgradeMachine"), up to a daily allowance: they fly from the upgraded device to the player.
class GatchaMachine final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("GatchaMachine")

public:
    static constexpr const char* SpinStartedParameter = "SpinStarted";
    static constexpr int         SpinStartedHash = Engine::Animator::StringToHash("SpinStarted");
    static constexpr const char* AreaAvailableEvent = "GatchaMachineAreaAvailable";
    static constexpr const char* UpgradeMachineEvent = "UpgradeMachine";
    static constexpr const char* RoadIndexKey = "GatchaRewardRoadIndex";
    static constexpr const char* LastResetTimeKey = "LastGatchaResetTime";
    static constexpr const char* DailyAllowanceKey = "CurrentDailyMachineUpgradeAllowanceForGatchaMachine";
    static constexpr const char* LastUpgradedMachineRemainingCostKey = "LastUpgradedMachineRemainingCost";
    // The stored day: the invariant ISO date, whatever the device's culture.
    static constexpr const char* ResetDateFormat = "yyyy-MM-dd";
    static constexpr int64_t     RevealDelayMs = 3500;
    static constexpr float       GiftIntervalSeconds = 0.02f;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Empties the machine and starts the reveal.
    void Spin();
    // A new local day sets the gifts used back to 0.
    void DailyReset();
    // One gift for an upgrade of `machine` (none: counted, nothing flies), within the allowance.
    void GiveUpgradeGift(Machines* machine);

    Engine::Transform* GetTutorialTransform() const;
    int32_t            CurrentDailyAllowance() const { return _currentDailyMachineUpgradeAllowance; }
    Engine::DateTime   LastResetTime() const { return _lastResetTime; }
    // Rewards revealed by this machine so far.
    int32_t RevealCount() const { return _revealCount; }

    Engine::Ref<Engine::Animator>   animator;
    Engine::Ref<Engine::GameObject> rewardBallTemplate;  // a glow image and an icon image below it
    Engine::Ref<Engine::GameObject> rewardBallParent;    // shown only while a ball is revealed
    Engine::Ref<Engine::Transform>  tutorialTransform;
    int32_t                         spawnedTokenAmount = 10;
    int32_t                         maxDailyMachineUpgradeAllowance = 5;

private:
    Engine::Task<void> RevealAsync();
    Engine::Task<void> ShowBallAsync(GatchaReward reward, std::shared_ptr<Engine::Sprite> icon);
    Engine::Routine    FlyGiftTokens(Engine::Ref<Engine::Transform> from, int32_t amount);
    void               LoadAllowance();
    void               StoreAllowance();
    void               SetSpinning(bool spinning);

    Engine::Ref<GatchaRewardManager> _gatchaRewardManager;
    Engine::Ref<Machines>            _lastUpgradedMachine;
    int32_t                          _currentDailyMachineUpgradeAllowance = 0;
    Engine::DateTime                 _lastResetTime;
    int32_t                          _revealCount = 0;
    bool                             _isListening = false;
};

}  // namespace QuorVella
