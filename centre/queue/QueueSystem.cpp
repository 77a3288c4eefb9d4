/*
 * Pairs waiting customers with free services, first come first served on both sides. Customers and
 * services join at the back of two deques, and MoveNpcToService matches the two fronts; a subclass
 * decides how a customer leaves the line and how the rest close up. Customers are admitted and
 * served by day only, and NightStart empties the line.
 */
#include "centre/queue/QueueSystem.h"

#include "centre/customers/BaseCustomerAI.h"
#include "centre/devices/Machines.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "progression/DayNightCycle.h"

#include <algorithm>

namespace Queue {

void QueueSystem::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("maxCustomerCountOnQueue", maxCustomerCountOnQueue);
    fields.Field("customerDistance", customerDistance);
    fields.Field("customerSpawnLimit", customerSpawnLimit);
}

glm::vec3 QueueSystem::LastCustomerPos() const {
    const glm::vec3 head = transform()->position();
    const float     n = static_cast<float>(_customerCountCache);
    // With the head at z 0, steps of 1.5 and the limit at 10, six counted customers give z 9;
    // seven would give 10.5, so z is held at 10.
    if (customerSpawnLimit.z > head.z + customerDistance.z * n) {
        return head + customerDistance * n;
    }
    return {head.x, head.y, customerSpawnLimit.z};
}

void QueueSystem::AddCustomerToQueue(Customers::BaseCustomerAI* customer) {
    if (customer == nullptr) {
        return;
    }
    if (!QuorVella::DayNightCycle::IsOnDay()) {
        customer->ImmediatelyReturnHome();
        return;
    }
    ++_customerCountOnQueue;
    customers.emplace_back(customer);
    OrganiseQueue();
}

void QueueSystem::AddServiceToQueue(QuorVella::Machines* service) {
    if (service == nullptr) {
        return;
    }
    // A machine listed twice could be handed to two customers.
    const bool queued = std::any_of(
        availableServices.begin(), availableServices.end(),
        [service](const Engine::Ref<QuorVella::Machines>& free) { return free.Get() == service; });
    if (!queued) {
        availableServices.emplace_back(service);
    }
}

QuorVella::Machines* QueueSystem::RemoveServiceFromQueue() {
    while (!availableServices.empty()) {
        QuorVella::Machines* const service = availableServices.front().Get();
        availableServices.pop_front();
        if (service != nullptr) {
            return service;
        }
    }
    return nullptr;
}

Customers::BaseCustomerAI* QueueSystem::RemoveCustomer() {
    if (customers.empty()) {
        return nullptr;
    }
    Customers::BaseCustomerAI* const customer = customers.front().Get();
    customers.pop_front();
    // The count also falls for a destroyed customer, so null means either an empty line or a dead
    // handle.
    --_customerCountOnQueue;
    return customer;
}

void QueueSystem::MoveNpcToService() {
    if (!QuorVella::DayNightCycle::IsOnDay() || availableServices.empty() || customers.empty()) {
        return;
    }
    _isOrganising = true;
    QuorVella::Machines* const       service = RemoveServiceFromQueue();
    // The customer is taken only once a live service is found, so nobody leaves the line for
    // nothing.
    Customers::BaseCustomerAI* const customer = service != nullptr ? RemoveCustomerFromQueue() : nullptr;
    if (customer != nullptr) {
        customer->AssignMachine(service);
    } else if (service != nullptr) {
        availableServices.emplace_front(service);  // a customer that died in the line takes nothing
    }
    OrganiseQueue();
}

void QueueSystem::NightStart() {
    // Ends only because each RemoveCustomerFromQueue call shortens the line, even when it returns
    // null.
    while (!customers.empty()) {
        if (Customers::BaseCustomerAI* const customer = RemoveCustomerFromQueue()) {
            customer->ImmediatelyReturnHome();
        }
    }
}

}  // namespace Queue
