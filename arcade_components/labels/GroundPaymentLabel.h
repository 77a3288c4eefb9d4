#pragma once

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/ResourceAmounts.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

// A pad on the ground that asks for a fixed bundle of resources and completes once all of it was
// paid, over as many visits as it takes. What was paid so far is a reservation in the ledger under
// the label's transaction id, so it survives reloads and is not spendable elsewhere meanwhile; on
// completion the reservation is dropped unconsumed and the completion action runs (it is expected
// to take the real price, as an upgrade does).
//
// The label counts whatever a payer hands over against what is still unpaid, and reserves only
// what it accepted, so an overpaying payer loses nothing into the reservation.
class GroundPaymentLabel : public InteractionArea, public IInteractionHandler, public IResourceSink {
    ENGINE_COMPONENT("GroundPaymentLabel")

public:
    using Resources = ResourceAmounts;  // resource id -> amount, the ledger's cost table

    // Finds the ledger through the kit's registry.
    void Awake() override;
    // Asks again for the cost minus what the ledger holds reserved for the label.
    void OnEnable() override;

    using InteractionArea::Initialize;
    // Takes the id and the cost (none keeps the unpaid amounts empty), replays a stored reservation
    // (which completes the label when it covers the cost), then opens the area for payments.
    virtual void Initialize(std::string uniqueId, std::optional<Resources> cost,
                            std::function<void()> onPaymentComplete);
    // A new full price (the reservation is not touched); none forgets the cost and keeps the
    // unpaid amounts. Either way the area takes payments again.
    virtual void RefreshCost(std::optional<Resources> newCost);
    // Counts each amount against its id's unpaid amount (ids not asked for are ignored), reserving
    // what was accepted; completes the label when nothing is left unpaid.
    void AddResources(const Resources& payment) override;
    // Payments arrive through the payer's side of the interaction; nothing happens here.
    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // What is still to pay, as a new table; Unpaid is the label's own.
    Resources          RequestedResources() const override { return _unpaid; }
    const Resources&   Unpaid() const { return _unpaid; }
    Engine::Transform* SinkTransform() const override;
    // The label, not the payer, accounts for the amounts in the ledger.
    bool ConsumptionResponsibility() const override { return true; }
    // Raised after every payment handed to the label; may be none.

    const std::optional<Resources>& Cost() const { return _cost; }
    const std::string&              UniqueId() const { return _uniqueId; }
    // The ledger's reservation id: the payment-label prefix, ".", the unique id.
    const std::string& TransactionId() const { return _transactionId; }
    bool               IsInitialized() const { return _isInitialized; }

protected:
    // Hands the ledger's reservation to AddResources without reserving it again.
    void ReplayReservation();
    // The ledger of the kit, looked for again when the creation step found none.
    const std::shared_ptr<Core::PavroSystem>& Ledger();

    std::shared_ptr<Core::PavroSystem> _pavroSystem;
    Resources                          _unpaid;  // an id leaves once its amount reaches 0
    bool                               _isInitialized = false;

private:
    // Reserves `amount` of the id; false when the ledger refused it.
    bool Reserve(const std::string& resourceId, int64_t amount);
    void Complete();

    std::string              _uniqueId;
    std::string              _transactionId;
    std::optional<Resources> _cost;
    std::function<void()>    _onPaymentComplete;
    bool                     _savePartialTransaction = true;  // off while a reservation is replayed
};

}  // namespace TembuPavro::Arcade
