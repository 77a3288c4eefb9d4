#pragma once

#include "foundation/save_and_scenes/BoosterConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tween.h"
#include "progression/boosters/BoosterRewardAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class Fields;
class GameObject;
class SphereCollider;
class Sprite;
class Transform;
}  // namespace Engine

namespace Managers {
class BoosterSpawnPoint;
}  // namespace Managers

namespace QuorVella::Scripts::PlayerMovement {
class PlayerController;
}  // namespace QuorVella::Scripts::PlayerMovement

namespace Boosters {

class TimerUI;

// A pick-up of the centre floor. It appears on the spawn point the booster manager gave it,
// turns and bobs, moves to the free point nearest the player after `_positionCooldown` seconds
// on one spot, and asks for the booster popup when the player stops inside its trigger. Once
// taken it flies onto its target, raises OnTaken and OnEffect, and stays active until its HUD
// countdown calls TimerOnComplete; it then raises OnDestroyed and the manager destroys it.
//
// A kind derives from it and gives its name, icons and take target; it extends the take
// (WhenTaken), the end of the take animation (OnRewardAnimationComplete), the end (HandleDestroy-
// State) and the stand-still contact (OnPlayerStayHandler) as its effect needs. A kind that
// overrides Awake, Start, Update, OnTriggerStay, OnTriggerExit or OnDestroy calls the base's.
//
// States: Waiting (created, or hidden during a move) -> Ground (on the floor) -> Taken (flying
// and active) -> Destroy (final). A change to the current state or away from Destroy is refused.
class Booster : public Engine::Behaviour {
public:
    enum class BoosterState : int32_t { Waiting = 0, Ground = 1, Taken = 2, Destroy = 3 };

    // Every action passes the booster that raised it.
    using BoosterAction = Engine::Signal<Booster*>;

    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* AppearSound = "BoosterPuff";
    static constexpr const char* ContactSound = "ComingPopUps";
    static constexpr const char* TakeSound = "Reward";
    static constexpr float       SoundVolume = 0.05f;
    static constexpr const char* RelocationFailedMessage = "Relocation failed: {0}";

    void Reflect(Engine::Fields& fields) override;
    // The creation step: the kind's durations from the manager's data, the player controller.
    void Awake() override;
    // The first-frame step: Ground, and the appear animation unless it is a reward booster.
    void Start() override;
    // Counts the effect time while the HUD countdown runs.
    void Update() override;
    // The stand-still contact: once per stop of the player inside the trigger.
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    // Cancels a running move.
    void OnDestroy() override;

    // The name the popup shows as its header; also the rewarded-video placement.
    virtual std::string                     boosterName() const = 0;
    virtual std::shared_ptr<Engine::Sprite> PopupIcon() const = 0;
    // Empty: the popup shows its own text of the kind.
    virtual std::string CustomDescription() const = 0;
    // Where the booster goes when taken without an explicit parent (none: the scene root).
    virtual Engine::Transform* _targetTransform() const = 0;

    // The floor timer (not awaited): moves the booster after `_positionCooldown` seconds on a spot.
    virtual void HandleGroundState();
    // Puts the booster on its current spawn point and shows it (after a move).
    virtual void WhenActivated();
    // Takes the booster: popup payment, reward grant, or a reward booster on contact. None as
    // parent means _targetTransform().
    virtual void WhenTaken(Engine::Transform* parentTransform);
    // Becomes a child of the parent (none: the scene root), reset to local zero, no turn, scale 1.
    virtual void AttachToParentTransform(Engine::Transform* parentTransform);
    // The HUD countdown's end: ends the booster when it is Taken, else nothing.
    virtual void TimerOnComplete();
    // The Destroy step: ends a running move and raises OnDestroyed.
    virtual void HandleDestroyState();
    // The end of the take animation: OnTaken, OnEffect, then AttachToParentTransform.
    virtual void OnRewardAnimationComplete(Engine::Transform* parent);
    // The player stopped inside the trigger: the base holds the floor timer.
    virtual void OnPlayerStayHandler();

    // Hides the booster and shows it again on its (new) current spawn point; direct mode is the
    // quick move of the manager's direct relocation. Ends with the booster.
    Engine::Task<void> Relocation(bool isDirectRelocation);
    // Adds seconds to an active booster: the new duration is timeToAdd plus what was left, the
    // effect time restarts, the HUD countdown restarts, and OnRecollect is raised.
    void AddBoosterTimer(int32_t timeToAdd);
    // Copies the kind's durations (seconds).
    void SetBoosterData(const QuorVella::BoosterConfig::BoosterData& data);
    // The state rule; false when the change is refused.
    bool SetBoosterState(BoosterState state);
    void SetOnGroundTimerCanRunning(bool canRun) { _onGroundTimerCanRunning = canRun; }
    // The player left the trigger: the next stop is handled again and the floor timer runs.
    void OnPlayerExitHandler();

    // activityDuration minus the effect time counted so far, truncated toward zero.
    int32_t      RemainingTime() const;
    BoosterState CurrentBoosterState() const { return _currentBoosterState; }
    BoosterState PreviousBoosterState() const { return _previousBoosterState; }
    float        SpawnCooldown() const { return _spawnCooldown; }
    void         SetSpawnCooldown(float seconds) { _spawnCooldown = seconds; }
    float        PositionCooldown() const { return _positionCooldown; }
    float        TimerWhileOnGround() const { return _timerWhileOnGround; }
    float        TimerWhenTaken() const { return _timerWhenTaken; }
    bool         OnGroundTimerCanRunning() const { return _onGroundTimerCanRunning; }
    bool         IsLock() const { return _isLock; }

    // Editor-set.
    Engine::Ref<Engine::SphereCollider> sphereCollider;  // the trigger the player stops in
    Engine::Ref<Engine::GameObject>     model;           // the visible model
    Engine::Ref<Engine::GameObject>     offerEffect;     // the glow under the model
    std::shared_ptr<Engine::Sprite>     timerIcon;       // the HUD countdown's icon
    QuorVella::BoosterType              boosterType = QuorVella::BoosterType::Magnet;

    // On a template the kind's eligibility (set by the booster manager); an instance copies it
    // and clears it when it is destroyed.
    bool isFirstSpawned = false;
    bool isSpecialSpawn = false;  // a reward booster: created out of sight, taken at once
    bool isTimerActive = false;   // the HUD countdown has reached its place and counts

    float                                    activityDuration = 0;  // seconds the effect lasts
    Engine::Ref<Managers::BoosterSpawnPoint> currentSpawnPoint;
    Engine::Ref<TimerUI>                     timerUI;  // the HUD countdown, once created

    BoosterAction OnRelocation;  // hidden for a move: the manager picks the next point
    BoosterAction OnTaken;       // the take animation ended
    BoosterAction OnDestroyed;   // the effect ended
    BoosterAction OnRecollect;   // time was added
    BoosterAction OnEffect;      // the effect starts (the player's effect callbacks)

    // Called once when the booster's scene object is destroyed, by whomever; the booster manager
    // forgets the booster and frees its point with it.
    std::function<void(Booster*)> OnObjectDestroyed;

protected:
    QuorVella::Scripts::PlayerMovement::PlayerController* PlayerController() const;
    // The floor tweens (turning and bobbing) and the appear tweens.
    void StopGroundAnimations();
    void StopAppearAnimations();
    void PlayAppearAnimation();
    // The hidden half of a move: floor tweens stopped, Waiting, OnRelocation, model and trigger
    // off. Runs once per move.
    void Deactivate();

    Engine::Ref<QuorVella::Scripts::PlayerMovement::PlayerController> _playerController;

private:
    void HandleTakenState();
    void StartFloorAnimation();
    void CancelRelocation();

    std::vector<Tweening::TweenHandle> _groundAnimations;
    std::vector<Tweening::TweenHandle> _appearAnimations;

    BoosterState _currentBoosterState = BoosterState::Waiting;
    BoosterState _previousBoosterState = BoosterState::Waiting;
    float        _spawnCooldown = 0;       // seconds before the kind comes back
    float        _positionCooldown = 0;    // seconds on one spot before a move
    float        _timerWhileOnGround = 0;  // seconds on the current spot
    bool         _onGroundTimerCanRunning = true;
    float        _timerWhenTaken = 0;          // seconds counted while isTimerActive
    bool         _isLock = false;              // the player's current stop is handled
    bool         _groundTimerRunning = false;  // the floor timer counts in Update
    bool         _isDeactivated = false;       // the running move has hidden the booster

    std::unique_ptr<Engine::CancellationTokenSource> _relocationTokenSource;
    std::optional<Quorvella::BoosterRewardAnimation> _rewardAnimation;
};

}  // namespace Boosters
