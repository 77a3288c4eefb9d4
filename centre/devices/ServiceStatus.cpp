/*
 * Keeps a first-in, first-out list of machines that are free to serve. The event bus brings an
 * announced machine to OnEvent, which appends it, and GetRandomVendingMachine takes the front one
 * out. Entries whose machine is gone read as null: the methods that change the list sweep them
 * out, while the const check only looks past them. The bus is listened to between OnEnable and
 * OnDisable, but the list itself survives a disable.
 */
#include "centre/devices/ServiceStatus.h"

#include "centre/devices/IService.h"
#include "centre/devices/Machines.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ServiceStatus);

void ServiceStatus::Awake() {
    _availableVendingMachines.reserve(8);
}

void ServiceStatus::OnEnable() {
    // With no bus the flag stays false, so a later enable tries again; once set, it prevents a
    // second registration.
    if (EventManager* const bus = EventManager::Instance(); bus != nullptr && !_listening) {
        bus->AddListener(OnVendingMachineAvailableEvent, this);
        _listening = true;
    }
}

void ServiceStatus::OnDisable() {
    EventManager* const bus = EventManager::Instance();
    if (_listening && bus != nullptr && bus->HasEvent(OnVendingMachineAvailableEvent)) {
        bus->RemoveListener(OnVendingMachineAvailableEvent, this);
    }
    _listening = false;
}

void ServiceStatus::DropDestroyed() {
    std::erase_if(_availableVendingMachines,
                  [](const Engine::Ref<Machines>& ref) { return ref.Get() == nullptr; });
}

void ServiceStatus::AddAvailableVendingMachine(IService* service) {
    Machines* const machine = dynamic_cast<Machines*>(service);
    if (machine == nullptr) {
        Engine::Debug::LogWarning("ServiceStatus: only devices can be listed as free vending machines.");
        return;
    }
    DropDestroyed();
    const bool listed =
        std::any_of(_availableVendingMachines.begin(), _availableVendingMachines.end(),
                    [machine](const Engine::Ref<Machines>& ref) { return ref.Get() == machine; });
    // A repeated announcement keeps the old place: with A and B listed, A announcing again leaves
    // A, B.
    if (!listed) {
        _availableVendingMachines.emplace_back(machine);
    }
}

void ServiceStatus::RemoveAvailableVendingMachine(IService* service) {
    const Machines* const machine = dynamic_cast<Machines*>(service);
    // A service that is not a Machines casts to null, and then only dead entries go.
    std::erase_if(_availableVendingMachines, [machine](const Engine::Ref<Machines>& ref) {
        return ref.Get() == nullptr || ref.Get() == machine;
    });
}

bool ServiceStatus::CheckAvailableVendingMachines() const {
    return std::any_of(_availableVendingMachines.begin(), _availableVendingMachines.end(),
                       [](const Engine::Ref<Machines>& ref) { return ref.Get() != nullptr; });
}

Machines* ServiceStatus::GetRandomVendingMachine() {
    DropDestroyed();
    if (_availableVendingMachines.empty()) {
        return nullptr;
    }
    Machines* const first = _availableVendingMachines.front().Get();
    _availableVendingMachines.erase(_availableVendingMachines.begin());
    return first;
}

void ServiceStatus::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != OnVendingMachineAvailableEvent) {
        return;
    }
    // any_cast matches the exact type, so even a pointer to a class derived from IService throws
    // std::bad_any_cast.
    AddAvailableVendingMachine(std::any_cast<IService*>(eventData));
}

}  // namespace QuorVella
