#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The centre's report fields (the wallet's balances, the player's position and walked distance),
// merged into the report; read from the running scene, so the context is not used.
void CentreSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
