#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The UI template sample's shop, splash, review, scene and countdown figures:
// "template_purchases" (the store item ids its shop bought, in order), "template_splash"
// ({"version": the version line, "fill": the loading bar}; null once the splash is gone),
// "template_review_launches" (store-review launches done without error),
// "template_scene_loads" (the scenes the template's scene system loaded, in order) and
// "template_timer" ({"state", "text"} of the sample's countdown). Empty or null outside the
// sample scene.
void TemplateSystemsSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
