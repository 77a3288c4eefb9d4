#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The gacha machine's and the HUD pass badges' report fields, merged into the report; read from
// the running scene and the device preferences, so the context is not used.
void GatchaSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
