#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's character generators in the loaded scene: "framework_characters",
// {"fresh": characters spawned with a new ledger entity, "respawned": characters spawned again from
// the entities made by an earlier run}, summed over the generators ({0, 0} without any).
void FrameworkCharactersSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
