/*
 * Turns a device type's JSON configuration text into level records that keep their position in the
 * list. Scalar members go through Read, where a value of the wrong kind throws and ReadObject
 * rethrows it with the owner's name. Objects and lists of the wrong shape are instead read as
 * empty ones.
 */
#include "centre/devices/MachineData.h"

#include "centre/devices/EntityConfigReading.h"

namespace QuorVella {

namespace {

using EntityConfigReading::Read;

ResourceData ReadResource(const nlohmann::json& object) {
    ResourceData data;
    if (object.is_object()) {
        Read(object, "type", data.type);
        Read(object, "id", data.id);
        Read(object, "value", data.value);
    }
    return data;
}

std::vector<ResourceData> ReadResources(const nlohmann::json& object, const char* key) {
    std::vector<ResourceData> list;
    const auto                found = object.find(key);
    // A missing list or one that is not an array gives an empty list, without an error.
    if (found != object.end() && found->is_array()) {
        for (const nlohmann::json& entry : *found) {
            list.push_back(ReadResource(entry));
        }
    }
    return list;
}

MachineLevelData ReadLevel(const nlohmann::json& object) {
    MachineLevelData level;
    // An entry that is not an object still counts as a level, with default values.
    if (!object.is_object()) {
        return level;
    }
    Read(object, "device_name", level.deviceName);
    Read(object, "max_level", level.maxLevel);
    // A null output passes this test, and ReadResource then returns the defaults for it.
    if (const auto output = object.find("output"); output != object.end()) {
        level.output = ReadResource(*output);
    }
    Read(object, "process_time", level.processTime);
    Read(object, "output_amount", level.outputAmount);
    Read(object, "star_amount", level.starAmount);
    Read(object, "gamer_road_coin", level.gamerCoinAmount);
    Read(object, "required_energy_amount", level.requiredEnergyAmount);
    Read(object, "console_hp", level.durability);
    level.upgradeCosts = ReadResources(object, "upgrade_costs");
    level.repairCosts = ReadResources(object, "repair_costs");
    return level;
}

}  // namespace

MachineData MachineData::Parse(std::string_view config, std::string_view owner) {
    MachineData data;
    EntityConfigReading::ReadObject(config, "device", owner, [&data](const nlohmann::json& root) {
        Read(root, "start_with_full_output", data.startWithFullOutput);
        Read(root, "player_count", data.playerCount);
        Read(root, "max_level", data.maxLevel);
        if (const auto levels = root.find("levels"); levels != root.end() && levels->is_array()) {
            for (const nlohmann::json& entry : *levels) {
                std::vector<MachineLevelData> inner;
                if (entry.is_array()) {
                    for (const nlohmann::json& level : entry) {
                        inner.push_back(ReadLevel(level));
                    }
                }
                // Added even when empty, so that entry level - 1 stays true: for [[a], 5, [c]]
                // level 3 is still found at index 2, and level 2 has no data.
                data.levelData.push_back(std::move(inner));
            }
        }
    });
    return data;
}

}  // namespace QuorVella
