#include "app/report/CenterEnergySection.h"

#include "progression/CenterEnergyReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void CenterEnergySection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::CenterEnergyReportFields());
}

}  // namespace ArcadeCentre
