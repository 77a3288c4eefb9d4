#pragma once

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/ResourceAmounts.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"

#include <functional>
#include <string>

namespace TembuPavro::Arcade {

// The input pad of a factory generator: an area where the player pays ingredients in. It keeps no
// count and no reservation: it asks the generator what is still wanted and hands a payment on to
// it, and the payer spends the amounts in the ledger itself (ConsumptionResponsibility is false).
class GroundResourceInputArea : public InteractionArea, public IInteractionHandler, public IResourceSink {
    ENGINE_COMPONENT("GroundResourceInputArea")

public:
    using UnpaidFunction = std::function<ResourceAmounts()>;
    using ReceivedAction = std::function<void(const ResourceAmounts&)>;

    using InteractionArea::Initialize;
    // Opens the area for "interaction.spend.resources" with itself as the handler, keeping its own
    // settings, then keeps the function that tells what is still wanted and the delivery action.
    virtual void Initialize(UnpaidFunction getUnpaidResourcesFn, ReceivedAction onResourceReceived);

    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // What the function reports still wanted now; empty without a function.
    ResourceAmounts RequestedResources() const override;
    // Hands the whole payment on, after raising OnSinkResourcesChange, when at least one of its ids
    // is still wanted (a positive amount); else does nothing.
    void               AddResources(const ResourceAmounts& resources) override;
    Engine::Transform* SinkTransform() const override;
    bool               ConsumptionResponsibility() const override { return false; }

    // Raises OnSinkResourcesChange when one is assigned.
    void RaiseSinkResourcesChange() const;

private:
    UnpaidFunction _getUnpaidResourcesFn;
    ReceivedAction _onResourceReceived;
};

}  // namespace TembuPavro::Arcade
