#pragma once

#include "foundation/save_and_scenes/BoosterConfig.h"

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace Managers {

// What the boosters did since the run began, for the run's report: the booster manager counts as
// it happens, and a run starts from zero.
class BoosterReport {
public:
    static void    RecordPlaced(QuorVella::BoosterType type);
    static void    RecordTaken(QuorVella::BoosterType type);
    static int64_t Placed(QuorVella::BoosterType type);
    static int64_t Taken(QuorVella::BoosterType type);
    static void    Reset();

    // "boosters_placed" and "boosters_taken" (kind name -> count, kinds never counted left out)
    // and "boosters_active" (the kinds active on the player now, by name, in kind order).
    static nlohmann::json Fields();
};

}  // namespace Managers
