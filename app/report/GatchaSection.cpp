/*
 * Merges the fields built by the gacha's report code into the report, replacing keys already
 * present.
 */
#include "app/report/GatchaSection.h"

#include "progression/gacha/GatchaReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void GatchaSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::GatchaReportFields());
}

}  // namespace ArcadeCentre
