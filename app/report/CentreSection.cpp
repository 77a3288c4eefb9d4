/*
 * Merges the centre's fields into the report's top level, where a key already present is
 * overwritten.
 */
#include "app/report/CentreSection.h"

#include "centre/CentreReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void CentreSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::CentreReportFields());
}

}  // namespace ArcadeCentre
