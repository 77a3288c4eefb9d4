#pragma once

#include "app/report/Report.h"

namespace ArcadeCentre {

// The UI template sample's leaderboard list: the ids of its rows inside the viewport at the time
// of the report, top first ("leaderboard_rows"), and the global board's pinned row, the player's
// user id, or null when the player has no row there ("leaderboard_pinned"), and the board the
// screen shows as "<category>/<sub-category>" ("leaderboard_board", empty before one is). Empty
// and null outside the sample scene.
void LeaderboardSection(const ReportContext& context, nlohmann::json& report);

}  // namespace ArcadeCentre
