/*
 * Turns a zone's JSON text into a ZoneOpenerData: ReadObject hands the parsed root to the lambda,
 * which fills the defaulted struct by reference, one Read per member, before Parse returns it by
 * value.
 */
#include "centre/devices/ZoneOpenerData.h"

#include "centre/devices/EntityConfigReading.h"

namespace QuorVella {

using EntityConfigReading::Read;

ZoneOpenerData ZoneOpenerData::Parse(std::string_view config, std::string_view owner) {
    ZoneOpenerData data;
    EntityConfigReading::ReadObject(config, "zone", owner, [&data](const nlohmann::json& root) {
        Read(root, "start_with_full_output", data.startWithFullOutput);
        Read(root, "player_count", data.playerCount);
        Read(root, "max_level", data.maxLevel);
        Read(root, "gamer_road_coin", data.gamerCoinAmount);
        Read(root, "star_amount", data.starAmount);
    });
    return data;
}

}  // namespace QuorVella
