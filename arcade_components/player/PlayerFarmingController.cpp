/*
 * Farms what lies in reach while the player stands still. The motor's stop event fills
 * _farmablesInRange; the Farming coroutine picks one tool and its targets from that list and opens
 * a run, which sets an animator bool and listens for animation events. The critical-moment event
 * hits the run's targets, and the end event lets the waiting loop go on. Moving off raises
 * OnStopFarming, which closes the run through StopRun, and empties the list so that the loop
 * idles. Initialize has to come first, as it hooks the motor and starts the loop.
 */
#include "arcade_components/player/PlayerFarmingController.h"

#include "arcade_components/characters/GenericAnimationEventReceiver.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/farming/IFarmable.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <span>

#include <glm/geometric.hpp>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(PlayerFarmingController);

namespace {

bool Contains(const std::vector<std::string>& types, const std::string& type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Compares what the entries resolve to now, so an entry whose farmable is gone does not match a
// live one.
bool Holds(const std::vector<PlayerFarmingController::FarmableRef>& list, const IFarmable* farmable) {
    return std::any_of(
        list.begin(), list.end(),
        [farmable](const PlayerFarmingController::FarmableRef& entry) { return entry.Get() == farmable; });
}

// TypeOf returns a reference, so its answer for an unknown tool needs a string that outlives the
// call.
const std::string kNoType;

}  // namespace

void PlayerFarmingController::Reflect(Engine::Fields& fields) {
    fields.Field("_equipments", _equipments);
    fields.Field("_characterMotor", _characterMotor);
    fields.Field("_animationEventReceiver", _animationEventReceiver);
}

void PlayerFarmingController::Awake() {
    // A motor that was already assigned wins; the one on the own object is the fallback.
    if (_characterMotor.Get() == nullptr) {
        _characterMotor.Reset(GetComponent<GenericCharacterMotor>());
    }
}

void PlayerFarmingController::OnDestroy() {
    // The loop stops first, so no further pass can open a run during teardown. The motor and
    // receiver handlers capture this and have to be dropped as well.
    StopAllCoroutines();
    _farmingLoop = {};
    LeaveMotor();
    if (GenericAnimationEventReceiver* const receiver = _runReceiver.Get()) {
        receiver->OnAnimationEvent.Unsubscribe(_hitToken);
    }
}

// List and cached types change together, because the lookups pair them by index.
void PlayerFarmingController::set_Equipments(std::vector<Engine::Ref<FarmingEquipment>> equipments) {
    _equipments = std::move(equipments);
    RefreshEquipmentTypes();
}

void PlayerFarmingController::set_CharacterMotor(GenericCharacterMotor* motor) {
    _characterMotor.Reset(motor);
}

void PlayerFarmingController::set_AnimationEventReceiver(GenericAnimationEventReceiver* receiver) {
    _animationEventReceiver.Reset(receiver);
}

FarmingEquipment* PlayerFarmingController::RunEquipment() const {
    return _isAnimationEventRegistered ? _runEquipment.Get() : nullptr;
}

// --- set-up ------------------------------------------------------------------------------------------

void PlayerFarmingController::Initialize() {
    // A missing motor throws before anything is changed. A missing receiver is just logged, since
    // the player can still move without it.
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (motor == nullptr) {
        throw Engine::InvalidOperationException("PlayerFarmingController on " + gameObject()->name() +
                                                " has no GenericCharacterMotor to follow.");
    }
    if (_animationEventReceiver.Get() == nullptr) {
        Engine::Debug::LogErrorFormat("PlayerFarmingController on {0} has no GenericAnimationEventReceiver: "
                                      "its swings will hit nothing.",
                                      gameObject()->name());
    }
    _farmablesBuffer.assign(FarmablesBufferSize, nullptr);
    LeaveMotor();  // a second call follows the motor once, not twice
    // Remembers the motor that was subscribed to. set_CharacterMotor may swap _characterMotor
    // later, and LeaveMotor must still reach the old one.
    _subscribedMotor.Reset(motor);
    _startedToken = motor->OnStartedMoving.Subscribe([this] { OnStartedMoving(); });
    _stoppedToken = motor->OnStoppedMoving.Subscribe([this] { OnStoppedMoving(); });
    RefreshEquipmentTypes();
    // No tool equals null, so this hides them all until a run picks one.
    ActivateEquipment(nullptr);
    StartFarmingLoop();
}

void PlayerFarmingController::LeaveMotor() {
    if (GenericCharacterMotor* const motor = _subscribedMotor.Get()) {
        motor->OnStartedMoving.Unsubscribe(_startedToken);
        motor->OnStoppedMoving.Unsubscribe(_stoppedToken);
    }
    _subscribedMotor.Reset(nullptr);
    _startedToken = {};
    _stoppedToken = {};
}

void PlayerFarmingController::StartFarmingLoop() {
    // Stopping the old loop first keeps a repeated start from leaving two loops that drive the
    // same run state.
    StopFarmingLoop();
    _farmingLoop = StartCoroutine(Farming());
}

void PlayerFarmingController::StopFarmingLoop() {
    if (_farmingLoop.IsRunning()) {
        StopCoroutine(_farmingLoop);
    }
    _farmingLoop = {};
}

// The maximum is worked out afresh over all boosts, so replacing a boost with a smaller one can
// lower it: with ranges 2 and 3, setting the second to 1 leaves 2.
void PlayerFarmingController::SetEquipmentBoost(const std::string&                      equipmentEntityId,
                                                const FarmingEquipmentBoostConfigLevel& boostConfigLevel) {
    _equipmentBoosts[equipmentEntityId] = boostConfigLevel;
    _maxInteractionRangeBoost = 0;
    bool first = true;
    for (const auto& [type, boost] : _equipmentBoosts) {
        // The first range is taken as it stands, so the starting 0 does not count as a boost.
        _maxInteractionRangeBoost =
            first ? boost.InteractionRange : std::max(_maxInteractionRangeBoost, boost.InteractionRange);
        first = false;
    }
}

// --- tools ---------------------------------------------------------------------------------------------

void PlayerFarmingController::RefreshEquipmentTypes() {
    // Entry i belongs to _equipments[i]. An empty slot gets an entry too, which keeps the indexes
    // in step.
    _equipmentTypes.resize(_equipments.size());
    for (size_t i = 0; i < _equipments.size(); ++i) {
        const FarmingEquipment* const equipment = _equipments[i].Get();
        _equipmentTypes[i] = equipment != nullptr ? equipment->Type() : std::string();
    }
}

const std::string& PlayerFarmingController::TypeOf(const FarmingEquipment* equipment) const {
    // Both sizes are checked because the equipment list can be filled by reflection before the
    // types are cached.
    for (size_t i = 0; i < _equipments.size() && i < _equipmentTypes.size(); ++i) {
        if (_equipments[i].Get() == equipment) {
            return _equipmentTypes[i];
        }
    }
    return kNoType;
}

// The farmable's order of types outranks the order of the tools: for types {axe, pick} and tools
// [pick, axe], both usable, the result is 1. It is -1 when no usable tool fits.
int PlayerFarmingController::EquipmentFor(const std::vector<std::string>& equipmentTypes) const {
    for (const std::string& type : equipmentTypes) {
        for (size_t i = 0; i < _equipments.size() && i < _equipmentTypes.size(); ++i) {
            const FarmingEquipment* const equipment = _equipments[i].Get();
            if (equipment != nullptr && equipment->Usable() && _equipmentTypes[i] == type) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Picks in the same order as EquipmentFor, but asks the tools for their type directly, so it does
// not depend on the cached types being fresh.
FarmingEquipment* PlayerFarmingController::GetEquipmentForFarmable(const IFarmable& farmable) const {
    for (const std::string& type : farmable.EquipmentTypes()) {
        for (const Engine::Ref<FarmingEquipment>& entry : _equipments) {
            FarmingEquipment* const equipment = entry.Get();
            if (equipment != nullptr && equipment->Usable() && equipment->Type() == type) {
                return equipment;
            }
        }
    }
    return nullptr;
}

void PlayerFarmingController::ActivateEquipment(FarmingEquipment* equipment) {
    for (const Engine::Ref<FarmingEquipment>& entry : _equipments) {
        if (FarmingEquipment* const each = entry.Get()) {
            // Shows the given tool and hides the others in one pass; a tool outside the list hides
            // them all.
            each->gameObject()->SetActive(each == equipment);
        }
    }
}

const FarmingEquipmentBoostConfigLevel*
PlayerFarmingController::BoostFor(const std::string& equipmentType) const {
    // The key is the id passed to SetEquipmentBoost, so a boost takes effect only if that id
    // equals the tool's type.
    const auto found = _equipmentBoosts.find(equipmentType);
    return found != _equipmentBoosts.end() ? &found->second : nullptr;
}

// --- the reach query -------------------------------------------------------------------------------------

void PlayerFarmingController::Refresh() {
    // The types come first, because the query matches farmables to tools through the cache.
    RefreshEquipmentTypes();
    GetFarmablesInRange(_farmablesInRange);
}

// Works in two steps: one sphere sized by the longest-reaching tool, then a check of each farmable
// against the tool that would farm it. With tools reaching 2 and 5 and no boosts, the sphere has
// radius 5, yet a farmable 3 away that needs the first tool is dropped.
void PlayerFarmingController::GetFarmablesInRange(std::vector<FarmableRef>& farmables) {
    farmables.clear();
    bool  anyUsable = false;
    float largestRange = 0;
    for (const Engine::Ref<FarmingEquipment>& entry : _equipments) {
        const FarmingEquipment* const      equipment = entry.Get();
        const FarmingEquipmentLevel* const level =
            equipment != nullptr ? equipment->CurrentLevelConfig() : nullptr;
        if (level == nullptr) {
            continue;
        }
        largestRange = anyUsable ? std::max(largestRange, level->InteractionRange) : level->InteractionRange;
        anyUsable = true;
    }
    // Without a tool that has a level there is no range to search with, and the list stays empty.
    if (!anyUsable) {
        return;
    }
    // Refresh can run before Initialize, so the buffer is brought to size here too. Its length
    // caps how many colliders one query can report.
    if (_farmablesBuffer.size() != static_cast<size_t>(FarmablesBufferSize)) {
        _farmablesBuffer.assign(FarmablesBufferSize, nullptr);
    }
    const glm::vec3 position = transform()->position();
    const int       found = Engine::Physics::OverlapSphereNonAlloc(
              position, largestRange + _maxInteractionRangeBoost, std::span<Engine::Collider*>(_farmablesBuffer),
              Constants::FARMABLES_LAYER_MASK);
    for (int i = 0; i < found; ++i) {
        Engine::Collider* const collider = _farmablesBuffer[static_cast<size_t>(i)];
        IFarmable* const        farmable = collider->GetComponent<IFarmable>();
        if (farmable == nullptr) {
            Engine::Debug::LogWarning(
                "Object [" + collider->gameObject()->name() +
                "] is missing an IFarmable component, is something on the wrong layer ?");
            continue;
        }
        if (Holds(farmables, farmable)) {
            continue;  // a second collider of the same farmable
        }
        std::vector<std::string> types = farmable->EquipmentTypes();
        const int                tool = EquipmentFor(types);
        if (tool < 0) {
            continue;
        }
        const FarmingEquipmentLevel* const level =
            _equipments[static_cast<size_t>(tool)]->CurrentLevelConfig();
        const Engine::Transform* const where = farmable->FarmableTransform();
        // Distance is measured to the farmable's own transform, while the sphere finds colliders.
        // A wide collider can therefore touch the sphere and still fail here.
        if (level == nullptr || where == nullptr ||
            glm::distance(position, where->position()) > level->InteractionRange) {
            continue;
        }
        // The component reference lets a later Get notice that the farmable is gone. The types are
        // kept with it, so later passes need not ask again.
        farmables.push_back(
            FarmableRef{Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(farmable)), farmable,
                        std::move(types)});
    }
}

// The first candidate that has something left and a usable tool decides the tool; later ones join
// if they accept its type. For A {axe}, B {pick} and C {pick, axe}, an axe gives the targets A and
// C. Candidates that no tool fits are passed over, and null is returned exactly when no target was
// found or the chosen slot is empty.
FarmingEquipment*
PlayerFarmingController::GetFarmablesToFarm(const std::vector<const FarmableRef*>& candidates,
                                            std::vector<const FarmableRef*>&       targets) {
    targets.clear();
    int tool = -1;
    for (const FarmableRef* const candidate : candidates) {
        const IFarmable* const farmable = candidate != nullptr ? candidate->Get() : nullptr;
        if (farmable == nullptr || farmable->ResourceAmount() <= 0) {
            continue;
        }
        if (tool < 0) {
            tool = EquipmentFor(candidate->equipmentTypes);
            if (tool >= 0) {
                targets.push_back(candidate);
            }
        } else if (Contains(candidate->equipmentTypes, _equipmentTypes[static_cast<size_t>(tool)])) {
            targets.push_back(candidate);
        }
    }
    return tool >= 0 ? _equipments[static_cast<size_t>(tool)].Get() : nullptr;
}

// --- movement ------------------------------------------------------------------------------------------

void PlayerFarmingController::OnStoppedMoving() {
    // Reach is measured where the player comes to rest; the loop picks up the new list on its next
    // pass.
    Refresh();
}

void PlayerFarmingController::OnStartedMoving() {
    // Ends an open run before the lists are cleared. Forgetting the exclusions gives farmables
    // refused for lack of skill another try at the next stop, and forgetting the faced target
    // makes the player turn to it again.
    OnStopFarming.Invoke();
    _excludedFarmables.clear();
    _farmablesInRange.clear();
    _facedTarget.Reset(nullptr);
}

// --- the farming loop ------------------------------------------------------------------------------------

bool PlayerFarmingController::IsExcluded(const IFarmable* farmable) const {
    return Holds(_excludedFarmables, farmable);
}

// Gone, excluded and emptied targets all count as used up, so a single live one with something
// left keeps the run going.
bool PlayerFarmingController::RunTargetsUsedUp() const {
    for (const FarmableRef& target : _runTargets) {
        const IFarmable* const farmable = target.Get();
        if (farmable != nullptr && !IsExcluded(farmable) && farmable->ResourceAmount() > 0) {
            return false;
        }
    }
    return true;
}

Engine::Routine PlayerFarmingController::Farming() {
    while (true) {
        // The frame wait is what keeps this endless loop from blocking while nothing is in reach.
        if (_farmablesInRange.empty()) {
            co_await Engine::WaitForNextFrame{};
            continue;
        }
        // The candidates point into _farmablesInRange, which movement or a refresh can clear while
        // the coroutine is suspended. They are rebuilt on each pass and not read after a wait.
        _candidates.clear();
        // The reach query lists each farmable once.
        for (const FarmableRef& entry : _farmablesInRange) {
            const IFarmable* const farmable = entry.Get();
            if (farmable != nullptr && !IsExcluded(farmable)) {
                _candidates.push_back(&entry);
            }
        }
        FarmingEquipment* const equipment = GetFarmablesToFarm(_candidates, _targets);
        if (!_targets.empty()) {
            // The run's own targets are used up while others in reach have something: end it, so
            // that the next one begins with the tool and targets found now.
            if (_isAnimationEventRegistered && RunTargetsUsedUp()) {
                OnStopFarming.Invoke();
            }
            StartOrContinueFarming(equipment, _targets);
            // Holds the loop until the first swing of a run ends or StopRun raises the flag. The
            // flag is lowered only when a run opens, so later passes of that run are not held
            // here.
            co_await Engine::WaitUntil([this] { return _isFarmingCycleCompleted; });
            co_await Engine::WaitForNextFrame{};
        } else {
            // Things are in reach but none can be farmed now, so an open run ends. This is raised
            // again on each pass in that state, so listeners have to bear repeats.
            OnStopFarming.Invoke();
            co_await Engine::WaitForNextFrame{};
        }
    }
}

// Called on each pass with targets. Showing the tool, facing the target and setting the speed
// happen each time they apply, while the block for an unregistered run happens once per run.
void PlayerFarmingController::StartOrContinueFarming(FarmingEquipment*                      equipment,
                                                     const std::vector<const FarmableRef*>& targets) {
    if (equipment == nullptr || targets.empty()) {
        return;
    }
    ActivateEquipment(equipment);
    GenericCharacterMotor* const motor = _characterMotor.Get();
    const FarmableRef&           first = *targets.front();
    // A turn restarted every pass towards the same point would look the same; it is started once per target.
    if (motor != nullptr && first.Get() != nullptr && _facedTarget.Get() != first.component.Get()) {
        // A farmable without a transform is not marked as faced, so the turn is tried again on the
        // next pass.
        if (const Engine::Transform* const where = first.farmable->FarmableTransform()) {
            motor->LookAt(where->position());
            _facedTarget = first.component;
        }
    }
    if (!_isAnimationEventRegistered) {
        // Subscribed for this run alone; StopRun takes it off again, so raising OnStopFarming
        // between runs does not reach it.
        _stopToken = OnStopFarming.Subscribe([this] { StopRun(); });
        _runEquipment.Reset(equipment);
        _runEquipmentType = TypeOf(equipment);
        // Kept with the run so that StopRun clears the same animator bool that is set below.
        _runTriggerName = equipment->AnimationTriggerName();
        _runTargets.clear();
        for (const FarmableRef* const target : targets) {
            // Copied by value, since the pointers lead into _farmablesInRange and the run has to
            // survive that list being cleared.
            _runTargets.push_back(*target);
        }
        // Kept apart from _animationEventReceiver, which the setter may replace mid-run; the
        // unsubscribe must go to this one.
        _runReceiver = _animationEventReceiver;
        if (GenericAnimationEventReceiver* const receiver = _runReceiver.Get()) {
            _hitToken = receiver->OnAnimationEvent.Subscribe(
                [this](const std::string& animationEvent) { OnFarmingAnimationEvent(animationEvent); });
        }
        _isAnimationEventRegistered = true;
        _isFarmingCycleCompleted = false;
        if (Engine::Animator* const animator = motor != nullptr ? motor->Animator() : nullptr) {
            animator->SetBool(_runTriggerName, true);
        }
    }
    // Done on continuing passes too, so a level or boost that changes mid-run reaches the
    // animation.
    SetFarmAnimatorSpeed(equipment);
}

void PlayerFarmingController::SetFarmAnimatorSpeed(FarmingEquipment* equipment) {
    GenericCharacterMotor* const       motor = _characterMotor.Get();
    Engine::Animator* const            animator = motor != nullptr ? motor->Animator() : nullptr;
    const FarmingEquipmentLevel* const level =
        equipment != nullptr ? equipment->CurrentLevelConfig() : nullptr;
    if (animator == nullptr || level == nullptr || equipment->AnimationClip() == nullptr) {
        return;
    }
    const FarmingEquipmentBoostConfigLevel* const boost = BoostFor(TypeOf(equipment));
    // Only whole swings per second of a boost count.
    const int extra = boost != nullptr ? static_cast<int>(boost->NumOfActionsPerSec) : 0;
    // Playing a clip of length L at speed L times n gives n swings per second. A 2 second clip at
    // 1.5 swings per second runs at 3; a boost of 1.9 counts as 1 and makes it 2 * (1 + 1.5) = 5.
    animator->SetFloat(equipment->AnimationSpeedMultiplierParameterName(),
                       equipment->AnimationClip()->length() *
                           (static_cast<float>(extra) + level->NumOfActionsPerSec));
}

// The end event just releases the loop, and names other than the two known ones are ignored. At
// the critical moment the amount is boost plus level, such as 0.5 + 2 = 2.5, and goes in full to
// each target.
void PlayerFarmingController::OnFarmingAnimationEvent(const std::string& animationEvent) {
    if (animationEvent == Constants::FARMING_END_ANIMATION_EVENT) {
        _isFarmingCycleCompleted = true;
        return;
    }
    if (animationEvent != Constants::FARMING_CRTICAL_MOMENT_ANIMATION_EVENT) {
        return;
    }
    const FarmingEquipment* const      equipment = _runEquipment.Get();
    const FarmingEquipmentLevel* const level =
        equipment != nullptr ? equipment->CurrentLevelConfig() : nullptr;
    const FarmingEquipmentBoostConfigLevel* const boost = BoostFor(_runEquipmentType);
    const float amount = (boost != nullptr ? boost->NumOfResourcesPerAction : 0.0f) +
                         (level != nullptr ? level->NumOfResourcesPerAction : 0.0f);
    // Without a tool the skill is -1, which fails any requirement of 1 or more.
    const int64_t skill = equipment != nullptr ? equipment->SkillLevel() : -1;

    // The targets with something left when the swing lands (a snapshot: a hit may change the others).
    _hitTargets.clear();
    // Indexes are stored instead of pointers, because a listener may clear _runTargets between two
    // hits.
    for (size_t i = 0; i < _runTargets.size(); ++i) {
        const IFarmable* const farmable = _runTargets[i].Get();
        if (farmable == nullptr || IsExcluded(farmable) || farmable->ResourceAmount() <= 0) {
            continue;
        }
        const bool seen = std::any_of(_hitTargets.begin(), _hitTargets.end(),
                                      [&](size_t index) { return _runTargets[index].farmable == farmable; });
        if (!seen) {
            _hitTargets.push_back(i);
        }
    }
    Engine::Transform* const farmer = transform();
    for (const size_t index : _hitTargets) {
        if (index >= _runTargets.size()) {
            break;  // a listener of an earlier hit ended the run
        }
        IFarmable* const farmable = _runTargets[index].Get();
        if (farmable == nullptr) {
            continue;
        }
        const int32_t required = farmable->RequiredSkillLevel();
        // A requirement below 1 means no skill check. With 3 required, skill 2 gets a dry run and
        // the target is excluded until the player moves, while skill 3 farms it.
        if (required >= 1 && skill < required) {
            farmable->DryRunFarm(amount, farmer);
            _excludedFarmables.push_back(_runTargets[index]);
            continue;
        }
        for (const Engine::Ref<GroundResource>& drop : farmable->Farm(amount, farmer)) {
            // Sums what the drops hold, not the amount asked for; drops that are already gone add
            // nothing.
            if (const GroundResource* const item = drop.Get()) {
                _farmedUnits += item->ResourceAmount;
            }
        }
    }
    // Raised once per critical moment, even if no target was left to hit.
    OnFarmed.Invoke();
}

// Undoes what opening a run set up. It runs as a listener of OnStopFarming, so raising that signal
// is the way to end a run.
void PlayerFarmingController::StopRun() {
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (Engine::Animator* const animator = motor != nullptr ? motor->Animator() : nullptr) {
        animator->SetBool(_runTriggerName, false);
    }
    if (GenericAnimationEventReceiver* const receiver = _runReceiver.Get()) {
        receiver->OnAnimationEvent.Unsubscribe(_hitToken);
    }
    _hitToken = {};
    _runReceiver.Reset(nullptr);
    _isAnimationEventRegistered = false;
    // Wakes a loop still waiting for the end event, which can no longer arrive now that the
    // receiver is unsubscribed.
    _isFarmingCycleCompleted = true;
    // The next run subscribes anew; a subscription left behind would call StopRun twice at its
    // end.
    OnStopFarming.Unsubscribe(_stopToken);
    _stopToken = {};
    _runEquipment.Reset(nullptr);
    _runTargets.clear();
}

}  // namespace TembuPavro::Arcade
