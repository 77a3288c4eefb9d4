#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The UI template sample's leaderboard list: the ids of its rows inside the viewport at the time
// of the report, top first ("leaderboard_rows"), and the global board's pinned row, the player's
// user id, or null when the player has no row there ("leaderboard_pinned"). Empty and null
// outside the sample scene.
void LeaderboardSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
