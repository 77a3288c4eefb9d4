/*
 * Gets its rows with a single leaderboards-system call that names the player's id as the sole
 * owner, and passes on just the record list of the reply.
 */
#include "ui_template/leaderboards/GlobalBackendLeaderboardProvider.h"

#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/systems/LeaderboardsSystem.h"

#include <string>
#include <utility>
#include <vector>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_ASSET(GlobalBackendLeaderboardProvider);

Engine::Task<LeaderboardProvider::Records>
GlobalBackendLeaderboardProvider::LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) {
    std::vector<std::string> owners;
    owners.push_back(backend->UserId());
    MetaKit::LeaderboardRecordList list = co_await _leaderboardsBackendSystem->GetLeaderboardRecordsAsync(
        _leaderboardId, std::move(owners), MetaKit::LeaderboardsSystem::MaxRecords);
    // Records is a member of a local, not a local itself, so without the explicit move the vector
    // would be copied.
    co_return std::move(list.Records);
}

}  // namespace Lirra::Leaderboards
