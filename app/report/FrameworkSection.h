#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's sample: "framework_interactions", the interactions its areas fired (0
// outside the sample scene).
void FrameworkSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
