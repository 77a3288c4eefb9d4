#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The daily reward's milestone strip: `milestone_counter` (the saved milestone counter, 1 while
// unset) and `milestones_claimed` (the days of the milestones claimed in this run).
void MilestoneSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
