/*
 * Merges the milestone fields, which the daily reward's report code builds apart from those of
 * DailyRewardSection.
 */
#include "app/report/MilestoneSection.h"

#include "rewards/daily_reward/DailyRewardReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void MilestoneSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(Quorvella::DailyReward::MilestoneReportFields());
}

}  // namespace ArcadeCentre
