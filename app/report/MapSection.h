#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The map the run played and whether it announced itself ready, with how many entities.
void MapSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
