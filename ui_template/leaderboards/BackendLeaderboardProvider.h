#pragma once

#include "ui_template/leaderboards/LeaderboardProvider.h"

#include <memory>

namespace MetaKit {
class BackendSystem;
class LeaderboardsSystem;
}  // namespace MetaKit

namespace Lirra::Leaderboards {

// What the three backend kinds share: the kit's systems they load through, fetched at the start
// of every load, and the pin taken from the current session's user once the rows are in.
class BackendLeaderboardProvider : public LeaderboardProvider {
public:
    Engine::Task<void> Initialize() final;

protected:
    // The rows of this kind, loaded through `_leaderboardsBackendSystem`.
    virtual Engine::Task<Records> LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) = 0;

    std::shared_ptr<MetaKit::LeaderboardsSystem> _leaderboardsBackendSystem;
};

}  // namespace Lirra::Leaderboards
