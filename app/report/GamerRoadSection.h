#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The gamer road pass: `gamer_road_claimed` (`free`, `premium`: the saved counts of claimed rows)
// and `gamer_road_pass` (whether the player owns the pass at the end of the run).
void GamerRoadSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
