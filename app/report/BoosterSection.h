#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The boosters' report fields: "boosters_placed" and "boosters_taken" (kind -> count) and
// "boosters_active" (the kinds active on the player); read from the run's counters and the
// running scene, so the context is not used.
void BoosterSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
