/*
 * Holds what characters that trade at devices have in common: reading the configuration, finding
 * target devices, walking, queuing and exchanging. Init prepares all of this and OnEntityUpgraded
 * starts the derived class's NPCLoop once targets, a level and a motor are present. The loop then
 * calls the helpers in order: RequestLinePlace before the walk, JoinLineOnArrival at its end,
 * StartExchange, a wait for _pendingTask, and EndExchange. Devices talk back by changing the queue
 * and turn indexes, which also sends the character to its new place. Most failures are logged and
 * turned into a false result or an early return, so that they do not end the routine.
 */
#include "arcade_components/characters/ExchangeNPCBase.h"

#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/exchange/ResourceExchanger.h"
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"
#include "arcade_components/storage/ResourceStand.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <exception>
#include <type_traits>

#include <glm/geometric.hpp>

namespace TembuPavro::Arcade {

namespace {
// Horizontal distances up to this length count as no direction to turn to.
constexpr float kNoDirection = 0.00001f;
}  // namespace

void ExchangeNPCBase::Reflect(Engine::Fields& fields) {
    fields.Field("_characterMotor", _characterMotor);
    fields.Field("_idleTimeBetweenTransitions", _idleTimeBetweenTransitions);
    fields.Field("_lineGap", _lineGap);
}

// Records the home position once; running again after the character has walked would move its
// home. The look transform is the character's own, so reading its position later gives the current
// place, not the starting one.
void ExchangeNPCBase::Start() {
    if (_startRecorded) {
        return;
    }
    _startRecorded = true;
    _startingPosition = transform()->position();
    _startingLookTransform.Reset(transform());
}

const std::string& ExchangeNPCBase::EntityIdText() const {
    return DeviceConfig::EntityIdOf(_pavroEntity.Get());
}

// Looked up on each call, so an upgrade takes effect at the next draw or start without any cached
// level to refresh. Null means no level is in force, and callers must handle it.
const ExchangeNPCLevel* ExchangeNPCBase::CurrentLevelConfig() const {
    return DeviceConfig::LevelInForce(_config.Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedLevel, "ResourceExchangeNPC", EntityIdText());
}

// The steps build on each other: targets are looked up by ids from the configuration, and
// AfterTargetsFound may rely on the targets. An early return leaves _targetsFound false, which
// keeps later upgrades from starting the loop.
void ExchangeNPCBase::Init(Core::PavroEntity& entity) {
    _pavroEntity = &entity;
    _pavroManager = Engine::Ref<Core::PavroManager>(entity.PavroManager());
    _targetsFound = false;
    try {
        _config = DeviceConfig::Read<ExchangeNPCConfig>(entity);
    } catch (const MetaKit::JsonException& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: the configuration cannot be read, the "
                                      "character stays where it is: {1}",
                                      entity.EntityId(), error.what());
        return;
    }
    // A motor set through the reflected field takes precedence over the one found on the object.
    if (_characterMotor.Get() == nullptr) {
        _characterMotor.Reset(GetComponent<GenericCharacterMotor>());
    }
    if (!FindTargets()) {
        return;
    }
    _targetsFound = true;
    AfterTargetsFound();
    // An entity at level 0 is fully prepared but stands still until OnEntityUpgraded is called for
    // its first level.
    if (DeviceConfig::EntityLevel(&entity) > 0) {
        OnEntityUpgraded();
    }
}

// Serves both the first start and later upgrades: the motor gets the new level's speed every time,
// the loop is started only once.
void ExchangeNPCBase::OnEntityUpgraded() {
    if (!_targetsFound) {
        // Starting would walk a loop over empty target lists; say again what is missing instead.
        LogMissingTargets();
        return;
    }
    const ExchangeNPCLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return;  // level 0 stands still
    }
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (motor == nullptr) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: no GenericCharacterMotor on the character "
                                      "(_characterMotor), so it cannot walk and stays where it is.",
                                      EntityIdText());
        return;
    }
    try {
        motor->Initialize(level->Speed);
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: the motor cannot be initialised, the "
                                      "character stays where it is: {1}",
                                      EntityIdText(), error.what());
        return;
    }
    // A second loop would share the state fields and the motor with the first, and the two would
    // send the character to different places.
    if (!_npcLoop) {
        _npcLoop = StartCoroutine(NPCLoop());
    }
}

// Walks the manager's entities rather than the ids, so the result follows the manager's order and
// a repeated id adds nothing: ids b, a, b against entities a, b, c give a, b. An id that matches
// no entity is passed over silently; a matching entity without the wanted component is logged and
// the search goes on. Results are appended, so callers clear the list first.
template <class T>
void ExchangeNPCBase::CollectTargets(const std::vector<std::string>& ids,
                                     std::vector<Engine::Ref<T>>&    found) const {
    constexpr bool                  stands = std::is_same_v<T, ResourceStand>;
    const Core::PavroManager* const manager = _pavroManager.Get();
    if (manager == nullptr) {
        return;
    }
    for (const Engine::Ref<Core::AbstractPavroEntity>& entry : manager->PavroEntities) {
        const Core::AbstractPavroEntity* const entity = entry.Get();
        if (entity == nullptr || entity->PavroEntityData() == nullptr) {
            continue;
        }
        const std::string& id = entity->PavroEntityData()->EntityId;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
            continue;
        }
        if (T* const target = entity->GetComponentInChildren<T>(true)) {
            found.emplace_back(target);
        } else if (stands) {
            Core::PavroManager::CoordinatorLogger()->Error(
                "ResourceExchangeNPC [{0}]: Target Stand [{1}] is not a ResourceStand", EntityIdText(), id);
        } else {
            Core::PavroManager::CoordinatorLogger()->Error(
                "ResourceExchangeNPC [{0}]: Target Exchanger [{1}] is not a ResourceExchanger",
                EntityIdText(), id);
        }
    }
}

// The template's body is in this source file, so each type used from other sources needs an
// explicit instantiation here; without it the program does not link.
template void ExchangeNPCBase::CollectTargets<ResourceStand>(const std::vector<std::string>&,
                                                             std::vector<Engine::Ref<ResourceStand>>&) const;
template void
              ExchangeNPCBase::CollectTargets<ResourceExchanger>(const std::vector<std::string>&,
                                                   std::vector<Engine::Ref<ResourceExchanger>>&) const;
template void ExchangeNPCBase::CollectTargets<ResourceExchangerCheckoutCounter>(
    const std::vector<std::string>&, std::vector<Engine::Ref<ResourceExchangerCheckoutCounter>>&) const;

// Quotes the configured text, which shows whether no ids were given or the given ones matched
// nothing usable.
void ExchangeNPCBase::LogNoTargets(bool stands, const std::string& configured) const {
    if (stands) {
        Core::PavroManager::CoordinatorLogger()->Error(
            "ResourceExchangeNPC [{0}]: No target stands found, Config Specifies [{1}]", EntityIdText(),
            configured);
    } else {
        Core::PavroManager::CoordinatorLogger()->Error(
            "ResourceExchangeNPC [{0}]: No target exchangers found, Config Specifies [{1}]", EntityIdText(),
            configured);
    }
}

// Without a level the wait is 0 seconds, so the routine moves on instead of stalling.
float ExchangeNPCBase::DrawIdleTime() const {
    const ExchangeNPCLevel* const level = CurrentLevelConfig();
    return level != nullptr ? Engine::Random::Range(level->IdleTimeMin, level->IdleTimeMax) : 0.0f;
}

// Reports nothing to the caller: without a motor it does nothing, and an exception from the motor
// ends in the log.
void ExchangeNPCBase::SetDestination(const glm::vec3& destination) {
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (motor == nullptr) {
        return;
    }
    try {
        motor->SetDestination(destination);
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: cannot walk: {1}", EntityIdText(),
                                      error.what());
    }
}

// Uses the stored queue and turn indexes, so callers must update those first. Does nothing while
// no device is chosen.
void ExchangeNPCBase::GoToLinePlace() {
    const ResourceExchangerBase* const device = CurrentExchanger();
    if (device == nullptr) {
        return;
    }
    // The device calls this from inside its own line changes: nothing may escape into them.
    try {
        SetDestination(device->Lines().LinePlace(_currentLineQueueIndex, _currentTurnIndex, _lineGap));
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: cannot walk to its line place: {1}",
                                      EntityIdText(), error.what());
    }
}

void ExchangeNPCBase::RefreshQueueTurn(int32_t turn) {
    _currentTurnIndex = turn;
    GoToLinePlace();
}

// For a move to another queue; both indexes are stored before walking, since a new queue with the
// old turn would lead to the wrong place.
void ExchangeNPCBase::RefreshLineQueueRequest(int32_t queueIndex, int32_t turn) {
    _currentLineQueueIndex = queueIndex;
    _currentTurnIndex = turn;
    GoToLinePlace();
}

// Without a motor this stays false, so a routine waiting on it would wait for ever;
// OnEntityUpgraded does not start the loop in that case.
bool ExchangeNPCBase::Arrived() const {
    const GenericCharacterMotor* const motor = _characterMotor.Get();
    return motor != nullptr && motor->ReachedDestination();
}

void ExchangeNPCBase::FacePoint(const glm::vec3& point) {
    GenericCharacterMotor* const motor = _characterMotor.Get();
    if (motor == nullptr) {
        return;
    }
    const glm::vec3 own = transform()->position();
    // Height is ignored: from (2, 0, 5) a point at (2, 3, 5) has horizontal length 0, and the
    // character keeps its heading instead of turning towards nothing.
    if (glm::length(glm::vec3(point.x - own.x, 0, point.z - own.z)) <= kNoDirection) {
        return;
    }
    motor->LookAt(point);
}

// Returns false when the device refuses, leaving the caller to decide where to go next.
bool ExchangeNPCBase::JoinLineOnArrival(ResourceExchangerBase& device) {
    const GenericCharacterMotor* const motor = _characterMotor.Get();
    const Engine::NavMeshAgent* const  agent = motor != nullptr ? motor->NavMeshAgent() : nullptr;
    // Read before joining: the join sends the character to its turn's place.
    const glm::vec3 arrived = agent != nullptr ? agent->destination() : transform()->position();
    try {
        device.AcquireLinePosition(this);
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: cannot join the line it walked to: {1}",
                                      EntityIdText(), error.what());
        return false;
    }
    const glm::vec3& direction = device.LineDirection();
    // Looks against the line's direction from the place it walked to: arrived at (4, 0, 6) with
    // direction (0, 0, 1), it faces (4, 0, 5).
    FacePoint(
        glm::vec3(arrived.x - direction.x, transform()->position().y - direction.y, arrived.z - direction.z));
    return true;
}

// If the device throws, the indexes keep their old values and the character does not move. The
// kind only names the device in the log.
bool ExchangeNPCBase::RequestLinePlace(ResourceExchangerBase& device, const char* kind) {
    try {
        const LineQueues::Position place = device.RequestLinePosition(this);
        _currentLineQueueIndex = place.first;
        _currentTurnIndex = place.second;
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: cannot queue at the {1}: {2}",
                                      EntityIdText(), kind, error.what());
        return false;
    }
    GoToLinePlace();
    return true;
}

void ExchangeNPCBase::StartExchange(ResourceExchangerBase& device, const std::string& resourceId,
                                    int64_t amount, std::function<void(ExchangeNPCBase&)> onStarted) {
    // Cleared before the call, because the device may invoke the callback before Exchange returns.
    _transactionStarted = false;
    // The device may call back after this character is gone: the callback checks first.
    _pendingTask = device.Exchange(
        resourceId, amount, [self = Engine::Ref<ExchangeNPCBase>(this), onStarted = std::move(onStarted)] {
            ExchangeNPCBase* const character = self.Get();
            if (character == nullptr) {
                return;
            }
            // The flag and the caller's own step come before the signal, so listeners of
            // TransactionStarted see the character already updated.
            character->_transactionStarted = true;
            if (onStarted) {
                onStarted(*character);
            }
            character->TransactionStarted.Invoke();
        });
}

// Call it once the task has completed, whether or not it succeeded. An exchange counts only if the
// task ended without a fault and the device really started serving; this is read before the task
// is cleared.
void ExchangeNPCBase::EndExchange(const std::string& resourceId, int64_t amount) {
    if (PendingTaskSucceeded() && _transactionStarted) {
        ++_exchangesCompleted;
    }
    _pendingTask = {};
    TransactionEnded.Invoke();
    // The line place is given up after a failure too, or those behind would stay stuck. The device
    // may have disappeared during the exchange, hence the check.
    if (ResourceExchangerBase* const served = CurrentExchanger()) {
        served->ReleaseLinePosition(this);
    }
    LogExchange(false, resourceId, amount);
}

void ExchangeNPCBase::LogExchange(bool starting, const std::string& resourceId, int64_t amount) const {
    if (starting) {
        Core::PavroManager::CoordinatorLogger()->Info(
            "[ResourceExchangeNPC][{0}] Starting Resources Exchange: {1} x {2}", EntityIdText(), resourceId,
            amount);
    } else {
        Core::PavroManager::CoordinatorLogger()->Info(
            "[ResourceExchangeNPC][{0}] Finished Exchanging Resources: {1} x {2}", EntityIdText(), resourceId,
            amount);
    }
}

// Missing and unfinished tasks count as not succeeded. A cancelled one gives false without a log
// line, while other faults are logged, again on each call, so ask once per task.
bool ExchangeNPCBase::PendingTaskSucceeded() const {
    if (!_pendingTask || !_pendingTask.IsCompleted()) {
        return false;
    }
    if (!_pendingTask.IsFaulted()) {
        return true;
    }
    if (!_pendingTask.IsCanceled()) {
        try {
            // The stored exception can only be examined by throwing it again; the catch-all below
            // handles types not derived from std::exception.
            std::rethrow_exception(_pendingTask.Exception());
        } catch (const std::exception& error) {
            Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: the device failed to serve it: {1}",
                                          EntityIdText(), error.what());
        } catch (...) {
            Engine::Debug::LogErrorFormat("ResourceExchangeNPC [{0}]: the device failed to serve it.",
                                          EntityIdText());
        }
    }
    return false;
}

}  // namespace TembuPavro::Arcade
