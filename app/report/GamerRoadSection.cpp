/*
 * Merges the gamer road's fields into the report's top level, replacing keys of the same name.
 */
#include "app/report/GamerRoadSection.h"

#include "rewards/gamer_road/GamerRoadReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void GamerRoadSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::GamerRoadReportFields());
}

}  // namespace ArcadeCentre
