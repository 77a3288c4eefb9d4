#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The daily tasks' `daily_tasks` (today's five: id, kind, progress, max, claimed) and
// `daily_gift_claimed`, as the loaded map's popup shows them.
void DailyTaskSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
