#pragma once

#include "arcade_components/exchange/ResourceExchangerBase.h"

namespace TembuPavro::Arcade {

// The checkout of a self-service shop: customers took their goods from the stands already, so a
// payment needs only room in the output. It holds no input storage and never touches the ledger.
class ResourceExchangerCheckoutCounter final : public ResourceExchangerBase {
    ENGINE_COMPONENT("ResourceExchangerCheckoutCounter")

public:
    // At level 0 does nothing. The first run of a built counter reads the saved output and opens
    // the source area; every run refreshes the output grid (which writes the output).
    void Initialize() override;

    // Whether the output has no room left for one unit of the best-paying good: the capacity minus
    // the largest rate (in single precision) is at most the output. False when not built; a level
    // without rates pays nothing, so it counts as full.
    bool IsFull() const override;

protected:
    std::string_view DeviceName() const override { return "ResourceExchangerCheckoutCounter"; }
    void             AfterExchange() override;
};

}  // namespace TembuPavro::Arcade
