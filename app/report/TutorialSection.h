#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The gameplay tutorials: `tutorials_completed` (the completed ids in the order they were
// recorded; empty while the tutorials are off) and `tutorial_active` (the id shown, or null).
void TutorialSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
