#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's characters at the devices of the loaded scene:
// "framework_customers_served" (exchanges the customers completed at checkout counters) and
// "framework_exchanges" (exchanges completed at the exchangers and the counters), both 0 without
// any, and "framework_exchanges_at" (each exchanger's and counter's entity id -> the exchanges
// completed there).
void FrameworkCustomersSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
