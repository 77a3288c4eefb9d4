/*
 * Copies the run's analytics figures into the report, as one count per service and the event
 * names.
 */
#include "app/report/AnalyticsSection.h"

#include "services/analytics/AnalyticsRunFigures.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void AnalyticsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const Lirra::Analytics::AnalyticsRunFigures& figures = Lirra::Analytics::AnalyticsRunFigures::Current();
    // Each inner list is a pair led by a string, so nlohmann::json builds an object here, not an
    // array.
    report["analytics_events"] = {{"live_ops", figures.liveOpsEvents},
                                  {"cloud", figures.cloudEvents},
                                  {"attribution", figures.attributionEvents}};
    report["analytics_names"] = figures.liveOpsNames;
}

}  // namespace ArcadeCentre
