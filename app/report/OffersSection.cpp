/*
 * Merges the offers' fields into the report's top level, replacing keys of the same name.
 */
#include "app/report/OffersSection.h"

#include "progression/offers/OffersReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void OffersSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::OffersReportFields());
}

}  // namespace ArcadeCentre
