/*
 * Merges the daily tasks' fields into the report's top level, where a repeated key takes the new
 * value.
 */
#include "app/report/DailyTaskSection.h"

#include "rewards/daily_tasks/DailyTaskReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void DailyTaskSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(Quorvella::DailyTaskSystem::DailyTaskReportFields());
}

}  // namespace ArcadeCentre
