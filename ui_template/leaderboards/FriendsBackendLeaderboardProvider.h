#pragma once

#include "ui_template/leaderboards/BackendLeaderboardProvider.h"

namespace Lirra::Leaderboards {

// The records of the player's backend friends (at most 100, any friendship state) and of the
// player, on this leaderboard.
class FriendsBackendLeaderboardProvider final : public BackendLeaderboardProvider {
    ENGINE_ASSET("FriendsBackendLeaderboardProvider")

protected:
    Engine::Task<Records> LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) override;
};

}  // namespace Lirra::Leaderboards
