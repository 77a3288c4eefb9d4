#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's sample: "framework_levels", each entity of the sample scene's entity
// manager by its id, with its level in the ledger (null for an id the ledger does not hold). An
// empty object outside the sample scene. "framework_labels": each initialised upgrade label of the
// sample scene by its target entity, with what it still asks for (resource id -> amount).
void FrameworkLevelsSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
