#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"
#include "platform/kit/systems/Reward.h"

#include <cstdint>
#include <string>

namespace MetaKit {

// A sub-achievement: counts to MaxCount, then can be claimed once (in each reset period of a
// repeat achievement). Times are unix seconds of the server's clock; CurrentTimeSec is the moment
// of the answer, so one claimed automatically by that very answer shows ClaimTimeSec equal to it.
struct SubAchievement {
    std::string    Id;
    std::string    Name;
    std::string    Description;
    std::string    Category;
    int64_t        Count = 0;
    int64_t        MaxCount = 0;
    int64_t        ClaimTimeSec = 0;  // 0 while unclaimed
    int64_t        CurrentTimeSec = 0;
    int64_t        ResetTimeSec = 0;  // next reset of a repeat one
    bool           AutoClaim = false;
    RewardContents Reward;
    // In the server's order: the daily tasks read the first one as their kind.
    Engine::Dictionary<std::string, std::string> AdditionalProperties;

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("description", Description);
        json("category", Category);
        json("count", Count);
        json("max_count", MaxCount);
        json("claim_time_sec", ClaimTimeSec);
        json("current_time_sec", CurrentTimeSec);
        json("reset_time_sec", ResetTimeSec);
        json("auto_claim", AutoClaim);
        json("reward", Reward);
        json("additional_properties", AdditionalProperties);
    }
};

// An achievement of the kit, with its sub-achievements in the server's order. A repeat achievement
// (Repeat) starts afresh at ResetTimeSec. AutoClaimTotal: claimed by the server once every
// sub-achievement is claimed; TotalReward is paid with the claim that completes them when that
// claim asks for it.
struct Achievement {
    std::string                                     Id;
    std::string                                     Name;
    std::string                                     Description;
    std::string                                     Category;
    int64_t                                         Count = 0;
    int64_t                                         MaxCount = 0;
    int64_t                                         ClaimTimeSec = 0;
    int64_t                                         TotalClaimTimeSec = 0;
    int64_t                                         CurrentTimeSec = 0;
    int64_t                                         ResetTimeSec = 0;
    bool                                            AutoClaim = false;
    bool                                            AutoClaimTotal = false;
    bool                                            Repeat = false;
    RewardContents                                  Reward;
    RewardContents                                  TotalReward;
    Engine::Dictionary<std::string, std::string>    AdditionalProperties;
    Engine::Dictionary<std::string, SubAchievement> SubAchievements;

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("description", Description);
        json("category", Category);
        json("count", Count);
        json("max_count", MaxCount);
        json("claim_time_sec", ClaimTimeSec);
        json("total_claim_time_sec", TotalClaimTimeSec);
        json("current_time_sec", CurrentTimeSec);
        json("reset_time_sec", ResetTimeSec);
        json("auto_claim", AutoClaim);
        json("auto_claim_total", AutoClaimTotal);
        json("repeat", Repeat);
        json("reward", Reward);
        json("total_reward", TotalReward);
        json("additional_properties", AdditionalProperties);
        json("sub_achievements", SubAchievements);
    }
};

}  // namespace MetaKit
