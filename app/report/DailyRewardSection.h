#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The daily reward's `daily_reward` object: what it offered and claimed in this run and the
// tiles claimed in the current run of seven; read from the run's record and the player document.
void DailyRewardSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
