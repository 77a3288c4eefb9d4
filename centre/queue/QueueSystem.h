#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <deque>

#include <glm/vec3.hpp>

namespace QuorVella {
class Machines;
}  // namespace QuorVella

namespace Customers {
class BaseCustomerAI;
}  // namespace Customers

namespace Queue {

// A line of customers waiting for free services: where the next customer stands, whether there
// is room, the waiting customers head first and the free services oldest first (no duplicates).
// The head place is the queue's own position; each further place lies customerDistance on, up to
// the far end customerSpawnLimit along z.
class QueueSystem : public Engine::Behaviour {
public:
    void Reflect(Engine::Fields& fields) override;

    bool HasEmptyPlace() const { return _customerCountCache < maxCustomerCountOnQueue; }
    // The place behind the customers counted so far, held at the far end's z.
    glm::vec3 LastCustomerPos() const;
    // By day the customer joins the line; at night it is sent home.
    void AddCustomerToQueue(Customers::BaseCustomerAI* customer);
    void AddServiceToQueue(QuorVella::Machines* service);
    // The oldest free service, or none.
    QuorVella::Machines*       RemoveServiceFromQueue();
    Customers::BaseCustomerAI* RemoveCustomer();
    void                       ResetQueueCache() { _customerCountCache = 0; }
    // Hands the head customer the service free longest.
    void MoveNpcToService();
    // Sends every waiting customer home and empties the line.
    void NightStart();

    virtual Customers::BaseCustomerAI* RemoveCustomerFromQueue() = 0;
    // Takes `customer` out of the line, wherever it stands.
    virtual void LeaveFromQueue(Customers::BaseCustomerAI* customer) = 0;
    virtual void OrganiseQueue() = 0;

    int32_t CustomerCountCache() const { return _customerCountCache; }
    void    set_CustomerCountCache(int32_t value) { _customerCountCache = value; }
    int32_t CustomerCountOnQueue() const { return _customerCountOnQueue; }
    bool    IsOrganising() const { return _isOrganising; }
    size_t  WaitingCustomers() const { return customers.size(); }
    size_t  FreeServices() const { return availableServices.size(); }

    int32_t   maxCustomerCountOnQueue = 10;
    glm::vec3 customerDistance{0, 0, 1.5f};
    glm::vec3 customerSpawnLimit{0, 0, 0};  // only z is used

protected:
    // Both hold handles: a destroyed customer or machine is skipped when it comes up.
    std::deque<Engine::Ref<QuorVella::Machines>>       availableServices;
    std::deque<Engine::Ref<Customers::BaseCustomerAI>> customers;
    int32_t                                            _customerCountCache = 0;
    int32_t                                            _customerCountOnQueue = 0;
    bool                                               _isOrganising = false;
};

}  // namespace Queue
