#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"

#include <any>
#include <string_view>

namespace Customers::RichCustomerSystem {

// Where the rich customer waits for the player, facing its rotation. It tells every rich customer
// where it is when it is enabled and again whenever a new one is created
// ("OnEnableRichCustomerOfferPoint" with itself), and that it is gone when it is disabled.
class RichCustomerOfferPoint final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("RichCustomerOfferPoint")

public:
    static constexpr const char* RichCustomerSpawnedEvent = "RichCustomerSpawned";

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void TriggerOfferPoint();

private:
    bool _eventSubscribed = false;
};

}  // namespace Customers::RichCustomerSystem
