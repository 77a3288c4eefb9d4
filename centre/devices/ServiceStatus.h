#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <any>
#include <cstddef>
#include <string_view>
#include <vector>

namespace QuorVella {

class IService;
class Machines;

// The scene's list of vending machines free to serve, in the order they became free. A vending
// machine announces itself ("OnVendingMachineAvailable") whenever a status check finds it free by
// day, and a customer who has played takes the first one out. A machine is listed at most once;
// the list is never cleared, and a destroyed machine is skipped when handed out.
class ServiceStatus final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("ServiceStatus")

public:
    static constexpr const char* OnVendingMachineAvailableEvent = "OnVendingMachineAvailable";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Appends the machine unless it is listed already.
    void AddAvailableVendingMachine(IService* service);
    void RemoveAvailableVendingMachine(IService* service);
    // Some listed machine is still there.
    bool CheckAvailableVendingMachines() const;
    // Removes and returns the machine free longest, or nullptr when none is listed.
    Machines* GetRandomVendingMachine();

    size_t Count() const { return _availableVendingMachines.size(); }

    // The payload must be an IService*; any other type is the sender's fault and throws.
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

private:
    void DropDestroyed();

    std::vector<Engine::Ref<Machines>> _availableVendingMachines;  // a handful: searched in place
    bool                               _listening = false;
};

}  // namespace QuorVella
