#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's sample: "framework_farmed", the units the framework player's farming made
// the farmables drop, and "framework_labels_completed", the upgrade labels of the sample's scene
// whose payment completed (both 0 outside the sample scene).
void FrameworkPlayerSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
