#pragma once

#include "centre/customers/BaseCustomerAI.h"
#include "platform/engine/Ref.h"

namespace QuorVella {
class ServiceStatus;
}  // namespace QuorVella

namespace Customers {

// The ordinary customer: walks to its queue place, waits for a machine, plays and goes home.
// States: 0 arrival, 1 walking, 2 queueing, 3 playing, 4 vending, 5 leaving (back to the pool).
class CenterCustomer final : public BaseCustomerAI {
    ENGINE_COMPONENT("CenterCustomer")

public:
    enum class StatesFromMachines : int32_t { Home = 0, Vending = 1 };

    void OnEnable() override;

    void               StartPlaying(bool isArcade) override;
    Engine::Task<void> StopPlaying(std::string animationName, bool isArcade) override;
    void               ImmediatelyReturnHome() override;
    void               ResetData() override;
    void               AssignVending(QuorVella::Machines* machine);
    StatesFromMachines GetStateFromPlay() const { return _statesFromPlay; }
    bool               IsVending() const { return _isVending; }

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override;

private:
    void EnterVending();
    void Leave();
    // Where to go after playing: to the vending machine free longest, when the scene's list has
    // one, else home.
    void                      SetRandomStateFromPlay();
    QuorVella::ServiceStatus* ServiceList();
    bool                      Arrived() const { return IsDestinationReached(); }

    bool                                  _canVending = false;
    bool                                  _isVending = false;
    StatesFromMachines                    _statesFromPlay = StatesFromMachines::Home;
    Engine::Ref<QuorVella::ServiceStatus> _serviceStatus;  // from the scene registry
};

}  // namespace Customers
