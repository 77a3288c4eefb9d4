#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's devices: "framework_cycles", the cycles the loaded scenes' resource
// generators completed (0 where no scene holds one).
void FrameworkDevicesSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
