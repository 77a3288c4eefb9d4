#pragma once

#include "centre/customers/BaseCustomerAI.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Customers::RichCustomerSystem {

class RichCustomerOfferPoint;
class RichCustomerTrigger;

// A timed offer in person: he walks from the entrance to the offer point and waits there; once
// the offer is accepted he takes a machine (from whoever plays it), walks there dropping purple
// tokens behind him and plays it while the machine drops purple tokens. When the offer time runs
// out, or at night, he walks home, where he is removed and the spawner's period starts again.
// States: 0 waiting, 1 walking, 2 playing, 3 leaving. He never joins the device queue.
class RichCustomer final : public BaseCustomerAI, public QuorVella::IEventListener {
    ENGINE_COMPONENT("RichCustomer")

public:
    static constexpr const char* ActivatedEvent = "RichCustomerActivated";
    static constexpr const char* OfferTimeIsUpEvent = "RichCustomerOfferTimeIsUp";
    static constexpr const char* OnEnableOfferPointEvent = "OnEnableRichCustomerOfferPoint";
    static constexpr const char* OnDisableOfferPointEvent = "OnDisableRichCustomerOfferPoint";
    static constexpr const char* OnOfferPointEvent = "RichCustomerOnOfferPoint";
    static constexpr const char* ResetEvent = "RichCustomerReset";
    static constexpr const char* CanRichCustomerTimerStartKey = "CanRichCustomerTimerStart";
    static constexpr int64_t     AssignWaitMs = 2000;
    static constexpr int64_t     TrailIntervalMs = 200;
    static constexpr float       TrailDistance = 2.25f;  // behind him
    static constexpr float       TurnSeconds = 0.25f;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void ActivateRichCustomer();
    void OnOfferPoint();
    // Takes `machine` after AssignWaitMs, sending its current customer away; none lets the search
    // at the offer point try again.
    void               AssignMachine(QuorVella::Machines* machine) override;
    Engine::Task<void> StopPlaying(std::string animationName, bool isArcade) override;
    void               ImmediatelyReturnHome() override;
    void               DropTokenWhileWalk();
    void               ActivateRichCustomerCamera(Engine::Transform* target);
    void               RichCustomerOfferPointOnEnable(RichCustomerOfferPoint* point);
    void               RichCustomerOfferPointOnDisable();

    bool IsOnOfferPoint() const { return _isOnOfferPoint; }
    bool IsActive() const { return _richCustomerIsActive; }
    bool CanActivateCamera() const { return _canActivateRichCustomerCamera; }

    Engine::Ref<RichCustomerTrigger> richCustomerTrigger;
    int32_t                          dropTokenAmountWhileWalking = 5;

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override;

private:
    void               EnterWaiting();
    void               EnterPlaying();
    void               Leave();
    void               SearchMachine();
    void               ShowTrigger(bool show);
    void               TurnToOfferPoint();
    void               StopListening();
    Engine::Task<void> AssignMachineAsync(Engine::Ref<QuorVella::Machines> machine);
    Engine::Task<void> DropTokenWhileWalkAsync();
    bool               Arrived() const { return IsDestinationReached(); }

    Engine::Ref<RichCustomerOfferPoint> _richCustomerOfferPoint;
    bool                                _assignMachineIsStart = false;  // a machine search is running
    bool                                _richCustomerIsActive = false;  // the offer was accepted
    bool                                _isOnOfferPoint = false;        // arrived and turned
    bool                                _isTurning = false;             // the arrival turn plays
    bool                                _canActivateRichCustomerCamera = false;
    bool                                _listening = false;
};

}  // namespace Customers::RichCustomerSystem

namespace Customers {
using RichCustomerSystem::RichCustomer;
}  // namespace Customers
