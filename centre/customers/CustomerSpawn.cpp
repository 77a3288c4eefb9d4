/*
 * Turns physics time, bus events and day starts into customers standing at this object's position.
 * Awake restores the stored flags, and FirstFrameAsync subscribes to the day start and finds the
 * pools and the queue. After that three paths run side by side: FixedUpdate for the steady stream,
 * BurstAsync for the day start and Update for the rich customer's timer. Stream and burst end in
 * PlaceFromPool, while the rich customer is instantiated from a template. Machine announcements
 * reaching OnEvent feed both the stream's interval and the size of the burst.
 */
#include "centre/customers/CustomerSpawn.h"

#include "centre/customers/BadCustomerPopUp.h"
#include "centre/customers/BaseCustomerAI.h"
#include "centre/customers/RichCustomer.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"

#include <algorithm>
#include <utility>

namespace Customers {

ENGINE_REGISTER_COMPONENT(CustomerSpawn);

using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

void CustomerSpawn::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("badCustomerProbability", badCustomerProbability);
    fields.Field("richCustomer", richCustomer);
    fields.Field("richCustomerSpawnDuration", richCustomerSpawnDuration);
}

void CustomerSpawn::Awake() {
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<QuorVella::SaveSystem>();
    }
    // With the initial 3 customers per minute this gives 60 / 3 = 20 seconds, until an
    // announcement or a spawn recomputes it.
    _spawnTime = 60.0f / _maxPlayerCount;
    _timer = richCustomerSpawnDuration;
    // A key that was never written reads as 0, so on a fresh device all three flags start out
    // false.
    _canRichCustomerTimerStart = Engine::PlayerPrefs::GetInt(CanRichCustomerTimerStartKey, 0) != 0;
    _canNormalSpawnBadCustomer = Engine::PlayerPrefs::GetInt(CanSpawnBadCustomerKey, 0) != 0;
    _badCustomerTutorialCompleted = Engine::PlayerPrefs::GetInt(BadCustomerTutorialCompletedKey, 0) != 0;
    // Just the member is cleared, the stored key stays 1. That is enough for
    // CanSpecialSpawnBadCustomer to pass again.
    if (_canNormalSpawnBadCustomer && !_badCustomerTutorialCompleted) {
        // The game stopped while the introduction showed: it is shown again at the next day start,
        // rather than holding back the first rich customer for good.
        _canNormalSpawnBadCustomer = false;
    }
    // Read here and again at each burst until it turns true; nothing in this class sets it back to
    // false.
    _canRunningCustomerSpawn = OpenedMachineCountOnAllMaps();
}

// Reads the current map's document, whereas the machine count below comes from the player's.
// Without a save system or document the result is 0, which holds back the rich customer of the day
// start.
int32_t CustomerSpawn::OpenedZoneCountInMap() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.lock();
    QuorVella::SavedData* const document = saves != nullptr ? saves->MapSavedData() : nullptr;
    return document != nullptr
               ? document->GetCount(OpenedZoneCountInMapKey, 0, 0, QuorVella::SavedData::CounterLimit)
               : 0;
}

bool CustomerSpawn::OpenedMachineCountOnAllMaps() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.lock();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    return document != nullptr &&
           document->GetCount(OpenedMachineCountKey, 0, 0, QuorVella::SavedData::CounterLimit) > 0;
}

void CustomerSpawn::OnEnable() {
    // _listening keeps a repeated call from adding the same listener twice. If there is no bus yet
    // it stays false, so a later enable tries again.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        bus->AddListener(OnArcadeMachineInitEvent, this);
        bus->AddListener(NewArcadeMachineBuyEvent, this);
        bus->AddListener(RichCustomerResetEvent, this);
        bus->AddListener(FirstMapThirdZoneOpenedEvent, this);
        _listening = true;
    }
}

void CustomerSpawn::OnDisable() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* name : {OnArcadeMachineInitEvent, NewArcadeMachineBuyEvent, RichCustomerResetEvent,
                                 FirstMapThirdZoneOpenedEvent}) {
            if (bus->HasEvent(name)) {
                bus->RemoveListener(name, this);
            }
        }
    }
    // Cleared even when the bus is already gone, so that the next OnEnable registers afresh.
    _listening = false;
    StopListeningToPopups();
}

void CustomerSpawn::StopListeningToPopups() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listeningToPopups && bus != nullptr && bus->HasEvent(PopUpOnHideEvent)) {
        bus->RemoveListener(PopUpOnHideEvent, this);
    }
    _listeningToPopups = false;
}

void CustomerSpawn::OnDestroy() {
    // The day-start subscription is made once from Start and is dropped here, not in OnDisable, so
    // it outlasts a disable. The exchange leaves an empty token behind.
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
        // The raw pool pointer cannot tell that its pool was destroyed. This Ref to the same
        // object can, which is why the two are set together and PlaceFromPool is given both.
        _customerPoolRef = Engine::Ref<Engine::Behaviour>(_customerPool);
    }
    if (_customerPool == nullptr) {
        Engine::Debug::LogError(
            "CustomerSpawn: the scene has no customer pool (PoolType Customer); no customer comes.");
    }
    if (pools != nullptr) {
        // A scene without bad customers is no error until one is to come (SpawnBadCustomer says so).
        try {
            _badCustomerPool = pools->AccessPoolWithType<BaseCustomerAI>(PoolType::BadCustomer);
        } catch (const std::exception&) {
            _badCustomerPool = nullptr;
        }
        _badCustomerPoolRef = Engine::Ref<Engine::Behaviour>(_badCustomerPool);
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    _deviceQueue = assets != nullptr ? assets->DeviceQueue : Engine::Ref<Queue::DeviceQueue>();
    if (Queue::DeviceQueue* const queue = _deviceQueue.Get()) {
        // The entrance's own position is handed to the queue as its limit, so moving this object
        // in the scene also moves that limit.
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
    // Leaving here loses nothing for later days: the subscription above stands, and BurstAsync
    // reads the machine count again itself.
    if (!_canRunningCustomerSpawn || !QuorVella::DayNightCycle::IsOnDay()) {
        co_return;
    }
    try {
        // The day is already running, so the burst is started by hand after one second. Machines
        // announced during that second still count towards its size.
        co_await Engine::Owned(this, Engine::Delay(1000, destroyCancellationToken()));
    } catch (const Engine::OperationCanceledException&) {
        // Cancelled means this component is being destroyed, so no member may be touched after
        // this point.
        co_return;
    }
    OnDayDurationStart();
}

void CustomerSpawn::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == OnArcadeMachineInitEvent) {
        // The payload must hold exactly an int32_t, since this form of any_cast throws on any
        // other type.
        const float n = static_cast<float>(std::any_cast<int32_t>(eventData));
        // CalculateSpawnTime adds n itself, so it has to run before _maxPlayerCount grows, or n
        // would count twice. The first machine announcing 2 gives 60 / (3 + 2) = 12 seconds and
        // leaves the total at 5.
        _spawnTime = CalculateSpawnTime(n);
        _openedMachineCount += 1;
        _maxPlayerCount += n;
    } else if (eventType == NewArcadeMachineBuyEvent) {
        NewMachine();
    } else if (eventType == RichCustomerResetEvent) {
        RichCustomerOnReset();
    } else if (eventType == FirstMapThirdZoneOpenedEvent) {
        // At night the event is passed over; BurstAsync makes up for it at the next day start,
        // when it finds more than two zones open.
        if (QuorVella::DayNightCycle::IsOnDay()) {
            SpawnRichCustomer(true);
        }
    } else if (eventType == PopUpOnHideEvent) {
        // The pointer form of any_cast yields null on another payload type instead of throwing.
        // Every popup may raise this event, so the cast below picks out the bad customer's.
        const auto* const popup = std::any_cast<QuorVella::Scripts::Core::UI::AbstractPopup*>(&eventData);
        if (popup != nullptr && dynamic_cast<const BadCustomerPopUp*>(*popup) != nullptr) {
            OnBadCustomerPopUpHidden();
        }
    }
}

// Opens the way for the next rich customer: all three values are needed, because Update checks the
// reference, the flag and the timer. With the default duration the wait starts again at 120
// seconds.
void CustomerSpawn::RichCustomerOnReset() {
    _activeRichCustomer = nullptr;
    _richCustomerSpawned = false;
    _timer = richCustomerSpawnDuration;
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
        // A full queue discards the time gathered so far, so once a place frees up a whole
        // interval passes before the next customer.
        _timeValue = 0;
        return;
    }
    _timeValue += Engine::Time::fixedDeltaTime();
    if (_timeValue < _spawnTime) {
        return;
    }
    // The offset is tested before the draw: after a bad customer, seven ordinary ones must have
    // entered before the next spawn can be bad again. A probability of 0 keeps bad customers out
    // of the stream.
    if (_canNormalSpawnBadCustomer && badCustomerOffset >= CustomersBetweenBadOnes &&
        Engine::Random::Range(0, 100) < badCustomerProbability) {
        SpawnBadCustomer();
    } else {
        SpawnCenterCustomer();
    }
    _spawnCounter += 1;
    const float slow = 60.0f / _maxPlayerCount;
    const float fast = 60.0f / (_maxPlayerCount + 4.0f);
    // The interval slides from slow to halfway between slow and fast over 60 spawns, and the clamp
    // holds it there. With a total of 5, slow is 12 and fast about 6.67 seconds: after 30 spawns
    // the interval is about 10.67, from 60 on about 9.33. A purchase zeroes the counter and so
    // returns it to slow.
    _spawnTime =
        slow + (((slow + fast) / 2.0f) - slow) * std::clamp(_spawnCounter / SpawnsToShorten, 0.0f, 1.0f);
    _timeValue = 0;
}

bool CustomerSpawn::PlaceFromPool(ObjectPools::Poolable<BaseCustomerAI>* pool,
                                  const Engine::Ref<Engine::Behaviour>&  alive) {
    // The Ref must be tested first, because the pool pointer may dangle once the pool is destroyed
    // and must not be followed then.
    if (alive.Get() == nullptr || pool == nullptr || pool->Pool == nullptr) {
        return false;
    }
    BaseCustomerAI* const customer = pool->Pool->Get();
    if (customer == nullptr) {
        return false;
    }
    const glm::vec3 entrance = transform()->position();
    // The agent is switched off while the transform jumps to the entrance, so that navigation does
    // not act on the old position, and on again before StartAction sets the customer going.
    customer->SetActivenessOfNavMeshAgent(false);
    customer->SetHomePoint(entrance);
    customer->transform()->set_position(entrance);
    customer->SetActivenessOfNavMeshAgent(true);
    customer->StartAction();
    ++QuorVella::CentreRunCounters::Current().customersSpawned;
    return true;
}

void CustomerSpawn::SpawnCenterCustomer() {
    if (PlaceFromPool(_customerPool, _customerPoolRef)) {
        // Customers of the day-start burst pass through here too, so they also count towards the
        // gap between bad ones. A failed placement does not.
        badCustomerOffset += 1;
    }
}

void CustomerSpawn::SpawnBadCustomer() {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>()) {
            haptics->Play(QuorVella::Systems::Haptic::HapticType::Failure);
        }
    }
    if (!PlaceFromPool(_badCustomerPool, _badCustomerPoolRef)) {
        Engine::Debug::LogError(
            "CustomerSpawn: the scene has no bad-customer pool (PoolType BadCustomer) to send one from.");
        return;
    }
    ++QuorVella::CentreRunCounters::Current().badCustomers;
    // Reached after a successful placement alone; a failed one keeps the offset, so the next spawn
    // may try again.
    badCustomerOffset = 0;
}

bool CustomerSpawn::CanSpecialSpawnBadCustomer() const {
    if (_canNormalSpawnBadCustomer || QuorVella::DayNightCycle::DayCounter < BadCustomerDay) {
        return false;
    }
    // CenterLevel is compared one higher than stored: if the required level works out at 3, a
    // CenterLevel of 2 is enough.
    return QuorVella::CenterLevelManager::CenterLevel + 1 >=
           QuorVella::CenterLevelManager::GetCalculatedCenterLevelAfterPrestige(BadCustomerCenterLevel);
}

bool CustomerSpawn::CanSpecialSpawnRichCustomer() const {
    return !_canRichCustomerTimerStart && OpenedZoneCountInMap() > 2;
}

void CustomerSpawn::StartBadCustomerIntroduction() {
    _canNormalSpawnBadCustomer = true;
    Engine::PlayerPrefs::SetInt(CanSpawnBadCustomerKey, 1);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus != nullptr && !_listeningToPopups) {
        // Listening starts before the popup is shown, so its hiding cannot be missed.
        bus->AddListener(PopUpOnHideEvent, this);
        _listeningToPopups = true;
    }
    BadCustomerPopUp* const popup = Engine::FindObjectOfType<BadCustomerPopUp>(true);
    if (popup == nullptr) {
        // Without its introduction the bad customers come all the same.
        Engine::Debug::LogWarning(
            "CustomerSpawn: the scene has no BadCustomerPopUp to introduce the bad customer.");
        OnBadCustomerPopUpHidden();
        return;
    }
    popup->TriggerShow();
}

void CustomerSpawn::OnBadCustomerPopUpHidden() {
    // Completion is stored when the popup hides, not when it shows; Awake relies on that to
    // recognise an interrupted introduction.
    _badCustomerTutorialCompleted = true;
    Engine::PlayerPrefs::SetInt(BadCustomerTutorialCompletedKey, 1);
    StopListeningToPopups();
    SpawnBadCustomer();
    // The burst held the rich customer back while the popup was open, so the check is made up for
    // here.
    if (CanSpecialSpawnRichCustomer()) {
        SpawnRichCustomer(true);
    }
}

void CustomerSpawn::Update() {
    const bool active = _activeRichCustomer.Get() != nullptr;
    // The timer stands still while a rich customer is present and stops once below zero. It also
    // runs at night, in which case the customer enters when day comes.
    if (_canRichCustomerTimerStart && !active && _timer >= 0) {
        _timer -= Engine::Time::deltaTime();
    }
    // After a timed spawn the timer stays at or below zero until the reset event, so
    // _richCustomerSpawned is what prevents another spawn if the customer object vanishes first.
    if (QuorVella::DayNightCycle::IsOnDay() && _timer <= 0 && !active && !_richCustomerSpawned) {
        SpawnRichCustomer(false);
    }
}

void CustomerSpawn::SpawnRichCustomer(bool isZoneOpeningSpawn) {
    // One rich customer at a time: a second would take the place of the first here, and one payment
    // would start them both.
    if (_activeRichCustomer.Get() != nullptr) {
        return;
    }
    const RichCustomer* const original = richCustomer.Get();
    if (original == nullptr) {
        Engine::Debug::LogError("CustomerSpawn: no rich customer template is set (richCustomer).");
        return;
    }
    _richCustomerSpawned = true;
    RichCustomer* const guest =
        Engine::Instantiate(original, transform()->position(), transform()->rotation());
    guest->gameObject()->SetActive(true);
    _activeRichCustomer = Engine::Ref<RichCustomer>(guest);
    guest->SetHomePoint(transform()->position());
    ++QuorVella::CentreRunCounters::Current().richCustomers;
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (!isZoneOpeningSpawn) {
        if (bus != nullptr) {
            bus->TriggerEvent(RichCustomerSpawnedEvent);
        }
        return;
    }
    if (bus != nullptr) {
        // Listeners get the guest's transform on this path and no payload on the timed one, so
        // they must cope with both.
        bus->TriggerEvent(RichCustomerSpawnedEvent, std::any(guest->transform()));
    }
    _canRichCustomerTimerStart = true;
    Engine::PlayerPrefs::SetInt(CanRichCustomerTimerStartKey, 1);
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
        // The delay precedes each spawn, and the bound is read anew on every pass, so a machine
        // announced meanwhile lengthens the burst. Three machines give 3.75, which admits i = 0 to
        // 3: four customers.
        for (int32_t i = 0; 1.25f * _openedMachineCount > static_cast<float>(i); ++i) {
            co_await Engine::Owned(this, Engine::Delay(BurstIntervalMs, destroyCancellationToken()));
            SpawnCenterCustomer();
        }
        if (_openedMachineCount == 0) {
            SpawnCenterCustomer();
        }
        if (CanSpecialSpawnBadCustomer()) {
            StartBadCustomerIntroduction();
        }
        // While the bad customer's introduction is pending, the rich customer waits for it.
        if (!_canRichCustomerTimerStart && OpenedZoneCountInMap() > 2 &&
            (!_canNormalSpawnBadCustomer || _badCustomerTutorialCompleted)) {
            SpawnRichCustomer(true);
        }
    } catch (const Engine::OperationCanceledException&) {
        // The spawner is going away.
    } catch (const std::exception& error) {
        // The task was started with Forget, so no caller could receive the exception; it is logged
        // here instead.
        Engine::Debug::LogError(std::string("CustomerSpawn: the day-start burst failed: ") + error.what());
    }
}

}  // namespace Customers
