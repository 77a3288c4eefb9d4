#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Quorvella::DailyTaskSystem {

// {"daily_tasks": [{"id", "kind" (the kind's name, null for a task left inactive), "progress",
// "max", "claimed"}], "daily_gift_claimed"}: today's tasks as the loaded map's popup shows them,
// in category order; an empty list and false before the popup has built its rows.
nlohmann::json DailyTaskReportFields();

}  // namespace Quorvella::DailyTaskSystem
