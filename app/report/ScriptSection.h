#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The input script's progress (its steps and when each was done, the step that failed), the
// popups the game's popup queue showed and the one on show, and the tokens the player carries.
void ScriptSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
