#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The cloud analytics and attribution services: whether their systems initialised, and the
// user properties the cloud service holds (name -> value, in the order first set).
void CloudServicesSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
