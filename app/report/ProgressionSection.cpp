/*
 * Merges the day clock's fields into the report; CenterEnergySection must run later, as it
 * completes the "days" entries.
 */
#include "app/report/ProgressionSection.h"

#include "progression/ProgressionReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void ProgressionSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::ProgressionReportFields());
}

}  // namespace ArcadeCentre
