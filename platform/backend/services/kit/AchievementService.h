#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Backend {

class Database;
class InventoryService;
class KitSeed;
class RewardGranter;

// The players' progress on the achievements of the seed data. An achievement (or sub-achievement)
// counts up to its maximum and can then be claimed once, which pays its reward; an auto-claimed one
// is claimed by the update that completes it, provided the player owns the item it may require
// (AutoClaimRequiredItem). When the last sub-achievement of an achievement is
// claimed, the achievement's total reward is paid if the claim asked for it, and an
// achievement marked auto-claim-total is then claimed as well. A repeat achievement starts afresh,
// with its sub-achievements, at every reset (for a daily one, every UTC midnight).
//
// Times are unix seconds of the wall clock. An answer carries the time it was made as every
// achievement's current time, so an achievement claimed by that very call shows a claim time equal
// to its current time.
class AchievementService {
public:
    struct Progress {
        const AchievementDefinition* Definition = nullptr;
        int64_t                      Count = 0;
        int64_t                      ClaimTimeSec = 0;       // 0 while unclaimed
        int64_t                      TotalClaimTimeSec = 0;  // the total reward's claim; 0 while unpaid
        int64_t                      CurrentTimeSec = 0;
        int64_t                      ResetTimeSec = 0;  // a repeat achievement's next reset
        std::vector<Progress>        SubAchievements;
    };

    struct Result {
        std::vector<Progress> Achievements;  // every top-level achievement, in seed order
        GrantedReward         Reward;        // what the call paid
    };

    AchievementService(Database& database, const KitSeed& seed, RewardGranter& rewards,
                       const InventoryService& inventory);

    Result List(const std::string& userId);
    // Adds the amounts, each capped at its maximum; a claimed achievement stays as it is. All or
    // nothing: NotFound for an unknown id, BadRequest for a negative amount.
    Result Update(const std::string& userId, const OrderedAmounts& amounts);
    // All or nothing: NotFound for an unknown id, BadRequest for one not completed, Conflict for one
    // already claimed.
    Result Claim(const std::string& userId, const std::vector<std::string>& ids, bool claimTotalReward);

    // True when the player claimed the achievement (in its current period, for a repeat one).
    bool IsClaimed(const std::string& userId, const std::string& achievementId);

    void RemoveAllOf(const std::string& userId);

private:
    struct Row {
        int64_t count = 0;
        int64_t claimTime = 0;
        int64_t totalClaimTime = 0;
    };

    const AchievementDefinition& Require(const std::string& id) const;
    const AchievementDefinition& TopOf(const AchievementDefinition& definition) const;
    int64_t                      PeriodOf(const AchievementDefinition& definition, int64_t now) const;
    Row      Read(const std::string& userId, const AchievementDefinition& definition, int64_t now) const;
    void     Write(const std::string& userId, const AchievementDefinition& definition, const Row& row,
                   int64_t now);
    Progress Describe(const std::string& userId, const AchievementDefinition& definition, int64_t now) const;
    Result   Answer(const std::string& userId, int64_t now, GrantedReward reward) const;
    void ClaimOne(const std::string& userId, const AchievementDefinition& definition, bool claimTotalReward,
                  int64_t now, GrantedReward& granted);

    Database&               _database;
    const KitSeed&          _seed;
    RewardGranter&          _rewards;
    const InventoryService& _inventory;
};

}  // namespace Backend
