#pragma once

#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Arcade {

// Resource id -> amount, in insertion order: what a source offers, a sink asks for, a payer hands
// over, a device holds. The same table type as the ledger's costs, so a cost passes through as is.
using ResourceAmounts = Engine::Dictionary<std::string, int64_t>;

}  // namespace TembuPavro::Arcade
