#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

enum class GamerRoadRewardType : int32_t {
    Gem = 0,
    MagnetBooster = 1,
    HoverboardBooster = 2,
    PlayerSkin = 3,
    PlayerStackCapacity = 4,
    PlayerSpeed = 5,
    PlayerCoin = 6,
    HelperRobot = 7,
    HelperRobotStackCapacity = 8,
    HelperRobotSpeed = 9,
};

constexpr std::array<RCEnumName<GamerRoadRewardType>, 10> RCEnumNames(GamerRoadRewardType) {
    return {{{GamerRoadRewardType::Gem, "Gem"},
             {GamerRoadRewardType::MagnetBooster, "MagnetBooster"},
             {GamerRoadRewardType::HoverboardBooster, "HoverboardBooster"},
             {GamerRoadRewardType::PlayerSkin, "PlayerSkin"},
             {GamerRoadRewardType::PlayerStackCapacity, "PlayerStackCapacity"},
             {GamerRoadRewardType::PlayerSpeed, "PlayerSpeed"},
             {GamerRoadRewardType::PlayerCoin, "PlayerCoin"},
             {GamerRoadRewardType::HelperRobot, "HelperRobot"},
             {GamerRoadRewardType::HelperRobotStackCapacity, "HelperRobotStackCapacity"},
             {GamerRoadRewardType::HelperRobotSpeed, "HelperRobotSpeed"}}};
}

// One reward of the gamer road; copied wherever it goes (it is also the "GamerRoadReward" payload).
struct GamerRoadItemData {
    int32_t             rewardImage = 0;   // "imageId": index into the popup's reward sprites
    int32_t             rewardAmount = 0;  // "amount": gems, coins, capacity, speed percent; booster minutes
    GamerRoadRewardType rewardType = GamerRoadRewardType::Gem;  // "type"
    std::string         rewardName;                             // "name": the skin id of a PlayerSkin reward

    void Reflect(RCDataReader& json) {
        json("imageId", rewardImage);
        json("amount", rewardAmount);
        json("type", rewardType);
        json("name", rewardName);
    }
};

// The record of "GamerRoadRewards": one row per gamer road level, entry i for displayed level i + 1.
struct GamerRoadRewardConfig {
    struct GamerRoadRewards {
        GamerRoadItemData free;     // "free"
        GamerRoadItemData premium;  // "premium"

        void Reflect(RCDataReader& json) {
            json("free", free);
            json("premium", premium);
        }
    };

    std::vector<GamerRoadRewards> gamerRoadItems;  // "gamerRoadItems"

    void Reflect(RCDataReader& json) { json("gamerRoadItems", gamerRoadItems); }
};

}  // namespace QuorVella
