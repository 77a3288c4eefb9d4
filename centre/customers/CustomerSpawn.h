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
namespace RichCustomerSystem {
class RichCustomer;
}  // namespace RichCustomerSystem
using RichCustomerSystem::RichCustomer;

// The centre's entrance: by day, while the device queue has room and a machine is open anywhere
// in the game, it lets in one customer per spawn interval. The interval follows the customers per
// minute the machines announce and shortens slowly while no machine is bought; every day start
// brings a burst of customers. The entrance is also the customers' home and the queue's far end.
//
// From the fourth day and the required centre level it introduces the bad customer once per
// device (a video popup, then the first bad customer) and mixes bad customers into the stream with
// badCustomerProbability, at least seven ordinary customers apart. Once three zones of the map are
// open a rich customer comes, and from then on one per richCustomerSpawnDuration after the last one
// left; there is never more than one at a time.
class CustomerSpawn final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("CustomerSpawn")

public:
    static constexpr const char* OnArcadeMachineInitEvent = "OnArcadeMachineInit";
    static constexpr const char* NewArcadeMachineBuyEvent = "NewArcadeMachineBuy";
    static constexpr const char* OpenedMachineCountKey = "OpenedMachineCount";
    static constexpr float       InitialCustomersPerMinute = 3.0f;
    static constexpr float       SpawnsToShorten = 60.0f;  // spawns over which the interval shortens
    static constexpr int64_t     BurstIntervalMs = 350;
    static constexpr const char* RichCustomerSpawnedEvent = "RichCustomerSpawned";
    static constexpr const char* RichCustomerResetEvent = "RichCustomerReset";
    static constexpr const char* FirstMapThirdZoneOpenedEvent = "FirstMapThirdZoneOpened";
    static constexpr const char* PopUpOnHideEvent = "PopUpOnHide";
    static constexpr const char* CanSpawnBadCustomerKey = "CanSpawnBadCustomer";
    static constexpr const char* BadCustomerTutorialCompletedKey = "BadCustomerTutorialCompleted";
    static constexpr const char* CanRichCustomerTimerStartKey = "CanRichCustomerTimerStart";
    static constexpr const char* OpenedZoneCountInMapKey = "OpenedZoneCountInMap";
    static constexpr int32_t     BadCustomerDay = 4;           // the first day bad customers may come
    static constexpr int32_t     BadCustomerCenterLevel = 3;   // ... and the centre level they need
    static constexpr int32_t     CustomersBetweenBadOnes = 7;  // at least

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    // The rich customer's period, counted in frame time while none is in the centre.
    void Update() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    float CalculateSpawnTime(float next) const { return 60.0f / (_maxPlayerCount + next); }
    void  SpawnCenterCustomer();
    void  SpawnBadCustomer();
    // Creates the rich customer at the entrance, unless one is in the centre already. The spawn at
    // a zone opening also starts the periodic rich customer for good.
    void SpawnRichCustomer(bool isZoneOpeningSpawn);
    bool CanSpecialSpawnBadCustomer() const;
    bool CanSpecialSpawnRichCustomer() const;
    void RichCustomerOnReset();
    void ResetTimer(float t) { _timer = t; }
    // The day-start burst: 1.25 customers per machine announced, one when none was.
    void OnDayDurationStart();
    void NewMachine() { _spawnCounter = 0; }
    void SetMaxPlayer(float n);

    float         SpawnTime() const { return _spawnTime; }
    float         TimeValue() const { return _timeValue; }
    float         SpawnCounter() const { return _spawnCounter; }
    float         OpenedMachineCount() const { return _openedMachineCount; }
    float         MaxPlayerCount() const { return _maxPlayerCount; }
    bool          CanRunningCustomerSpawn() const { return _canRunningCustomerSpawn; }
    bool          CanNormalSpawnBadCustomer() const { return _canNormalSpawnBadCustomer; }
    bool          BadCustomerTutorialCompleted() const { return _badCustomerTutorialCompleted; }
    bool          CanRichCustomerTimerStart() const { return _canRichCustomerTimerStart; }
    int32_t       BadCustomerOffset() const { return badCustomerOffset; }
    float         Timer() const { return _timer; }
    RichCustomer* ActiveRichCustomer() const { return _activeRichCustomer.Get(); }

    int32_t                   badCustomerProbability = 0;       // percent
    Engine::Ref<RichCustomer> richCustomer;                     // the template
    float                     richCustomerSpawnDuration = 120;  // seconds between rich customers
    int32_t                   badCustomerOffset = 0;            // ordinary customers since the last bad one

    // Customers let in since the run started.
    static int32_t CustomersSpawnedThisRun() {
        return QuorVella::CentreRunCounters::Current().customersSpawned;
    }

private:
    bool               OpenedMachineCountOnAllMaps() const;
    Engine::Task<void> FirstFrameAsync();
    Engine::Task<void> BurstAsync();
    void               FindPoolAndQueue();
    int32_t            OpenedZoneCountInMap() const;
    void               StartBadCustomerIntroduction();
    void               OnBadCustomerPopUpHidden();
    void               StopListeningToPopups();
    // Takes one customer from `pool` and starts it at the entrance; false when none came.
    bool PlaceFromPool(ObjectPools::Poolable<BaseCustomerAI>* pool,
                       const Engine::Ref<Engine::Behaviour>&  alive);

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
    ObjectPools::Poolable<BaseCustomerAI>* _badCustomerPool = nullptr;  // checked through _badCustomerPoolRef
    Engine::Ref<Engine::Behaviour>         _badCustomerPoolRef;
    bool                                   _listening = false;
    bool                                   _listeningToPopups = false;
    bool                                   _canNormalSpawnBadCustomer = false;
    bool                                   _badCustomerTutorialCompleted = false;
    Engine::Ref<RichCustomer>              _activeRichCustomer;
    float                                  _timer = 0;  // seconds until the next rich customer
    bool                                   _richCustomerSpawned = false;
    bool                                   _canRichCustomerTimerStart = false;
    Engine::SignalToken                    _dayDurationToken;
};

}  // namespace Customers
