/*
 * Tells rich customers over the event bus where to wait, with no direct link between the two.
 * Announcing on enable reaches customers already listening, and answering RichCustomerSpawnedEvent
 * reaches later ones, so either side may appear first.
 */
#include "centre/customers/RichCustomerOfferPoint.h"

#include "centre/customers/RichCustomer.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"

namespace Customers::RichCustomerSystem {

ENGINE_REGISTER_COMPONENT(RichCustomerOfferPoint);

void RichCustomerOfferPoint::OnEnable() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_eventSubscribed) {
        bus->AddListener(RichCustomerSpawnedEvent, this);
        _eventSubscribed = true;
    }
    TriggerOfferPoint();
}

void RichCustomerOfferPoint::OnDisable() {
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus == nullptr) {
        // Without a bus nothing can be removed or announced, but the flag is still reset so the
        // next enable subscribes again.
        _eventSubscribed = false;
        return;
    }
    if (_eventSubscribed && bus->HasEvent(RichCustomerSpawnedEvent)) {
        bus->RemoveListener(RichCustomerSpawnedEvent, this);
    }
    _eventSubscribed = false;
    bus->TriggerEvent(RichCustomer::OnDisableOfferPointEvent);
}

void RichCustomerOfferPoint::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType == RichCustomerSpawnedEvent) {
        TriggerOfferPoint();
    }
}

void RichCustomerOfferPoint::TriggerOfferPoint() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        // std::any(this) holds exactly a RichCustomerOfferPoint*, the type RichCustomer::OnEvent
        // casts to; another pointer type would be ignored there.
        bus->TriggerEvent(RichCustomer::OnEnableOfferPointEvent, std::any(this));
    }
}

}  // namespace Customers::RichCustomerSystem
