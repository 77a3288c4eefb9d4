#pragma once

#include "centre/CentreRunCounters.h"
#include "centre/characters/HumanAI.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Canvas;
class GameObject;
class Image;
class Sprite;
}  // namespace Engine

namespace QuorVella {
class Machines;
}  // namespace QuorVella

namespace Queue {
class DeviceQueue;
}  // namespace Queue

namespace FSM {
class FSMState;
}  // namespace FSM

namespace Customers {

// What every customer shares: the queue and play flags its state machine reads, the anger that
// grows while it waits in the queue, the happy and angry events, the play and leave routines and
// the return home at night. Its asynchronous routines only set flags; the next physics step acts
// on them. State 2 of every subclass's list is its queueing state.
class BaseCustomerAI : public AI::HumanAI {
public:
    static constexpr const char* OnCustomerAvailableEvent = "OnCustomerAvailable";
    static constexpr const char* WhenCustomerHappyEvent = "WhenCustomerHappy";
    static constexpr const char* WhenCustomerAngryEvent = "WhenCustomerAngry";
    static constexpr size_t      QueueingStateIndex = 2;
    static constexpr size_t      AngryEmojiIndex = 4;
    static constexpr int64_t     SeatedBeforeHomeMs = 2000;  // a customer sent home from a seat sits on
    static constexpr float       EmojiHeight = 3.0f;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // Seats the customer at its machine and counts a happy customer.
    virtual void StartPlaying(bool isArcade);
    // The end of a use: a happy face, the machine's animation off, a short rest.
    virtual Engine::Task<void> StopPlaying(std::string animationName, bool isArcade);
    virtual void               AssignMachine(QuorVella::Machines* machine);
    virtual void               ImmediatelyReturnHome();
    virtual void               ResetData();
    // A new place in the queue; ignored once a machine is assigned or the customer goes home.
    void MoveInPlayQueue(const glm::vec3& position);
    // The machine ran out of energy under the customer: it leaves angry.
    void             OnEnergyCutoff();
    void             SetHomePoint(const glm::vec3& point) { _homePoint = point; }
    const glm::vec3& HomePoint() const { return _homePoint; }
    void             SetActivenessOfNavMeshAgent(bool active);
    void             StartAction() { CanWalk = true; }

    // Device uses started and angry exits since the run started.
    static int32_t CustomersServedThisRun() {
        return QuorVella::CentreRunCounters::Current().customersServed;
    }
    static int32_t CustomersAngryThisRun() { return QuorVella::CentreRunCounters::Current().customersAngry; }

    QuorVella::Machines* AssignedMachine() const { return assignedMachines.Get(); }
    int32_t              AngerLevel() const { return _angerLevel; }

    bool      CanReturnHome = false;
    bool      CanWalk = false;
    bool      CanWaitPlayQueue = false;
    bool      IsInPlayQueue = false;
    bool      CanPlay = false;
    bool      IsPlaying = false;
    bool      CanReturnHomeForWalk = false;
    glm::vec3 InPlayQueuePos{0, 0, 0};

    Engine::Ref<QuorVella::Machines>             assignedMachines;
    int32_t                                      maxAngerLevel = 30;  // queueing seconds tolerated
    Engine::Ref<Engine::GameObject>              angerArea;
    Engine::Ref<Engine::Image>                   angerIcon;
    Engine::Ref<Engine::Image>                   angerSlider;
    std::vector<std::shared_ptr<Engine::Sprite>> angerIconSprites;
    Engine::Ref<Engine::Canvas>                  canvas;
    std::vector<Engine::Ref<Engine::GameObject>> emojis;  // entry 4 is the angry face

protected:
    // The five states every customer's list holds.
    struct CustomerStates {
        FSM::FSMState* arrival;
        FSM::FSMState* walking;
        FSM::FSMState* queueing;
        FSM::FSMState* playing;
        FSM::FSMState* leaving;
    };

    void StartWalkingAnimation() override;
    void StopWalkingAnimation() override;

    // What every customer's states share: the arrival's idle pose and queue place, and the moves
    // between arriving, walking, queueing, playing and leaving, with the way home at night from
    // each. A kind adds its own states' actions and moves after these (an earlier move wins).
    void AddSharedTransitions(const CustomerStates& states);
    // Leaving the queue for the machine handed out; a kind that wants the HUD arrow on him asks
    // for it here. Nothing for the ordinary customer.
    virtual void OnHeadingForMachine() {}
    // Entering the queue: a random idle pose, and the first time the customer is counted as
    // waiting and its anger starts.
    void StartPlayQueue();
    // Sitting down at the assigned machine, which must still be free; else home at once.
    void EnterPlaying();
    void ExitPlayQueue();
    void UpdateAngerBar();
    void CreateAngryEmoji();
    // Counts the seconds spent in `stateIndex` until the customer leaves the queue or reaches
    // maxAngerLevel; in the second case it goes home angry and leaves the queue.
    Engine::Task<void> StartAnger(size_t iconIndex, glm::vec3 iconScale, size_t stateIndex,
                                  std::function<void()> leaveAction);
    // The waits of the return home: a seated customer sits on for SeatedBeforeHomeMs first.
    Engine::Task<void>         ReturnHomeAsync();
    void                       SetAnimatorInteger(int id, int value);
    void                       SetAnimatorBool(const std::string& name, bool value);
    void                       ShowEmoji(size_t index, bool parented);
    static void                Raise(const char* eventType, const std::any& payload = {});
    static Queue::DeviceQueue* DeviceQueue();

    int32_t             _angerLevel = 0;
    uint32_t            _angerRun = 0;  // which anger loop is current; an older one stops
    glm::vec3           _homePoint{0, 0, 0};
    Engine::SignalToken _nightToken;
};

}  // namespace Customers
