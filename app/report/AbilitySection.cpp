/*
 * Merges the ability system's fields into the report; update overwrites keys already present and
 * keeps the others.
 */
#include "app/report/AbilitySection.h"

#include "rewards/abilities/AbilityReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void AbilitySection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(PlayerAbilitySystem::AbilityReportFields());
}

}  // namespace ArcadeCentre
