#pragma once

#include "platform/engine/async/Task.h"
#include "platform/kit/backend/ApiFriend.h"
#include "platform/kit/backend/LeaderboardRecord.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {

class BackendSystem;
class ILogger;

// The kit's leaderboards over the backend's leaderboard records. A region names a leaderboard of
// its own: records of "weekly" in the region "region-DE" live in "weekly-region-DE".
class LeaderboardsSystem : public IGlobalSystem {
public:
    static constexpr int32_t MaxRecords = 100;

    LeaderboardsSystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem);

    std::string Name() const override { return "LeaderboardsSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; loads nothing.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The backend id of `leaderboardId` in `region` (the id itself without one).
    static std::string RegionalId(const std::string& leaderboardId, const std::optional<std::string>& region);

    // The top records from rank 1 on (`limit`, 1 to 100) and the records of `ownerIds`. A leaderboard
    // the backend does not have is NotFound.
    Engine::Task<LeaderboardRecordList> GetLeaderboardRecordsAsync(std::string              leaderboardId,
                                                                   std::vector<std::string> ownerIds,
                                                                   int32_t limit = MaxRecords,
                                                                   std::optional<std::string> region = {},
                                                                   std::string                cursor = {});
    // The records of every friend listed and of the player, in rank order, at most 100.
    Engine::Task<std::vector<std::shared_ptr<ILeaderboardRecord>>>
    GetFriendsLeaderboardRecordsAsync(std::string leaderboardId, std::vector<ApiFriend> friends);
    // Submits the player's score; the leaderboard's operator decides how it meets the stored one.
    Engine::Task<std::shared_ptr<ILeaderboardRecord>>
    WriteLeaderboardRecordAsync(std::string leaderboardId, int64_t score, int64_t subscore = 0,
                                std::string metadata = {}, std::optional<std::string> region = {});

private:
    std::shared_ptr<ILogger>       _logger;
    std::shared_ptr<BackendSystem> _backend;
    bool                           _isInitialized = false;
};

}  // namespace MetaKit
