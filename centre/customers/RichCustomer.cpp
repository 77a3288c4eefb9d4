/*
 * Drives one walking offer through a four-state machine whose transitions read flags set by events
 * and coroutines. Waiting and walking are each entered more than once: _isOnOfferPoint, CanPlay
 * and CanReturnHome tell the walk to the offer point, the walk to a machine and the walk home
 * apart. Accepting the offer starts a delayed machine assignment, and entering play hands him to
 * that machine. The end of play sets CanReturnHome, while an expired offer goes through
 * ImmediatelyReturnHome. Objects held across a wait are looked up again after it, because he, the
 * machine or the token pool may be gone by then.
 */
#include "centre/customers/RichCustomer.h"

#include "centre/core/ItemDropper.h"
#include "centre/customers/RichCustomerOfferPoint.h"
#include "centre/customers/RichCustomerTrigger.h"
#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/tokens/Token.h"
#include "foundation/animation/CameraAnimation.h"
#include "foundation/animation/CameraSystem.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/tween/TransformShortcuts.h"
#include "rewards/achievements/AchievementManager.h"

namespace Customers::RichCustomerSystem {

ENGINE_REGISTER_COMPONENT(RichCustomer);

using FSM::FSMState;
using FSM::FSMTransition;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

namespace {
// OnEnable and StopListening both walk this list, so a name added here is registered and removed
// together; it also needs a branch in OnEvent to have an effect.
constexpr const char* HeardEvents[] = {RichCustomer::ActivatedEvent, RichCustomer::OfferTimeIsUpEvent,
                                       RichCustomer::OnEnableOfferPointEvent,
                                       RichCustomer::OnDisableOfferPointEvent};
}  // namespace

void RichCustomer::Reflect(Engine::Fields& fields) {
    BaseCustomerAI::Reflect(fields);
    fields.Field("richCustomerTrigger", richCustomerTrigger);
    fields.Field("dropTokenAmountWhileWalking", dropTokenAmountWhileWalking);
}

void RichCustomer::OnEnable() {
    // _listening keeps a repeated enable from registering him twice. Without a bus it stays false,
    // so a later enable tries again.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        for (const char* name : HeardEvents) {
            bus->AddListener(name, this);
        }
        _listening = true;
    }
    // Only the very first rich customer, created before the spawner records the periodic one, is
    // shown by the camera.
    _canActivateRichCustomerCamera = Engine::PlayerPrefs::GetInt(CanRichCustomerTimerStartKey, 0) == 0;
    BaseCustomerAI::OnEnable();
}

void RichCustomer::OnDisable() {
    StopListening();
    BaseCustomerAI::OnDisable();
}

void RichCustomer::StopListening() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* name : HeardEvents) {
            // The bus may no longer know an event by the time he is disabled, so each name is
            // checked before its removal.
            if (bus->HasEvent(name)) {
                bus->RemoveListener(name, this);
            }
        }
    }
    // Cleared even when the bus is already gone; otherwise the next OnEnable would skip
    // registration and he would hear nothing.
    _listening = false;
}

void RichCustomer::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == ActivatedEvent) {
        ActivateRichCustomer();
    } else if (eventType == OfferTimeIsUpEvent) {
        ImmediatelyReturnHome();
    } else if (eventType == OnEnableOfferPointEvent) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
        // payload that is not exactly a RichCustomerOfferPoint* is ignored.
        if (const auto* const point = std::any_cast<RichCustomerOfferPoint*>(&eventData)) {
            RichCustomerOfferPointOnEnable(*point);
        }
    } else if (eventType == OnDisableOfferPointEvent) {
        RichCustomerOfferPointOnDisable();
    }
}

void RichCustomer::RichCustomerOfferPointOnEnable(RichCustomerOfferPoint* point) {
    _richCustomerOfferPoint = Engine::Ref<RichCustomerOfferPoint>(point);
}

void RichCustomer::RichCustomerOfferPointOnDisable() {
    // The event carries no point, so he forgets the one he holds whichever point was disabled.
    _richCustomerOfferPoint = nullptr;
}

// Builds the state graph. The actions and conditions capture this, so the states must not outlive
// him. The raw pointers taken below stay valid when the vector is returned, because moving it
// moves the owning pointers and not the states.
std::vector<std::unique_ptr<FSMState>> RichCustomer::GenerateStates() {
    std::vector<std::unique_ptr<FSMState>> states;
    // The order fixes the indices read just below and the state numbers in the class comment, so a
    // new state belongs at the end.
    for (const char* name : {"waiting", "walking", "playing", "leaving"}) {
        states.push_back(std::make_unique<FSMState>(name));
    }
    FSMState* const waiting = states[0].get();
    FSMState* const walking = states[1].get();
    FSMState* const playing = states[2].get();
    FSMState* const leaving = states[3].get();

    waiting->AddActionOnEnter([this]() { EnterWaiting(); });
    waiting->AddActionOnUpdate([this]() { SearchMachine(); });
    // Before the offer is accepted no machine is assigned, so the walk to the offer point passes
    // through here without a new destination or a token trail. With a machine, the seat is the
    // target, or the machine's own position if it has no seat.
    waiting->AddActionOnExit([this]() {
        if (const QuorVella::Machines* const machine = assignedMachines.Get()) {
            const Engine::Transform* const seat = machine->SeatPosition();
            AssignDestination(seat != nullptr ? seat->position() : machine->transform()->position());
            DropTokenWhileWalk();
        }
    });
    walking->AddActionOnEnter([this]() { StartWalking(); });
    walking->AddActionOnExit([this]() { StopWalking(); });
    playing->AddActionOnEnter([this]() { EnterPlaying(); });
    leaving->AddActionOnEnter([this]() { Leave(); });

    const auto goHome = [this]() { AssignDestination(HomePoint()); };

    waiting->AddTransition(FSMTransition(walking)
                               .SetCondition([this]() { return CanReturnHome; })
                               .AddTransitionUpdateAction(goHome));
    // The first walk, from the entrance to the offer point. With no point known the destination is
    // left as it was.
    waiting->AddTransition(
        FSMTransition(walking)
            .SetCondition([this]() { return !_isOnOfferPoint && CheckTransitionCondition(CanWalk); })
            .AddTransitionUpdateAction([this]() {
                if (const RichCustomerOfferPoint* const point = _richCustomerOfferPoint.Get()) {
                    AssignDestination(point->transform()->position());
                }
            }));
    // The walk to the machine. It assigns no destination here because waiting's exit action has
    // the machine's seat at hand and does so.
    waiting->AddTransition(FSMTransition(walking).SetCondition(
        [this]() { return _isOnOfferPoint && CheckTransitionCondition(CanWalk); }));

    // Arrived() alone would also be true at the offer point or at a machine, and he would be
    // removed there. CanReturnHomeForWalk adds that the current walk is the one home.
    walking->AddTransition(
        FSMTransition(leaving).SetCondition([this]() { return Arrived() && CanReturnHomeForWalk; }));
    // A self-transition that turns any walk into the walk home. It sets CanReturnHomeForWalk in
    // the same action that aims him at HomePoint(), so the leaving condition cannot rest on an
    // arrival at the earlier destination.
    walking->AddTransition(FSMTransition(walking)
                               .SetCondition([this]() { return CheckTransitionCondition(CanReturnHome); })
                               .AddTransitionUpdateAction([this]() {
                                   CanReturnHomeForWalk = true;
                                   AssignDestination(HomePoint());
                               }));
    walking->AddTransition(FSMTransition(playing).SetCondition(
        [this]() { return Arrived() && CheckTransitionCondition(CanPlay); }));
    // The broadest way out of walking: its condition also holds whenever those for leaving or
    // playing do, so it stands after them. What remains is the arrival at the offer point, where
    // the turn begins.
    walking->AddTransition(FSMTransition(waiting)
                               .SetCondition([this]() { return Arrived(); })
                               .AddTransitionUpdateAction([this]() { TurnToOfferPoint(); }));

    playing->AddTransition(FSMTransition(walking)
                               .SetCondition([this]() { return CanReturnHome; })
                               .AddTransitionUpdateAction(goHome));
    return states;
}

// Reached at the start and again after the walk to the offer point. StartAction() belongs to the
// first case; in the second, _isTurning or _isOnOfferPoint is set and holds him in place.
void RichCustomer::EnterWaiting() {
    SetAnimatorInteger(RunToIdle, 1);
    // Back at the offer point after the walk there, he waits for the turn to end, not for a new walk.
    if (!_isOnOfferPoint && !_isTurning) {
        StartAction();
    }
}

// Turns him to the point's rotation and lets the tween's end, not the arrival, mark him as waiting
// for the player. The guard keeps a second arrival from starting another turn.
void RichCustomer::TurnToOfferPoint() {
    if (_isOnOfferPoint || _isTurning) {
        return;
    }
    const RichCustomerOfferPoint* const point = _richCustomerOfferPoint.Get();
    if (point == nullptr) {
        return;  // nowhere to wait: he stands until the offer point appears or the night sends him home
    }
    _isTurning = true;
    // The tween can finish after he was destroyed, so the callback holds a Ref and resolves it
    // instead of capturing this.
    const Engine::Ref<RichCustomer> self(this);
    Tweening::DORotate(transform(), point->transform()->eulerAngles(), TurnSeconds).OnComplete([self]() {
        if (RichCustomer* const customer = self.Get()) {
            customer->OnOfferPoint();
        }
    });
}

void RichCustomer::OnOfferPoint() {
    // Cleared before the early return, so that a customer sent home in mid-turn is not left marked
    // as turning.
    _isTurning = false;
    if (CanReturnHome) {
        return;  // sent home during the turn
    }
    _isOnOfferPoint = true;
    ShowTrigger(true);
    // He stands still from here on; ActivateRichCustomer and ImmediatelyReturnHome switch the
    // agent on again before he has to walk.
    SetActivenessOfNavMeshAgent(false);
    if (_canActivateRichCustomerCamera) {
        ActivateRichCustomerCamera(transform());
    }
    // Raised last, when the trigger is shown and IsOnOfferPoint() is already true for the
    // listeners. RichCustomerSystem starts an offer timer on its OnOfferPointEvent.
    Raise(OnOfferPointEvent, transform());
}

void RichCustomer::ActivateRichCustomerCamera(Engine::Transform* target) {
    // Spent before the lookup, so a scene without a CameraSystem logs the warning once for this
    // enable and not again.
    _canActivateRichCustomerCamera = false;
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::CameraSystem* const    cameras =
        host != nullptr ? host->GetSystem<QuorVella::CameraSystem>() : nullptr;
    if (cameras == nullptr) {
        Engine::Debug::LogWarning("RichCustomer: the scene has no CameraSystem to show the rich customer.");
        return;
    }
    auto move = std::make_shared<QuorVella::CameraAnimation>(target, 1.5f, 8.0f);
    move->SetRotation(25, 0, 0);
    cameras->AddTarget(move);
}

void RichCustomer::ShowTrigger(bool show) {
    if (RichCustomerTrigger* const trigger = richCustomerTrigger.Get()) {
        trigger->gameObject()->SetActive(show);
    }
}

// Accepts the offer. A second activation, or one that comes when he is already due home, changes
// nothing.
void RichCustomer::ActivateRichCustomer() {
    if (_richCustomerIsActive || CanReturnHome) {
        return;
    }
    _richCustomerIsActive = true;
    if (!_isOnOfferPoint) {
        return;  // accepted on his way: the search starts once he waits at the offer point
    }
    ShowTrigger(false);
    SetActivenessOfNavMeshAgent(true);
    // Set before AssignMachine, which clears it again when there is no machine. Set afterwards, it
    // would undo that clearing and SearchMachine would stay blocked.
    _assignMachineIsStart = true;
    Queue::DeviceQueue* const queue = DeviceQueue();
    AssignMachine(queue != nullptr ? queue->GetRandomMachine() : nullptr);
}

// Runs on every update of the waiting state and does nothing until he is at the point with an
// accepted offer. It then covers an acceptance made during his walk and retries after a search
// that found no machine. A machine already assigned, or an assignment still in its wait, stops it.
void RichCustomer::SearchMachine() {
    if (!_isOnOfferPoint || !_richCustomerIsActive || _assignMachineIsStart ||
        assignedMachines.Get() != nullptr) {
        return;
    }
    _assignMachineIsStart = true;
    Queue::DeviceQueue* const queue = DeviceQueue();
    AssignMachine(queue != nullptr ? queue->GetRandomMachine() : nullptr);
}

void RichCustomer::AssignMachine(QuorVella::Machines* machine) {
    AssignMachineAsync(Engine::Ref<QuorVella::Machines>(machine)).Forget();
}

// Claims the machine, waits AssignWaitMs (2000 ms, so two seconds), then checks that the claim
// still holds before moving anyone. On success _assignMachineIsStart stays true, which keeps
// further searches from starting.
Engine::Task<void> RichCustomer::AssignMachineAsync(Engine::Ref<QuorVella::Machines> machine) {
    // Stored before the wait: SearchMachine sees it as taken, and the check after the wait can
    // tell whether another assignment replaced it.
    assignedMachines = machine;
    if (machine.Get() == nullptr) {
        CanWalk = false;
        _assignMachineIsStart = false;
        co_return;
    }
    try {
        // The wait ends with him: night may send him home and remove him meanwhile.
        co_await Engine::Owned(this, Engine::Delay(AssignWaitMs, destroyCancellationToken()));
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // Resolved again because the machine may have been destroyed during the wait. A changed
    // assignedMachines means a later assignment took over, and this one must not act.
    QuorVella::Machines* const target = machine.Get();
    if (target == nullptr || CanReturnHome || assignedMachines.Get() != target) {
        _assignMachineIsStart = false;
        if (target == nullptr && !CanReturnHome) {
            assignedMachines = nullptr;  // the machine went away: the search tries again
        }
        co_return;
    }
    // Reported when he takes the machine, before he has walked to it; richCustomersServed is
    // counted later, when play begins.
    Managers::AchievementManager::Report(AchievementProgressionType::VipCustomer, 1);
    if (Customers::BaseCustomerAI* const current = target->GetActiveCustomer();
        current != nullptr && current != this) {
        target->RemoveCustomerFromDevice();
    }
    // Must be set before he sets off: on arrival without CanPlay the transition to waiting would
    // match instead of the one to playing.
    CanPlay = true;
    StartAction();
}

void RichCustomer::DropTokenWhileWalk() {
    DropTokenWhileWalkAsync().Forget();
}

// Drops one token per interval, waiting before each. With the default of 5 tokens and 200 ms the
// trail lasts about one second and its first token falls 200 ms after the start.
Engine::Task<void> RichCustomer::DropTokenWhileWalkAsync() {
    const General::GameManager* const host = General::GameManager::Instance();
    PoolManager* const                pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
    ObjectPools::Poolable<Collectables::Token>* holder = nullptr;
    try {
        holder = pools != nullptr ? pools->AccessPoolWithType<Collectables::Token>(PoolType::PurpleJeton)
                                  : nullptr;
    } catch (const std::exception&) {
        holder = nullptr;  // told below
    }
    if (holder == nullptr || holder->Pool == nullptr) {
        Engine::Debug::LogError("RichCustomer: the scene has no PurpleJeton pool for his token trail.");
        co_return;
    }
    // holder is a raw pointer that would dangle if the pool were destroyed during a wait, so this
    // Ref is tested after each one.
    const Engine::Ref<Engine::Behaviour> poolAlive(holder);
    try {
        for (int32_t i = 0; i < dropTokenAmountWhileWalking; ++i) {
            // The trail ends with him.
            co_await Engine::Owned(this, Engine::Delay(TrailIntervalMs, destroyCancellationToken()));
            if (poolAlive.Get() == nullptr) {
                co_return;
            }
            Collectables::Token* const token = holder->Pool->Get();
            token->SetGravity(false);
            token->transform()->set_position(transform()->position() + glm::vec3(0, 1, 0));
            // The token lands TrailDistance behind where he is now. Standing at z = 10 and facing
            // +z, he leaves it at z = 7.75, raised by its resting lift.
            glm::vec3 behind = transform()->position() - TrailDistance * transform()->forward();
            behind.y += token->RestingLift();  // lying on the ground he walks on
            Quorvella::Core::ItemDropper::Drop(token->transform(), behind, 0.5f, true, Tweening::Ease::InQuad,
                                               1, 1);
            token->SetGravity(true);
        }
    } catch (const Engine::OperationCanceledException&) {
        // He is going away.
    } catch (const std::exception& error) {
        // The task was started with Forget(), so no caller awaits it to receive the error; it is
        // logged here instead.
        Engine::Debug::LogError(std::string("A rich customer's token trail failed: ") + error.what());
    }
}

void RichCustomer::EnterPlaying() {
    QuorVella::Machines* const machine = assignedMachines.Get();
    // The machine can vanish while he walks to it. He then goes home, as there is nothing to play.
    if (machine == nullptr) {
        ImmediatelyReturnHome();
        return;
    }
    // Someone took the machine during his walk: he gives way to the rich customer, so that one
    // machine never serves two plays at once.
    if (machine->IsWorking() && machine->GetActiveCustomer() != this) {
        machine->RemoveCustomerFromDevice();
    }
    // Counted after the null check, so a walk to a machine that vanished does not count as a
    // served customer.
    ++QuorVella::CentreRunCounters::Current().richCustomersServed;
    machine->StartWorking(this, true).Forget();
    if (const auto& meshes = machine->DeviceMeshes()) {
        SetAnimatorBool(meshes->AnimationName, true);
    }
}

// Lets the base finish its part first. Setting CanReturnHome last matters, since it opens the
// transition from playing to walking, and he would otherwise set off before the base had ended the
// play.
Engine::Task<void> RichCustomer::StopPlaying(std::string animationName, bool isArcade) {
    co_await Engine::Owned(this, BaseCustomerAI::StopPlaying(animationName, isArcade));
    if (isArcade) {
        IsPlaying = false;
    }
    CanReturnHome = true;
}

void RichCustomer::ImmediatelyReturnHome() {
    ShowTrigger(false);
    // OnOfferPoint may have switched the agent off, so it is switched on before the base sends him
    // home.
    SetActivenessOfNavMeshAgent(true);
    BaseCustomerAI::ImmediatelyReturnHome();
}

void RichCustomer::Leave() {
    // Raised before Destroy, while he still exists; RichCustomerSystem stops its timers on its
    // ResetEvent.
    Raise(ResetEvent);
    Engine::Destroy(gameObject());
}

}  // namespace Customers::RichCustomerSystem
