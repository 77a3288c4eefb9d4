#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's holding devices in the running scene: "framework_stock", each storage's,
// stand's, farmable's and factory's entity id with the units it holds (a factory: its output;
// empty outside a scene with them).
void FrameworkStockSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
