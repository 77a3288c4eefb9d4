#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ArcadeCentre {

struct ReportContext;

// The achievement bridge's and the gamer road's report fields, from the run's figures and the
// player's document (the context is not used): `achievement_reports` (kind name -> amount
// reported), `achievement_banners` (the ids announced, in order), `gamer_road_level` (the saved
// 0-based level) and `gamer_road_stars` (the saved star total).
void AchievementSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
