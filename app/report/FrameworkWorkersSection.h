#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The arcade framework's workers in the running scene, by entity id (both empty outside a scene
// with workers): "framework_worker_deliveries", the units each worker credited to its sinks, and
// "framework_workers", each worker's units taken from its start objects, carried now, flying to a
// sink now and delivered, so that taken = delivered + carried + in flight can be checked.
void FrameworkWorkersSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
