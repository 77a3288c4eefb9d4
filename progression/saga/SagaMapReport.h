#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The saga map's and the prestige's part of a run's report: "prestige_level" (the current map's
// prestige level, 0 to 2) and "maps_open" (how many centres the saga map shows open, by the
// device copies of the map documents and the current map's document).
nlohmann::json SagaMapReportFields();

}  // namespace QuorVella
