/*
 * Runs a worker that carries one kind of resource from start objects to end objects. Init reads
 * the configuration and finds both sets of targets, OnEntityUpgraded starts the loop once there is
 * a level, and WorkLoop steps through idling, walking, collecting or farming, and dropping,
 * awaiting one sub-routine at a time. Tween callbacks and animation events report back through
 * references or flight ids, as worker, items and targets can vanish during a wait. Units move
 * between _resourcesCount, _flights and the sink, so that units taken equal those carried, in
 * flight and delivered together.
 */
#include "arcade_components/characters/ResourceWorkerNPC.h"

#include "arcade_components/characters/GenericAnimationEventReceiver.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/farming/IFarmable.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ItemFlight.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroHub.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/kit/backend/JsonFields.h"
#include "platform/kit/core/ILogger.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>

#include <glm/geometric.hpp>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceWorkerNPC);

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Of these references only the motor has a fallback, in Init. The equipment and the event receiver
// may stay empty; CanFarm then rules out farming, while collecting from sources still works.
void ResourceWorkerNPC::Reflect(Engine::Fields& fields) {
    fields.Field("_characterMotor", _characterMotor);
    fields.Field("_animationEventReceiver", _animationEventReceiver);
    fields.Field("_farmingEquipment", _farmingEquipment);
    fields.Field("_idleTimeBetweenTransitions", _idleTimeBetweenTransitions);
    fields.Field("_offsetToTargetDistance", _offsetToTargetDistance);
    fields.Field("_resourceFillingInterval", _resourceFillingInterval);
    fields.Field("_throwHeight", _throwHeight);
    fields.Field("_totalDuration", _totalDuration);
    fields.Field("_paymentRateMultiplier", _paymentRateMultiplier);
    fields.Field("_paymentRateLimit", _paymentRateLimit);
    fields.Field("_skipMultiplerForRounds", _skipMultiplerForRounds);
}

// --- lifecycle -------------------------------------------------------------------------------------

void ResourceWorkerNPC::OnEnable() {
    if (!_shouldInitialize) {
        // Deactivation ends routines: a worker switched off and on again goes back to work.
        if (_isInitialized && _workLoop && !_workLoop.IsRunning()) {
            // Restarting from Idle drops the half-done walk or sub-routine, whose local variables
            // went with the old coroutine. _resourcesCount is a member, so the load stays on
            // board.
            _currentState = NPCState::Idle;
            _workLoop = StartCoroutine(WorkLoop());
        }
        return;
    }
    _isInitialized = true;
    _shouldInitialize = false;
    if (DeviceConfig::EntityLevel(_pavroEntity.Get()) > 0) {
        OnEntityUpgraded();
    }
}

void ResourceWorkerNPC::OnDestroy() {
    if (_workLoop) {
        StopCoroutine(_workLoop);
    }
    if (GenericAnimationEventReceiver* const receiver = _animationEventReceiver.Get()) {
        receiver->OnAnimationEvent.Unsubscribe(_farmingListener);
    }
    _farmingListener = {};
    // The items die with the worker, which ends their flights before they credit anyone.
    for (const Flight& flight : _flights) {
        if (Engine::GameObject* const item = flight.Item.Get()) {
            Engine::Destroy(item);
        }
    }
    _flights.clear();
    // Collected items are not listed in _flights, so they need a pass of their own.
    for (const Engine::Ref<GroundResource>& item : _collectItems) {
        if (GroundResource* const live = item.Get()) {
            Engine::Destroy(live->gameObject());
        }
    }
    _collectItems.clear();
}

// An unreadable configuration, no usable start object or no end object each return before
// _isInitialized is set, and OnEntityUpgraded does nothing without that flag.
void ResourceWorkerNPC::Init(Core::PavroEntity& entity) {
    _pavroEntity = Engine::Ref<Core::PavroEntity>(&entity);
    _pavroManager = Engine::Ref<Core::PavroManager>(entity.PavroManager());
    _pavroSystem = entity.PavroSystem();
    try {
        _config = DeviceConfig::Read<ResourceWorkerNPCConfig>(entity);
    } catch (const MetaKit::JsonException& error) {
        _config.reset();
        Engine::Debug::LogErrorFormat("ResourceWorkerNPC [{0}]: the configuration cannot be read, the worker "
                                      "stays where it is: {1}",
                                      entity.EntityId(), error.what());
        return;
    }
    if (_characterMotor.Get() == nullptr) {
        _characterMotor.Reset(GetComponent<GenericCharacterMotor>());
    }
    if (!FindStartAndEndObjects()) {
        return;
    }
    if (gameObject()->activeInHierarchy()) {
        _isInitialized = true;
        if (DeviceConfig::EntityLevel(&entity) > 0) {
            OnEntityUpgraded();
        }
    } else {
        // An inactive object only notes that its set-up is done; OnEnable clears the flag and
        // finishes the start.
        _shouldInitialize = true;
    }
}

// Sorts the configured entities into farmables, sources and sinks. One start object and one sink
// are enough to work: an id that matches no entity is not reported by itself, only when a whole
// side stays empty.
bool ResourceWorkerNPC::FindStartAndEndObjects() {
    const std::shared_ptr<MetaKit::ILogger> logger = Core::PavroManager::CoordinatorLogger();
    const std::vector<std::string>          startIds = _config->StartObjectsIds();
    const std::vector<std::string>          endIds = _config->EndObjectsIds();
    _farmableSources.clear();
    _resourceSources.clear();
    _resourceSinks.clear();
    if (Core::PavroManager* const manager = _pavroManager.Get()) {
        for (const Engine::Ref<Core::AbstractPavroEntity>& reference : manager->PavroEntities) {
            const Core::AbstractPavroEntity* const entity = reference.Get();
            if (entity == nullptr || entity->PavroEntityData() == nullptr) {
                continue;
            }
            const std::string&        id = entity->EntityId();
            const Engine::GameObject* object = entity->gameObject();
            if (Contains(startIds, id)) {
                // Farmable is tried first, so an entity that offers both interfaces is farmed and
                // not listed as a source.
                if (auto* const farmable = object->GetComponentInChildren<IFarmable>(true)) {
                    // The lists hold Engine::Component references, which notice when the object is
                    // gone; a bare interface pointer could not. The cast crosses from the
                    // interface to the component side of the same object, and the users of the
                    // lists cast back.
                    _farmableSources.emplace_back(dynamic_cast<Engine::Component*>(farmable));
                } else if (auto* const source = object->GetComponentInChildren<IResourceSource>(true)) {
                    _resourceSources.emplace_back(dynamic_cast<Engine::Component*>(source));
                } else {
                    logger->Error("ResourceWorkerNPC [{0}]: Start Object [{1}] is not an IFarmable nor "
                                  "IResourceSource",
                                  WorkerIdText(), id);
                }
            }
            // Not an else: one entity may be listed both as start and as end.
            if (Contains(endIds, id)) {
                if (auto* const sink = object->GetComponentInChildren<IResourceSink>(true)) {
                    _resourceSinks.emplace_back(dynamic_cast<Engine::Component*>(sink));
                } else {
                    logger->Error("ResourceWorkerNPC [{0}]: End Object [{1}] is not an IResourceSink",
                                  WorkerIdText(), id);
                }
            }
        }
    }
    if (_farmableSources.empty() && _resourceSources.empty()) {
        logger->Error("ResourceWorkerNPC [{0}]: No start objects found, Config Specifies [{1}]",
                      WorkerIdText(), _config->StartObjectsIdsDecoded);
        return false;
    }
    if (_resourceSinks.empty()) {
        logger->Error("ResourceWorkerNPC [{0}]: No end objects found, Config Specifies [{1}]", WorkerIdText(),
                      _config->EndObjectsIdsDecoded);
        return false;
    }
    return true;
}

void ResourceWorkerNPC::OnEntityUpgraded() {
    if (!_isInitialized) {
        return;
    }
    // The filled id list marks the subscriptions as made, so a second upgrade does not subscribe
    // again. The speed and the loop below are looked at on every call.
    if (_timedEntitiesToPauseOn.empty()) {
        _timedEntitiesToPauseOn = _config->StartObjectsIds();
        const std::vector<std::string> endIds = _config->EndObjectsIds();
        _timedEntitiesToPauseOn.insert(_timedEntitiesToPauseOn.end(), endIds.begin(), endIds.end());
        if (_pavroSystem != nullptr) {
            for (const std::string& id : _timedEntitiesToPauseOn) {
                // The subscription ends with this component, so a destroyed worker is never called.
                const Engine::SignalToken token = _pavroSystem->SubscribeToEntityChanges(
                    id,
                    [this](const std::shared_ptr<Core::PavroEntityData>& /*record*/,
                           Core::EntityChangeType /*flags*/) { UpdatePausedFromWatch(); },
                    LifetimeToken());
                _watchSubscriptions.emplace_back(id, token);
            }
        }
        UpdatePausedFromWatch();
    }
    const ResourceWorkerNPCLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return;
    }
    if (GenericCharacterMotor* const motor = _characterMotor.Get()) {
        motor->Initialize(level->Speed);
    }
    // A running loop is left alone: it reads the level afresh through CurrentLevelConfig, so a new
    // capacity counts from its next look.
    if (!_workLoop.IsRunning()) {
        StartWorking();
    }
}

void ResourceWorkerNPC::StartWorking() {
    if (FarmingEquipment* const equipment = _farmingEquipment.Get()) {
        equipment->gameObject()->SetActive(true);
    }
    _workLoop = StartCoroutine(WorkLoop());
}

void ResourceWorkerNPC::Cleanup() {
    if (_pavroSystem != nullptr) {
        for (const auto& [id, token] : _watchSubscriptions) {
            _pavroSystem->UnsubscribeFromEntityChanges(id, token);
        }
    }
    _watchSubscriptions.clear();
}

// Recomputes the flag from the records of all watched entities instead of using the one reported.
// With a start object finished and the sink still upgrading, a change to the first must leave the
// worker paused. WorkLoop reads the flag only before choosing a target and before collecting, so a
// harvest or an unloading under way is carried through.
void ResourceWorkerNPC::UpdatePausedFromWatch() {
    bool paused = false;
    if (_pavroSystem != nullptr) {
        const Core::EntityTable& records = _pavroSystem->PavroEntitiesData();
        for (const std::string& id : _timedEntitiesToPauseOn) {
            const std::shared_ptr<Core::PavroEntityData>* const record = records.Find(id);
            if (record != nullptr && *record != nullptr &&
                ((*record)->IsBeingUpgraded || (*record)->IsTimedUpgradeClaimable)) {
                paused = true;
                break;
            }
        }
    }
    _paused = paused;
}

// Can be null, for one when no configuration was read, so each caller checks the result and does
// nothing without a level.
const ResourceWorkerNPCLevel* ResourceWorkerNPC::CurrentLevelConfig() const {
    if (!_config.has_value()) {
        return nullptr;
    }
    return DeviceConfig::LevelInForce(_config->Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedLevel, "ResourceWorkerNPC", WorkerIdText());
}

GenericCharacterMotor* ResourceWorkerNPC::CharacterMotor() const {
    return _characterMotor.Get();
}

Core::PavroEntity* ResourceWorkerNPC::PavroEntity() const {
    return _pavroEntity.Get();
}

const std::string& ResourceWorkerNPC::WorkerIdText() const {
    return DeviceConfig::EntityIdOf(_pavroEntity.Get());
}

// --- target choice ---------------------------------------------------------------------------------

template <class Interface>
glm::vec3 ResourceWorkerNPC::TargetPosition(Interface* target, Engine::Component* component) const {
    // Each interface names its transform method differently, so the choice is made at compile
    // time: with a plain if, the calls meant for the other interfaces would not compile. A target
    // that gives no transform is placed at its component.
    Engine::Transform* at = nullptr;
    if constexpr (std::is_same_v<Interface, IResourceSource>) {
        at = target->SourceTransform();
    } else if constexpr (std::is_same_v<Interface, IResourceSink>) {
        at = target->SinkTransform();
    } else {
        at = target->FarmableTransform();
    }
    return (at != nullptr ? at : component->transform())->position();
}

template <class Interface>
Interface* ResourceWorkerNPC::ChooseNearest(const std::vector<Engine::Ref<Engine::Component>>& targets,
                                            bool fallbackToEmpty,
                                            bool (ResourceWorkerNPC::*qualifies)(Interface*)) {
    // Tracks two winners in one pass: the nearest target that qualifies and the nearest of all.
    // With an empty source at distance 2 and stocked ones at 5 and 9, the one at 5 is returned. If
    // none has stock, the one at 2 is returned with fallbackToEmpty, and null without it.
    // Destroyed entries fail the cast and are skipped.
    const glm::vec3 from = transform()->position();
    Interface*      nearestQualifying = nullptr;
    float           nearestQualifyingDistance = std::numeric_limits<float>::infinity();
    Interface*      nearest = nullptr;
    float           nearestDistance = std::numeric_limits<float>::infinity();
    for (const Engine::Ref<Engine::Component>& reference : targets) {
        Engine::Component* const component = reference.Get();
        auto* const              target = dynamic_cast<Interface*>(component);
        if (target == nullptr) {
            continue;
        }
        // CanFarm is a hard filter ahead of both winners: a farmable the worker cannot work is not
        // even a fallback.
        if constexpr (std::is_same_v<Interface, IFarmable>) {
            if (!CanFarm(target)) {
                continue;
            }
        }
        // Strictly nearer only: equal distances keep list order.
        const float distance = glm::distance(from, TargetPosition(target, component));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = target;
        }
        if (distance < nearestQualifyingDistance && (this->*qualifies)(target)) {
            nearestQualifyingDistance = distance;
            nearestQualifying = target;
        }
    }
    if (nearestQualifying != nullptr) {
        return nearestQualifying;
    }
    return fallbackToEmpty ? nearest : nullptr;
}

bool ResourceWorkerNPC::Collectable(IResourceSource* source) {
    return source->AvailableResources().GetValueOrDefault(_config->ResourceId, 0) > 0;
}

bool ResourceWorkerNPC::Farmable(IFarmable* farmable) {
    return farmable->ResourceAmount() > 0;
}

bool ResourceWorkerNPC::WantsResource(IResourceSink* sink) {
    return StillWanted(sink) > 0;
}

IResourceSource* ResourceWorkerNPC::GetNextCollectableTarget(bool fallbackToEmpty) {
    return ChooseNearest<IResourceSource>(_resourceSources, fallbackToEmpty, &ResourceWorkerNPC::Collectable);
}

IFarmable* ResourceWorkerNPC::GetNextFarmableTarget(bool fallbackToEmpty) {
    return ChooseNearest<IFarmable>(_farmableSources, fallbackToEmpty, &ResourceWorkerNPC::Farmable);
}

IResourceSink* ResourceWorkerNPC::GetNextEndObject(bool fallbackToEmpty) {
    return ChooseNearest<IResourceSink>(_resourceSinks, fallbackToEmpty, &ResourceWorkerNPC::WantsResource);
}

// A true result promises FarmResources a tool with a level record, which it dereferences without a
// check of its own. The missing tool is tested first because the later tests dereference it. An
// empty type list accepts any tool.
bool ResourceWorkerNPC::CanFarm(IFarmable* farmable) {
    const FarmingEquipment* const equipment = _farmingEquipment.Get();
    const char*                   problem = nullptr;
    if (equipment == nullptr) {
        problem = "has no farming equipment";
    } else if (equipment->CurrentLevelConfig() == nullptr) {
        problem = "has a farming equipment that is not usable (not built, or no level record)";
    } else if (_animationEventReceiver.Get() == nullptr) {
        problem = "has no animation event receiver (_animationEventReceiver) to follow its swings";
    } else {
        const std::vector<std::string>& types = farmable->EquipmentTypes();
        if (!types.empty() && !Contains(types, equipment->Type())) {
            problem = "carries an equipment the farmable does not take";
        }
    }
    if (problem == nullptr) {
        return true;
    }
    // One flag covers all the reasons, so only the first problem met is logged; this method runs
    // for each farmable on every choice.
    if (!_warnedUnusableEquipment) {
        _warnedUnusableEquipment = true;
        Core::PavroManager::CoordinatorLogger()->Warning(
            "ResourceWorkerNPC [{0}]: the worker {1}, so it skips its farmable start objects.",
            WorkerIdText(), problem);
    }
    return false;
}

// --- the work loop ---------------------------------------------------------------------------------

void ResourceWorkerNPC::WalkTo(const glm::vec3& destination, NPCState next) {
    // The worker enters Travelling now and takes the next state only once WorkLoop sees the motor
    // arrive. _destination is kept for FaceDestination.
    _destination = destination;
    _nextState = next;
    _currentState = NPCState::Travelling;
    if (GenericCharacterMotor* const motor = _characterMotor.Get()) {
        motor->SetDestination(destination);
    }
}

void ResourceWorkerNPC::ChooseNextTarget() {
    const ResourceWorkerNPCLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return;
    }
    // Below capacity the worker goes for more even with a part load: with a capacity of 10 it
    // returns to a start object at 7 and heads for a sink at 10. When no target is found the state
    // stays Idle, and WorkLoop asks again after its pause.
    if (_resourcesCount < level->MaxCapacity) {
        // Any live source is accepted here, even an empty one, so farmables get their turn only
        // when no source is left.
        if (IResourceSource* const source = GetNextCollectableTarget(true)) {
            auto* const component = dynamic_cast<Engine::Component*>(source);
            _currenTargetObject.Reset(component);
            WalkTo(TargetPosition(source, component), NPCState::CollectingResources);
            return;
        }
        if (IFarmable* const farmable = GetNextFarmableTarget(true)) {
            auto* const component = dynamic_cast<Engine::Component*>(farmable);
            _currenTargetObject.Reset(component);
            const glm::vec3 at = TargetPosition(farmable, component);
            const glm::vec3 own = _characterMotor.Get() != nullptr
                                      ? _characterMotor.Get()->transform()->position()
                                      : transform()->position();
            const glm::vec3 offset = own - at;
            const float     length = glm::length(offset);
            // A worker standing on the target has no direction to offer, and the zero vector
            // avoids a division by zero. Otherwise it stops on the side it comes from: at equal
            // height and z, with the worker at x 4, the target at x 10 and a distance of 1.5, the
            // destination gets x 10 - 1.5 = 8.5.
            const glm::vec3 direction = length > StillLength ? offset / length : glm::vec3(0);
            WalkTo(glm::vec3(at.x + direction.x * _offsetToTargetDistance,
                             at.y + own.y * _offsetToTargetDistance,
                             at.z + direction.z * _offsetToTargetDistance),
                   NPCState::FarmingResources);
        }
        return;
    }
    if (IResourceSink* const sink = GetNextEndObject(true)) {
        auto* const component = dynamic_cast<Engine::Component*>(sink);
        _currenTargetObject.Reset(component);
        WalkTo(TargetPosition(sink, component), NPCState::DroppingResources);
    }
}

void ResourceWorkerNPC::FaceDestination() {
    Engine::Transform* const own = transform();
    const glm::vec3          from = own->position();
    // Height is left out so the worker turns without tilting. A length near zero gives no heading,
    // and the old rotation stays.
    const glm::vec3          flat(_destination.x - from.x, 0, _destination.z - from.z);
    if (glm::length(flat) > StillLength) {
        own->set_rotation(Engine::Quaternion::LookRotation(flat));
    }
}

Engine::Routine ResourceWorkerNPC::WorkLoop() {
    for (;;) {
        switch (_currentState) {
        case NPCState::Idle:
            co_await Engine::WaitWhile([this] { return _paused; });
            ChooseNextTarget();
            break;
        case NPCState::Travelling:
            // Without a motor this is never true, so the worker stays in Travelling.
            co_await Engine::WaitUntil([this] {
                const GenericCharacterMotor* const motor = _characterMotor.Get();
                return motor != nullptr && motor->ReachedDestination();
            });
            FaceDestination();
            _currentState = _nextState;
            break;
        case NPCState::CollectingResources:
            // The pause may have begun during the walk, so it is checked again before the source
            // is touched.
            co_await Engine::WaitWhile([this] { return _paused; });
            co_await CollectResourcesFromSource(_currenTargetObject);
            _currentState = NPCState::Idle;
            break;
        case NPCState::FarmingResources:
            co_await FarmResources(_currenTargetObject);
            _currentState = NPCState::Idle;
            break;
        case NPCState::DroppingResources:
            co_await DropResourcesInSink(_currenTargetObject);
            _currentState = NPCState::Idle;
            break;
        }
        // Every pass ends here, so an Idle worker that finds no target asks again at this interval
        // instead of looping without a wait.
        co_await Engine::WaitForSeconds(_idleTimeBetweenTransitions);
    }
}

// --- the sub-routines ------------------------------------------------------------------------------

Engine::Routine ResourceWorkerNPC::CollectResourcesFromSource(Engine::Ref<Engine::Component> source) {
    Engine::Component* const            component = source.Get();
    auto* const                         device = dynamic_cast<IResourceSource*>(component);
    const ResourceWorkerNPCLevel* const level = CurrentLevelConfig();
    if (device == nullptr || level == nullptr) {
        co_return;
    }
    const std::string& resourceId = _config->ResourceId;
    // Asks for no more than fits and no more than is there: with a capacity of 10, 7 on board and
    // 5 available, the request is for 3.
    const int64_t      amount = std::min<int64_t>(level->MaxCapacity - _resourcesCount,
                                             device->AvailableResources().GetValueOrDefault(resourceId, 0));
    // Zero or less ends the visit: the source may be empty, or units returned by LandDelivery may
    // have lifted the load above the capacity.
    if (amount <= 0) {
        co_return;
    }
    ResourceAmounts request;
    request.Set(resourceId, amount);
    const std::vector<Engine::Ref<GroundResource>> items = device->TakeResources(request);
    // The load grows by what the items really hold, not by the amount requested.
    int64_t                                        taken = 0;
    for (const Engine::Ref<GroundResource>& item : items) {
        if (const GroundResource* const live = item.Get()) {
            taken += live->ResourceAmount;
        }
    }
    // Counted at once: the units are the worker's from now on, whatever happens to their flights.
    _resourcesCount += taken;
    _takenCount += taken;

    Engine::Transform* const sourceAt =
        device->SourceTransform() != nullptr ? device->SourceTransform() : component->transform();
    const glm::vec3                      sourcePosition = sourceAt->position();
    const glm::vec3                      landing = transform()->position() + glm::vec3(0, WorkerItemRaise, 0);
    const Engine::Ref<ResourceWorkerNPC> self(this);
    _collectItems.clear();
    for (size_t k = 0; k < items.size(); ++k) {
        GroundResource* const item = items[k].Get();
        if (item == nullptr) {
            continue;
        }
        item->OnCollectionBegin.Invoke();
        item->IsCollectable = false;
        const glm::vec3 start = item->transform()->position();
        const glm::vec3 middle = ItemFlight::ArcMiddle(start, sourcePosition, _throwHeight * 0.5f);
        // The slot counts only live items, while k counts all of them. If the second of three is
        // gone, the third gets slot 1 but still starts after two filling intervals. The callback
        // needs the slot, because that is the item's index in _collectItems.
        const size_t    slot = _collectItems.size();
        _collectItems.push_back(items[k]);
        // The callback holds a Ref instead of this, since a throw can end after the worker is
        // gone.
        ItemFlight::Throw(item->transform(), middle, landing, _totalDuration,
                          _resourceFillingInterval * static_cast<float>(k), [self, slot] {
                              if (ResourceWorkerNPC* const worker = self.Get()) {
                                  worker->CollectedItemArrived(slot);
                              }
                          });
    }
    // Tests the objects themselves, not a count of arrivals, so an item destroyed elsewhere does
    // not block the loop.
    co_await Engine::WaitUntil([this] {
        for (const Engine::Ref<GroundResource>& item : _collectItems) {
            if (item.Get() != nullptr) {
                return false;
            }
        }
        return true;
    });
    _collectItems.clear();
}

void ResourceWorkerNPC::CollectedItemArrived(size_t slot) {
    if (slot >= _collectItems.size()) {
        return;
    }
    if (GroundResource* const item = _collectItems[slot].Get()) {
        Tweening::DOKill(item->transform());
        item->OnCollectionEnd.Invoke();
        Engine::Destroy(item->gameObject());
    }
    // The slot is emptied, not erased: the callbacks of the other items hold their indices.
    _collectItems[slot] = {};
}

Engine::Routine ResourceWorkerNPC::FarmResources(Engine::Ref<Engine::Component> farmable) {
    // The tool hides itself on its own upgrade reports (its entity may initialise after the
    // worker's): the worker that swings it shows it.
    if (FarmingEquipment* const equipment = _farmingEquipment.Get();
        equipment != nullptr && !equipment->gameObject()->activeSelf()) {
        equipment->gameObject()->SetActive(true);
    }
    // One pass is one swing. Target, level and tool are looked up again each time, since they can
    // change or vanish during the wait at the end.
    for (;;) {
        auto* const                         target = dynamic_cast<IFarmable*>(farmable.Get());
        const ResourceWorkerNPCLevel* const level = CurrentLevelConfig();
        if (target == nullptr || level == nullptr || !CanFarm(target)) {
            co_return;
        }
        if (target->ResourceAmount() <= 0 || _resourcesCount >= level->MaxCapacity) {
            co_return;
        }
        FarmingEquipment* const            equipment = _farmingEquipment.Get();
        const FarmingEquipmentLevel* const tool = equipment->CurrentLevelConfig();
        // The smallest of three limits: with 8 units left in the farmable, a tool that takes 2.5
        // per action and room for 2 more, this swing asks for 2.
        const float                        amountToFarm =
            std::min({static_cast<float>(target->ResourceAmount()), tool->NumOfResourcesPerAction,
                      static_cast<float>(level->MaxCapacity - _resourcesCount)});

        FaceFarmable(target);
        // Cleared before the animator starts, so a flag left from the last swing cannot end this
        // one.
        _isFarmingCycleCompleted = false;
        GenericCharacterMotor* const motor = _characterMotor.Get();
        if (Engine::Animator* const animator = motor != nullptr ? motor->Animator() : nullptr) {
            // The clip then plays NumOfActionsPerSec times a second.
            const float clipLength =
                equipment->AnimationClip() != nullptr ? equipment->AnimationClip()->length() : 1.0f;
            // A clip of 1.5 seconds at 2 actions a second gets a multiplier of 3 and so plays in
            // 0.5 seconds. Without a clip the length counts as 1 second, and the multiplier is the
            // action rate itself.
            animator->SetFloat(equipment->AnimationSpeedMultiplierParameterName(),
                               clipLength * tool->NumOfActionsPerSec);
            animator->SetBool(equipment->AnimationTriggerName(), true);
        }
        FarmFarmable(target, equipment, amountToFarm);
        // The flag is set by the end event of the clip, and the routine stays here until that
        // arrives.
        co_await Engine::WaitUntil([this] { return _isFarmingCycleCompleted; });
    }
}

void ResourceWorkerNPC::FaceFarmable(IFarmable* farmable) {
    GenericCharacterMotor* const motor = _characterMotor.Get();
    Engine::Transform* const     at = farmable->FarmableTransform();
    if (motor == nullptr || at == nullptr) {
        return;
    }
    const glm::vec3 point = at->position();
    motor->LookAt(glm::vec3(point.x, motor->transform()->position().y, point.z));
}

void ResourceWorkerNPC::FarmFarmable(IFarmable* farmable, FarmingEquipment* /*farmingEquipment*/,
                                     float      amountToFarm) {
    FaceFarmable(farmable);
    _isFarmingCycleCompleted = false;
    // Kept as a reference for OnFarmingAnimationEvent, which runs later in the clip and must see
    // whether the farmable still exists.
    _farmingTarget.Reset(dynamic_cast<Engine::Component*>(farmable));
    _amountToFarm = amountToFarm;
    GenericAnimationEventReceiver* const receiver = _animationEventReceiver.Get();
    if (receiver == nullptr) {
        return;
    }
    // One listener per cycle: a cycle cut short must not leave a second one behind.
    receiver->OnAnimationEvent.Unsubscribe(_farmingListener);
    _farmingListener = receiver->OnAnimationEvent.Subscribe(
        [this](const std::string& eventName) { OnFarmingAnimationEvent(eventName); }, LifetimeToken());
}

// Handles two moments of one swing: the first event harvests, the second closes the cycle. If the
// farmable is gone at the first, nothing is harvested, but the second still releases FarmResources
// from its wait.
void ResourceWorkerNPC::OnFarmingAnimationEvent(const std::string& eventName) {
    if (eventName == Constants::FARMING_CRTICAL_MOMENT_ANIMATION_EVENT) {
        auto* const farmable = dynamic_cast<IFarmable*>(_farmingTarget.Get());
        if (farmable == nullptr) {
            return;
        }
        const std::vector<Engine::Ref<GroundResource>> items = farmable->Farm(_amountToFarm, transform());
        const Engine::Ref<ResourceWorkerNPC>           self(this);
        for (const Engine::Ref<GroundResource>& reference : items) {
            GroundResource* const item = reference.Get();
            if (item == nullptr) {
                continue;
            }
            _resourcesCount += item->ResourceAmount;
            _takenCount += item->ResourceAmount;
            item->IsCollectable = false;
            // The units are already in _resourcesCount, so the flight carries 0 and no sink. The
            // entry lets OnDestroy find the item and remove it.
            AddFlight(item->gameObject(), nullptr, 0);
            item->OnDropped.Subscribe([self, reference] {
                if (ResourceWorkerNPC* const worker = self.Get()) {
                    worker->CollectHarvestedItem(reference);
                }
            });
        }
        return;
    }
    if (eventName == Constants::FARMING_END_ANIMATION_EVENT) {
        if (GenericAnimationEventReceiver* const receiver = _animationEventReceiver.Get()) {
            receiver->OnAnimationEvent.Unsubscribe(_farmingListener);
        }
        _farmingListener = {};
        const FarmingEquipment* const      equipment = _farmingEquipment.Get();
        const GenericCharacterMotor* const motor = _characterMotor.Get();
        Engine::Animator* const            animator = motor != nullptr ? motor->Animator() : nullptr;
        if (equipment != nullptr && animator != nullptr) {
            animator->SetBool(equipment->AnimationTriggerName(), false);
        }
        _isFarmingCycleCompleted = true;
    }
}

void ResourceWorkerNPC::CollectHarvestedItem(const Engine::Ref<GroundResource>& reference) {
    GroundResource* const item = reference.Get();
    if (item == nullptr) {
        return;
    }
    item->IsCollectable = false;
    item->OnCollectionBegin.Invoke();
    const Engine::Ref<ResourceWorkerNPC> self(this);
    // Aims at the worker's position at this moment; the tween does not follow a worker that walks
    // on.
    Tweening::DOMove(item->transform(), transform()->position(), HarvestedItemSeconds)
        .OnComplete([self, reference] {
            GroundResource* const arrived = reference.Get();
            if (arrived == nullptr) {
                return;
            }
            arrived->OnCollectionEnd.Invoke();
            if (ResourceWorkerNPC* const worker = self.Get()) {
                // Comes before Destroy, because the entry is found by comparing it with the live
                // object.
                worker->RemoveFlightOf(arrived->gameObject());
            }
            Engine::Destroy(arrived->gameObject());
        });
}

Engine::Routine ResourceWorkerNPC::DropResourcesInSink(Engine::Ref<Engine::Component> sink) {
    int32_t step = 0;
    float   rate = 1;
    for (;;) {
        auto* const target = dynamic_cast<IResourceSink*>(sink.Get());
        if (target == nullptr || _resourcesCount <= 0) {
            co_return;
        }
        const int64_t wanted = StillWanted(target);
        if (wanted <= 0) {
            co_return;
        }
        // The first rounds go out at rate 1, then the rate grows up to its limit. With 2 skipped
        // rounds, a multiplier of 2 and a limit of 10, steps 0 to 5 give 1, 1, 2, 4, 8 and 10
        // units, as long as load and demand allow.
        if (step >= _skipMultiplerForRounds) {
            rate = std::min(rate * _paymentRateMultiplier, static_cast<float>(_paymentRateLimit));
        }
        // The cast cuts fractions for this throw only: a rate of 2.25 throws 2 units, and the full
        // 2.25 is what the next step multiplies.
        const int64_t amount = std::min({_resourcesCount, static_cast<int64_t>(rate), wanted});
        if (!DropGroundResource(amount, target)) {
            co_return;
        }
        // The units leave the load at the throw and count as in flight until LandDelivery. After a
        // failed throw the routine has already returned, with the load unchanged.
        _resourcesCount -= amount;
        ++step;
        co_await Engine::WaitForSeconds(_resourceFillingInterval);
    }
}

// Throws one item per call whatever the amount; the units are recorded in the flight, not on the
// item. Returns false without a throw when no template is registered, and the caller then ends the
// unloading.
bool ResourceWorkerNPC::DropGroundResource(int64_t amount, IResourceSink* resourceSink) {
    const std::string&                    resourceId = _config->ResourceId;
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    const Core::ResourceData* const       data = hub != nullptr ? hub->Resources.Find(resourceId) : nullptr;
    if (data == nullptr || data->Template == nullptr) {
        if (!_templateErrorLogged) {
            _templateErrorLogged = true;
            Engine::Debug::LogErrorFormat(
                "ResourceWorkerNPC [{0}]: the PavroHub registry has no template for "
                "resource [{1}], so the worker cannot unload it.",
                WorkerIdText(), resourceId);
        }
        return false;
    }
    auto* const               sink = dynamic_cast<Engine::Component*>(resourceSink);
    Engine::GameObject* const copy =
        Engine::Instantiate(*data->Template, transform()->position(), Engine::Quaternion::identity);
    if (GroundResource* const item = copy->GetComponent<GroundResource>()) {
        item->IsCollectable = false;  // a flying delivery is no one's to pick up
    }
    Engine::Transform* const sinkAt =
        resourceSink->SinkTransform() != nullptr ? resourceSink->SinkTransform() : sink->transform();
    const glm::vec3                      start = copy->transform()->position();
    const glm::vec3                      target = sinkAt->position();
    const glm::vec3                      middle = ItemFlight::ArcMiddle(start, target, _throwHeight);
    const glm::vec3                      landing = target - glm::vec3(0, ItemFlight::LandingDrop, 0);
    // Recorded before the throw, so the callback finds an entry. It holds the id, not an index,
    // because removals move entries around.
    const uint64_t                       flightId = AddFlight(copy, sink, amount);
    const Engine::Ref<ResourceWorkerNPC> self(this);
    ItemFlight::Throw(copy->transform(), middle, landing, _totalDuration, 0.0f, [self, flightId] {
        if (ResourceWorkerNPC* const worker = self.Get()) {
            worker->LandDelivery(flightId);
        }
    });
    return true;
}

void ResourceWorkerNPC::LandDelivery(uint64_t flightId) {
    const auto found = std::find_if(_flights.begin(), _flights.end(),
                                    [flightId](const Flight& flight) { return flight.Id == flightId; });
    if (found == _flights.end()) {
        return;
    }
    // Copied out because the slot is overwritten by the last entry. The flight leaves the list
    // before the sink is credited, so InFlightTo no longer counts units that are being delivered.
    const Flight flight = *found;
    *found = _flights.back();
    _flights.pop_back();

    // The sink may want less by now (others delivered meanwhile): it gets what it asks for, and
    // the rest goes back to the worker.
    auto* const   sink = dynamic_cast<IResourceSink*>(flight.Sink.Get());
    // Takes the sink's plain request, not StillWanted: other units of this worker still in the air
    // must not reduce what this item may hand over. A lost sink wants 0.
    const int64_t wanted =
        sink != nullptr ? sink->RequestedResources().GetValueOrDefault(_config->ResourceId, 0) : 0;
    // With 5 units landing and 3 wanted, 3 are credited and 2 return to the load. A negative
    // request is clamped to 0, and all 5 return.
    const int64_t accepted = std::clamp<int64_t>(wanted, 0, flight.Amount);
    if (accepted > 0) {
        ResourceAmounts delivery;
        delivery.Set(_config->ResourceId, accepted);
        sink->AddResources(delivery);
        _deliveredCount += accepted;
    }
    _resourcesCount += flight.Amount - accepted;
    if (Engine::GameObject* const item = flight.Item.Get()) {
        Engine::Destroy(item);
    }
}

uint64_t ResourceWorkerNPC::AddFlight(Engine::GameObject* item, Engine::Component* sink, int64_t amount) {
    // An item destroyed elsewhere ends its flight without landing: its units stay the worker's.
    for (size_t i = 0; i < _flights.size();) {
        if (_flights[i].Item.Get() == nullptr) {
            _resourcesCount += _flights[i].Amount;
            // The last entry moves into the gap, so i is not advanced: with A, a lost B and C, C
            // moves to index 1 and is tested next.
            _flights[i] = _flights.back();
            _flights.pop_back();
        } else {
            ++i;
        }
    }
    Flight flight;
    // Ids count up and are not reused, so a late callback cannot match a newer flight.
    flight.Id = _nextFlightId++;
    flight.Item.Reset(item);
    flight.Sink.Reset(sink);
    flight.Amount = amount;
    _flights.push_back(flight);
    return flight.Id;
}

// Returns no units to the load, unlike the sweep in AddFlight: it is called for harvested items,
// whose flights carry 0.
void ResourceWorkerNPC::RemoveFlightOf(const Engine::GameObject* item) {
    for (size_t i = 0; i < _flights.size(); ++i) {
        if (_flights[i].Item.Get() == item) {
            _flights[i] = _flights.back();
            _flights.pop_back();
            return;
        }
    }
}

int64_t ResourceWorkerNPC::InFlightTo(const Engine::Component* sink) const {
    int64_t amount = 0;
    for (const Flight& flight : _flights) {
        // A null sink must match nothing, or it would gather the flights whose sink is absent or
        // destroyed.
        if (flight.Sink.Get() == sink && sink != nullptr) {
            amount += flight.Amount;
        }
    }
    return amount;
}

// Together with the load this shows the balance: after taking 10 and throwing 4, the worker
// carries 6 with 4 in flight. When the sink accepts 3 of them, 7 are carried, none fly and 3 are
// delivered, again 10 in all.
int64_t ResourceWorkerNPC::InFlightCount() const {
    int64_t amount = 0;
    for (const Flight& flight : _flights) {
        amount += flight.Amount;  // harvested items fly with 0: the worker counts them already
    }
    return amount;
}

// Subtracts what this worker already has on the way, so the same demand is not served twice: a
// request of 10 with 6 in flight leaves 4. Deliveries by others can lower the request meanwhile
// and make the result negative, so callers test for more than 0.
int64_t ResourceWorkerNPC::StillWanted(IResourceSink* sink) const {
    const int64_t wanted = sink->RequestedResources().GetValueOrDefault(_config->ResourceId, 0);
    return wanted - InFlightTo(dynamic_cast<const Engine::Component*>(sink));
}

}  // namespace TembuPavro::Arcade
