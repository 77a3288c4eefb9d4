/*
 * Reads and writes leaderboard records straight through the backend client and caches nothing.
 * Each request first checks the sign-in, then takes the current session from the backend system;
 * the initialised flag is reported but does not gate the calls. General reads and writes turn a
 * region into a leaderboard id of its own, while the friends query takes the id as given and
 * orders the result itself.
 */
#include "platform/kit/systems/LeaderboardsSystem.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/KitRpc.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace MetaKit {
namespace {

// A record's rank as a number; one that does not read sorts last.
int64_t RankOf(const ILeaderboardRecord& record) {
    const std::string rank = record.Rank();
    // from_chars leaves value untouched when the text has no leading number or one too large for
    // int64_t, so this start value is what puts such records last. "12" gives 12, an empty rank
    // the maximum.
    int64_t           value = std::numeric_limits<int64_t>::max();
    std::from_chars(rank.data(), rank.data() + rank.size(), value);
    return value;
}

}  // namespace

LeaderboardsSystem::LeaderboardsSystem(std::shared_ptr<ILogger>       logger,
                                       std::shared_ptr<BackendSystem> backendSystem)
    : _logger(std::move(logger)), _backend(std::move(backendSystem)) {
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The leaderboards system needs a logger and the backend system.");
    }
}

Engine::Task<void> LeaderboardsSystem::InitializeAsync() {
    // There is no early return for a repeated call: nothing is loaded, so running the check again
    // costs no request.
    RequireSignedIn(_backend, Name());
    _isInitialized = true;
    co_return;
}

Engine::Task<void> LeaderboardsSystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    logger.Warning("{0}: leaderboards will fail until the backend is signed in.", Name());
    co_return;
}

Engine::Task<void> LeaderboardsSystem::ShutdownAsync() {
    co_return;
}

std::string LeaderboardsSystem::RegionalId(const std::string&                leaderboardId,
                                           const std::optional<std::string>& region) {
    // An empty region counts as no region, so the id never ends in a bare "-".
    return region && !region->empty() ? leaderboardId + "-" + *region : leaderboardId;
}

Engine::Task<LeaderboardRecordList>
LeaderboardsSystem::GetLeaderboardRecordsAsync(std::string leaderboardId, std::vector<std::string> ownerIds,
                                               int32_t limit, std::optional<std::string> region,
                                               std::string cursor) {
    // These calls go to the client directly and not through KitRpcAsync, so each has to make the
    // check itself.
    RequireSignedIn(_backend, Name());
    Engine::Task<LeaderboardRecordList> call = _backend->Client()->ListLeaderboardRecordsAsync(
        _backend->CurrentSession(), RegionalId(leaderboardId, region), std::move(ownerIds), limit,
        std::move(cursor));
    LeaderboardRecordList records = co_await call;
    co_return records;
}

Engine::Task<std::vector<std::shared_ptr<ILeaderboardRecord>>>
LeaderboardsSystem::GetFriendsLeaderboardRecordsAsync(std::string            leaderboardId,
                                                      std::vector<ApiFriend> friends) {
    RequireSignedIn(_backend, Name());
    std::vector<std::string> owners;
    for (const ApiFriend& entry : friends) {
        // Keeps one place free for the player. With 150 friends the loop stops once 99 are in (99
        // + 1 >= 100), and the player becomes the 100th owner; friends further down the list are
        // left out.
        if (owners.size() + 1 >= static_cast<size_t>(MaxRecords)) {
            break;
        }
        owners.push_back(entry.User.Id);
    }
    owners.push_back(_backend->UserId());
    // Only OwnerRecords of the answer is used, so the limit for the top records is kept at 1. For
    // a regional board the caller passes an id already built by RegionalId.
    Engine::Task<LeaderboardRecordList> call = _backend->Client()->ListLeaderboardRecordsAsync(
        _backend->CurrentSession(), std::move(leaderboardId), std::move(owners), 1, {});
    LeaderboardRecordList                            page = co_await call;
    std::vector<std::shared_ptr<ILeaderboardRecord>> records = std::move(page.OwnerRecords);
    // Ranks come as text and are compared as numbers, since as text "10" would sort before "9".
    // Stable, so records of equal or unreadable rank keep the order they arrived in.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return RankOf(*a) < RankOf(*b); });
    co_return records;
}

Engine::Task<std::shared_ptr<ILeaderboardRecord>>
LeaderboardsSystem::WriteLeaderboardRecordAsync(std::string leaderboardId, int64_t score, int64_t subscore,
                                                std::string metadata, std::optional<std::string> region) {
    RequireSignedIn(_backend, Name());
    Engine::Task<std::shared_ptr<ILeaderboardRecord>> call = _backend->Client()->WriteLeaderboardRecordAsync(
        _backend->CurrentSession(), RegionalId(leaderboardId, region), score, subscore, std::move(metadata));
    std::shared_ptr<ILeaderboardRecord> record = co_await call;
    co_return record;
}

}  // namespace MetaKit
