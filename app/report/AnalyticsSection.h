#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// What this run's analytics reached: "analytics_events" (the events each service took: "live_ops",
// "cloud", "attribution") and "analytics_names" (the distinct live-ops event names, in the order
// they first arrived). The context is not used.
void AnalyticsSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
