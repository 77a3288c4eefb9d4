#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The run itself: the scene it ended on, its frames and simulated time, what failed, and the input
// script's missed actions.
void RunSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
