#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The HUD's report fields (the top bar's counters and the shop button), merged into the report;
// read from the running scene, so the context is not used.
void HudSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
