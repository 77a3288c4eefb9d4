#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// {"gamer_road_claimed": {"free", "premium"}, "gamer_road_pass"}: the saved counts of claimed
// rows of each track (0 before anything was saved) and whether the player owns the pass now (false
// outside a map scene).
nlohmann::json GamerRoadReportFields();

}  // namespace QuorVella
