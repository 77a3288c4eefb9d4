#pragma once

#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

enum class DailyRewardType : int32_t { None = 0, Cash = 1, Gem = 2, PlayerCoin = 3, Booster = 4, Skin = 5 };

constexpr std::array<RCEnumName<DailyRewardType>, 6> RCEnumNames(DailyRewardType) {
    return {{{DailyRewardType::None, "None"},
             {DailyRewardType::Cash, "Cash"},
             {DailyRewardType::Gem, "Gem"},
             {DailyRewardType::PlayerCoin, "PlayerCoin"},
             {DailyRewardType::Booster, "Booster"},
             {DailyRewardType::Skin, "Skin"}}};
}

// The kinds of a milestone gift; the same values as DailyRewardType.
enum class PeriodicRewardType : int32_t {
    None = 0,
    Cash = 1,
    Gem = 2,
    PlayerCoin = 3,
    Booster = 4,
    Skin = 5
};

constexpr std::array<RCEnumName<PeriodicRewardType>, 6> RCEnumNames(PeriodicRewardType) {
    return {{{PeriodicRewardType::None, "None"},
             {PeriodicRewardType::Cash, "Cash"},
             {PeriodicRewardType::Gem, "Gem"},
             {PeriodicRewardType::PlayerCoin, "PlayerCoin"},
             {PeriodicRewardType::Booster, "Booster"},
             {PeriodicRewardType::Skin, "Skin"}}};
}

// One reward of a calendar tile.
struct DailyRewardItemData {
    DailyRewardType        RewardType = DailyRewardType::None;  // "type"
    int32_t                RewardAmount = 0;  // "amount": gems or player coins; seconds for a booster
    std::string            SkinId;            // "skinId": the skin item of a skin reward
    QuorVella::BoosterType BoosterType = QuorVella::BoosterType::Magnet;  // "boostId"

    void Reflect(RCDataReader& json) {
        json("type", RewardType);
        json("amount", RewardAmount);
        json("skinId", SkinId);
        json("boostId", BoosterType);
    }
};

// The rewards of one calendar tile: an ordinary tile uses the first, the final tile all of them.
struct DailyRewardDatas {
    std::vector<DailyRewardItemData> DailyRewardItems;  // "items"

    void Reflect(RCDataReader& json) { json("items", DailyRewardItems); }
};

// One reward of a milestone gift.
struct PeriodicDailyRewardItemData {
    PeriodicRewardType     RewardType = PeriodicRewardType::None;         // "type"
    int32_t                RewardAmount = 0;                              // "amount"
    std::string            SkinId;                                        // "skinId"
    QuorVella::BoosterType BoosterType = QuorVella::BoosterType::Magnet;  // "boostId"

    void Reflect(RCDataReader& json) {
        json("type", RewardType);
        json("amount", RewardAmount);
        json("skinId", SkinId);
        json("boostId", BoosterType);
    }
};

// A milestone gift, claimed when the milestone counter reaches `RewardDay`.
struct PeriodicDailyRewardData {
    std::vector<PeriodicDailyRewardItemData> PeriodicDailyRewardItems;  // "items"
    int32_t                                  RewardDay = 0;             // "day"

    void Reflect(RCDataReader& json) {
        json("items", PeriodicDailyRewardItems);
        json("day", RewardDay);
    }
};

// A cash row: the base cash for a map with at most `MaxDevice` machines opened.
struct DailyRewardCashDatas {
    int32_t RewardAmount = 0;  // "amount"
    int32_t MaxDevice = 0;     // "maxDevice"

    void Reflect(RCDataReader& json) {
        json("amount", RewardAmount);
        json("maxDevice", MaxDevice);
    }
};

// The record of "DailyRewardConfig".
struct DailyRewardConfig {
    std::vector<DailyRewardDatas>        dailyRewardDatas;              // "dailyRewardDatas": one per tile
    std::vector<PeriodicDailyRewardData> periodicDailyRewardItemDatas;  // "periodicRewardItemDatas"
    std::vector<DailyRewardCashDatas>    cashDatas;               // "cashDatas": ascending by machine count
    float                                multiplierMap02 = 0.0f;  // "multiplierMap02": cash factor on map02
    float multiplierMap03 = 0.0f;  // "multiplierMap03": cash factor on every later map

    void Reflect(RCDataReader& json) {
        json("dailyRewardDatas", dailyRewardDatas);
        json("periodicRewardItemDatas", periodicDailyRewardItemDatas);
        json("cashDatas", cashDatas);
        json("multiplierMap02", multiplierMap02);
        json("multiplierMap03", multiplierMap03);
    }
};

}  // namespace QuorVella
