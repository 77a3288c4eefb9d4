#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// How a skin becomes owned.
enum class SkinOpeningType : int32_t {
    None = 0,
    Quest = 1,
    Gatcha = 2,
    GamerRoad = 3,
    Store = 4,
    RV = 5,
    DailyReward = 6,
};

constexpr std::array<RCEnumName<SkinOpeningType>, 7> RCEnumNames(SkinOpeningType) {
    return {{{SkinOpeningType::None, "None"},
             {SkinOpeningType::Quest, "Quest"},
             {SkinOpeningType::Gatcha, "Gatcha"},
             {SkinOpeningType::GamerRoad, "GamerRoad"},
             {SkinOpeningType::Store, "Store"},
             {SkinOpeningType::RV, "RV"},
             {SkinOpeningType::DailyReward, "DailyReward"}}};
}

// The quest of a Quest skin.
enum class SkinQuestType : int32_t {
    None = 0,
    DeviceUnlock = 1,
    ZoneUnlock = 2,
    MapComplete = 3,
    DeviceUpgrade = 4,
    VendingUnlock = 5,
};

constexpr std::array<RCEnumName<SkinQuestType>, 6> RCEnumNames(SkinQuestType) {
    return {{{SkinQuestType::None, "None"},
             {SkinQuestType::DeviceUnlock, "DeviceUnlock"},
             {SkinQuestType::ZoneUnlock, "ZoneUnlock"},
             {SkinQuestType::MapComplete, "MapComplete"},
             {SkinQuestType::DeviceUpgrade, "DeviceUpgrade"},
             {SkinQuestType::VendingUnlock, "VendingUnlock"}}};
}

// One skin's configuration; the JSON names are the member names.
struct SkinData {
    std::string     SkinName;  // the skin id, equal to its inventory item id
    bool            IsDefault = false;
    SkinOpeningType OpenType = SkinOpeningType::None;
    SkinQuestType   QuestType = SkinQuestType::None;  // read when OpenType is Quest
    std::string     PropertyString;
    int64_t         PropertyNum = 0;  // the quest's target count
    bool            Visibility = false;

    void Reflect(RCDataReader& json) {
        json("SkinName", SkinName);
        json("IsDefault", IsDefault);
        json("OpenType", OpenType);
        json("QuestType", QuestType);
        json("PropertyString", PropertyString);
        json("PropertyNum", PropertyNum);
        json("Visibility", Visibility);
    }
};

// The record of "SkinsConfig".
struct SkinsConfig {
    std::vector<SkinData> skinDatas;  // "skinDatas"

    void Reflect(RCDataReader& json) { json("skinDatas", skinDatas); }
};

}  // namespace QuorVella
