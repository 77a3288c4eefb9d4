#pragma once

#include <cstdint>

namespace Quorvella::InteractionSystems {

// What a pay area performs once paid.
enum class InteractionType : int32_t {
    Buy = 0,
    Upgrade = 1,
    Repair = 2,
    ZoneOpen = 3,
};

}  // namespace Quorvella::InteractionSystems
