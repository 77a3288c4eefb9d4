#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The centre level's and the centre energy's report fields, merged into the report; read from the
// running scene, so the context is not used.
void CenterEnergySection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
