/*
 * Keeps a line of waiting customers and a pool of free machines, and brings the two together. Bus
 * events put customers and machines in; by day Update asks for a hand-over at most once a frame
 * while both sides have entries. Customers also leave through RemoveCustomerFromQueue and
 * LeaveFromQueue, which close the gap with OrganiseQueue. Apart from the pool, _allMachines
 * remembers announced machines, busy ones included, so that GetRandomMachine has something to
 * offer when none is free.
 */
#include "centre/queue/DeviceQueue.h"

#include "centre/customers/BaseCustomerAI.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/IService.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "progression/DayNightCycle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Queue {

ENGINE_REGISTER_COMPONENT(DeviceQueue);

namespace {
constexpr const char* OnCustomerAvailable = "OnCustomerAvailable";
constexpr const char* OnArcadeMachineAvailable = "OnArcadeMachineAvailable";
}  // namespace

void DeviceQueue::Awake() {
    Register();
}

void DeviceQueue::Start() {
    // The registry may wake after the queue; it is certainly there by the first frame.
    Register();
}

// Storing the same reference again changes nothing, so both callers may run it; without a registry
// it does nothing.
void DeviceQueue::Register() {
    if (General::GameAssets* const assets = General::GameAssets::Instance()) {
        assets->DeviceQueue = Engine::Ref<DeviceQueue>(this);
    }
}

void DeviceQueue::OnEnable() {
    const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
    // A valid token means the subscription is already in place, so a repeated enable does not make
    // the handler run twice per signal.
    if (!_dayDurationToken.IsValid()) {
        _dayDurationToken =
            QuorVella::DayNightCycle::OnDayDurationStart.Subscribe([this]() { ResetQueueCache(); }, owner);
    }
    if (!_nightToken.IsValid()) {
        _nightToken = QuorVella::DayNightCycle::OnNightStart.Subscribe([this]() { NightStart(); }, owner);
    }
    // Without a bus _listening stays false, and a later OnEnable tries again.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        bus->AddListener(OnCustomerAvailable, this);
        bus->AddListener(OnArcadeMachineAvailable, this);
        _listening = true;
    }
}

void DeviceQueue::OnDisable() {
    // Swapping in an empty token lets the IsValid test in OnEnable subscribe afresh next time.
    QuorVella::DayNightCycle::OnDayDurationStart.Unsubscribe(
        std::exchange(_dayDurationToken, Engine::SignalToken{}));
    QuorVella::DayNightCycle::OnNightStart.Unsubscribe(std::exchange(_nightToken, Engine::SignalToken{}));
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        if (bus->HasEvent(OnCustomerAvailable)) {
            bus->RemoveListener(OnCustomerAvailable, this);
        }
        if (bus->HasEvent(OnArcadeMachineAvailable)) {
            bus->RemoveListener(OnArcadeMachineAvailable, this);
        }
    }
    // Cleared even when the bus is already gone, so that the next OnEnable registers again.
    _listening = false;
}

void DeviceQueue::Update() {
    if (QuorVella::DayNightCycle::IsOnDay() && !availableServices.empty() && !customers.empty() &&
        !_isOrganising) {
        MoveNpcToService();
    }
}

DeviceQueue& DeviceQueue::AssignCustomerLimitPos(const glm::vec3& position) {
    customerSpawnLimit = position;
    return *this;
}

Customers::BaseCustomerAI* DeviceQueue::RemoveCustomerFromQueue() {
    if (customers.empty()) {
        return nullptr;
    }
    // The customer is taken out before OrganiseQueue runs, because that numbers the places from
    // what is left in customers.
    Customers::BaseCustomerAI* const customer = RemoveCustomer();
    _isOrganising = true;
    --_customerCountCache;
    OrganiseQueue();
    return customer;
}

void DeviceQueue::LeaveFromQueue(Customers::BaseCustomerAI* customer) {
    const auto found = std::find_if(customers.begin(), customers.end(),
                                    [customer](const Engine::Ref<Customers::BaseCustomerAI>& waiting) {
                                        return waiting.Get() == customer;
                                    });
    if (found == customers.end()) {
        return;  // already handed a machine or sent away
    }
    customers.erase(found);
    // The early return above keeps a second call for the same customer from lowering the counts
    // again.
    --_customerCountOnQueue;
    _isOrganising = true;
    --_customerCountCache;
    OrganiseQueue();
}

void DeviceQueue::OrganiseQueue() {
    const glm::vec3 head = transform()->position();
    size_t          k = 0;
    for (const Engine::Ref<Customers::BaseCustomerAI>& ref : customers) {
        Customers::BaseCustomerAI* const customer = ref.Get();
        if (customer == nullptr) {
            continue;  // a destroyed customer holds no place
        }
        const float     step = static_cast<float>(k);
        // With the head at z 10, a spacing of 2 and a limit of 15, the first five places get z 10,
        // 12, 14, 15 and 15. Customers past the limit share its z, while x and y keep growing with
        // the place.
        const float     targetZ = std::min(customerSpawnLimit.z, head.z + customerDistance.z * step);
        const glm::vec3 position = customer->transform()->position();
        // Only z decides whether a customer is sent; one within the tolerance gets no new order.
        if (std::fabs(position.z - targetZ) > OrganiseTolerance) {
            customer->MoveInPlayQueue(
                {head.x + customerDistance.x * step, head.y + customerDistance.y * step, targetZ});
        }
        ++k;
    }
    _isOrganising = false;
}

QuorVella::Machines* DeviceQueue::GetRandomMachine() {
    // A free machine is preferred and is taken out of the pool. The fallback below leaves the pool
    // alone, so its machine may be in use, and callers must also expect null.
    if (QuorVella::Machines* const free = RemoveServiceFromQueue()) {
        return free;
    }
    if (_allMachines.empty()) {
        return nullptr;
    }
    // The machine's current customer is sent away by the rich customer himself, when he walks
    // over: sent away now, the machine would be handed to the next one in the line meanwhile.
    return GetRandomNonRepairMachine();
}

// Makes as many random draws as there are machines, and a machine can be drawn more than once.
// Null can therefore come back although a working machine exists: with two machines, one under
// repair, both even draws hit the broken one a quarter of the time. A destroyed machine, or one
// that is not an ArcadeMachines, also uses up a draw.
QuorVella::Machines* DeviceQueue::GetRandomNonRepairMachine() {
    const int count = static_cast<int>(_allMachines.size());
    for (int attempt = 0; attempt < count; ++attempt) {
        QuorVella::Machines* const machine =
            _allMachines[static_cast<size_t>(Engine::Random::Range(0, count))].Get();
        const auto* const arcade = dynamic_cast<const QuorVella::ArcadeMachines*>(machine);
        if (arcade != nullptr &&
            arcade->CurrentStatus() != QuorVella::ArcadeMachines::ArcadeMachineStatus::Repair) {
            return machine;
        }
    }
    return nullptr;
}

void DeviceQueue::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == OnCustomerAvailable) {
        // any_cast needs the exact pointer type and throws otherwise, so the sender must pack a
        // BaseCustomerAI pointer, not one to a derived class. The same holds for IService below.
        AddCustomerToQueue(std::any_cast<Customers::BaseCustomerAI*>(eventData));
        return;
    }
    if (eventType == OnArcadeMachineAvailable) {
        auto* const machine =
            dynamic_cast<QuorVella::Machines*>(std::any_cast<QuorVella::IService*>(eventData));
        if (machine == nullptr) {
            return;
        }
        // A second seat is handed out like a machine but is never a rich customer's pick.
        const bool seat = dynamic_cast<QuorVella::SecondSeatArcadeMachines*>(machine) != nullptr;
        // A machine is announced each time it becomes available, so this test keeps it in
        // _allMachines once and leaves the random draws even.
        const bool known = seat || std::any_of(_allMachines.begin(), _allMachines.end(),
                                               [machine](const Engine::Ref<QuorVella::Machines>& ref) {
                                                   return ref.Get() == machine;
                                               });
        if (!known) {
            _allMachines.emplace_back(machine);
        }
        // Runs for known machines and seats too, since each announcement offers the machine to the
        // line again.
        AddServiceToQueue(machine);
    }
}

}  // namespace Queue
