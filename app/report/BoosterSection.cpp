/*
 * Merges the fields built by BoosterReport into the report; StartRunFigures resets that class
 * before a run.
 */
#include "app/report/BoosterSection.h"

#include "progression/boosters/BoosterReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void BoosterSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(Managers::BoosterReport::Fields());
}

}  // namespace ArcadeCentre
