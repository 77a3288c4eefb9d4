#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's sample: "framework_farmed", the units the framework player's farming made
// the farmables drop, and "framework_labels_completed", the upgrade labels of the sample's scene
// whose payment completed (both 0 outside the sample scene), and "framework_player_taken", the units
// the player took at each source's area by the source's entity id (empty outside the sample).
void FrameworkPlayerSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
