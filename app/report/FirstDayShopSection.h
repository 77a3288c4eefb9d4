#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// "first_day_shop": whether the HUD's first-day shop button shows at the end of the run; read from
// the scene, so the context is not used.
void FirstDayShopSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
