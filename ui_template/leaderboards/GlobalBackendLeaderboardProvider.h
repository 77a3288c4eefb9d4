#pragma once

#include "ui_template/leaderboards/BackendLeaderboardProvider.h"

namespace Lirra::Leaderboards {

// The leaderboard's first page of top records (at most 100), asked for with the player as owner.
class GlobalBackendLeaderboardProvider final : public BackendLeaderboardProvider {
    ENGINE_ASSET("GlobalBackendLeaderboardProvider")

protected:
    Engine::Task<Records> LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) override;
};

}  // namespace Lirra::Leaderboards
