#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The platform services started at start-up: whether the ad mediation's start was requested and
// the social SDK started, and the local notifications the device holds scheduled (title and local
// fire time of each, in the order sent).
void PlatformServicesSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
