#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The UI template's saved settings ("template_settings"): the switches, the player's name and id
// as the settings screen keeps them; empty until a scene's settings manager has initialised. And
// the name the template sample's settings screen shows ("template_settings_name"; null without
// the sample or before it has started).
void TemplateSettingsSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
