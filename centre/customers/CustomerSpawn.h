#pragma once

#include "centre/CentreRunCounters.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace Queue {
class DeviceQueue;
}  // namespace Queue

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

namespace Customers {

class BaseCustomerAI;

// The centre's entrance: by day, while the device queue has room and a machine is open anywhere
// in the game, it lets in one customer per spawn interval. The interval follows the customers per
// minute the machines announce and shortens slowly while no machine is bought; every day start
// brings a burst of customers. The entrance is also the customers' home and the queue's far end.
class CustomerSpawn final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("CustomerSpawn")

public:
    static constexpr const char* OnArcadeMachineInitEvent = "OnArcadeMachineInit";
    static constexpr const char* NewArcadeMachineBuyEvent = "NewArcadeMachineBuy";
    static constexpr const char* OpenedMachineCountKey = "OpenedMachineCount";
    static constexpr float       InitialCustomersPerMinute = 3.0f;
    static constexpr float       SpawnsToShorten = 60.0f;  // spawns over which the interval shortens
    static constexpr int64_t     BurstIntervalMs = 350;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    float CalculateSpawnTime(float next) const { return 60.0f / (_maxPlayerCount + next); }
    void  SpawnCenterCustomer();
    // The day-start burst: 1.25 customers per machine announced, one when none was.
    void OnDayDurationStart();
    void NewMachine() { _spawnCounter = 0; }
    void SetMaxPlayer(float n);

    float SpawnTime() const { return _spawnTime; }
    float TimeValue() const { return _timeValue; }
    float SpawnCounter() const { return _spawnCounter; }
    float OpenedMachineCount() const { return _openedMachineCount; }
    float MaxPlayerCount() const { return _maxPlayerCount; }
    bool  CanRunningCustomerSpawn() const { return _canRunningCustomerSpawn; }

    // Customers let in since the run started.
    static int32_t CustomersSpawnedThisRun() {
        return QuorVella::CentreRunCounters::Current().customersSpawned;
    }

private:
    bool               OpenedMachineCountOnAllMaps() const;
    Engine::Task<void> FirstFrameAsync();
    Engine::Task<void> BurstAsync();
    void               FindPoolAndQueue();

    Engine::Ref<Queue::DeviceQueue>        _deviceQueue;
    std::weak_ptr<QuorVella::SaveSystem>   _saveSystem;
    ObjectPools::Poolable<BaseCustomerAI>* _customerPool = nullptr;  // checked through _customerPoolRef
    Engine::Ref<Engine::Behaviour>         _customerPoolRef;
    float                                  _timeValue = 0;           // seconds since the last spawn
    float                                  _spawnTime = 0;           // seconds between spawns
    float                                  _spawnCounter = 0;        // spawns since the last purchase
    float                                  _openedMachineCount = 0;  // machines announced in this scene
    float                                  _maxPlayerCount = InitialCustomersPerMinute;
    bool                                   _canRunningCustomerSpawn = false;
    bool                                   _listening = false;
    Engine::SignalToken                    _dayDurationToken;
};

}  // namespace Customers
