#pragma once

#include "arcade_components/player/FarmingEquipmentBoostConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class Component;
}  // namespace Engine

namespace TembuPavro::Arcade {

class FarmingEquipment;
class GenericAnimationEventReceiver;
class GenericCharacterMotor;
class IFarmable;

// The player's harvesting: while the player stands still it farms the farmables within reach of a
// usable tool. When the motor reports a stop it looks for them once; the farming loop then picks a
// tool and its targets, shows the tool, turns the player to the first target and plays the tool's
// looping swing, and at each swing's critical moment every target takes a hit. Moving ends the run.
//
// A run keeps the tool and targets of its start. When those targets are used up while other
// farmables in reach still have something, the run ends and a new one begins with the tool and
// targets the loop finds then, so the player never swings at empty farmables.
class PlayerFarmingController : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerFarmingController")

public:
    static constexpr int FarmablesBufferSize = 24;  // colliders one reach query considers

    // A farmable held with the liveness of its component: a destroyed farmable reads as none.
    struct FarmableRef {
        Engine::Ref<Engine::Component> component;
        IFarmable*                     farmable = nullptr;
        std::vector<std::string>       equipmentTypes;  // its EquipmentTypes, read when it was found

        IFarmable* Get() const { return component.Get() != nullptr ? farmable : nullptr; }
    };

    void Reflect(Engine::Fields& fields) override;
    // Takes the motor from its own object when none is set.
    void Awake() override;
    // Stops the loop and leaves the motor's events.
    void OnDestroy() override;

    // Makes the reach buffer, follows the motor's start and stop, hides every tool and starts the
    // farming loop. Throws InvalidOperationException without a motor.
    virtual void Initialize();
    void         StartFarmingLoop();
    void         StopFarmingLoop();
    // The farmables in reach now become the ones the loop farms.
    virtual void Refresh();
    // Stores (or replaces) the boost of a tool type; the farming steps look boosts up by the tool's
    // Type, so the key is the tool's entity type.
    void SetEquipmentBoost(const std::string&                      equipmentEntityId,
                           const FarmingEquipmentBoostConfigLevel& boostConfigLevel);
    // Shows exactly that tool and hides every other one of the list (nullptr hides all).
    virtual void ActivateEquipment(FarmingEquipment* equipment);
    // For each of the farmable's equipment types in order, the first usable tool of that type (list
    // order); the first type that finds one wins. nullptr when none does.
    virtual FarmingEquipment* GetEquipmentForFarmable(const IFarmable& farmable) const;
    // Fills `farmables` with those in reach: within the tool's own range of the tool chosen for
    // each, out of the colliders on the farmables layer within the largest usable range plus the
    // largest boost. Empty when no tool is usable.
    virtual void GetFarmablesInRange(std::vector<FarmableRef>& farmables);
    // The tool and targets of a run over `candidates`: the first candidate with something to farm
    // and a tool fixes the tool; every later one with something that the tool's type can farm
    // joins. nullptr and no targets when there is none. The lists point into the controller's own,
    // so a pass of the loop copies nothing.
    virtual FarmingEquipment* GetFarmablesToFarm(const std::vector<const FarmableRef*>& candidates,
                                                 std::vector<const FarmableRef*>&       targets);

    const std::vector<Engine::Ref<FarmingEquipment>>& Equipments() const { return _equipments; }
    void set_Equipments(std::vector<Engine::Ref<FarmingEquipment>> equipments);
    void set_CharacterMotor(GenericCharacterMotor* motor);
    void set_AnimationEventReceiver(GenericAnimationEventReceiver* receiver);

    const std::vector<FarmableRef>& FarmablesInRange() const { return _farmablesInRange; }
    const std::vector<FarmableRef>& ExcludedFarmables() const { return _excludedFarmables; }
    float                           MaxInteractionRangeBoost() const { return _maxInteractionRangeBoost; }
    // A run is in progress: its swing plays and its hit listener is attached.
    bool IsFarming() const { return _isAnimationEventRegistered; }
    bool IsFarmingCycleCompleted() const { return _isFarmingCycleCompleted; }
    bool IsFarmingLoopRunning() const { return _farmingLoop.IsRunning(); }
    // The tool of the run in progress, or nullptr.
    FarmingEquipment* RunEquipment() const;
    // Units the player's hits made the farmables drop, since the controller was created.
    int64_t FarmedUnits() const { return _farmedUnits; }

    Engine::Signal<> OnFarmed;       // after every hit
    Engine::Signal<> OnStopFarming;  // a run ends; raising it ends the run in progress

protected:
    virtual void    OnStoppedMoving();
    virtual void    OnStartedMoving();
    Engine::Routine Farming();
    virtual void    StartOrContinueFarming(FarmingEquipment*                      equipment,
                                           const std::vector<const FarmableRef*>& targets);
    virtual void    SetFarmAnimatorSpeed(FarmingEquipment* equipment);

private:
    // Index in _equipments of the first usable tool for the types, or -1.
    int  EquipmentFor(const std::vector<std::string>& equipmentTypes) const;
    void RefreshEquipmentTypes();
    const FarmingEquipmentBoostConfigLevel* BoostFor(const std::string& equipmentType) const;
    const std::string&                      TypeOf(const FarmingEquipment* equipment) const;
    void                                    OnFarmingAnimationEvent(const std::string& animationEvent);
    void                                    StopRun();
    // Every target of the run in progress is used up or excluded.
    bool RunTargetsUsedUp() const;
    bool IsExcluded(const IFarmable* farmable) const;
    void LeaveMotor();

    // Scene settings.
    std::vector<Engine::Ref<FarmingEquipment>> _equipments;  // in priority order
    Engine::Ref<GenericCharacterMotor>         _characterMotor;
    Engine::Ref<GenericAnimationEventReceiver> _animationEventReceiver;

    // Run-time state. Every list is reused, so a steady loop allocates nothing.
    std::vector<Engine::Collider*>                                       _farmablesBuffer;
    std::vector<FarmableRef>                                             _farmablesInRange;
    std::vector<FarmableRef>                                             _excludedFarmables;
    std::map<std::string, FarmingEquipmentBoostConfigLevel, std::less<>> _equipmentBoosts;
    float                                                                _maxInteractionRangeBoost = 0;
    bool                                                                 _isAnimationEventRegistered = false;
    bool                                                                 _isFarmingCycleCompleted = false;
    Engine::Coroutine                                                    _farmingLoop;
    std::vector<std::string>        _equipmentTypes;  // Type of each tool, read at every stop
    std::vector<const FarmableRef*> _candidates;      // in range, not excluded, each once
    std::vector<const FarmableRef*> _targets;         // of the loop's current pass
    std::vector<size_t>             _hitTargets;      // of one critical moment, indices into _runTargets

    // The run in progress: its tool, targets and listeners.
    Engine::Ref<FarmingEquipment>              _runEquipment;
    std::string                                _runEquipmentType;
    std::string                                _runTriggerName;
    std::vector<FarmableRef>                   _runTargets;
    Engine::Ref<GenericAnimationEventReceiver> _runReceiver;
    Engine::SignalToken                        _hitToken{};
    Engine::SignalToken                        _stopToken{};
    Engine::Ref<Engine::Component>             _facedTarget;  // the target the player last turned to

    Engine::Ref<GenericCharacterMotor> _subscribedMotor;
    Engine::SignalToken                _startedToken{};
    Engine::SignalToken                _stoppedToken{};
    int64_t                            _farmedUnits = 0;
};

}  // namespace TembuPavro::Arcade
