/*
 * Builds one row per daily task, sums up how many are claimed and pays the gift once all of them
 * are. Initialize needs the manager's pick: it spawns the rows, subscribes to their claims and to
 * the completion event, and draws the summary. From then on a completed task sends progress to the
 * gift box, a claimed row redraws the summary through OnTaskClaim, and the last claim unlocks
 * OnClaim. Nearly every display decision rests on ClaimedTaskCount, the number of rows and
 * IsClaimed. Show resets the window and the rows and then plays the staggered opening animation.
 */
#include "rewards/daily_tasks/DailyTaskPopUp.h"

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
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/daily_tasks/DailyTaskEffects.h"
#include "rewards/daily_tasks/DailyTaskItem.h"
#include "rewards/daily_tasks/DailyTaskManager.h"
#include "rewards/daily_tasks/DailyTaskProperties.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace Quorvella::DailyTaskSystem {

ENGINE_REGISTER_COMPONENT(DailyTaskPopUp);

// Assigned as the last step of a successful Initialize, so Current() does not hand out a popup
// whose building failed.
Engine::Ref<DailyTaskPopUp> DailyTaskPopUp::s_current;

using Effects::PlayHaptic;
using Effects::SetActive;
using QuorVella::Constants;
using QuorVella::Systems::Haptic::HapticType;

DailyTaskPopUp::DailyTaskPopUp() = default;
DailyTaskPopUp::~DailyTaskPopUp() = default;

DailyTaskPopUp* DailyTaskPopUp::Current() {
    return s_current.Get();
}

void DailyTaskPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("popupCloseButton", popupCloseButton);
    fields.Field("claimButton", claimButton);
    fields.Field("tasksContainer", tasksContainer);
    fields.Field("alertMarker", alertMarker);
    fields.Field("lightBeam", lightBeam);
    fields.Field("tickObj", tickObj);
    fields.Field("progressBarText", progressBarText);
    fields.Field("giftIconTransform", giftIconTransform);
    fields.Field("giftAmount", giftAmount);
    fields.Field("background", background);
    fields.Field("canvasGrp", canvasGrp);
    fields.Field("progressSlider", progressSlider);
    fields.Field("claimPointer", claimPointer);
    fields.Field("dailyTaskManager", dailyTaskManager);
    fields.Field("dailyTaskProperties", dailyTaskProperties);
    fields.Field("taskItemTemplate", taskItemTemplate);
    fields.Field("_slidersAudioSource", _slidersAudioSource);
}

void DailyTaskPopUp::OnDestroy() {
    // Only a popup that got as far as subscribing has something to remove, and the bus may be gone
    // by the time the scene is torn down.
    if (_listening) {
        QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        if (bus != nullptr && bus->HasEvent(Constants::DailyTaskProgressCompleted)) {
            bus->RemoveListener(Constants::DailyTaskProgressCompleted, this);
        }
        _listening = false;
    }
    AbstractPopup::OnDestroy();
}

void DailyTaskPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "TriggerShow") {
        // Played here for TriggerShow only, because ClaimButton plays the same sound itself.
        ButtonSoundPlay();
        TriggerShow();
    } else if (method == "ClaimButton") {
        ClaimButton();
    } else if (method == "Hide") {
        TriggerHide();
    } else {
        // A misspelt scene binding shows up in the log instead of leaving a button that silently
        // does nothing.
        Engine::Debug::LogWarning(fmt::format(
            "DailyTaskPopUp on {} has no method '{}' to bind: use TriggerShow, ClaimButton or Hide.",
            gameObject()->name(), method));
    }
}

// --- Building --------------------------------------------------------------------------------

void DailyTaskPopUp::Initialize() {
    // The flag is set only after every step has succeeded, so a call that failed, for example
    // because no tasks were picked, does not block a later one.
    if (_isInitalized) {
        return;
    }
    try {
        const Quorvella::DailyTaskSystem::DailyTaskManager* const manager = dailyTaskManager.Get();
        if (manager == nullptr) {
            throw Engine::MissingReferenceException("the popup's dailyTaskManager is not set in the scene");
        }
        _giftBox = manager->GetGiftBoxAchievement();
        if (!_giftBox) {
            throw Engine::InvalidOperationException("no daily tasks were picked");
        }
        _flyAnimation = std::make_unique<QuorVella::UIFlyAnimation>();
        // The rows have to exist before the steps below: the claim subscriptions loop over them,
        // and UpdateUI compares the claimed count with their number.
        SpawnTask(manager->GetAllActiveTaskLists());
        // Once the gift is claimed, a row's claim has nothing left to unlock here, so the rows are
        // not subscribed.
        if (!IsClaimed()) {
            ImplementOnClaimFunctions();
        }
        SetRewardAmountText();
        UpdateUI();
        SetTick();
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->AddListener(Constants::DailyTaskProgressCompleted, this);
            // Noted for OnDestroy, which removes the listener only if it was added.
            _listening = true;
        }
        _isInitalized = true;
        s_current.Reset(this);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("Error DailyTaskPopup Initialize: {}", error.what()));
    }
}

void DailyTaskPopUp::SpawnTask(const std::vector<MetaKit::SubAchievement>& tasks) {
    const Engine::GameObject* const original = taskItemTemplate.Get();
    Engine::Transform* const        parent = tasksContainer.Get();
    if (original == nullptr || parent == nullptr) {
        throw Engine::MissingReferenceException("the popup's taskItemTemplate or tasksContainer is not set");
    }
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    for (const MetaKit::SubAchievement& task : tasks) {
        // A skipped category does not count towards the gift. The totals use the number of rows,
        // so with one category empty the player needs four claims and the text starts at "0/4".
        if (task.Id.empty()) {
            Engine::Debug::LogError("A daily task category has no task today; its row is left out.");
            continue;
        }
        Engine::GameObject* const copy = Engine::Instantiate(original, parent, false);
        copy->set_name(task.Id);
        copy->SetActive(true);
        DailyTaskItem* const row = copy->GetComponent<DailyTaskItem>();
        if (row == nullptr) {
            // The copy already sits in the container, so it is destroyed before the throw;
            // otherwise an unbound row would stay visible in the popup.
            Engine::Destroy(copy);
            throw Engine::MissingReferenceException("the popup's taskItemTemplate has no DailyTaskItem");
        }
        // The rows' buttons take the task's id, so that a script or a tutorial finds them.
        if (Engine::Button* const claim = row->claimButton.Get()) {
            claim->gameObject()->set_name(task.Id + "ClaimButton");
        }
        if (Engine::Button* const go = row->goButton.Get()) {
            go->gameObject()->set_name(task.Id + "GoButton");
        }
        std::string kindText;
        task.AdditionalProperties.TryGetValue("AchievementProgressionType", kindText);
        int32_t                      kind = -1;
        const std::from_chars_result read =
            std::from_chars(kindText.data(), kindText.data() + kindText.size(), kind);
        // The same test as for the category: the number has to use the whole text, so "5" counts
        // and "5x" does not. A missing property leaves the text empty and fails here as well.
        const bool whole =
            !kindText.empty() && read.ec == std::errc() && read.ptr == kindText.data() + kindText.size();
        const DailyTaskProperties* const properties = dailyTaskProperties.Get();
        // Without a whole kind or a properties asset the row gets no icon, but it is still set up
        // and listed. Setup has to run before the check below, which reads the completed and
        // active state it leaves behind.
        row->Setup(task, whole && properties != nullptr ? properties->IconOf(kind) : nullptr, this);
        // Only a row that can still gain progress listens for reports; a completed or inactive one
        // would have nothing to do with them.
        if (!row->IsCompleted && row->IsActiveTask() && bus != nullptr) {
            bus->AddListener(Constants::DailyTaskUpdateProgression, row);
        }
        _taskItems.emplace_back(row);
    }
}

void DailyTaskPopUp::ImplementOnClaimFunctions() {
    for (const Engine::Ref<DailyTaskItem>& item : _taskItems) {
        if (DailyTaskItem* const row = item.Get()) {
            // The callback holds a Ref and looks the popup up again on each claim instead of
            // capturing a raw pointer; the lifetime token ties the subscription to the popup as
            // well.
            const Engine::Ref<DailyTaskPopUp> self(this);
            row->On_Claim.Subscribe(
                [self] {
                    if (DailyTaskPopUp* const popup = self.Get()) {
                        popup->OnTaskClaim();
                    }
                },
                LifetimeToken());
        }
    }
}

// --- State -----------------------------------------------------------------------------------

bool DailyTaskPopUp::IsClaimed() const {
    // Two sources count as claimed: the claim time the kit gave with the gift box, and
    // _newClaimed, which OnClaim sets for a claim made in this session. OnClaim does not write to
    // _giftBox, so without the flag a fresh claim would still look open.
    return (_giftBox && _giftBox->ClaimTimeSec > 0) || _newClaimed;
}

// A row that no longer exists counts as unclaimed but stays in the total, so losing a row cannot
// unlock the gift.
int DailyTaskPopUp::ClaimedTaskCount() const {
    int claimed = 0;
    for (const Engine::Ref<DailyTaskItem>& item : _taskItems) {
        const DailyTaskItem* const row = item.Get();
        claimed += row != nullptr && row->IsClaimed ? 1 : 0;
    }
    return claimed;
}

// The kit describes the reward as a range and the lower end is used, both for the label and for
// the gem flight. A missing gift box or currency gives 0, for which GemAnimation flies nothing.
int64_t DailyTaskPopUp::GetGemRewardAmount() const {
    MetaKit::CountRange range;
    if (!_giftBox || !_giftBox->Reward.Currencies.TryGetValue(GiftCurrency, range)) {
        Engine::Debug::LogError("gem key not found in Currencies");
        return 0;
    }
    return range.Min;
}

void DailyTaskPopUp::SetRewardAmountText() {
    if (Engine::TextLabel* const text = giftAmount.Get()) {
        text->SetText(fmt::format("{}", GetGemRewardAmount()));
    }
}

// --- Summary ---------------------------------------------------------------------------------

void DailyTaskPopUp::SetClaimButtonInteractable(bool interactable) {
    if (Engine::Button* const button = claimButton.Get()) {
        button->set_interactable(interactable);
    }
}

// Redraws the whole summary from the current state and can be called at any time after the rows
// are built. Initialize, each row's claim and both outcomes of OnClaim end up here, so a new
// summary element belongs in this method.
void DailyTaskPopUp::UpdateUI() {
    const int  claimed = ClaimedTaskCount();
    const int  rows = static_cast<int>(_taskItems.size());
    // The test for rows matters because 0 claimed of 0 rows would otherwise pass as complete. With
    // five rows the button opens at five claims and closes again once the gift is claimed.
    const bool claimable = rows > 0 && claimed >= rows && !IsClaimed();
    SetClaimButtonInteractable(claimable);
    LightBeamAnim(claimed);
    if (Engine::Transform* const gift = giftIconTransform.Get()) {
        gift->gameObject()->SetActive(!IsClaimed());
    }
    SetProgressBar(static_cast<float>(claimed));
    SetProgressText(claimed);
    SetAlertIcon();
    SetClaimPointer();
}

void DailyTaskPopUp::LightBeamAnim(int claimedTasks) {
    Engine::GameObject* const beam = lightBeam.Get();
    if (beam == nullptr) {
        return;
    }
    // The rotation loops without end, so the old one is stopped before a new one starts; otherwise
    // repeated calls to UpdateUI would pile up tweens on the same transform.
    Tweening::DOKill(beam->transform());
    if (claimedTasks >= static_cast<int>(_taskItems.size()) && !_taskItems.empty() && !IsClaimed()) {
        beam->SetActive(true);
        // A stopped rotation leaves the beam at whatever angle it had reached. Each loop should
        // cover the same half turn from 0 to 180 degrees in three seconds, so the angle is reset
        // first.
        beam->transform()->set_localEulerAngles(glm::vec3(0.0f));
        Tweening::DORotate(beam->transform(), glm::vec3(0.0f, 0.0f, 180.0f), 3.0f)
            .SetEase(Tweening::Ease::Linear)
            .SetLoops(-1, Tweening::LoopType::Restart);
        return;
    }
    beam->SetActive(false);
}

void DailyTaskPopUp::SetProgressBar(float claimedTaskCount) {
    Engine::Slider* const slider = progressSlider.Get();
    // The check for an empty list also protects the division below. The slider receives a share
    // and not a count: two claimed rows of five move it to 0.4.
    if (slider == nullptr || _taskItems.empty()) {
        return;
    }
    Tweening::DOValue(slider, claimedTaskCount / static_cast<float>(_taskItems.size()), 0.5f);
}

void DailyTaskPopUp::SetProgressText(int claimedTaskCount) {
    if (Engine::TextLabel* const text = progressBarText.Get()) {
        // Shows for example "3/5" while the gift is open, and the fixed completed text once it is
        // claimed.
        text->SetText(IsClaimed() ? std::string(CompletedText)
                                  : fmt::format("{}/{}", claimedTaskCount, _taskItems.size()));
    }
}

void DailyTaskPopUp::SetAlertIcon() {
    Engine::GameObject* const marker = alertMarker.Get();
    if (marker == nullptr) {
        return;
    }
    // The marker lights for either of two things to collect: a completed row not yet claimed, or
    // the gift itself after the last row. With three rows claimed and a fourth completed, the row
    // lights it; with all claimed, the gift does until it is claimed.
    bool unclaimedRow = false;
    for (const Engine::Ref<DailyTaskItem>& item : _taskItems) {
        const DailyTaskItem* const row = item.Get();
        unclaimedRow = unclaimedRow || (row != nullptr && row->IsCompleted && !row->IsClaimed);
    }
    const bool giftDue =
        !_taskItems.empty() && ClaimedTaskCount() >= static_cast<int>(_taskItems.size()) && !IsClaimed();
    marker->SetActive(unclaimedRow || giftDue);
}

// Only ever switches the pointer on. Switching it off is left to CloseClaimPointer, which the
// claim and Hide call.
void DailyTaskPopUp::SetClaimPointer() {
    if (!_taskItems.empty() && ClaimedTaskCount() >= static_cast<int>(_taskItems.size()) && !IsClaimed()) {
        ClaimPointerAnimation();
    }
}

void DailyTaskPopUp::ClaimPointerAnimation() {
    Engine::GameObject* const pointer = claimPointer.Get();
    // ClaimButton sets this preference on the first press, so the pointer is a hint for players
    // who have not used the button on this device.
    if (pointer == nullptr || Engine::PlayerPrefs::GetInt(ClaimButtonClickedEverKey, 0) != 0) {
        return;
    }
    pointer->SetActive(true);
    // The stopped loop can leave the pointer at any scale between 0.8 and 1, so the scale is put
    // back to 1 before the new pulse starts. One full pulse, down and back, takes 1.5 seconds.
    Tweening::DOKill(pointer->transform());
    pointer->transform()->set_localEulerAngles(glm::vec3(0.0f));
    pointer->transform()->set_localScale(glm::vec3(1.0f));
    Tweening::DOScale(pointer->transform(), 0.8f, 0.75f)
        .SetEase(Tweening::Ease::InOutSine)
        .SetLoops(-1, Tweening::LoopType::Yoyo);
}

void DailyTaskPopUp::CloseClaimPointer() {
    if (Engine::GameObject* const pointer = claimPointer.Get()) {
        // The pulse has no end of its own, so it is stopped along with hiding the pointer.
        Tweening::DOKill(pointer->transform());
        pointer->SetActive(false);
    }
}

void DailyTaskPopUp::OnTaskClaim() {
    UpdateUI();
    SetTick();
}

void DailyTaskPopUp::SetTick() {
    // Sets the tick without animation, for drawing existing state. A claim that has just gone
    // through uses TickAnimation instead.
    SetActive(tickObj, IsClaimed());
}

// --- Gift ------------------------------------------------------------------------------------

void DailyTaskPopUp::OnEvent(std::string_view eventType, const std::any& eventData) {
    // After the gift is claimed further completions are ignored, so no more progress is sent for
    // the gift box.
    if (eventType != Constants::DailyTaskProgressCompleted || IsClaimed()) {
        return;
    }
    // The pointer form of any_cast gives null for a foreign payload instead of throwing, so a
    // wrongly raised event ends in a log line.
    const TaskCompletion* const completion = std::any_cast<TaskCompletion>(&eventData);
    if (completion == nullptr) {
        Engine::Debug::LogError(fmt::format("Error updating achievements: {} carried no completed task.",
                                            Constants::DailyTaskProgressCompleted));
        return;
    }
    GiftProgress(completion->second).Forget();
}

Engine::Task<void> DailyTaskPopUp::GiftProgress(int64_t amount) {
    try {
        const std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementsSystem.Get();
        if (achievements == nullptr || !_giftBox) {
            throw Engine::InvalidOperationException(
                "the kit's AchievementsSystem or the gift box is missing");
        }
        // The kit takes progress as a map from achievement id to amount; here it holds the gift
        // box alone.
        Engine::Dictionary<std::string, int64_t> amounts;
        amounts.Add(_giftBox->Id, amount);
        co_await Engine::Owned(this, achievements->UpdateAchievementsProgressAsync(std::move(amounts)));
        // The user-interface tutorials are not part of the game yet: nothing to re-check.
        SetAlertIcon();
    } catch (const std::exception& error) {
        // An await that ends because the popup is being destroyed also arrives here. Leaving
        // quietly keeps that from being logged as a failed update.
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        Engine::Debug::LogError(fmt::format("Error updating achievements: {}", error.what()));
    }
}

void DailyTaskPopUp::ClaimButton() {
    ButtonSoundPlay();
    OnClaim().Forget();
    // Stored whatever the outcome of the claim: a single press ends the pointer hint, even if the
    // kit then refuses.
    Engine::PlayerPrefs::SetInt(ClaimButtonClickedEverKey, 1);
}

Engine::Task<void> DailyTaskPopUp::OnClaim() {
    // Checks the same conditions as the button's state in UpdateUI, because the method can also be
    // reached by a scene binding that does not depend on how the button is drawn.
    if (IsClaimed() || _taskItems.empty() || ClaimedTaskCount() < static_cast<int>(_taskItems.size()) ||
        !_giftBox) {
        co_return;
    }
    SetClaimButtonInteractable(false);
    // Set before the request is awaited. A second press while the kit is still working finds
    // IsClaimed() true and leaves at the check above, so only one claim is sent.
    _newClaimed = true;
    CloseClaimPointer();
    try {
        const std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementsSystem.Get();
        if (achievements == nullptr) {
            throw Engine::InvalidOperationException(
                "the kit's AchievementsSystem is not among the start-up systems");
        }
        std::vector<std::string> ids{_giftBox->Id};
        co_await Engine::Owned(this, achievements->ClaimAchievementsAsync(std::move(ids), false));
    } catch (const std::exception& error) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        // Nothing was paid: the gift stays claimable.
        Engine::Debug::LogError(fmt::format(
            "Error claiming achievements: {}; the daily gift can be claimed again.", error.what()));
        // Has to come before UpdateUI, which reads it through IsClaimed(); in the other order the
        // button would stay disabled although the gift is still open.
        _newClaimed = false;
        UpdateUI();
        SetTick();
        co_return;
    }
    // A separate block, because the kit has accepted the claim by now. A failure in the gem flight
    // or the wallet refresh is logged but must not reset _newClaimed, which would offer the gift a
    // second time.
    try {
        co_await Engine::Owned(this, GemAnimation());
        co_await Engine::Owned(this, RefreshWallet());
    } catch (const std::exception& error) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            co_return;
        }
        Engine::Debug::LogError(fmt::format("Error claiming achievements: {}", error.what()));
    }
    // Runs after the flight, since it hides the gift icon from which the gems take off.
    UpdateUI();
    TickAnimation();
}

Engine::Task<void> DailyTaskPopUp::RefreshWallet() {
    co_await Engine::Owned(this, Effects::RefreshWallet(_economySystem.Get(), _pavroSystem.Get()));
}

Engine::Task<void> DailyTaskPopUp::GemAnimation() {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    Engine::Transform* const         target = assets != nullptr ? assets->gemResource.Get() : nullptr;
    Engine::Transform* const         from = giftIconTransform.Get();
    const int64_t                    gems = GetGemRewardAmount();
    // A missing target, a missing start or an empty reward skips the flight only; OnClaim still
    // goes on to refresh the wallet.
    if (target == nullptr || from == nullptr || gems <= 0) {
        co_return;
    }
    co_await Engine::Owned(this, Effects::FlyRewardIcons(_flyAnimation, from->position(), target->position(),
                                                         Quorvella::Systems::Pool::PoolType::GemUI, gems));
}

void DailyTaskPopUp::TickAnimation() {
    Engine::GameObject* const tick = tickObj.Get();
    if (tick == nullptr) {
        return;
    }
    PlayPopupSound("Claim");
    PlayHaptic(HapticType::Light);
    Effects::PopInTick(tick);
}

// --- Opening ---------------------------------------------------------------------------------

void DailyTaskPopUp::ChooseLongestSliderAnim() {
    _mostIncrementedTask.Reset();
    float longest = 0.0f;
    for (const Engine::Ref<DailyTaskItem>& item : _taskItems) {
        DailyTaskItem* const row = item.Get();
        if (row == nullptr) {
            continue;
        }
        const float increment = row->GetProgressIncrement();
        // The strict comparison starting from 0 leaves out rows without new progress and keeps the
        // first of equals: increments of 0.2, 0.5 and 0.5 choose the second row. If nothing moved
        // no row is chosen, and AnimateFlow plays no slider sound.
        if (increment > longest) {
            longest = increment;
            _mostIncrementedTask.Reset(row);
        }
    }
}

// Puts the window, its opacity and the rows into their starting state. It must run before
// AbstractPopup::Show, or the finished layout could be seen briefly before the animation begins.
void DailyTaskPopUp::ResetAnimation() {
    if (Engine::Transform* const window = background.Get()) {
        window->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::CanvasGroup* const group = canvasGrp.Get()) {
        group->set_alpha(0.0f);
    }
    for (const Engine::Ref<DailyTaskItem>& item : _taskItems) {
        if (DailyTaskItem* const row = item.Get()) {
            row->ResetShowAnimation();
        }
    }
}

void DailyTaskPopUp::Show() {
    // The increments are measured before ResetAnimation touches the rows.
    ChooseLongestSliderAnim();
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
    // Hide switches the pointer off, so it is brought back here if the gift is still waiting when
    // the popup opens again.
    SetClaimPointer();
}

void DailyTaskPopUp::Animate() {
    AnimateFlow().Forget();
}

// The fade is awaited, while the window's scaling runs on alongside the rows. With a canvas group
// the first row starts after about 450 ms, from 250 for the fade and 200 for the pause, and each
// further row 50 ms later. The fifth therefore starts at about 650 ms, just as the 400 ms scaling
// ends.
Engine::Task<void> DailyTaskPopUp::AnimateFlow() {
    if (Engine::CanvasGroup* const group = canvasGrp.Get()) {
        Tweening::Tweener fade = Tweening::DOFade(group, 1.0f, 0.25f);
        co_await Engine::Owned(this, fade.AsyncWaitForCompletion());
    }
    PlayPopupSound("WindMiddle");
    if (Engine::Transform* const window = background.Get()) {
        Tweening::DOScale(window, 1.0f, 0.4f).SetEase(Tweening::Ease::OutBack);
    }
    co_await Engine::Owned(this, Engine::Delay(200, destroyCancellationToken()));
    // The rows as they stand now; the list does not change once built.
    const std::vector<Engine::Ref<DailyTaskItem>> rows = _taskItems;
    for (const Engine::Ref<DailyTaskItem>& item : rows) {
        if (DailyTaskItem* const row = item.Get()) {
            if (row == _mostIncrementedTask.Get()) {
                // Not awaited, so that the sound does not hold back the rows that follow.
                row->SliderSound().Forget();
            }
            row->ShowAnimation();
        }
        co_await Engine::Owned(this, Engine::Delay(50, destroyCancellationToken()));
    }
}

void DailyTaskPopUp::StartSliderSound() {
    if (!Quorvella::Systems::Sound::SoundManager::IsSoundsActive) {
        return;
    }
    // One sound loop runs at a time, and an inactive object starts none. The flag is set just
    // before the coroutine starts because its loop runs only while the flag is true.
    if (_sliderAnimActive || !gameObject()->activeInHierarchy()) {
        return;
    }
    _sliderAnimActive = true;
    StartCoroutine(SliderSoundRoutine());
}

void DailyTaskPopUp::StopSliderSound() {
    if (!Quorvella::Systems::Sound::SoundManager::IsSoundsActive) {
        return;
    }
    // Only lowers the flag; the routine notices it when its current interval is over.
    _sliderAnimActive = false;
}

Engine::Routine DailyTaskPopUp::SliderSoundRoutine() {
    if (Engine::AudioSource* const source = _slidersAudioSource.Get()) {
        source->set_pitch(SliderStartPitch);
    }
    while (_sliderAnimActive) {
        if (Engine::AudioSource* const source = _slidersAudioSource.Get()) {
            source->Play();
            // The pitch climbs by one step after each play and then holds at the maximum, so a
            // longer slider run sounds higher towards its end. Each new run begins again at the
            // start pitch.
            source->set_pitch(std::min(source->pitch() + SliderPitchStep, SliderMaxPitch));
        }
        co_await Engine::WaitForSecondsRealtime(SliderSoundInterval);
    }
}

void DailyTaskPopUp::Hide() {
    PlayPopupSound(Quorvella::Systems::Sound::SoundManager::CancelButtonSound);
    CloseClaimPointer();
    // Lowered directly, because StopSliderSound does nothing while sounds are switched off, and
    // the loop has to end with the popup in that case too.
    _sliderAnimActive = false;
    AbstractPopup::Hide();
}

}  // namespace Quorvella::DailyTaskSystem
