#pragma once

#include "arcade_components/characters/ExchangeNPCConfig.h"
#include "arcade_components/queues/ILineQueueCharacter.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroEntity;
class PavroManager;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

class GenericCharacterMotor;
class ResourceExchangerBase;

// What the customer and the exchange character share: an entity component on the character's
// world object whose level picks its settings, a motor that walks it on a navigation agent, the
// line queues of the device it queues at, and one timed routine (the character's loop) that runs
// from the first level above 0 until the character is destroyed.
//
// Targets are entity ids of the configuration, found once among the scene manager's entities at
// Init. A character whose targets are missing never starts: each later level change logs the
// missing targets again. Level 0 stands still; the first level above it starts the loop, later
// levels only change the speed.
class ExchangeNPCBase : public Engine::Behaviour, public ILineQueueCharacter, public Core::IEntityComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    // The first frame: where the character goes home to, and whose position it faces there.
    void Start() override;

    // Keeps the entity and its manager, reads the configuration, takes the motor from the own
    // object when the scene sets none, finds the targets and, at a level above 0, starts.
    void Init(Core::PavroEntity& entity) override;
    // Hands the level's speed to the motor and starts the loop unless it was started before.
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    // Forwards to the motor.
    void SetDestination(const glm::vec3& destination);
    // The device's calls: the place in the line, or of the pending request, changed; the character
    // walks to it.
    void RefreshQueueTurn(int32_t turn) override;
    void RefreshLineQueueRequest(int32_t queueIndex, int32_t turn) override;

    // The level record in force; nullptr at level 0, without a configuration or past its records.
    const ExchangeNPCLevel*  CurrentLevelConfig() const;
    const ExchangeNPCConfig& Config() const { return _config; }
    Core::PavroEntity*       PavroEntity() const { return _pavroEntity.Get(); }
    GenericCharacterMotor*   CharacterMotor() const { return _characterMotor.Get(); }
    bool                     TargetsFound() const { return _targetsFound; }
    // Whether the loop was started (it runs until the character is destroyed).
    bool             LoopStarted() const { return static_cast<bool>(_npcLoop); }
    int32_t          CurrentLineQueueIndex() const { return _currentLineQueueIndex; }
    int32_t          CurrentTurnIndex() const { return _currentTurnIndex; }
    const glm::vec3& StartingPosition() const { return _startingPosition; }
    // Exchanges this character completed at its devices since the scene started.
    int64_t ExchangesCompleted() const { return _exchangesCompleted; }

    // Raised when a device starts serving the character.
    Engine::Signal<> TransactionStarted;
    // Raised when a device has finished serving it.
    Engine::Signal<> TransactionEnded;
    // Raised before a device serves it: the resource, the amount and the device's process seconds.
    Engine::Signal<const std::string&, int32_t, float> TransactionWaiting;

protected:
    // Finds the targets among the manager's entities; false (after logging) when some are missing.
    virtual bool FindTargets() = 0;
    // Logs again which targets were not found.
    virtual void LogMissingTargets() const = 0;
    // The rest of Init once the targets are found, before the first start.
    virtual void            AfterTargetsFound() {}
    virtual Engine::Routine NPCLoop() = 0;
    // The device the character queues at now, or nullptr.
    virtual ResourceExchangerBase* CurrentExchanger() const = 0;

    // The components of kind T on the manager's entities (or their children) whose ids are in
    // `ids`, appended in the manager's order. A matching entity without one is logged. Stands are
    // named so in the messages, every other kind is an exchanger.
    template <class T>
    void CollectTargets(const std::vector<std::string>& ids, std::vector<Engine::Ref<T>>& found) const;
    void LogNoTargets(bool stands, const std::string& configured) const;

    const std::string& EntityIdText() const;
    // A draw between the level's idle times, both included; 0 without a level record.
    float DrawIdleTime() const;
    // Walks to the place of the current turn in the current line of the current device.
    void GoToLinePlace();
    void GoHome() { SetDestination(_startingPosition); }
    // The motor reports the destination reached.
    bool Arrived() const;
    // Turns the model towards the point; a point straight above or below (or at) the character
    // gives no horizontal direction, and the character keeps its heading.
    void FacePoint(const glm::vec3& point);
    // On arrival at a line place: joins the line and faces along it, towards the device. False
    // when the device is gone or refused the join.
    bool JoinLineOnArrival(ResourceExchangerBase& device);
    // Queues at `device` (its `kind`, "counter" or "exchanger", names it in the log): asks for a
    // place and walks to it. False, logged, when the device refuses.
    bool RequestLinePlace(ResourceExchangerBase& device, const char* kind);
    // Starts the device's exchange into _pendingTask. When the device starts serving (and the
    // character still lives), `onStarted` runs and then TransactionStarted is raised.
    void StartExchange(ResourceExchangerBase& device, const std::string& resourceId, int64_t amount,
                       std::function<void(ExchangeNPCBase&)> onStarted);
    // Once _pendingTask completed: counts a served exchange, raises TransactionEnded, leaves the
    // line and logs the end.
    void EndExchange(const std::string& resourceId, int64_t amount);
    // The "Starting" and "Finished" info lines of an exchange.
    void LogExchange(bool starting, const std::string& resourceId, int64_t amount) const;
    // Whether the device task in _pendingTask completed without failure; a failure other than a
    // cancellation (the device destroyed) is logged.
    bool PendingTaskSucceeded() const;

    Engine::Ref<Core::PavroManager>    _pavroManager;
    Engine::Ref<Core::PavroEntity>     _pavroEntity;
    ExchangeNPCConfig                  _config;
    Engine::Ref<GenericCharacterMotor> _characterMotor;
    glm::vec3                          _startingPosition{0, 0, 0};
    Engine::Ref<Engine::Transform>     _startingLookTransform;
    float                              _idleTimeBetweenTransitions = 1;  // seconds of most pauses
    float                              _lineGap = 1;                     // between neighbours in a line
    Engine::Coroutine                  _npcLoop;
    int32_t                            _currentLineQueueIndex = 0;
    int32_t                            _currentTurnIndex = 0;
    bool                               _targetsFound = false;
    bool                               _transactionStarted = false;  // set by the device's callback
    Engine::Task<void>                 _pendingTask;                 // the device's take or exchange
    int64_t                            _exchangesCompleted = 0;
    mutable int32_t                    _reportedLevel = 0;

private:
    bool _startRecorded = false;
};

}  // namespace TembuPavro::Arcade
