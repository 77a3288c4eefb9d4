/*
 * Builds a JSON snapshot from the current popup's live rows on each call and keeps no state of its
 * own. Both keys are present even without a popup.
 */
#include "rewards/daily_tasks/DailyTaskReport.h"

#include "rewards/achievements/AchievementProgressionType.h"
#include "rewards/daily_tasks/DailyTaskItem.h"
#include "rewards/daily_tasks/DailyTaskPopUp.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvella::DailyTaskSystem {

nlohmann::json DailyTaskReportFields() {
    nlohmann::json              tasks = nlohmann::json::array();
    const DailyTaskPopUp* const popup = DailyTaskPopUp::Current();
    if (popup != nullptr) {
        for (const Engine::Ref<DailyTaskItem>& item : popup->DailyTaskItems()) {
            const DailyTaskItem* const row = item.Get();
            // An empty row reference is skipped, so the list can be shorter than the popup's.
            if (row == nullptr) {
                continue;
            }
            nlohmann::json kind = nullptr;
            if (row->Kind().has_value()) {
                const std::string_view name =
                    AchievementProgressionTypeName(static_cast<AchievementProgressionType>(*row->Kind()));
                // A kind without a name is written as its raw number, so this field may hold a
                // string, a number or null.
                kind = name.empty() ? nlohmann::json(*row->Kind()) : nlohmann::json(std::string(name));
            }
            // Progress is floored: 2.9 of 3 is reported as 2, so a task does not read as full
            // early.
            tasks.push_back({{"id", row->TaskData.Id},
                             {"kind", kind},
                             {"progress", static_cast<int64_t>(std::floor(row->Progress()))},
                             {"max", row->TaskData.MaxCount},
                             {"claimed", row->IsClaimed}});
        }
    }
    return {{"daily_tasks", std::move(tasks)},
            {"daily_gift_claimed", popup != nullptr && popup->IsClaimed()}};
}

}  // namespace Quorvella::DailyTaskSystem
