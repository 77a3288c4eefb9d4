#pragma once

#include "ui_template/leaderboards/BackendLeaderboardProvider.h"

namespace Lirra::Leaderboards {

// The top records of the leaderboard in the device language's region ("region-" and the
// language's two-letter code): each region is a backend leaderboard of its own.
class RegionalBackendLeaderboardProvider final : public BackendLeaderboardProvider {
    ENGINE_ASSET("RegionalBackendLeaderboardProvider")

protected:
    Engine::Task<Records> LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) override;
};

}  // namespace Lirra::Leaderboards
