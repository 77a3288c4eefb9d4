#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The abilities: `ability_level` (the saved count of reached steps), `ability_stat` (the six fields
// of the last "PlayerAbilityStatChanges") and `coin_trades` (coin trades bought in the run).
void AbilitySection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
