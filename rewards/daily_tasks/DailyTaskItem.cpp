/*
 * Runs one row of the daily task list, from showing its progress to claiming its reward. Setup
 * binds a task and must come first; after that OnEvent takes progress reports, sends progress to
 * the kit's AchievementsSystem and moves the slider, which is itself the row's record of progress.
 * A full slider completes the row and raises an event; a tap then goes through OnClaim, which
 * claims on the kit, plays the coins and the tick and refreshes the wallet. For the opening
 * animation, ResetShowAnimation rewinds the slider and ShowAnimation plays it forward again.
 */
#include "rewards/daily_tasks/DailyTaskItem.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/Constants.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/DayNightCycle.h"
#include "rewards/daily_tasks/DailyTaskEffects.h"
#include "rewards/daily_tasks/DailyTaskManager.h"
#include "rewards/daily_tasks/DailyTaskPopUp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace Quorvella::DailyTaskSystem {

ENGINE_REGISTER_COMPONENT(DailyTaskItem);

using Effects::PlayHaptic;
using Effects::SetActive;
using QuorVella::Constants;
using QuorVella::Systems::Haptic::HapticType;
using Type = AchievementProgressionType;

namespace {

// The whole text has to be a number that fits 32 bits: "12" gives 12, while "", "12a", " 12" and
// "3000000000" give nothing.
std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t                      value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void PlaySound(std::string_view name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Defined here, where UIFlyAnimation is a complete type, because _flyAnimation is a unique_ptr
// that has to be able to delete it.
DailyTaskItem::DailyTaskItem() = default;
DailyTaskItem::~DailyTaskItem() = default;

void DailyTaskItem::Reflect(Engine::Fields& fields) {
    fields.Field("taskNameText", taskNameText);
    fields.Field("rewardAmountText", rewardAmountText);
    fields.Field("progressText", progressText);
    fields.Field("goButton", goButton);
    fields.Field("claimButton", claimButton);
    fields.Field("taskImage", taskImage);
    fields.Field("rewardObj", rewardObj);
    fields.Field("tickObj", tickObj);
    fields.Field("taskProgressBar", taskProgressBar);
    fields.Field("completedBg", completedBg);
    fields.Field("defaultBg", defaultBg);
    fields.Field("lightBeam", lightBeam);
    fields.Field("sliderBar", sliderBar);
}

void DailyTaskItem::OnDestroy() {
    if (!IsCompleted) {
        StopListening();
    }
}

void DailyTaskItem::StopListening() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus != nullptr && bus->HasEvent(Constants::DailyTaskUpdateProgression)) {
        bus->RemoveListener(Constants::DailyTaskUpdateProgression, this);
    }
}

// Buttons reach the row by method name, so these strings must match the names the bindings use,
// and renaming a C++ method does not change them. GoButton plays the click and then runs
// OnGoButtonClick; binding the latter directly hides the popup without that sound.
void DailyTaskItem::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "ClaimButton") {
        ClaimButton();
    } else if (method == "GoButton") {
        GoButton();
    } else if (method == "OnGoButtonClick") {
        OnGoButtonClick();
    } else {
        Engine::Debug::LogWarning(fmt::format(
            "DailyTaskItem on {} has no method '{}' to bind: use ClaimButton, GoButton or OnGoButtonClick.",
            gameObject()->name(), method));
    }
}

float DailyTaskItem::SliderValue() const {
    const Engine::Slider* const slider = taskProgressBar.Get();
    return slider != nullptr ? slider->value() : 0.0f;
}

void DailyTaskItem::SetSliderValue(float value) {
    if (Engine::Slider* const slider = taskProgressBar.Get()) {
        slider->set_value(value);
    }
}

float DailyTaskItem::MaxProgress() const {
    return static_cast<float>(TaskData.MaxCount);
}

// While the opening animation runs, the slider lags behind the real value, so newProgress stands
// in for it: with newProgress 5 and the slider at 2, this gives 5.
float DailyTaskItem::Progress() const {
    const float shown = _animating ? std::max(newProgress, SliderValue()) : SliderValue();
    return std::min(shown, MaxProgress());
}

int64_t DailyTaskItem::GetRewardAmount() const {
    MetaKit::CountRange range;
    if (!TaskData.Reward.Currencies.TryGetValue(RewardCurrency, range)) {
        Engine::Debug::LogError("player_coin key not found in Currencies");
        return 0;
    }
    return range.Min;
}

Engine::Button* DailyTaskItem::GetClaimButton() const {
    return claimButton.Get();
}

// --- Binding ---------------------------------------------------------------------------------

void DailyTaskItem::Setup(const MetaKit::SubAchievement& task, std::shared_ptr<Engine::Sprite> taskIcon,
                          DailyTaskPopUp* dailyTaskPopUp) {
    TaskData = task;
    _dailyTaskPopup.Reset(dailyTaskPopUp);
    if (Engine::TextLabel* const name = taskNameText.Get()) {
        name->SetText(task.Name);
    }
    if (Engine::Image* const image = taskImage.Get()) {
        image->set_sprite(std::move(taskIcon));
        image->SetNativeSize();
    }

    // The kind is the first property, as the server lists them.
    _kind.reset();
    _window.reset();
    std::string kindText;
    // The loop stops after one entry, so the order of AdditionalProperties matters. A task without
    // properties leaves the text empty, which WholeNumber refuses, and so ends up not valid.
    for (const auto& [key, value] : task.AdditionalProperties) {
        kindText = value;
        break;
    }
    _kind = WholeNumber(kindText);
    _valid = _kind.has_value();
    if (!_valid) {
        Engine::Debug::LogError(fmt::format(
            "The daily task {} gives the kind '{}' as its first property, which is no whole number; the task "
            "counts nothing.",
            task.Id, kindText));
    } else if (*_kind == static_cast<int32_t>(Type::HappyCustomerInGameDay)) {
        std::string windowText;
        if (task.AdditionalProperties.TryGetValue(WindowKey, windowText)) {
            _window = WholeNumber(windowText);
            if (!_window) {
                _valid = false;
                Engine::Debug::LogError(fmt::format("The daily task {} gives \"count\" '{}', which is no "
                                                    "whole number; the task counts nothing.",
                                                    task.Id, windowText));
            }
        }
    }

    if (Engine::Slider* const slider = taskProgressBar.Get()) {
        slider->set_maxValue(MaxProgress());
        slider->set_value(static_cast<float>(task.Count));
    }
    // Progress made after this point opens a gap between lastProgress and the slider, and that gap
    // is what the next opening animation plays.
    lastProgress = SliderValue();
    IsCompleted = task.Count >= task.MaxCount;
    if (Engine::TextLabel* const reward = rewardAmountText.Get()) {
        reward->SetText(fmt::format("{}", GetRewardAmount()));
    }
    SetProgressTextLocalPos(static_cast<float>(task.Count));

    if (_valid && *_kind == static_cast<int32_t>(Type::HappyCustomerInGameDay)) {
        // For this kind the count kept in PlayerPrefs replaces the server's on the slider, so this
        // has to come after the slider was filled from task.Count; lastProgress is then taken
        // again to match.
        _happyCustomerAmount = Engine::PlayerPrefs::GetInt(HappyCustomerAmountForDailyTask, 0);
        SetSliderValue(static_cast<float>(_happyCustomerAmount));
        lastProgress = SliderValue();
        // 0 stands for no start day stored. Once there is one, binding the task again leaves it
        // alone, so the window keeps running from the first day.
        if (Engine::PlayerPrefs::GetInt(DayCounterForDailyTask, 0) == 0) {
            Engine::PlayerPrefs::SetInt(DayCounterForDailyTask, QuorVella::DayNightCycle::DayCounter);
        }
    }
    // Has to be settled before UpdateUI, which picks the claim button's state, the reward and the
    // tick from it.
    IsClaimed = IsClaimedOnStartControl();
    UpdateUI();
}

// --- Reports ---------------------------------------------------------------------------------

bool DailyTaskItem::ProgressionTypeControl(AchievementProgressionType type) const {
    return _valid && _kind.has_value() && *_kind == static_cast<int32_t>(type);
}

void DailyTaskItem::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (IsCompleted) {
        StopListening();
        return;
    }
    if (eventType != Constants::DailyTaskUpdateProgression) {
        return;
    }
    // The pointer form of any_cast gives null for a payload of another type, where the value form
    // would throw, so a foreign payload is simply ignored.
    const ProgressionReport* const report = std::any_cast<ProgressionReport>(&eventData);
    if (report == nullptr || !ProgressionTypeControl(report->first)) {
        return;
    }
    switch (report->first) {
    case Type::HappyCustomerInGameDay:
        HappyCustomerInGameDayControl(report->second);
        break;
    case Type::HappyCustomerAtOnce:
        HappyCustomerAtOnceControl(report->second);
        break;
    default:
        IncrementProgress(report->second).Forget();
        break;
    }
}

void DailyTaskItem::HappyCustomerAtOnceControl(int64_t happyCustomerAmount) {
    // Reports do not add up for this kind: with a MaxCount of 5, two reports of 3 leave the row as
    // it was, while a single report of 8 goes on to IncrementProgress.
    if (happyCustomerAmount > TaskData.MaxCount) {
        IncrementProgress(happyCustomerAmount).Forget();
    }
}

void DailyTaskItem::HappyCustomerInGameDayControl(int64_t happyCustomerAmount) {
    // The daily task tutorial is not part of the game yet: every player counts as having done it.
    const int32_t start = Engine::PlayerPrefs::GetInt(DayCounterForDailyTask, 0);
    // With a start day of 10 and a window of 2, days 10 and 11 give 0 and 1 and still count; day
    // 12 gives 2 and resets the count below.
    const int64_t elapsed = static_cast<int64_t>(QuorVella::DayNightCycle::DayCounter) - start;
    if (_window.has_value() && elapsed < *_window) {
        // A total that has already reached the target is not raised again, only sent again, so a
        // send that failed earlier gets another try with the next report.
        if (_happyCustomerAmount < TaskData.MaxCount) {
            _happyCustomerAmount += happyCustomerAmount;
            Engine::PlayerPrefs::SetInt(HappyCustomerAmountForDailyTask, ClampToInt(_happyCustomerAmount));
            SetSliderValue(SliderValue() + static_cast<float>(happyCustomerAmount));
            // Short of the target, the count stays on the device. With a MaxCount of 5, a stored 3
            // and a report of 2, the total becomes 5 and goes to IncrementProgress as a whole.
            if (_happyCustomerAmount < TaskData.MaxCount) {
                UpdateUI();
                return;
            }
        }
        IncrementProgress(_happyCustomerAmount).Forget();
        return;
    }
    // Memory, PlayerPrefs and slider go to 0 together, since Setup would otherwise bring the old
    // count back from PlayerPrefs.
    _happyCustomerAmount = 0;
    Engine::PlayerPrefs::SetInt(HappyCustomerAmountForDailyTask, 0);
    SetSliderValue(0);
    UpdateUI();
}

// Sends the amount first and adds it to the slider only after the kit's call has succeeded, so a
// failed send adds nothing here. Text and buttons are not redrawn; they wait for the next
// UpdateUI.
Engine::Task<void> DailyTaskItem::IncrementProgress(int64_t amount) {
    if (IsCompleted) {
        co_return;
    }
    const DailyTaskPopUp* const     popup = _dailyTaskPopup.Get();
    const DailyTaskManager* const   manager = popup != nullptr ? popup->DailyTaskManager() : nullptr;
    const Engine::GameObject* const button = manager != nullptr ? manager->DailyTaskButton() : nullptr;
    // A report counts only while the daily task button is switched on; without popup, manager or
    // button it is dropped.
    if (button == nullptr || !button->activeSelf()) {
        co_return;
    }
    try {
        const std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementsSystem.Get();
        if (achievements == nullptr) {
            throw Engine::InvalidOperationException(
                "the kit's AchievementsSystem is not among the start-up systems");
        }
        Engine::Dictionary<std::string, int64_t> amounts;
        amounts.Add(TaskData.Id, amount);
        co_await Engine::Owned(this, achievements->UpdateAchievementsProgressAsync(std::move(amounts)));
    } catch (const Engine::TaskCanceledException&) {
        // Cancellation through the row's own destruction ends quietly; any other cancellation is
        // logged as an error.
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        Engine::Debug::LogError(fmt::format("Error updating achievements: {}",
                                            Engine::Debug::Describe(std::current_exception())));
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("Error updating achievements: {}", error.what()));
        co_return;
    }
    // Another report's flow may have completed the row while this one waited: it raised the event.
    if (IsCompleted) {
        co_return;
    }
    // HappyCustomerInGameDayControl has already moved the slider for its kind, so a full slider is
    // left as it is and the amount is not added twice.
    if (SliderValue() < MaxProgress()) {
        SetSliderValue(SliderValue() + static_cast<float>(amount));
    }
    if (SliderValue() >= MaxProgress()) {
        // Set before the event goes out, so that its listeners find the row completed.
        IsCompleted = true;
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->TriggerEvent(Constants::DailyTaskProgressCompleted, std::any(TaskCompletion(this, amount)));
        }
    }
    IsCompleted = MaxProgress() <= SliderValue();
}

// --- Display ---------------------------------------------------------------------------------

void DailyTaskItem::UpdateUI() {
    // Capped first, because the text is read back from the slider: a slider at 7 with a MaxCount
    // of 5 shows 5.
    SetSliderValue(std::min(SliderValue(), MaxProgress()));
    SetProgressText();
    SetClaimButton();
    if (IsCompleted) {
        SetBgSprite();
    }
    SetRewardObjActiveness();
    SetTickObjActiveness();
}

void DailyTaskItem::SetProgressText() {
    if (Engine::TextLabel* const text = progressText.Get()) {
        text->SetText(fmt::format("{}", static_cast<int64_t>(SliderValue())));
    }
}

void DailyTaskItem::SetBgSprite() {
    if (Engine::Image* const background = gameObject()->GetComponent<Engine::Image>()) {
        // The completed look belongs to a reward still waiting; once claimed, the row returns to
        // the default background.
        background->set_sprite(IsClaimed ? defaultBg : completedBg);
    }
}

void DailyTaskItem::SetClaimButton() {
    Engine::Button* const button = claimButton.Get();
    if (button == nullptr) {
        return;
    }
    button->gameObject()->SetActive(IsCompleted);
    if (IsCompleted) {
        button->set_interactable(!IsClaimed);
    }
}

void DailyTaskItem::SetRewardObjActiveness() {
    SetActive(rewardObj, !IsClaimed);
}

void DailyTaskItem::SetTickObjActiveness() {
    SetActive(tickObj, IsCompleted && IsClaimed);
}

void DailyTaskItem::SetClaimInteractable(bool interactable) {
    if (Engine::Button* const button = claimButton.Get()) {
        button->set_interactable(interactable);
    }
}

void DailyTaskItem::SetGoInteractable(bool interactable) {
    if (Engine::Button* const button = goButton.Get()) {
        button->set_interactable(interactable);
    }
}

void DailyTaskItem::SetLightBeam() {
    Engine::GameObject* const beam = lightBeam.Get();
    if (beam == nullptr) {
        return;
    }
    // The beam marks a row that is complete and unclaimed. Its spin has no end of its own, so it
    // is killed before the beam is hidden.
    if (IsClaimed || !IsCompleted) {
        Tweening::DOKill(beam->transform());
        beam->SetActive(false);
        return;
    }
    LightBeamAnim();
}

void DailyTaskItem::LightBeamAnim() {
    Engine::GameObject* const beam = lightBeam.Get();
    if (beam == nullptr) {
        return;
    }
    beam->SetActive(true);
    // Stopping the earlier spin and zeroing the angle lets a repeated call start over, where it
    // would otherwise run several spins on one transform.
    Tweening::DOKill(beam->transform());
    beam->transform()->set_localEulerAngles(glm::vec3(0.0f));
    Tweening::DORotate(beam->transform(), glm::vec3(0.0f, 0.0f, 180.0f), 3.0f)
        .SetEase(Tweening::Ease::Linear)
        .SetLoops(-1, Tweening::LoopType::Restart);
}

float DailyTaskItem::GetProgressTextLocalXPos(float taskCount) const {
    Engine::RectTransform* const bar = sliderBar.Get();
    if (bar == nullptr || TaskData.MaxCount <= 0) {
        return 0.0f;
    }
    // A bar 300 wide with a MaxCount of 5 gives 60 per count: a count of 2 lands at 120, and a
    // count of 7 is capped to 5 and lands at the bar's end, 300.
    return bar->rect().width / MaxProgress() * std::min(taskCount, MaxProgress());
}

void DailyTaskItem::SetProgressTextLocalPos(float taskCount) {
    if (Engine::TextLabel* const text = progressText.Get()) {
        Engine::Transform* const place = text->transform();
        glm::vec3                position = place->localPosition();
        position.x = GetProgressTextLocalXPos(taskCount);
        place->set_localPosition(position);
    }
}

void DailyTaskItem::ProgressTextLocalPosAnim(float taskCount, float animDuration) {
    if (Engine::TextLabel* const text = progressText.Get()) {
        // Delay and ease match the slider's tween in ShowAnimation, which also passes its
        // duration, so the number travels along with the end of the fill.
        Tweening::DOLocalMoveX(text->transform(), GetProgressTextLocalXPos(taskCount), animDuration)
            .SetDelay(0.3f)
            .SetEase(Tweening::Ease::InQuad);
    }
}

void DailyTaskItem::CheckTaskJustCompleted() {
    if (SliderValue() >= MaxProgress()) {
        PlaySound("DeviceRepair");
        PlayHaptic(HapticType::Success);
    }
}

// --- Claim -----------------------------------------------------------------------------------

void DailyTaskItem::ClaimButton() {
    PlaySound("StarHit");
    PlayHaptic(HapticType::Heavy);
    OnClaim().Forget();
}

void DailyTaskItem::GoButton() {
    PlaySound(QuorVella::Scripts::Core::UI::AbstractPopup::ButtonClickSound);
    OnGoButtonClick();
}

void DailyTaskItem::OnGoButtonClick() {
    if (DailyTaskPopUp* const popup = _dailyTaskPopup.Get()) {
        popup->TriggerHide();
    }
}

Engine::Task<void> DailyTaskItem::OnClaim() {
    if (!IsCompleted || IsClaimed) {
        co_return;
    }
    // Set before the first wait, so a second tap during the delay or the claim call is stopped by
    // the check above.
    IsClaimed = true;
    SetClaimInteractable(false);
    const General::GameAssets* const assets = General::GameAssets::Instance();
    if (Engine::Transform* const counter = assets != nullptr ? assets->playerCoinResource.Get() : nullptr) {
        if (!counter->gameObject()->activeSelf()) {
            counter->gameObject()->SetActive(true);
        }
    }
    try {
        co_await Engine::Owned(this, Engine::Delay(ClaimDelayMs, destroyCancellationToken()));
        const std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementsSystem.Get();
        if (achievements == nullptr) {
            // Lands in the catch just below, so a missing system is handled like a failed claim
            // and the row becomes claimable again.
            throw Engine::InvalidOperationException(
                "the kit's AchievementsSystem is not among the start-up systems");
        }
        std::vector<std::string> ids{TaskData.Id};
        co_await Engine::Owned(this, achievements->ClaimAchievementsAsync(std::move(ids), true));
    } catch (const std::exception& error) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        // Nothing was paid: the task stays claimable.
        Engine::Debug::LogError(fmt::format(
            "Error claiming achievements: {}; the task {} can be claimed again.", error.what(), TaskData.Id));
        // The flag goes back first, because UpdateUI reads it to make the claim button, disabled
        // above, respond again.
        IsClaimed = false;
        UpdateUI();
        co_return;
    }
    ClaimAnimation().Forget();
    try {
        co_await Engine::Owned(this, RefreshWallet());
    } catch (const std::exception& error) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        Engine::Debug::LogError(fmt::format("Error claiming achievements: {}", error.what()));
    }
    // Reached after a failed refresh too, because the claim itself has gone through by then.
    // ClaimAnimation is not awaited and may still be playing.
    On_Claim.Invoke();
}

Engine::Task<void> DailyTaskItem::RefreshWallet() {
    co_await Engine::Owned(this, Effects::RefreshWallet(_economySystem.Get(), _pavroSystem.Get()));
}

Engine::Task<void> DailyTaskItem::ClaimAnimation() {
    Tweening::DOScale(transform(), 0.95f, 0.1f)
        .SetEase(Tweening::Ease::InOutSine)
        .SetLoops(2, Tweening::LoopType::Yoyo);
    // The steps below wait for the coins' task. IsClaimed is already true, so SetLightBeam then
    // puts the beam out and SetBgSprite picks the default background.
    co_await Engine::Owned(this, PlayerCoinAnimation());
    SetLightBeam();
    SetBgSprite();
    co_await Engine::Owned(this, Engine::Delay(TickDelayMs, destroyCancellationToken()));
    // The reward is hidden only now, because the coins take off from its place while it is on
    // show; the tick then pops in.
    SetRewardObjActiveness();
    TickAnimation();
}

Engine::Task<void> DailyTaskItem::PlayerCoinAnimation() {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    Engine::Transform* const         target = assets != nullptr ? assets->playerCoinResource.Get() : nullptr;
    Engine::GameObject* const        from = rewardObj.Get();
    const int64_t                    coins = GetRewardAmount();
    if (target == nullptr || from == nullptr || coins <= 0) {
        co_return;
    }
    co_await Engine::Owned(
        this, Effects::FlyRewardIcons(_flyAnimation, from->transform()->position(), target->position(),
                                      Quorvella::Systems::Pool::PoolType::PlayerCoinUI, coins));
}

void DailyTaskItem::TickAnimation() {
    Engine::GameObject* const tick = tickObj.Get();
    if (tick == nullptr) {
        return;
    }
    PlaySound("Claim");
    PlayHaptic(HapticType::Light);
    Effects::PopInTick(tick);
}

// --- Opening animation -----------------------------------------------------------------------

float DailyTaskItem::GetProgressIncrement() const {
    if (TaskData.MaxCount <= 0) {
        return 0.0f;
    }
    // The share of the bar gained since lastProgress: with a MaxCount of 10, lastProgress 2 and
    // the slider at 6, it is 0.4. Ask before ResetShowAnimation, which swaps the two values and
    // would turn the result into -0.4.
    return (std::min(SliderValue(), MaxProgress()) - lastProgress) / MaxProgress();
}

void DailyTaskItem::ResetShowAnimation() {
    transform()->set_localScale(glm::vec3(0.0f, 1.0f, 1.0f));
    if (!IsClaimed && lastProgress < MaxProgress()) {
        // The real value is saved before the slider is rewound. With lastProgress 2 and the slider
        // at 5, newProgress becomes 5, the slider 2 and lastProgress 5, so the next opening starts
        // from 5.
        newProgress = std::min(SliderValue(), MaxProgress());
        SetSliderValue(lastProgress);
        lastProgress = newProgress;
        SetGoInteractable(false);
        SetClaimInteractable(false);
        _animating = true;
    } else {
        alreadyCompleteAnimated = true;
    }
}

void DailyTaskItem::ShowAnimation() {
    Tweening::DOScaleX(transform(), 1.0f, 0.6f).SetEase(Tweening::Ease::OutBack);
    Engine::Slider* const slider = taskProgressBar.Get();
    if (IsClaimed || alreadyCompleteAnimated || slider == nullptr || TaskData.MaxCount <= 0) {
        _animating = false;
        UpdateUI();
        SetLightBeam();
        return;
    }
    // A full bar takes 1.5 s and a part takes its share: going from 2 to 5 of 10 lasts 0.45 s.
    const float duration = (newProgress - slider->value()) / slider->maxValue() * 1.5f;
    ProgressTextLocalPosAnim(newProgress, duration);
    const Engine::Ref<DailyTaskItem> self(this);
    Tweening::DOValue(slider, newProgress, duration)
        .SetDelay(0.3f)
        .SetEase(Tweening::Ease::InQuad)
        .OnComplete([self] {
            if (DailyTaskItem* const row = self.Get()) {
                row->_animating = false;
                row->SetGoInteractable(true);
                // Comes after the slider has reached its final value. For a row that is complete
                // and unclaimed it also enables the claim button that ResetShowAnimation disabled.
                row->UpdateUI();
                row->CheckTaskJustCompleted();
                row->SetLightBeam();
            }
        });
}

Engine::Task<void> DailyTaskItem::SliderSound() {
    // Relies on ResetShowAnimation having run: the slider then holds the old value and
    // lastProgress the new one, so equal values mean that the bar will not move and needs no
    // sound. Start and end are read before the waits, because the slider moves during them.
    const float start = std::min(SliderValue(), MaxProgress());
    if (lastProgress == start || TaskData.MaxCount <= 0) {
        co_return;
    }
    const float end = newProgress;
    co_await Engine::Owned(this, Engine::Delay(300, destroyCancellationToken()));
    if (DailyTaskPopUp* const popup = _dailyTaskPopup.Get()) {
        popup->StartSliderSound();
    }
    // Follows ShowAnimation's timing: the 300 ms above are its 0.3 s delay and 1500 ms its 1.5 s
    // for a full bar, so a change there has to be made here as well.
    const auto waitMs = static_cast<int64_t>((end - start) / MaxProgress() * 1500.0f);
    co_await Engine::Owned(this, Engine::Delay(std::max<int64_t>(waitMs, 0), destroyCancellationToken()));
    if (DailyTaskPopUp* const popup = _dailyTaskPopup.Get()) {
        popup->StopSliderSound();
    }
}

}  // namespace Quorvella::DailyTaskSystem
