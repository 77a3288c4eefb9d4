/*
 * Loads in two awaited steps, where the first feeds the second: the session's friend list is
 * fetched, then its entries go to the leaderboards system, which returns the rows.
 */
#include "ui_template/leaderboards/FriendsBackendLeaderboardProvider.h"

#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/systems/LeaderboardsSystem.h"

namespace Lirra::Leaderboards {

ENGINE_REGISTER_ASSET(FriendsBackendLeaderboardProvider);

namespace {
// One request is made and no further page follows, so a player with 150 friends is compared with
// at most 100 of them.
constexpr int32_t FriendLimit = 100;
}

Engine::Task<LeaderboardProvider::Records>
FriendsBackendLeaderboardProvider::LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) {
    MetaKit::ApiFriendList friends =
        co_await backend->Client()->ListFriendsAsync(backend->CurrentSession(), std::nullopt, FriendLimit);
    Records records = co_await _leaderboardsBackendSystem->GetFriendsLeaderboardRecordsAsync(
        _leaderboardId, std::move(friends.Friends));
    co_return records;
}

}  // namespace Lirra::Leaderboards
