/*
 * Merges the fields built by the daily reward's report code; MilestoneSection adds the milestone
 * fields separately.
 */
#include "app/report/DailyRewardSection.h"

#include "rewards/daily_reward/DailyRewardReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void DailyRewardSection(const ReportContext& /*context*/, nlohmann::json& report) {
    report.update(Quorvella::DailyReward::DailyRewardReportFields());
}

}  // namespace ArcadeCentre
