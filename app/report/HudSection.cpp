/*
 * Merges the HUD's fields into the report, where a key already present is overwritten.
 */
#include "app/report/HudSection.h"

#include "shop/hud/HudReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void HudSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::HudReportFields());
}

}  // namespace ArcadeCentre
