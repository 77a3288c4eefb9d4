#pragma once

#include "arcade_components/characters/ResourceWorkerNPCConfig.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Component;
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroEntity;
class PavroManager;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

class FarmingEquipment;
class GenericAnimationEventReceiver;
class GenericCharacterMotor;
class GroundResource;
class IFarmable;
class IResourceSink;
class IResourceSource;

// A computer-driven worker that keeps one resource flowing: it fills up at its start objects
// (collecting from resource sources, or harvesting farmables with its own equipment), walks to its
// end objects (resource sinks) and unloads there, for ever. It carries no visible stack: items fly
// to it and from it, while a count keeps what it carries. Its entity's level gives its capacity and
// speed; it waits while one of the devices it serves is being upgraded.
//
// A sink never receives more than it asks for: units already flying to it count against what it
// wants, and a unit the sink no longer wants when it lands goes back to the worker's count. A worker
// without usable equipment for its farmables skips them (with one warning). Flights end with the
// worker: a destroyed worker's items are destroyed and credit no one.
class ResourceWorkerNPC : public Engine::Behaviour,
                          public Core::IEntityComponent,
                          public Engine::Registered<ResourceWorkerNPC> {
    ENGINE_COMPONENT("ResourceWorkerNPC")

public:
    enum class NPCState : int32_t {
        Idle = 0,
        Travelling = 1,
        CollectingResources = 2,
        FarmingResources = 3,
        DroppingResources = 4
    };

    static constexpr float WorkerItemRaise = 0.35f;      // collected items land this far above the worker
    static constexpr float HarvestedItemSeconds = 0.5f;  // a landed harvest item's move to the worker
    static constexpr float StillLength = 0.00001f;       // shorter offsets count as none

    void Reflect(Engine::Fields& fields) override;
    // Runs an initialisation deferred while the object was inactive.
    void OnEnable() override;
    // Stops the work loop and ends every flight of the worker.
    void OnDestroy() override;

    // --- IEntityComponent ---
    // Reads the configuration, takes the motor from the own object when none is set, finds the
    // start and end objects and, when the object is active, starts working (deferred otherwise).
    void Init(Core::PavroEntity& entity) override;
    // Once initialised: sets up the upgrade watch the first time, gives the motor the level's speed
    // and starts the one work loop.
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    // Ends the upgrade watch.
    void Cleanup() override;

    // Holds the worker before its next choice and before collecting; the upgrade watch overwrites
    // it on the next change of a watched entity.
    void Pause(bool state) { _paused = state; }

    // Target choice: the nearest qualifying target by straight-line distance (ties in list order);
    // none qualifying, the nearest one when `fallbackToEmpty`; nullptr for an empty list. The
    // pointers are valid for the current call only.
    IResourceSource* GetNextCollectableTarget(bool fallbackToEmpty);
    // Farmables the worker's equipment cannot farm are never chosen.
    IFarmable*     GetNextFarmableTarget(bool fallbackToEmpty);
    IResourceSink* GetNextEndObject(bool fallbackToEmpty);

    // The level record in force, or nullptr while not built (or beyond the records).
    const ResourceWorkerNPCLevel* CurrentLevelConfig() const;

    // The sub-routines, each waited for by the work loop. A target that dies meanwhile ends them.
    Engine::Routine CollectResourcesFromSource(Engine::Ref<Engine::Component> source);
    Engine::Routine FarmResources(Engine::Ref<Engine::Component> farmable);
    Engine::Routine DropResourcesInSink(Engine::Ref<Engine::Component> sink);
    // Starts one harvesting cycle: faces the farmable and listens to the model's animation events.
    virtual void FarmFarmable(IFarmable* farmable, FarmingEquipment* farmingEquipment, float amountToFarm);
    // One unloading flight of `amount` units to the sink, crediting it when it lands. False (with
    // an error) when the registry has no template for the resource: nothing is sent.
    bool DropGroundResource(int64_t amount, IResourceSink* resourceSink);

    bool                                          IsInitialized() const { return _isInitialized; }
    bool                                          ShouldInitialize() const { return _shouldInitialize; }
    bool                                          Paused() const { return _paused; }
    NPCState                                      CurrentState() const { return _currentState; }
    int64_t                                       ResourcesCount() const { return _resourcesCount; }
    bool                                          WorkLoopRunning() const { return _workLoop.IsRunning(); }
    const Engine::Coroutine&                      WorkLoopHandle() const { return _workLoop; }
    const std::optional<ResourceWorkerNPCConfig>& Config() const { return _config; }
    const std::vector<std::string>& TimedEntitiesToPauseOn() const { return _timedEntitiesToPauseOn; }
    size_t                          FarmableSourcesCount() const { return _farmableSources.size(); }
    size_t                          ResourceSourcesCount() const { return _resourceSources.size(); }
    size_t                          ResourceSinksCount() const { return _resourceSinks.size(); }
    GenericCharacterMotor*          CharacterMotor() const;
    Core::PavroEntity*              PavroEntity() const;
    // Units taken from start objects, credited to sinks, and flying to sinks now.
    int64_t TakenCount() const { return _takenCount; }
    int64_t DeliveredCount() const { return _deliveredCount; }
    int64_t InFlightCount() const;

private:
    struct Flight {
        uint64_t                        Id = 0;
        Engine::Ref<Engine::GameObject> Item;
        Engine::Ref<Engine::Component>  Sink;  // none for items flying to the worker
        int64_t                         Amount = 0;
    };

    Engine::Routine WorkLoop();
    void            ChooseNextTarget();
    void            WalkTo(const glm::vec3& destination, NPCState next);
    // Turns the worker at once to face its destination, at its own height.
    void FaceDestination();
    bool FindStartAndEndObjects();
    void StartWorking();
    void UpdatePausedFromWatch();
    // Whether the worker's equipment can farm it; logs the first refusal.
    bool     CanFarm(IFarmable* farmable);
    void     OnFarmingAnimationEvent(const std::string& eventName);
    void     CollectHarvestedItem(const Engine::Ref<GroundResource>& item);
    void     CollectedItemArrived(size_t slot);
    void     FaceFarmable(IFarmable* farmable);
    void     RemoveFlightOf(const Engine::GameObject* item);
    void     LandDelivery(uint64_t flightId);
    uint64_t AddFlight(Engine::GameObject* item, Engine::Component* sink, int64_t amount);
    int64_t  InFlightTo(const Engine::Component* sink) const;
    // The target's position for the distance (its device transform, else its object's).
    template <class Interface>
    glm::vec3 TargetPosition(Interface* target, Engine::Component* component) const;
    template <class Interface>
    Interface* ChooseNearest(const std::vector<Engine::Ref<Engine::Component>>& targets, bool fallbackToEmpty,
                             bool (ResourceWorkerNPC::*qualifies)(Interface*));
    bool       Collectable(IResourceSource* source);
    bool       Farmable(IFarmable* farmable);
    bool       WantsResource(IResourceSink* sink);
    // What the sink still wants of the resource, less what already flies to it.
    int64_t            StillWanted(IResourceSink* sink) const;
    const std::string& WorkerIdText() const;

    // Scene settings.
    Engine::Ref<GenericCharacterMotor>         _characterMotor;
    Engine::Ref<GenericAnimationEventReceiver> _animationEventReceiver;
    Engine::Ref<FarmingEquipment>              _farmingEquipment;
    float                                      _idleTimeBetweenTransitions = 1;  // seconds
    float                                      _offsetToTargetDistance = 0.5f;
    float                                      _resourceFillingInterval = 0.15f;  // seconds
    float                                      _throwHeight = 2;
    float                                      _totalDuration = 0.5f;  // seconds, one item flight
    float                                      _paymentRateMultiplier = 1.1f;
    int32_t                                    _paymentRateLimit = 16;  // units, largest unloading step
    int32_t _skipMultiplerForRounds = 2;  // unloading steps before the rate grows

    // Run-time state. Start and end objects are kept as their components with the interface found
    // on them, so a destroyed device reads as none.
    Engine::Ref<Core::PavroManager>                          _pavroManager;
    Engine::Ref<Core::PavroEntity>                           _pavroEntity;
    std::shared_ptr<Core::PavroSystem>                       _pavroSystem;
    std::optional<ResourceWorkerNPCConfig>                   _config;
    std::vector<Engine::Ref<Engine::Component>>              _farmableSources;
    std::vector<Engine::Ref<Engine::Component>>              _resourceSources;
    std::vector<Engine::Ref<Engine::Component>>              _resourceSinks;
    bool                                                     _isInitialized = false;
    bool                                                     _shouldInitialize = false;
    int64_t                                                  _resourcesCount = 0;
    Engine::Coroutine                                        _workLoop;
    NPCState                                                 _currentState = NPCState::Idle;
    NPCState                                                 _nextState = NPCState::Idle;
    Engine::Ref<Engine::Component>                           _currenTargetObject;
    glm::vec3                                                _destination{0, 0, 0};
    bool                                                     _isFarmingCycleCompleted = false;
    bool                                                     _paused = false;
    std::vector<std::string>                                 _timedEntitiesToPauseOn;
    std::vector<std::pair<std::string, Engine::SignalToken>> _watchSubscriptions;

    // The harvesting cycle in progress.
    Engine::Ref<Engine::Component> _farmingTarget;
    float                          _amountToFarm = 0;
    Engine::SignalToken            _farmingListener;
    bool                           _warnedUnusableEquipment = false;

    // Items in the air, the worker's own; reused, so a steady frame allocates nothing.
    std::vector<Engine::Ref<GroundResource>> _collectItems;
    std::vector<Flight>                      _flights;
    uint64_t                                 _nextFlightId = 1;
    int64_t                                  _takenCount = 0;
    int64_t                                  _deliveredCount = 0;
    bool                                     _templateErrorLogged = false;
    mutable int32_t                          _reportedLevel = 0;  // the last level found without a record
};

}  // namespace TembuPavro::Arcade
