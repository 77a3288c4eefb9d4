#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// A reward carried by a level; nothing acts on it.
struct LevelReward {
    std::string type;       // "type"
    int32_t     value = 0;  // "value"

    void Reflect(RCDataReader& json) {
        json("type", type);
        json("value", value);
    }
};

// The centre energy settings of one centre level.
struct CenterEnergyValues {
    int32_t MaxEnergy = 0;    // "maxEnergy", game units
    int32_t RefillSec = 0;    // "refillSec", seconds
    int32_t RefillCount = 0;  // "refillCount", game units per refill

    void Reflect(RCDataReader& json) {
        json("maxEnergy", MaxEnergy);
        json("refillSec", RefillSec);
        json("refillCount", RefillCount);
    }
};

// One centre level: entry i is completed at `target` stars and makes the displayed level i + 2.
struct CenterLevelData {
    int32_t                  target = 0;    // "target": the map's cumulative stars that complete the level
    std::vector<LevelReward> rewards;       // "rewards"
    CenterEnergyValues       EnergyValues;  // "energyValues"

    void Reflect(RCDataReader& json) {
        json("target", target);
        json("rewards", rewards);
        json("energyValues", EnergyValues);
    }
};

// The record of "CenterLevelExp". Member names are matched ignoring letter case as well, so
// "maxLevelThresholds" and "EnergyValues" read the same.
struct CenterLevelConfig {
    std::vector<int32_t> maxLevelThresholds;  // "MaxLevelThresholds": highest displayed level per prestige
    std::vector<CenterLevelData> levelDatas;  // "levelDatas": one entry per level, in level order

    void Reflect(RCDataReader& json) {
        json("MaxLevelThresholds", maxLevelThresholds);
        json("levelDatas", levelDatas);
    }
};

}  // namespace QuorVella
