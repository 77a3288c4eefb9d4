#include "app/report/CenterEnergySection.h"

#include "progression/CenterEnergyReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void CenterEnergySection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(QuorVella::CenterEnergyReportFields());
    // After the day clock's section, whose "days" entries it completes.
    QuorVella::AddDayEnergyConsumption(report);
}

}  // namespace ArcadeCentre
