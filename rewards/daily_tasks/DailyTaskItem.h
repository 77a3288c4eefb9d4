#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/Achievement.h"
#include "rewards/achievements/AchievementProgressionType.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {
class Button;
class Fields;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace MetaKit {
class AchievementsSystem;
class EconomySystem;
}  // namespace MetaKit

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace QuorVella {
class UIFlyAnimation;
}  // namespace QuorVella

namespace Quorvella::DailyTaskSystem {

class DailyTaskItem;
class DailyTaskPopUp;

// "DailyTaskProgressCompleted"'s payload: the row that reached its target and the amount of the
// report that took it there.
using TaskCompletion = std::pair<DailyTaskItem*, int64_t>;

// One of today's tasks in the daily task popup, and where gameplay progress becomes task progress:
// a report of the task's kind ("DailyTaskUpdateProgression") is sent to the kit as progress of the
// task's sub-achievement and moves the slider; reaching the target raises
// "DailyTaskProgressCompleted" once. Kind 5 counts only a day that beats the target; kind 7 sums
// happy customers locally over a window of in-game days ("count") and sends the sum once. Nothing
// counts towards the kit while the HUD's daily task button is switched off.
//
// The kind is the first additional property of the task (the kit keeps the server's order); a task
// whose kind, or kind 7's "count", is no whole number is logged and left inactive: it counts nothing.
// A claim the kit refuses leaves the task claimable; the coins fly only for a claim that went through.
class DailyTaskItem final : public Engine::Behaviour,
                            public QuorVella::IEventListener,
                            public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("DailyTaskItem")

public:
    static constexpr const char* DayCounterForDailyTask = "DayCounterForDailyTask";
    static constexpr const char* HappyCustomerAmountForDailyTask = "HappyCustomerAmountForDailyTask";
    static constexpr const char* WindowKey = "count";
    static constexpr const char* RewardCurrency = "player_coin";
    static constexpr int64_t     ClaimDelayMs = 350;
    static constexpr int64_t     TickDelayMs = 1250;

    DailyTaskItem();
    ~DailyTaskItem() override;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // Scene bindings: "ClaimButton", "GoButton", "OnGoButtonClick".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Binds the row to the task; the popup subscribes it to the reports afterwards unless it is
    // complete (or inactive).
    void Setup(const MetaKit::SubAchievement& task, std::shared_ptr<Engine::Sprite> taskIcon,
               DailyTaskPopUp* dailyTaskPopUp);

    Engine::Task<void> IncrementProgress(int64_t amount);
    void               HappyCustomerAtOnceControl(int64_t happyCustomerAmount);
    void               HappyCustomerInGameDayControl(int64_t happyCustomerAmount);
    bool               ProgressionTypeControl(AchievementProgressionType type) const;

    void               ClaimButton();
    void               GoButton();
    void               OnGoButtonClick();
    Engine::Task<void> OnClaim();
    Engine::Task<void> ClaimAnimation();
    Engine::Task<void> PlayerCoinAnimation();
    void               TickAnimation();

    void  UpdateUI();
    void  SetProgressText();
    void  SetBgSprite();
    void  SetClaimButton();
    void  SetRewardObjActiveness();
    void  SetTickObjActiveness();
    void  SetLightBeam();
    void  LightBeamAnim();
    void  SetProgressTextLocalPos(float taskCount);
    float GetProgressTextLocalXPos(float taskCount) const;
    void  ProgressTextLocalPosAnim(float taskCount, float animDuration);
    void  CheckTaskJustCompleted();

    // The popup's opening animation.
    void               ResetShowAnimation();
    void               ShowAnimation();
    Engine::Task<void> SliderSound();
    float              GetProgressIncrement() const;
    int64_t            GetRewardAmount() const;

    Engine::Button* GetClaimButton() const;
    bool            IsClaimedOnStartControl() const { return TaskData.ClaimTimeSec > 0; }
    // The task's kind, none for a row left inactive.
    std::optional<int32_t> Kind() const { return _kind; }
    bool                   IsActiveTask() const { return _valid; }
    // The progress the row stands at (its slider's target while the opening animation runs), at
    // most the maximum.
    float   Progress() const;
    float   MaxProgress() const;
    int64_t HappyCustomerAmount() const { return _happyCustomerAmount; }

    Engine::Ref<Engine::TextLabel>     taskNameText;
    Engine::Ref<Engine::TextLabel>     rewardAmountText;
    Engine::Ref<Engine::TextLabel>     progressText;
    Engine::Ref<Engine::Button>        goButton;
    Engine::Ref<Engine::Button>        claimButton;
    Engine::Ref<Engine::Image>         taskImage;
    Engine::Ref<Engine::GameObject>    rewardObj;
    Engine::Ref<Engine::GameObject>    tickObj;
    Engine::Ref<Engine::Slider>        taskProgressBar;
    std::shared_ptr<Engine::Sprite>    completedBg;
    std::shared_ptr<Engine::Sprite>    defaultBg;
    Engine::Ref<Engine::GameObject>    lightBeam;
    Engine::Ref<Engine::RectTransform> sliderBar;

    bool                    IsCompleted = false;
    bool                    IsClaimed = false;
    MetaKit::SubAchievement TaskData;
    Engine::Signal<>        On_Claim;  // after a claim the kit accepted
    float                   newProgress = 0;
    float                   lastProgress = 0;
    bool                    alreadyCompleteAnimated = false;

private:
    Engine::Task<void> RefreshWallet();
    void               SetClaimInteractable(bool interactable);
    void               SetGoInteractable(bool interactable);
    void               StopListening();
    float              SliderValue() const;
    void               SetSliderValue(float value);

    Engine::Ref<DailyTaskPopUp>                        _dailyTaskPopup;
    std::unique_ptr<QuorVella::UIFlyAnimation>         _flyAnimation;
    int64_t                                            _happyCustomerAmount = 0;
    std::optional<int32_t>                             _kind;
    std::optional<int32_t>                             _window;  // kind 7's "count"
    bool                                               _valid = false;
    bool                                               _animating = false;  // the slider runs to newProgress
    MetaKit::CachedSystem<MetaKit::AchievementsSystem> _achievementsSystem;
    MetaKit::CachedSystem<MetaKit::EconomySystem>      _economySystem;
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
};

}  // namespace Quorvella::DailyTaskSystem
