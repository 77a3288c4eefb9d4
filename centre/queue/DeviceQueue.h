#pragma once

#include "centre/queue/QueueSystem.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Signal.h"

#include <vector>

namespace Queue {

// The queue in front of a centre's arcade machines: customers announce themselves when they reach
// their place ("OnCustomerAvailable"), machines when they become free ("OnArcadeMachineAvailable"),
// and every frame by day the head customer is handed the machine free longest. It registers in
// the scene's registry (GameAssets) so that customers and the spawner find it.
class DeviceQueue final : public QueueSystem, public QuorVella::IEventListener {
    ENGINE_COMPONENT("DeviceQueue")

public:
    static constexpr float OrganiseTolerance = 1.0f;  // units on z a waiting customer may stand off

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    DeviceQueue&               AssignCustomerLimitPos(const glm::vec3& position);
    Customers::BaseCustomerAI* RemoveCustomerFromQueue() override;
    void                       LeaveFromQueue(Customers::BaseCustomerAI* customer) override;
    void                       OrganiseQueue() override;
    // A free machine for a rich customer: a queued one, else a random one not waiting for repair
    // (whose customer the rich customer sends away when he takes it).
    QuorVella::Machines* GetRandomMachine();
    QuorVella::Machines* GetRandomNonRepairMachine();

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    size_t KnownMachines() const { return _allMachines.size(); }

private:
    void Register();

    std::vector<Engine::Ref<QuorVella::Machines>> _allMachines;  // arcade machines only, no seats
    Engine::SignalToken                           _dayDurationToken;
    Engine::SignalToken                           _nightToken;
    bool                                          _listening = false;
};

}  // namespace Queue
