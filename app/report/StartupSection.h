#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The signed-in user and every global system's state, in the coordinator's order.
void StartupSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
