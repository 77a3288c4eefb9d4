#pragma once

#include <cstdint>

namespace QuorVella {

// How a gamer road cell shows and whether its button claims.
enum class GamerRoadItemState : int32_t {
    Locked = 0,            // beyond the player's level
    CanClaimable = 1,      // reached and not claimed yet
    Claimed = 2,           // taken
    BlockedByPremium = 3,  // a reached premium reward without the pass
};

}  // namespace QuorVella
