#pragma once

#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuorVella {

// What a spin of the gacha machine pays.
enum class GatchaRewardType : int32_t {
    GatchaToken = 0,
    GatchaSkin = 1,
    Cash = 2,
    Booster = 3,
    ExtraBoosterBuff = 4
};

constexpr std::array<RCEnumName<GatchaRewardType>, 5> RCEnumNames(GatchaRewardType) {
    return {{{GatchaRewardType::GatchaToken, "GatchaToken"},
             {GatchaRewardType::GatchaSkin, "GatchaSkin"},
             {GatchaRewardType::Cash, "Cash"},
             {GatchaRewardType::Booster, "Booster"},
             {GatchaRewardType::ExtraBoosterBuff, "ExtraBoosterBuff"}}};
}

// The member name of a reward type ("Cash"), or its number for a value outside the enumeration.
std::string GatchaRewardTypeName(GatchaRewardType type);
// The member name of a booster kind ("Magnet"), or its number.
std::string BoosterTypeName(BoosterType type);

// A whole-number range, `min` included and `max` excluded when drawn from.
struct RandomRange {
    int32_t min = 0;
    int32_t max = 0;

    void Reflect(RCDataReader& json) {
        json("min", min);
        json("max", max);
    }
};

// One reward of the road. `percentage` is the share of the base cost for cash and the effect of a
// booster; a cash reward with `randomRange` draws its share from the range instead.
struct GatchaReward {
    GatchaRewardType           gatchaRewardType = GatchaRewardType::GatchaToken;
    int32_t                    rewardAmount = 0;  // gacha tokens of a GatchaToken reward
    std::string                skinName;
    int32_t                    duration = 0;  // seconds; shown when positive
    int32_t                    percentage = 0;
    std::optional<RandomRange> randomRange;
    BoosterType                boosterType = BoosterType::Magnet;

    void Reflect(RCDataReader& json) {
        json("gatchaRewardType", gatchaRewardType);
        json("rewardAmount", rewardAmount);
        json("skinName", skinName);
        json("duration", duration);
        json("percentage", percentage);
        json("randomRange", randomRange);
        json("boosterType", boosterType);
    }
};

// The reward of one numbered spin (1 for the first).
struct RewardRoadEntry {
    int32_t      spinNumber = 0;
    GatchaReward reward;

    void Reflect(RCDataReader& json) {
        json("spinNumber", spinNumber);
        json("reward", reward);
    }
};

// The fixed road of rewards the machine walks, spin after spin, starting over after the last.
struct GatchaRewardRoad {
    std::vector<RewardRoadEntry> gatchaRewardRoadList;

    void Reflect(RCDataReader& json) { json("gatchaRewardRoadList", gatchaRewardRoadList); }
};

}  // namespace QuorVella
