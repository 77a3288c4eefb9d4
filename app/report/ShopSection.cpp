/*
 * Merges the shop's fields into the report; update overwrites keys that are already there.
 */
#include "app/report/ShopSection.h"

#include "shop/ShopReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void ShopSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::Scripts::Core::UI::ShopReportFields());
}

}  // namespace ArcadeCentre
