#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/Achievement.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioSource;
class Button;
class CanvasGroup;
class Fields;
class GameObject;
class Slider;
class TextLabel;
class Transform;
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
class DailyTaskManager;
class DailyTaskProperties;

// Today's five tasks as rows, a bar of how many are claimed, and the gift box, claimable once all
// five are claimed; it pays the gift box's gems. The rows are built once, when the manager has
// picked the tasks. Each completing report raises the gift box's count on the server by its amount.
// Opening plays a staged animation: each row's slider grows from what the last opening showed,
// with a rising sound on the row that grew most.
//
// A gift claim the kit refuses leaves the gift claimable; the gems fly only for a claim that went
// through.
class DailyTaskPopUp final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                             public QuorVella::IEventListener,
                             public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("DailyTaskPopUp")

public:
    static constexpr const char* Id = "DailyTaskPopUp";
    static constexpr const char* ClaimButtonClickedEverKey = "DailyTaskClaimButtonClickedEver";
    static constexpr const char* GiftCurrency = "gem";
    static constexpr const char* CompletedText = "COMPLETED";
    static constexpr float       SliderStartPitch = 0.7f;
    static constexpr float       SliderPitchStep = 0.03f;
    static constexpr float       SliderMaxPitch = 1.2f;
    static constexpr float       SliderSoundInterval = 0.1f;  // seconds

    DailyTaskPopUp();
    ~DailyTaskPopUp() override;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }
    void        Show() override;
    void        Hide() override;
    void        ResetAnimation();
    void        Animate();

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // Scene bindings: "TriggerShow" (the HUD button), "ClaimButton" (the gift), "Hide" (close).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Builds the rows from the manager's pick, once.
    void Initialize();
    bool IsInitialized() const { return _isInitalized; }

    void               ClaimButton();
    Engine::Task<void> OnClaim();
    void               OnTaskClaim();
    void               UpdateUI();
    void               SetTick();
    void               SetProgressBar(float claimedTaskCount);
    void               SetProgressText(int claimedTaskCount);
    void               LightBeamAnim(int claimedTasks);
    void               SetAlertIcon();
    void               SetClaimPointer();
    void               ClaimPointerAnimation();
    void               CloseClaimPointer();
    void               SetRewardAmountText();
    int64_t            GetGemRewardAmount() const;
    Engine::Task<void> GemAnimation();
    void               TickAnimation();
    void               StartSliderSound();
    void               StopSliderSound();
    void               ChooseLongestSliderAnim();
    void               SpawnTask(const std::vector<MetaKit::SubAchievement>& tasks);
    void               ImplementOnClaimFunctions();

    // The gift box is claimed: by the kit (in its current period) or by this popup.
    bool IsClaimed() const;
    int  ClaimedTaskCount() const;
    bool IsSliderSoundActive() const { return _sliderAnimActive; }

    const std::vector<Engine::Ref<DailyTaskItem>>& DailyTaskItems() const { return _taskItems; }
    Engine::GameObject* GetPopupCloseButton() const { return popupCloseButton.Get(); }
    Quorvella::DailyTaskSystem::DailyTaskManager* DailyTaskManager() const { return dailyTaskManager.Get(); }
    DailyTaskItem* MostIncrementedTask() const { return _mostIncrementedTask.Get(); }
    const std::optional<MetaKit::Achievement>& GiftBox() const { return _giftBox; }

    // The popup of the loaded map, once it has built its rows; none before.
    static DailyTaskPopUp* Current();

    Engine::Ref<Engine::GameObject>                           popupCloseButton;
    Engine::Ref<Engine::Button>                               claimButton;
    Engine::Ref<Engine::Transform>                            tasksContainer;
    Engine::Ref<Engine::GameObject>                           alertMarker;
    Engine::Ref<Engine::GameObject>                           lightBeam;
    Engine::Ref<Engine::GameObject>                           tickObj;
    Engine::Ref<Engine::TextLabel>                            progressBarText;
    Engine::Ref<Engine::Transform>                            giftIconTransform;
    Engine::Ref<Engine::TextLabel>                            giftAmount;
    Engine::Ref<Engine::Transform>                            background;
    Engine::Ref<Engine::CanvasGroup>                          canvasGrp;
    Engine::Ref<Engine::Slider>                               progressSlider;
    Engine::Ref<Engine::GameObject>                           claimPointer;
    Engine::Ref<Quorvella::DailyTaskSystem::DailyTaskManager> dailyTaskManager;
    Engine::Ref<DailyTaskProperties>                          dailyTaskProperties;
    Engine::Ref<Engine::GameObject>                           taskItemTemplate;
    Engine::Ref<Engine::AudioSource>                          _slidersAudioSource;

private:
    Engine::Task<void> GiftProgress(int64_t amount);
    Engine::Task<void> AnimateFlow();
    Engine::Task<void> RefreshWallet();
    Engine::Routine    SliderSoundRoutine();
    void               SetClaimButtonInteractable(bool interactable);

    static Engine::Ref<DailyTaskPopUp> s_current;

    std::unique_ptr<QuorVella::UIFlyAnimation>           _flyAnimation;
    std::vector<Engine::Ref<DailyTaskItem>>              _taskItems;  // category order
    std::optional<MetaKit::Achievement>                  _giftBox;
    Engine::Ref<DailyTaskItem>                           _mostIncrementedTask;
    bool                                                 _isInitalized = false;
    bool                                                 _newClaimed = false;
    bool                                                 _sliderAnimActive = false;
    bool                                                 _listening = false;
    MetaKit::CachedSystem<MetaKit::AchievementsSystem>   _achievementsSystem;
    MetaKit::CachedSystem<MetaKit::EconomySystem>        _economySystem;
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
};

}  // namespace Quorvella::DailyTaskSystem
