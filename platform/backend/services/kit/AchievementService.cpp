/*
 * Tracks achievement progress as one row per player and achievement, stamped with the reset period
 * it was written in; a row from another period simply reads as zero, so no job has to clear
 * anything at a reset. Update and Claim check all ids first, then change rows and pay rewards
 * inside one AtomicScope, and both go through ClaimOne, which also settles the parent once its
 * last sub-achievement is claimed. After the commit, Answer reads everything back to build the
 * reply. Each call takes the clock once and passes that time down, so all its rows share one
 * period and one claim time.
 */
#include "platform/backend/services/kit/AchievementService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/RewardGranter.h"
#include "platform/engine/WallClock.h"

#include <algorithm>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {

AchievementService::AchievementService(Database& database, const KitSeed& seed, RewardGranter& rewards,
                                       const InventoryService& inventory)
    : _database(database), _seed(seed), _rewards(rewards), _inventory(inventory) {
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS kit_achievements (
    user_id          TEXT NOT NULL,
    achievement_id   TEXT NOT NULL,
    count            INTEGER NOT NULL,
    claim_time       INTEGER NOT NULL,
    total_claim_time INTEGER NOT NULL,
    period           INTEGER NOT NULL,
    update_time      INTEGER NOT NULL,
    PRIMARY KEY (user_id, achievement_id)
);
)sql");
}

const AchievementDefinition& AchievementService::Require(const std::string& id) const {
    const AchievementDefinition* definition = _seed.FindAchievement(id);
    if (definition == nullptr) {
        throw ServerError(Status::NotFound, fmt::format("Achievement '{}' not found.", id));
    }
    return *definition;
}

// Climbs one level only, so the parent of a sub-achievement is taken as the top. A ParentId that
// the seed does not know ends in NotFound.
const AchievementDefinition& AchievementService::TopOf(const AchievementDefinition& definition) const {
    return definition.ParentId.empty() ? definition : Require(definition.ParentId);
}

// The reset period a repeat achievement is in (sub-achievements follow their achievement's), counted
// from the unix epoch, so a daily one turns at every UTC midnight. A plain achievement has one period.
int64_t AchievementService::PeriodOf(const AchievementDefinition& definition, int64_t now) const {
    const AchievementDefinition& top = TopOf(definition);
    if (!top.Repeat || top.ResetIntervalSec <= 0) {
        return 0;
    }
    // Integer division truncates towards zero, so times before the epoch need the shifted form to
    // round down. With an interval of 86400, now = 90000 gives period 1 and now = -1 gives (-1 -
    // 86400 + 1) / 86400 = -1, not 0.
    return now >= 0 ? now / top.ResetIntervalSec : (now - top.ResetIntervalSec + 1) / top.ResetIntervalSec;
}

// The stored progress; a repeat achievement's progress from an earlier period reads as fresh.
AchievementService::Row AchievementService::Read(const std::string&           userId,
                                                 const AchievementDefinition& definition, int64_t now) const {
    SQLite::Statement query(_database.Connection(),
                            "SELECT count, claim_time, total_claim_time, period FROM kit_achievements "
                            "WHERE user_id = ? AND achievement_id = ?");
    query.bind(1, userId);
    query.bind(2, definition.Id);
    Row row;
    // The test is for equality, so any other period, earlier or later, leaves the zeroed Row. The
    // old row stays in the table until the next Write replaces it. Changing an achievement's reset
    // interval renumbers its periods, so stored progress can then read as fresh.
    if (query.executeStep() && query.getColumn(3).getInt64() == PeriodOf(definition, now)) {
        row.count = query.getColumn(0).getInt64();
        row.claimTime = query.getColumn(1).getInt64();
        row.totalClaimTime = query.getColumn(2).getInt64();
    }
    return row;
}

// Replaces the whole row, so callers start from Read and alter only what they mean to change;
// otherwise the other counters would be lost. The period is recomputed from now, which must
// therefore be the same time that was given to Read.
void AchievementService::Write(const std::string& userId, const AchievementDefinition& definition,
                               const Row& row, int64_t now) {
    SQLite::Statement upsert(
        _database.Connection(),
        "INSERT INTO kit_achievements (user_id, achievement_id, count, claim_time, total_claim_time, "
        "period, update_time) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, achievement_id) "
        "DO UPDATE SET count = excluded.count, claim_time = excluded.claim_time, "
        "total_claim_time = excluded.total_claim_time, period = excluded.period, "
        "update_time = excluded.update_time");
    upsert.bind(1, userId);
    upsert.bind(2, definition.Id);
    upsert.bind(3, row.count);
    upsert.bind(4, row.claimTime);
    upsert.bind(5, row.totalClaimTime);
    upsert.bind(6, PeriodOf(definition, now));
    upsert.bind(7, now);
    upsert.exec();
}

AchievementService::Progress AchievementService::Describe(const std::string&           userId,
                                                          const AchievementDefinition& definition,
                                                          int64_t                      now) const {
    const Row row = Read(userId, definition, now);
    Progress  progress;
    // Points into the seed's own definitions, so a Progress must not outlive the KitSeed.
    progress.Definition = &definition;
    progress.Count = row.count;
    progress.ClaimTimeSec = row.claimTime;
    progress.TotalClaimTimeSec = row.totalClaimTime;
    progress.CurrentTimeSec = now;
    const AchievementDefinition& top = TopOf(definition);
    if (top.Repeat && top.ResetIntervalSec > 0) {
        // The reset is the start of the next period: in period 1 of a daily achievement it is (1 +
        // 1) * 86400 = 172800. Without a reset it stays 0. Sub-achievements get their parent's
        // reset time, because both values come from the top definition.
        progress.ResetTimeSec = (PeriodOf(definition, now) + 1) * top.ResetIntervalSec;
    }
    for (const AchievementDefinition& sub : definition.SubAchievements) {
        progress.SubAchievements.push_back(Describe(userId, sub, now));
    }
    return progress;
}

// Walks the whole seed list and not just the ids touched, so each reply is a full picture, with
// untouched achievements shown at zero. Update and Claim call it after their commit.
AchievementService::Result AchievementService::Answer(const std::string& userId, int64_t now,
                                                      GrantedReward reward) const {
    Result result;
    for (const AchievementDefinition& definition : _seed.Achievements()) {
        result.Achievements.push_back(Describe(userId, definition, now));
    }
    result.Reward = std::move(reward);
    return result;
}

AchievementService::Result AchievementService::List(const std::string& userId) {
    return Answer(userId, Engine::WallClock::UtcNowSeconds(), {});
}

bool AchievementService::IsClaimed(const std::string& userId, const std::string& achievementId) {
    // A claim time of 0 stands for unclaimed throughout, and a claim from an earlier period reads
    // as 0 too.
    return Read(userId, Require(achievementId), Engine::WallClock::UtcNowSeconds()).claimTime > 0;
}

// Claims one achievement, adds its reward to granted and then looks at the parent. It opens no
// scope of its own: callers hold one, so that a throw halfway through a list undoes the claims
// before it.
void AchievementService::ClaimOne(const std::string& userId, const AchievementDefinition& definition,
                                  bool claimTotalReward, int64_t now, GrantedReward& granted) {
    Row row = Read(userId, definition, now);
    // Tested before the count, so that claiming a finished achievement again answers Conflict and
    // not a complaint about progress.
    if (row.claimTime > 0) {
        throw ServerError(Status::Conflict,
                          fmt::format("Achievement '{}' has already been claimed.", definition.Id));
    }
    if (row.count < definition.MaxCount) {
        throw ServerError(Status::BadRequest,
                          fmt::format("Achievement '{}' is not completed yet.", definition.Id));
    }
    row.claimTime = now;
    Write(userId, definition, row, now);
    granted.Append(_rewards.Grant(userId, definition.Reward, definition.Id));

    if (definition.ParentId.empty()) {
        return;
    }
    const AchievementDefinition& parent = Require(definition.ParentId);
    // Reads the rows again after the Write above, so the sub-achievement just claimed counts as
    // well. With three subs, two claimed earlier, this third claim makes the test true.
    const bool                   allClaimed =
        std::all_of(parent.SubAchievements.begin(), parent.SubAchievements.end(),
                    [&](const AchievementDefinition& sub) { return Read(userId, sub, now).claimTime > 0; });
    if (!allClaimed || (!claimTotalReward && !parent.AutoClaimTotal)) {
        return;
    }
    Row parentRow = Read(userId, parent, now);
    // The stored time guards against paying the total reward twice in one period. It is written
    // apart from claimTime, because the total reward and the parent's own reward are separate
    // payments.
    if (parentRow.totalClaimTime == 0) {
        parentRow.totalClaimTime = now;
        Write(userId, parent, parentRow, now);
        granted.Append(_rewards.Grant(userId, parent.TotalReward, parent.Id));
    }
    if (parent.AutoClaimTotal && parentRow.claimTime == 0) {
        // The parent's count is raised to its maximum and saved first, because the nested ClaimOne
        // reads the row again and would refuse an incomplete one. The recursion stops there when
        // the parent has no ParentId.
        parentRow.count = std::max(parentRow.count, parent.MaxCount);
        Write(userId, parent, parentRow, now);
        ClaimOne(userId, parent, false, now, granted);
    }
}

AchievementService::Result AchievementService::Update(const std::string&    userId,
                                                      const OrderedAmounts& amounts) {
    // The whole list is checked before the scope opens, so a bad entry at the end is refused
    // before anything is written.
    for (const auto& [id, amount] : amounts) {
        Require(id);
        if (amount < 0) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Achievement '{}': progress cannot be negative.", id));
        }
    }
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    GrantedReward granted;
    AtomicScope   scope(_database);
    for (const auto& [id, amount] : amounts) {
        const AchievementDefinition& definition = Require(id);
        Row                          row = Read(userId, definition, now);
        // A claimed achievement is skipped without an error, so progress may keep arriving until
        // the next reset. This also covers an id listed twice whose first entry triggered the
        // auto-claim.
        if (row.claimTime > 0) {
            continue;
        }
        // Compares with the room left instead of adding first, so a huge amount cannot overflow.
        // With a maximum of 10 and a count of 7, an amount of 5 gives 10 and an amount of 2 gives
        // 9.
        row.count = amount >= definition.MaxCount - row.count ? definition.MaxCount : row.count + amount;
        Write(userId, definition, row, now);
        // The item is looked up only when the definition names one. If it is missing, the
        // achievement stays full but unclaimed; a later update, even with amount 0, tests again
        // and claims it once the player owns the item.
        const bool mayClaim = definition.AutoClaimRequiredItem.empty() ||
                              _inventory.Count(userId, definition.AutoClaimRequiredItem) > 0;
        if (definition.AutoClaim && row.count >= definition.MaxCount && mayClaim) {
            ClaimOne(userId, definition, false, now, granted);
        }
    }
    scope.Commit();
    return Answer(userId, now, std::move(granted));
}

AchievementService::Result AchievementService::Claim(const std::string&              userId,
                                                     const std::vector<std::string>& ids,
                                                     bool                            claimTotalReward) {
    for (const std::string& id : ids) {
        Require(id);
    }
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    GrantedReward granted;
    AtomicScope   scope(_database);
    // An id listed twice fails on its second turn with Conflict, since the first turn has already
    // stored a claim time; the scope is then left without a commit.
    for (const std::string& id : ids) {
        ClaimOne(userId, Require(id), claimTotalReward, now, granted);
    }
    scope.Commit();
    return Answer(userId, now, std::move(granted));
}

// Deletes by user id alone, so rows of achievements no longer in the seed go as well.
void AchievementService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM kit_achievements WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

}  // namespace Backend
