#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Quorvella::DailyReward {

// What the daily reward did in this run, for the run's report: the runner sets it back when a run
// starts, so a script waits for its own run's claim.
struct DailyRewardRunRecord {
    bool                   offered = false;    // the calendar popup was built and queued
    std::optional<int32_t> claimedTile;        // the index of the tile claimed
    bool                   doubled = false;    // ... after a rewarded video
    std::vector<int32_t>   milestonesClaimed;  // the days of the milestones claimed with a tile

    static DailyRewardRunRecord& Current() {
        static DailyRewardRunRecord record;
        return record;
    }
    static void Reset() { Current() = DailyRewardRunRecord(); }
};

// {"daily_reward": {"offered", "claimed_tile" (index or null), "doubled", "received_count"}}, the
// last the player document's tiles claimed in the current run of seven (0 without the document).
nlohmann::json DailyRewardReportFields();

// {"milestone_counter", "milestones_claimed"}: the player document's "PeriodicReceivedGiftCount"
// (1 while it is unset, as the daily reward reads it) and the days of the milestones claimed in
// this run.
nlohmann::json MilestoneReportFields();

}  // namespace Quorvella::DailyReward
