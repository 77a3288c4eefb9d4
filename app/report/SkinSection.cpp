/*
 * Merges the skins' fields into the report, replacing keys of the same name.
 */
#include "app/report/SkinSection.h"

#include "rewards/skins/SkinReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void SkinSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(SkinSystem::SkinReportFields());
}

}  // namespace ArcadeCentre
