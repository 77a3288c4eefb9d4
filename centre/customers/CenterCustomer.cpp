/*
 * Adds a vending trip to the shared visit: after an arcade play the customer goes to a free
 * vending machine if there is one, and otherwise home. StopPlaying makes that choice and only then
 * releases the state machine by clearing IsPlaying. The fields _statesFromPlay, _canVending and
 * _isVending carry the trip from the playing state through walking to vending. At the end Leave
 * hands the customer back to the pool, so ResetData has to clear whatever this class adds.
 */
#include "centre/customers/CenterCustomer.h"

#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/devices/ServiceStatus.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"

namespace Customers {

ENGINE_REGISTER_COMPONENT(CenterCustomer);

using FSM::FSMState;
using FSM::FSMTransition;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

void CenterCustomer::OnEnable() {
    ServiceList();
    if (Queue::DeviceQueue* const queue = DeviceQueue()) {
        InPlayQueuePos = queue->LastCustomerPos();
        queue->set_CustomerCountCache(queue->CustomerCountCache() + 1);
    }
    // The place and this flag are set before the base call starts the state machine. The flag is
    // what turns the end of the first walk into queueing.
    CanWaitPlayQueue = true;
    BaseCustomerAI::OnEnable();
}

std::vector<std::unique_ptr<FSMState>> CenterCustomer::GenerateStates() {
    std::vector<std::unique_ptr<FSMState>> states;
    // The order matters: queueing has to stay at index 2, because StartAnger finds it through
    // QueueingStateIndex. The raw pointers below stay valid when the vector is returned, since it
    // moves the owning pointers and not the states.
    for (const char* name : {"arrival", "walking", "queueing", "playing", "vending", "leaving"}) {
        states.push_back(std::make_unique<FSMState>(name));
    }
    FSMState* const arrival = states[0].get();
    FSMState* const walking = states[1].get();
    FSMState* const queueing = states[2].get();
    FSMState* const playing = states[3].get();
    FSMState* const vending = states[4].get();
    FSMState* const leaving = states[5].get();

    walking->AddActionOnEnter([this]() { StartWalking(); });
    walking->AddActionOnExit([this]() { StopWalking(); });
    queueing->AddActionOnEnter([this]() { StartPlayQueue(); });
    playing->AddActionOnEnter([this]() { EnterPlaying(); });
    vending->AddActionOnEnter([this]() { EnterVending(); });
    vending->AddActionOnExit([this]() {
        assignedMachines = nullptr;
        SetAnimatorInteger(RunToIdle, 1);
    });
    leaving->AddActionOnEnter([this]() { Leave(); });

    // The shared moves go in first and so take precedence; a return home at night wins over the
    // vending moves added below.
    AddSharedTransitions({arrival, walking, queueing, playing, leaving});
    const auto goHome = [this]() { AssignDestination(HomePoint()); };

    walking->AddTransition(FSMTransition(vending).SetCondition(
        [this]() { return Arrived() && CheckTransitionCondition(_canVending); }));
    playing->AddTransition(
        FSMTransition(walking)
            .SetCondition([this]() { return !IsPlaying && _statesFromPlay == StatesFromMachines::Home; })
            .AddTransitionUpdateAction([this]() {
                // Walking home alone would not end the visit. This flag triggers the walking
                // state's homeward move, which sets the CanReturnHomeForWalk needed for leaving.
                CanReturnHome = true;
                AssignDestination(HomePoint());
            }));
    playing->AddTransition(
        FSMTransition(walking)
            .SetCondition([this]() { return !IsPlaying && _statesFromPlay == StatesFromMachines::Vending; })
            .AddTransitionUpdateAction([this]() {
                if (const QuorVella::Machines* const machine = assignedMachines.Get()) {
                    // The target lies one forward vector behind the machine's origin: a machine at
                    // (5, 0, 2) with forward (0, 0, 1) gives (5, 0, 1).
                    AssignDestination(machine->transform()->position() - machine->transform()->forward());
                }
            }));

    vending->AddTransition(FSMTransition(walking)
                               .SetCondition([this]() { return CanReturnHome; })
                               .AddTransitionUpdateAction(goHome));
    // Covers a finished purchase as well as a visit that EnterVending gave up, since both leave
    // _isVending false.
    vending->AddTransition(FSMTransition(walking)
                               .SetCondition([this]() { return !_isVending; })
                               .AddTransitionUpdateAction([this]() {
                                   CanReturnHome = true;
                                   AssignDestination(HomePoint());
                               }));
    return states;
}

void CenterCustomer::EnterVending() {
    // Raised before the machine starts, because the vending state is left as soon as this is
    // false. The early returns below use that to send the customer home.
    _isVending = true;
    QuorVella::Machines* const machine = assignedMachines.Get();
    if (machine == nullptr) {
        _isVending = false;
        return;
    }
    if (machine->IsWorking()) {
        // Listed again while this customer walked to it (a day start, an upgrade) and taken by
        // another: a second serve would take over the first one's customer.
        _isVending = false;
        // With no machine held, the return home neither pauses nor switches off an animation that
        // was never started.
        assignedMachines = nullptr;
        return;
    }
    machine->StartWorking(this, false).Forget();
    if (const auto& meshes = machine->DeviceMeshes()) {
        SetAnimatorBool(meshes->AnimationName, true);
    }
}

void CenterCustomer::Leave() {
    const General::GameManager* const host = General::GameManager::Instance();
    PoolManager* const                pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
    ObjectPools::Poolable<BaseCustomerAI>* const pool =
        pools != nullptr ? pools->AccessPoolWithType<BaseCustomerAI>(PoolType::Customer) : nullptr;
    if (pool != nullptr && pool->Pool != nullptr) {
        pool->Pool->Release(Engine::Ref<BaseCustomerAI>(this));
    } else {
        Engine::Debug::LogWarning(
            "CenterCustomer: no customer pool in this scene; the customer is destroyed.");
        Engine::Destroy(gameObject());
    }
    ResetData();
}

void CenterCustomer::StartPlaying(bool isArcade) {
    ExitPlayQueue();
    BaseCustomerAI::StartPlaying(isArcade);
    // An arcade use is tracked by IsPlaying in the base class; a vending use needs its own flag to
    // hold the customer in place.
    if (!isArcade) {
        _isVending = true;
    }
}

Engine::Task<void> CenterCustomer::StopPlaying(std::string animationName, bool isArcade) {
    // The base routine drops assignedMachines partway through, so it must finish before a vending
    // machine is chosen; otherwise it would erase the new choice.
    co_await Engine::Owned(this, BaseCustomerAI::StopPlaying(animationName, isArcade));
    if (isArcade) {
        // The choice comes before IsPlaying is cleared, because the moves out of playing read
        // _statesFromPlay as soon as the play is over.
        SetRandomStateFromPlay();
        IsPlaying = false;
    } else {
        _isVending = false;
    }
}

QuorVella::ServiceStatus* CenterCustomer::ServiceList() {
    // The list is looked up again for as long as the reference is empty, so callers have to accept
    // null when the scene assets are not there.
    if (_serviceStatus.Get() == nullptr) {
        if (const General::GameAssets* const assets = General::GameAssets::Instance()) {
            _serviceStatus = assets->serviceStatus;
        }
    }
    return _serviceStatus.Get();
}

void CenterCustomer::SetRandomStateFromPlay() {
    QuorVella::ServiceStatus* const list = ServiceList();
    QuorVella::Machines* const      vending =
        list != nullptr && list->CheckAvailableVendingMachines() ? list->GetRandomVendingMachine() : nullptr;
    // No list, no available machine and an empty pick all end the same way: the customer goes
    // home.
    if (vending == nullptr) {
        _statesFromPlay = StatesFromMachines::Home;
        return;
    }
    _statesFromPlay = StatesFromMachines::Vending;
    assignedMachines = Engine::Ref<QuorVella::Machines>(vending);
    CanWalk = true;
    _canVending = true;
}

void CenterCustomer::ImmediatelyReturnHome() {
    // Cancels a vending trip already chosen, so the end of play cannot send him there.
    // ExitPlayQueue then stops the anger, which would otherwise go on counting for a customer who
    // is leaving.
    _statesFromPlay = StatesFromMachines::Home;
    ExitPlayQueue();
    BaseCustomerAI::ImmediatelyReturnHome();
    // Opens the vending state's own way out for a customer who was being served.
    _isVending = false;
}

void CenterCustomer::ResetData() {
    BaseCustomerAI::ResetData();
    _statesFromPlay = StatesFromMachines::Home;
    // A customer sent home on its way to a vending machine starts its next life without the trip.
    _canVending = false;
    _isVending = false;
}

void CenterCustomer::AssignVending(QuorVella::Machines* machine) {
    assignedMachines = Engine::Ref<QuorVella::Machines>(machine);
    CanWalk = true;
    // Walking reads this on arrival and switches to vending, where EnterVending checks that the
    // machine is still free.
    _canVending = true;
}

}  // namespace Customers
