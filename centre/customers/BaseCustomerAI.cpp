/*
 * Runs the part of a visit that the kinds of customer share: waiting in line, walking to a
 * machine, using it and going home. Calls such as AssignMachine and ImmediatelyReturnHome set
 * plain flags, and the transitions built in AddSharedTransitions read those flags and choose the
 * next destination. The timed parts are coroutines started without being awaited, so other calls
 * can change the flags while a wait is pending. Entering the line starts StartAnger, which ends
 * when the customer leaves the line or loses patience. Nightfall, lost patience and an energy
 * cutoff all go through the virtual ImmediatelyReturnHome, where a subclass adds its own cleanup.
 */
#include "centre/customers/BaseCustomerAI.h"

#include "centre/characters/FSMState.h"
#include "centre/characters/FSMTransition.h"

#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/DayNightCycle.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

namespace Customers {
namespace {

// A customer left angry: the wallet's cash, the map's cash id, the broken devices and the machines
// opened on this map (as the map document counts them; nothing is written when it has none).
void ReportLostCustomer() {
    const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find();
    if (analytics == nullptr) {
        return;
    }
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::SceneSystem> scenes =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SaveSystem>() : nullptr;
    const QuorVella::SavedData* const       map = saves != nullptr ? saves->MapSavedData() : nullptr;
    const QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    const General::GameManager* const       host = General::GameManager::Instance();
    // A missing wallet, scene system, host or map document is replaced by zero or empty text, so
    // the event is still sent with whatever is known.
    analytics->LostCustomer(wallet != nullptr ? wallet->GetCash() : 0,
                            scenes != nullptr ? scenes->SceneCashName().value_or("") : std::string(),
                            host != nullptr ? host->BrokenDeviceCount : 0,
                            map != nullptr ? map->FindCount(QuorVella::Machines::OpenedMachineCountInMapKey,
                                                            0, QuorVella::SavedData::CounterLimit)
                                                 .value_or(0)
                                           : 0);
}

}  // namespace

using FSM::FSMTransition;

void BaseCustomerAI::Reflect(Engine::Fields& fields) {
    AI::HumanAI::Reflect(fields);
    fields.Field("maxAngerLevel", maxAngerLevel);
    fields.Field("angerArea", angerArea);
    fields.Field("angerIcon", angerIcon);
    fields.Field("angerSlider", angerSlider);
    fields.Field("angerIconSprites", angerIconSprites);
    fields.Field("canvas", canvas);
    fields.Field("emojis", emojis);
}

void BaseCustomerAI::OnEnable() {
    // The token guards against a second subscription while one is still held. The handler calls a
    // virtual method, so a subclass's own return home runs at nightfall.
    if (!_nightToken.IsValid()) {
        _nightToken = QuorVella::DayNightCycle::OnNightStart.Subscribe([this]() { ImmediatelyReturnHome(); },
                                                                       gameObject()->SharedComponent(this));
    }
    SetState();
}

void BaseCustomerAI::OnDisable() {
    // The exchange leaves an empty token behind, which lets the next OnEnable subscribe again when
    // a pooled customer is reused.
    QuorVella::DayNightCycle::OnNightStart.Unsubscribe(std::exchange(_nightToken, Engine::SignalToken{}));
}

Queue::DeviceQueue* BaseCustomerAI::DeviceQueue() {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    return assets != nullptr ? assets->DeviceQueue.Get() : nullptr;
}

void BaseCustomerAI::Raise(const char* eventType, const std::any& payload) {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(eventType, payload);
    }
}

void BaseCustomerAI::StartWalkingAnimation() {
    SetAnimatorInteger(RunToIdle, 0);
    if (Engine::Animator* const body = animator.Get()) {
        body->SetBool(Run, true);
    }
}

void BaseCustomerAI::StopWalkingAnimation() {
    if (Engine::Animator* const body = animator.Get()) {
        body->SetBool(Run, false);
    }
}

void BaseCustomerAI::SetAnimatorInteger(int id, int value) {
    if (Engine::Animator* const body = animator.Get()) {
        body->SetInteger(id, value);
    }
}

void BaseCustomerAI::SetAnimatorBool(const std::string& name, bool value) {
    // A machine whose mesh data names no animation passes an empty string, which must not reach
    // the animator.
    if (Engine::Animator* const body = animator.Get(); body != nullptr && !name.empty()) {
        body->SetBool(name, value);
    }
}

void BaseCustomerAI::SetActivenessOfNavMeshAgent(bool active) {
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        agent->set_enabled(active);
    }
}

void BaseCustomerAI::AssignMachine(QuorVella::Machines* machine) {
    assignedMachines = Engine::Ref<QuorVella::Machines>(machine);
    // The flag alone moves nobody: a queueing customer leaves the line for the machine on it, and
    // a walking one sits down on it after arriving.
    CanPlay = true;
}

void BaseCustomerAI::MoveInPlayQueue(const glm::vec3& position) {
    // Without this guard a late shuffle of the line would set CanWalk and CanWaitPlayQueue again
    // and pull a customer back who already has a machine or is going home.
    if (CanPlay || CanReturnHome) {
        return;
    }
    InPlayQueuePos = position;
    CanWalk = true;
    CanWaitPlayQueue = true;
}

void BaseCustomerAI::ExitPlayQueue() {
    // Clearing this flag is what stops the anger loop, which notices it after its current
    // one-second wait. Calling this method twice does no harm, and it does happen: the loop's
    // leaveAction calls it again.
    IsInPlayQueue = false;
    if (Engine::Canvas* const overhead = canvas.Get()) {
        overhead->gameObject()->SetActive(false);
    }
    _angerLevel = 0;
}

void BaseCustomerAI::UpdateAngerBar() {
    if (Engine::Image* const bar = angerSlider.Get()) {
        // The casts keep the division from truncating: level 12 of 30 fills 0.4 of the bar. A
        // limit of zero or less shows a full bar and avoids dividing by zero.
        bar->set_fillAmount(
            maxAngerLevel > 0 ? static_cast<float>(_angerLevel) / static_cast<float>(maxAngerLevel) : 1.0f);
    }
}

// Clones the chosen face above the customer for one second. An index past the end or an empty slot
// shows nothing, so a kind with fewer faces needs no special case. A parented face follows the
// customer, while an unparented one stays behind when he walks off.
void BaseCustomerAI::ShowEmoji(size_t index, bool parented) {
    if (index >= emojis.size()) {
        return;
    }
    const Engine::GameObject* const original = emojis[index].Get();
    if (original == nullptr) {
        return;
    }
    const glm::vec3     above = transform()->position() + glm::vec3(0, EmojiHeight, 0);
    Engine::GameObject* emoji = Engine::Instantiate(original, above, glm::quat(1, 0, 0, 0));
    if (parented) {
        emoji->transform()->SetParent(transform(), true);
    }
    emoji->SetActive(true);
    Engine::Destroy(emoji, 1.0f);
}

void BaseCustomerAI::CreateAngryEmoji() {
    ShowEmoji(AngryEmojiIndex, false);
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's temporary scale or lambda would dangle after the first wait.
Engine::Task<void> BaseCustomerAI::StartAnger(size_t iconIndex, glm::vec3 iconScale, size_t stateIndex,
                                              std::function<void()> leaveAction) {
    // Each start takes a new number, which retires a loop still sleeping from an earlier stay.
    // Without it, a customer who left and rejoined the line within a second would be counted by
    // two loops.
    const uint32_t run = ++_angerRun;
    try {
        if (Engine::Image* const icon = angerIcon.Get()) {
            if (iconIndex < angerIconSprites.size()) {
                icon->set_sprite(angerIconSprites[iconIndex]);
            }
            icon->transform()->set_localScale(iconScale);
        }
        UpdateAngerBar();
        const FSM::FSMState* const queueing =
            stateIndex < _states.size() ? _states[stateIndex].get() : nullptr;
        // One pass takes a second, but only seconds that end in the queueing state raise the
        // level. With a limit of 30 and three passes spent walking up, the customer gives up after
        // about 33 seconds. A limit of zero skips the loop and sends him home at once.
        while (_angerLevel < maxAngerLevel && IsInPlayQueue && run == _angerRun) {
            co_await Engine::Owned(this, Engine::Delay(1000, destroyCancellationToken()));
            if (run != _angerRun) {
                co_return;  // a newer stay in the queue counts its own anger
            }
            // Walking up to a new place in the queue does not count.
            if (IsInPlayQueue && _currentState == queueing) {
                // The overhead display opens with the first counted second, so a customer served
                // sooner never shows it.
                if (_angerLevel == 0) {
                    if (Engine::Canvas* const overhead = canvas.Get()) {
                        overhead->gameObject()->SetActive(true);
                        overhead->transform()->set_localEulerAngles({-30, 0, 0});
                    }
                    if (Engine::GameObject* const area = angerArea.Get()) {
                        area->SetActive(true);
                    }
                }
                ++_angerLevel;
                UpdateAngerBar();
            }
        }
        if (run != _angerRun) {
            co_return;
        }
        if (Engine::GameObject* const area = angerArea.Get()) {
            area->SetActive(false);
        }
        // This is tested before the anger is acted on, so a customer who left the line during the
        // very last second is not treated as lost.
        if (!IsInPlayQueue) {
            leaveAction();
            co_return;
        }
        CreateAngryEmoji();
        ImmediatelyReturnHome();
        // The base return home leaves the level alone, so it is cleared here for kinds that do not
        // call ExitPlayQueue on the way.
        _angerLevel = 0;
        ++QuorVella::CentreRunCounters::Current().customersAngry;
        ReportLostCustomer();
        Raise(WhenCustomerAngryEvent);
        // This customer leaves, whoever stands at the head: the head keeps its place, and the
        // customer going home is never handed a machine.
        if (Queue::DeviceQueue* const queue = DeviceQueue()) {
            queue->LeaveFromQueue(this);
        }
    } catch (const Engine::OperationCanceledException&) {
        // The customer is going away.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("A customer's anger failed: ") + error.what());
    }
}

// Runs for arcade and vending uses alike, so a customer who plays and then buys something counts
// as served twice. Only an arcade use raises IsPlaying, which holds him in the playing state until
// StopPlaying of his kind or the return home clears it.
void BaseCustomerAI::StartPlaying(bool isArcade) {
    ++QuorVella::CentreRunCounters::Current().customersServed;
    Raise(WhenCustomerHappyEvent);
    if (QuorVella::Machines* const machine = assignedMachines.Get()) {
        if (const Engine::Transform* const seat = machine->SeatPosition()) {
            // Walking ends only near the seat, so the customer is placed and turned exactly here.
            transform()->SetPositionAndRotation(seat->position(), seat->rotation());
        }
    }
    if (isArcade) {
        IsPlaying = true;
    }
}

// Takes about 2.25 seconds in all: 250 ms before the animation ends and 2000 ms of rest. The name
// is copied into the coroutine because it is needed after the first wait, when the caller's string
// may be gone.
Engine::Task<void> BaseCustomerAI::StopPlaying(std::string animationName, bool /*isArcade*/) {
    try {
        if (emojis.size() > 1) {
            ShowEmoji(static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(emojis.size()) - 1)),
                      true);
        }
        co_await Engine::Owned(this, Engine::Delay(250, destroyCancellationToken()));
        SetAnimatorBool(animationName, false);
        // The machine is let go before the rest, so a return home that starts during the rest
        // finds none and skips its own seated pause.
        assignedMachines = nullptr;
        co_await Engine::Owned(this, Engine::Delay(2000, destroyCancellationToken()));
        SetAnimatorInteger(RunToIdle, 1);
    } catch (const Engine::OperationCanceledException&) {
        // The customer is going away.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("A customer failed to end its play: ") + error.what());
    }
}

void BaseCustomerAI::ImmediatelyReturnHome() {
    ReturnHomeAsync().Forget();
}

Engine::Task<void> BaseCustomerAI::ReturnHomeAsync() {
    // The pending moves are cancelled before the wait, so the customer cannot set off for the line
    // or a machine while he is still seated.
    CanPlay = false;
    CanWalk = false;
    CanWaitPlayQueue = false;
    // Only a customer holding a machine pauses here; the others go on without a wait. The
    // animation name comes from the machine, so it has to be read before the reference is dropped.
    if (QuorVella::Machines* const machine = assignedMachines.Get()) {
        if (const auto& meshes = machine->DeviceMeshes()) {
            SetAnimatorBool(meshes->AnimationName, false);
        }
        assignedMachines = nullptr;
        co_await Engine::Owned(this, Engine::Delay(SeatedBeforeHomeMs, destroyCancellationToken()));
        SetAnimatorInteger(RunToIdle, 1);
    }
    // These two change together, after the pause. Clearing IsPlaying earlier would let a kind's
    // end-of-play moves take the customer out of his seat during the pause.
    IsPlaying = false;
    CanReturnHome = true;
    // A configured home point is preferred here, with _homePoint as the fallback.
    AssignDestination(npcConfig != nullptr ? npcConfig->homePoint : _homePoint);
}

void BaseCustomerAI::OnEnergyCutoff() {
    ImmediatelyReturnHome();
    // The face is shown at the customer's present position and is not parented, so it stays at the
    // machine as he leaves.
    CreateAngryEmoji();
    ++QuorVella::CentreRunCounters::Current().customersAngry;
    Raise(WhenCustomerAngryEvent);
}

// A flag left over from one visit would act on the next: with CanReturnHome still set, a reused
// customer would turn home straight from the arrival state.
void BaseCustomerAI::ResetData() {
    assignedMachines = nullptr;
    CanReturnHomeForWalk = false;
    CanReturnHome = false;
    CanWalk = false;
    CanWaitPlayQueue = false;
    IsInPlayQueue = false;
    CanPlay = false;
}

void BaseCustomerAI::StartPlayQueue() {
    SetAnimatorInteger(RunToIdle, Engine::Random::Range(1, 4));
    if (IsInPlayQueue) {
        return;  // moved up in the queue: already counted, and its anger goes on
    }
    // This must be set before StartAnger, whose loop runs only while it is true; otherwise the
    // loop would end at once and the customer would never lose patience.
    IsInPlayQueue = true;
    // std::any matches the exact type, so a listener has to cast the payload to BaseCustomerAI*
    // and not to a subclass pointer.
    Raise(OnCustomerAvailableEvent, static_cast<BaseCustomerAI*>(this));
    StartAnger(0, glm::vec3(1.2f), QueueingStateIndex, [this]() { ExitPlayQueue(); }).Forget();
}

void BaseCustomerAI::EnterPlaying() {
    QuorVella::Machines* const machine = assignedMachines.Get();
    // The machine was assigned before the walk and may have been taken or lost on the way, so it
    // is checked again on arrival.
    if (machine == nullptr || !machine->IsAvailable()) {
        ImmediatelyReturnHome();
        return;
    }
    machine->StartWorking(this, true).Forget();
    if (const auto& meshes = machine->DeviceMeshes()) {
        SetAnimatorBool(meshes->AnimationName, true);
    }
}

// Moves are tried in the order they are added. The homeward move therefore comes first in the
// arrival, queueing and playing states, where it beats a walk or a play that is pending at the
// same time.
void BaseCustomerAI::AddSharedTransitions(const CustomerStates& states) {
    states.arrival->AddActionOnEnter([this]() { SetAnimatorInteger(RunToIdle, 1); });
    states.arrival->AddActionOnExit([this]() {
        if (Queue::DeviceQueue* const queue = DeviceQueue()) {
            // Others may have joined while this customer was arriving, so the end of the line is
            // read again as he sets off.
            InPlayQueuePos = queue->LastCustomerPos();
        }
    });

    // The home point is read when the move happens, so a later SetHomePoint still takes effect.
    const auto goHome = [this]() { AssignDestination(HomePoint()); };

    states.arrival->AddTransition(FSMTransition(states.walking)
                                      .SetCondition([this]() { return CanReturnHome; })
                                      .AddTransitionUpdateAction(goHome));
    states.arrival->AddTransition(
        FSMTransition(states.walking)
            .SetCondition([this]() { return CheckTransitionCondition(CanWalk); })
            .AddTransitionUpdateAction([this]() { AssignDestination(InPlayQueuePos); }));

    // Reaching a destination is not enough to leave: the flag separates arriving home from
    // arriving at the line or a machine. It is raised by the homeward move below, so a way home
    // from any state passes through that move first.
    states.walking->AddTransition(FSMTransition(states.leaving).SetCondition([this]() {
        return IsDestinationReached() && CanReturnHomeForWalk;
    }));
    states.walking->AddTransition(
        FSMTransition(states.walking)
            .SetCondition([this]() { return CheckTransitionCondition(CanReturnHome); })
            .AddTransitionUpdateAction([this]() {
                CanReturnHomeForWalk = true;
                AssignDestination(HomePoint());
            }));
    states.walking->AddTransition(FSMTransition(states.queueing).SetCondition([this]() {
        return IsDestinationReached() && CheckTransitionCondition(CanWaitPlayQueue);
    }));
    states.walking->AddTransition(FSMTransition(states.playing).SetCondition([this]() {
        return IsDestinationReached() && CheckTransitionCondition(CanPlay);
    }));

    states.queueing->AddTransition(FSMTransition(states.walking)
                                       .SetCondition([this]() { return CanReturnHome; })
                                       .AddTransitionUpdateAction(goHome));
    // Moving up the line goes through walking and back to queueing. IsInPlayQueue stays true
    // throughout, so the anger pauses during the walk and then goes on from the same level.
    states.queueing->AddTransition(
        FSMTransition(states.walking)
            .SetCondition([this]() { return CanWaitPlayQueue; })
            .AddTransitionUpdateAction([this]() { AssignDestination(InPlayQueuePos); }));
    states.queueing->AddTransition(FSMTransition(states.walking)
                                       .SetCondition([this]() { return CanPlay; })
                                       .AddTransitionUpdateAction([this]() {
                                           // Leaving the line here ends the anger, so the walk to
                                           // the machine costs no patience. The target is the
                                           // seat, or the machine itself when it has none.
                                           ExitPlayQueue();
                                           QuorVella::Machines* const     machine = assignedMachines.Get();
                                           const Engine::Transform* const seat =
                                               machine != nullptr ? machine->SeatPosition() : nullptr;
                                           if (seat != nullptr) {
                                               AssignDestination(seat->position());
                                           } else if (machine != nullptr) {
                                               AssignDestination(machine->transform()->position());
                                           }
                                           OnHeadingForMachine();
                                       }));

    states.playing->AddTransition(FSMTransition(states.walking)
                                      .SetCondition([this]() { return CanReturnHome; })
                                      .AddTransitionUpdateAction(goHome));
}

}  // namespace Customers
