#include "centre/customers/CustomerSpawn.h"

#include "centre/customers/BaseCustomerAI.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"

#include <algorithm>
#include <utility>

namespace Customers {

ENGINE_REGISTER_COMPONENT(CustomerSpawn);

using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

void CustomerSpawn::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
}

void CustomerSpawn::Awake() {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<QuorVella::SaveSystem>();
    }
    _spawnTime = 60.0f / _maxPlayerCount;
    _canRunningCustomerSpawn = OpenedMachineCountOnAllMaps();
}

bool CustomerSpawn::OpenedMachineCountOnAllMaps() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.lock();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    return document != nullptr && document->GetInt(OpenedMachineCountKey, 0) > 0;
}

void CustomerSpawn::OnEnable() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        bus->AddListener(OnArcadeMachineInitEvent, this);
        bus->AddListener(NewArcadeMachineBuyEvent, this);
        _listening = true;
    }
}

void CustomerSpawn::OnDisable() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* name : {OnArcadeMachineInitEvent, NewArcadeMachineBuyEvent}) {
            if (bus->HasEvent(name)) {
                bus->RemoveListener(name, this);
            }
        }
    }
    _listening = false;
}

void CustomerSpawn::OnDestroy() {
    QuorVella::DayNightCycle::OnDayDurationStart.Unsubscribe(
        std::exchange(_dayDurationToken, Engine::SignalToken{}));
}

void CustomerSpawn::Start() {
    FirstFrameAsync().Forget();
}

void CustomerSpawn::FindPoolAndQueue() {
    const General::GameManager* const host = General::GameManager::Instance();
    PoolManager* const                pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
    if (pools != nullptr) {
        _customerPool = pools->AccessPoolWithType<BaseCustomerAI>(PoolType::Customer);
        _customerPoolRef = Engine::Ref<Engine::Behaviour>(_customerPool);
    }
    if (_customerPool == nullptr) {
        Engine::Debug::LogError(
            "CustomerSpawn: the scene has no customer pool (PoolType Customer); no customer comes.");
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    _deviceQueue = assets != nullptr ? assets->DeviceQueue : Engine::Ref<Queue::DeviceQueue>();
    if (Queue::DeviceQueue* const queue = _deviceQueue.Get()) {
        queue->AssignCustomerLimitPos(transform()->position());
    } else {
        Engine::Debug::LogError(
            "CustomerSpawn: the scene registry holds no device queue; no customer comes.");
    }
}

Engine::Task<void> CustomerSpawn::FirstFrameAsync() {
    _dayDurationToken = QuorVella::DayNightCycle::OnDayDurationStart.Subscribe(
        [this]() { OnDayDurationStart(); }, gameObject()->SharedComponent(this));
    FindPoolAndQueue();
    if (!_canRunningCustomerSpawn || !QuorVella::DayNightCycle::IsOnDay()) {
        co_return;
    }
    try {
        co_await Engine::Owned(this, Engine::Delay(1000, destroyCancellationToken()));
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    OnDayDurationStart();
}

void CustomerSpawn::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == OnArcadeMachineInitEvent) {
        const float n = static_cast<float>(std::any_cast<int32_t>(eventData));
        _spawnTime = CalculateSpawnTime(n);
        _openedMachineCount += 1;
        _maxPlayerCount += n;
    } else if (eventType == NewArcadeMachineBuyEvent) {
        NewMachine();
    }
}

void CustomerSpawn::SetMaxPlayer(float n) {
    _maxPlayerCount += n;
    _spawnTime = 60.0f / _maxPlayerCount;
}

void CustomerSpawn::FixedUpdate() {
    if (!_canRunningCustomerSpawn || !QuorVella::DayNightCycle::IsOnDay()) {
        return;
    }
    const Queue::DeviceQueue* const queue = _deviceQueue.Get();
    if (queue == nullptr || !queue->HasEmptyPlace()) {
        _timeValue = 0;
        return;
    }
    _timeValue += Engine::Time::fixedDeltaTime();
    if (_timeValue < _spawnTime) {
        return;
    }
    SpawnCenterCustomer();
    _spawnCounter += 1;
    const float slow = 60.0f / _maxPlayerCount;
    const float fast = 60.0f / (_maxPlayerCount + 4.0f);
    _spawnTime =
        slow + (((slow + fast) / 2.0f) - slow) * std::clamp(_spawnCounter / SpawnsToShorten, 0.0f, 1.0f);
    _timeValue = 0;
}

void CustomerSpawn::SpawnCenterCustomer() {
    if (_customerPoolRef.Get() == nullptr || _customerPool == nullptr || _customerPool->Pool == nullptr) {
        return;
    }
    BaseCustomerAI* const customer = _customerPool->Pool->Get();
    if (customer == nullptr) {
        return;
    }
    const glm::vec3 entrance = transform()->position();
    customer->SetActivenessOfNavMeshAgent(false);
    customer->SetHomePoint(entrance);
    customer->transform()->set_position(entrance);
    customer->SetActivenessOfNavMeshAgent(true);
    customer->StartAction();
    ++QuorVella::CentreRunCounters::Current().customersSpawned;
}

void CustomerSpawn::OnDayDurationStart() {
    BurstAsync().Forget();
}

Engine::Task<void> CustomerSpawn::BurstAsync() {
    if (!_canRunningCustomerSpawn) {
        _canRunningCustomerSpawn = OpenedMachineCountOnAllMaps();
    }
    // The burst comes only once a machine is open somewhere: a centre without one has nothing to
    // offer its customers.
    if (!_canRunningCustomerSpawn) {
        co_return;
    }
    try {
        for (int32_t i = 0; 1.25f * _openedMachineCount > static_cast<float>(i); ++i) {
            co_await Engine::Owned(this, Engine::Delay(BurstIntervalMs, destroyCancellationToken()));
            SpawnCenterCustomer();
        }
        if (_openedMachineCount == 0) {
            SpawnCenterCustomer();
        }
    } catch (const Engine::OperationCanceledException&) {
        // The spawner is going away.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("CustomerSpawn: the day-start burst failed: ") + error.what());
    }
}

}  // namespace Customers
