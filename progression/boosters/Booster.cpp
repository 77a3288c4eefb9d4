/*
 * Runs one booster from its appearance on the floor, through its moves between spots, to being
 * taken and ending. SetBoosterState makes the state changes, and Destroy is final. On the floor,
 * Update counts the time on the spot and starts Relocation, which hides the booster, waits, and
 * shows it again through WhenActivated with a fresh count. WhenTaken plays the reward animation,
 * whose completion raises the events and attaches the booster to its parent; TimerOnComplete then
 * ends it. Tween callbacks and waits hold an Engine::Ref, because the booster can be destroyed
 * before they finish.
 */
#include "progression/boosters/Booster.h"

#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/boosters/BoosterSpawnPoint.h"
#include "progression/boosters/TimerUI.h"

#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace Boosters {

namespace {

using QuorVella::Utils::SetActive;

using QuorVella::Systems::Haptic::HapticType;

void PlaySound(const char* name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, Booster::SoundVolume);
}

void PlayHaptic(HapticType type) {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>()) {
            haptics->Play(type);
        }
    }
}

// Gives null for an empty reference, so callers can skip an optional model or effect with one
// check.
Engine::Transform* TransformOf(const Engine::Ref<Engine::GameObject>& object) {
    Engine::GameObject* const target = object.Get();
    return target != nullptr ? target->transform() : nullptr;
}

// The list is emptied after the kill, so stopping twice is harmless and old handles do not pile
// up.
void KillAll(std::vector<Tweening::TweenHandle>& tweens) {
    for (const Tweening::TweenHandle& tween : tweens) {
        tween.Kill();
    }
    tweens.clear();
}

}  // namespace

void Booster::Reflect(Engine::Fields& fields) {
    fields.Field("sphereCollider", sphereCollider);
    fields.Field("model", model);
    fields.Field("offerEffect", offerEffect);
    fields.Field("timerIcon", timerIcon);
    fields.Field("boosterType", boosterType);
    fields.Field("isFirstSpawned", isFirstSpawned);
}

void Booster::Awake() {
    const General::GameManager* const host = General::GameManager::Instance();
    if (host != nullptr) {
        _playerController = host->PlayerController;
        if (const Managers::BoosterManager* const manager = host->GetSystem<Managers::BoosterManager>()) {
            // Without an entry for this type the durations keep the values they already have.
            if (const auto* const data = manager->BoosterDataDictionary.Find(boosterType)) {
                SetBoosterData(*data);
            }
        }
    }
    // Filled even without a game manager, then with a null player transform. WhenTaken still
    // checks the optional, for a booster taken before Awake.
    _rewardAnimation.emplace(host != nullptr ? host->PlayerTransform.Get() : nullptr);
}

void Booster::Start() {
    // A booster taken before its first frame (a reward that found it just placed) stays taken:
    // back on the floor its countdown's end would be refused and it would never end.
    if (_currentBoosterState == BoosterState::Waiting) {
        SetBoosterState(BoosterState::Ground);
    }
    // A special spawn skips the appearing animation here; its count on the floor starts all the
    // same.
    if (!isSpecialSpawn && _currentBoosterState == BoosterState::Ground) {
        PlayAppearAnimation();
    }
}

void Booster::Update() {
    if (isTimerActive) {
        _timerWhenTaken += Engine::Time::deltaTime();
    }
    if (!_groundTimerRunning) {
        return;
    }
    // Taking or ending the booster drops the floor count, so a booster already taken is not moved
    // away.
    if (_currentBoosterState == BoosterState::Taken || _currentBoosterState == BoosterState::Destroy) {
        _groundTimerRunning = false;
        return;
    }
    // The frame that crosses the limit only adds its time; the move starts one frame later. With a
    // cooldown of 30, a step from 29.99 to 30.01 returns here and the next Update goes on.
    if (_timerWhileOnGround < _positionCooldown) {
        if (_onGroundTimerCanRunning) {
            _timerWhileOnGround += Engine::Time::deltaTime();
        }
        return;
    }
    // The time on this spot is up: the booster moves, and its reappearance starts a new timer.
    _groundTimerRunning = false;
    // While Waiting, a move is already under way, so the count ends without starting another.
    if (_currentBoosterState != BoosterState::Ground) {
        return;
    }
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        // The trigger goes off before the shrink, so the player cannot touch a booster that is
        // leaving. WhenActivated turns it on again.
        trigger->set_enabled(false);
    }
    Relocation(false).Forget();
}

void Booster::OnTriggerStay(Engine::Collider* other) {
    // This is called repeatedly while the player stays inside; _isLock lets one contact through
    // per visit, until OnTriggerExit clears it.
    if (other == nullptr || !other->CompareTag(PlayerTag) || _isLock) {
        return;
    }
    const QuorVella::Scripts::PlayerMovement::PlayerController* const player = PlayerController();
    // The player has to stand still: walking through does not count and leaves the lock open, so
    // stopping inside still works. A player without a movement provider counts as standing.
    if (player == nullptr || (player->MovementProvider != nullptr && player->MovementProvider->IsMoving())) {
        return;
    }
    _isLock = true;
    PlaySound(ContactSound);
    OnPlayerStayHandler();
}

void Booster::OnTriggerExit(Engine::Collider* other) {
    if (other != nullptr && other->CompareTag(PlayerTag)) {
        OnPlayerExitHandler();
    }
}

void Booster::OnPlayerExitHandler() {
    _isLock = false;
    _onGroundTimerCanRunning = true;
}

void Booster::OnDestroy() {
    if (OnObjectDestroyed) {
        // The handler is moved into a local first, so it can change the member while it runs.
        std::function<void(Booster*)> gone = std::move(OnObjectDestroyed);
        gone(this);
    }
    CancelRelocation();
    KillAll(_groundAnimations);
    KillAll(_appearAnimations);
}

QuorVella::Scripts::PlayerMovement::PlayerController* Booster::PlayerController() const {
    return _playerController.Get();
}

// --- State ---------------------------------------------------------------------------------------

bool Booster::SetBoosterState(BoosterState state) {
    // A repeat of the current state, or any change after Destroy, is refused with false and runs
    // no handler.
    if (state == _currentBoosterState || _currentBoosterState == BoosterState::Destroy) {
        return false;
    }
    _previousBoosterState = _currentBoosterState;
    // The new state is stored before the handler runs, so listeners called from it already see it.
    _currentBoosterState = state;
    switch (state) {
    case BoosterState::Ground:
        HandleGroundState();
        break;
    case BoosterState::Taken:
        HandleTakenState();
        break;
    case BoosterState::Destroy:
        HandleDestroyState();
        break;
    case BoosterState::Waiting:
        break;
    }
    return true;
}

// Only starts the count; the elapsed time is set to zero in WhenActivated.
void Booster::HandleGroundState() {
    // Counted in Update: held while the player stands in the trigger or the popup shows it.
    _groundTimerRunning = true;
}

void Booster::HandleTakenState() {
    // A tween cut short leaves the model at a partial scale, so both scales are set to 1 after the
    // kill. Killing the tweens first keeps them from overwriting those values.
    for (const Tweening::TweenHandle& tween : _appearAnimations) {
        tween.Kill();
    }
    _appearAnimations.clear();
    transform()->set_localScale(glm::vec3(1));
    if (Engine::Transform* const modelTransform = TransformOf(model)) {
        modelTransform->set_localScale(glm::vec3(1));
    }
}

void Booster::HandleDestroyState() {
    // The state is already Destroy here, so a move resumed by the cancellation stops in
    // WhenActivated and does not show the booster again.
    CancelRelocation();
    isFirstSpawned = false;
    OnDestroyed.Invoke(this);
}

void Booster::SetBoosterData(const QuorVella::BoosterConfig::BoosterData& data) {
    activityDuration = static_cast<float>(data.activityDuration);
    _spawnCooldown = static_cast<float>(data.spawnCooldown);
    _positionCooldown = static_cast<float>(data.positionCooldown);
}

// The fraction is dropped: 30 seconds with 12.4 used leaves 17.6 and returns 17.
int32_t Booster::RemainingTime() const {
    return static_cast<int32_t>(activityDuration - _timerWhenTaken);
}

// --- Floor animations ----------------------------------------------------------------------------

void Booster::StopGroundAnimations() {
    KillAll(_groundAnimations);
}

void Booster::StopAppearAnimations() {
    KillAll(_appearAnimations);
}

void Booster::PlayAppearAnimation() {
    Engine::Transform* const modelTransform = TransformOf(model);
    Engine::Transform* const effectTransform = TransformOf(offerEffect);
    // Earlier tweens on the same transforms would fight the new ones over the scale, so they stop
    // before the scales are set to 0.
    StopAppearAnimations();
    if (modelTransform != nullptr) {
        modelTransform->set_localScale(glm::vec3(0));
    }
    if (effectTransform != nullptr) {
        effectTransform->set_localScale(glm::vec3(0));
    }
    SetActive(offerEffect, true);
    PlaySound(AppearSound);
    if (effectTransform != nullptr) {
        _appearAnimations.push_back(
            Tweening::DOScale(effectTransform, 1.5f, 0.5f).SetEase(Tweening::Ease::OutBack));
    }
    if (modelTransform != nullptr) {
        const Engine::Ref<Booster> self(this);
        // The model starts 0.2 s after the effect and is full size at 0.7 s. The spin and bob
        // begin only then, from its completion.
        _appearAnimations.push_back(Tweening::DOScale(modelTransform, 1.0f, 0.5f)
                                        .SetEase(Tweening::Ease::OutBack)
                                        .SetDelay(0.2f)
                                        .OnComplete([self]() {
                                            if (Booster* const booster = self.Get()) {
                                                booster->StartFloorAnimation();
                                            }
                                        }));
    }
}

void Booster::StartFloorAnimation() {
    Engine::Transform* const modelTransform = TransformOf(model);
    if (modelTransform == nullptr) {
        return;
    }
    // The two loops below never finish by themselves; without this a second call would leave two
    // pairs running on one model.
    StopGroundAnimations();
    // The turn is relative, a full 360 degrees every 4 seconds at constant speed, so it runs on
    // without a visible seam.
    _groundAnimations.push_back(
        Tweening::DORotate(modelTransform, glm::vec3(0, 360, 0), 4.0f, Tweening::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Tweening::Ease::Linear)
            .SetLoops(-1, Tweening::LoopType::Incremental));
    _groundAnimations.push_back(Tweening::DOMoveY(modelTransform, 1.0f, 2.0f)
                                    .SetEase(Tweening::Ease::InOutSine)
                                    .SetLoops(-1, Tweening::LoopType::Yoyo));
}

// --- Moves ---------------------------------------------------------------------------------------

void Booster::CancelRelocation() {
    if (_relocationTokenSource != nullptr) {
        // Taken out first: a move that resumes inside Cancel may start no new one on it.
        std::unique_ptr<Engine::CancellationTokenSource> source = std::move(_relocationTokenSource);
        source->Cancel();
    }
}

void Booster::Deactivate() {
    // The end of the hiding tween and Relocation can both arrive here for the same move; the flag
    // lets the first one through. Relocation clears it for the next move.
    if (_isDeactivated) {
        return;
    }
    _isDeactivated = true;
    // The loops have to end here, or they would go on changing the rotation and height that
    // WhenActivated resets.
    StopGroundAnimations();
    SetActive(offerEffect, false);
    if (_currentBoosterState != BoosterState::Waiting && _currentBoosterState != BoosterState::Destroy) {
        SetBoosterState(BoosterState::Waiting);
    }
    // Raised after the change to Waiting and before the booster is shown again. The spawn point is
    // read later, in WhenActivated, so a listener can still change it.
    OnRelocation.Invoke(this);
    SetActive(model, false);
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        trigger->set_enabled(false);
    }
}

Engine::Task<void> Booster::Relocation(bool isDirectRelocation) {
    // One move runs at a time: a new one cancels the wait of the previous one before it creates
    // its own source.
    CancelRelocation();
    _relocationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = _relocationTokenSource->Token();
    const Engine::Ref<Booster>      self(this);

    _isDeactivated = false;
    // The wait below matches the hiding tween with its 0.2 s delay: 0.15 + 0.2 gives 350 ms for a
    // direct move, 0.5 + 0.2 gives 700 ms otherwise.
    const float                          shrinkSeconds = isDirectRelocation ? 0.15f : 0.5f;
    std::optional<Tweening::TweenHandle> hiding;
    if (Engine::Transform* const modelTransform = TransformOf(model)) {
        Tweening::DOScale(modelTransform, 0.1f, shrinkSeconds).SetEase(Tweening::Ease::InBack);
    }
    if (Engine::Transform* const effectTransform = TransformOf(offerEffect)) {
        hiding = Tweening::DOScale(effectTransform, 0.0f, shrinkSeconds)
                     .SetEase(Tweening::Ease::InBack)
                     .SetDelay(0.2f)
                     .OnComplete([self]() {
                         if (Booster* const booster = self.Get()) {
                             booster->Deactivate();
                         }
                     });
    }

    try {
        co_await Engine::Delay(isDirectRelocation ? 350 : 700, token);
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled wait still ends shown.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format(fmt::runtime(RelocationFailedMessage), error.what()));
    }
    // The booster may have been destroyed during the wait, so from here on the code goes through
    // the reference and not through this.
    Booster* const booster = self.Get();
    if (booster == nullptr || booster->IsDestroying()) {
        co_return;
    }
    // The hiding and the wait fall due together; the booster hides first so that it ends shown.
    if (!booster->_isDeactivated) {
        if (hiding) {
            // Passing true completes the tween, which can already call Deactivate; the call after
            // it then does nothing. Without an effect there is no tween, and that call does the
            // hiding.
            hiding->Kill(true);
        }
        booster->Deactivate();
    }
    booster->WhenActivated();
}

void Booster::WhenActivated() {
    if (_currentBoosterState == BoosterState::Destroy) {
        return;
    }
    // Without a spawn point the booster reappears where it was.
    if (const Managers::BoosterSpawnPoint* const point = currentSpawnPoint.Get()) {
        transform()->set_position(point->transform()->position());
    }
    if (Engine::Transform* const modelTransform = TransformOf(model)) {
        // The spin and bob leave the model turned and shifted, so it goes back to no rotation and
        // a local height of 0.25.
        modelTransform->set_localRotation(glm::quat(1, 0, 0, 0));
        modelTransform->set_localPosition(glm::vec3(0, 0.25f, 0));
    }
    _timerWhileOnGround = 0;
    _onGroundTimerCanRunning = true;
    SetActive(model, true);
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        trigger->set_enabled(true);
    }
    // Deactivate left the state at Waiting; the change to Ground starts the count for the new
    // spot.
    if (_currentBoosterState == BoosterState::Waiting || _currentBoosterState == BoosterState::Taken) {
        SetBoosterState(BoosterState::Ground);
    }
    PlayAppearAnimation();
}

// --- Take, effect and end ------------------------------------------------------------------------

void Booster::OnPlayerStayHandler() {
    // Holds the floor count while the player stands at the booster; OnPlayerExitHandler lets it
    // run on from the same value.
    _onGroundTimerCanRunning = false;
}

void Booster::WhenTaken(Engine::Transform* parentTransform) {
    Engine::Transform* const parent = parentTransform != nullptr ? parentTransform : _targetTransform();
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        // Off at once, so no second contact can begin during the reward animation.
        trigger->set_enabled(false);
    }
    StopGroundAnimations();
    SetActive(offerEffect, false);
    if (_currentBoosterState != BoosterState::Taken && _currentBoosterState != BoosterState::Destroy) {
        // The state changes now, but OnTaken and OnEffect wait until the animation completes.
        SetBoosterState(BoosterState::Taken);
    }
    PlaySound(TakeSound);

    const Engine::Ref<Booster>           self(this);
    const Engine::Ref<Engine::Transform> target(parent);
    const bool                           hasParent = parent != nullptr;
    auto                                 complete = [self, target, hasParent]() {
        Booster* const booster = self.Get();
        if (booster == nullptr) {
            return;
        }
        // A parent destroyed meanwhile leaves the booster at the scene root.
        booster->OnRewardAnimationComplete(hasParent ? target.Get() : nullptr);
    };
    Engine::Transform* const modelTransform = TransformOf(model);
    // A coroutine needs an active component, and the animation needs a model. Without them the
    // completion runs directly, so the effect is not lost.
    if (modelTransform == nullptr || !isActiveAndEnabled() || !_rewardAnimation) {
        complete();
        return;
    }
    StartCoroutine(_rewardAnimation->Animation(Engine::Ref<Engine::Transform>(modelTransform), complete));
}

void Booster::OnRewardAnimationComplete(Engine::Transform* parent) {
    // Listeners run while the booster is still where it was taken; it moves to its parent
    // afterwards.
    OnTaken.Invoke(this);
    OnEffect.Invoke(this);
    AttachToParentTransform(parent);
    PlayHaptic(HapticType::Rigid);
}

void Booster::AttachToParentTransform(Engine::Transform* parentTransform) {
    Engine::Transform* const own = transform();
    // The world position is not kept, so the zero offsets below put the booster exactly on its
    // parent. With a null parent they put it at the scene origin.
    own->SetParent(parentTransform, false);
    own->set_localPosition(glm::vec3(0));
    own->set_localRotation(glm::quat(1, 0, 0, 0));
    own->set_localScale(glm::vec3(1));
    if (Engine::Transform* const modelTransform = TransformOf(model)) {
        modelTransform->set_localPosition(glm::vec3(0));
        modelTransform->set_localRotation(glm::quat(1, 0, 0, 0));
        modelTransform->set_localScale(glm::vec3(1));
    }
}

void Booster::TimerOnComplete() {
    // Only a taken booster can end this way, so a second call after the change to Destroy does
    // nothing.
    if (_currentBoosterState != BoosterState::Taken) {
        return;
    }
    isTimerActive = false;
    Engine::Transform* const own = transform();
    // Detached with its world transform kept, so the booster no longer depends on the parent's
    // lifetime.
    own->SetParent(nullptr, true);
    own->set_position(glm::vec3(0));
    SetActive(model, false);
    if (Engine::SphereCollider* const trigger = sphereCollider.Get()) {
        trigger->set_enabled(false);
    }
    // Comes last, so listeners of OnDestroyed find the timer stopped, the model hidden and the
    // trigger off.
    SetBoosterState(BoosterState::Destroy);
}

void Booster::AddBoosterTimer(int32_t timeToAdd) {
    // RemainingTime uses the old duration and elapsed time, so it has to be read before the reset
    // below. With 60 seconds and 45.5 used, 14 are left; adding 60 gives a new duration of 74,
    // counted from 0.
    activityDuration = static_cast<float>(timeToAdd + RemainingTime());
    _timerWhenTaken = 0;
    if (TimerUI* const widget = timerUI.Get()) {
        widget->StartFillTimerBar(activityDuration);
    }
    OnRecollect.Invoke(this);
}

}  // namespace Boosters
