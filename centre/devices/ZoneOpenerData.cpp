#include "centre/devices/ZoneOpenerData.h"

#include "platform/engine/Errors.h"

#include <string>

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

template <class T>
void Read(const nlohmann::json& object, const char* key, T& value) {
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null()) {
        value = found->get<T>();
    }
}

}  // namespace

ZoneOpenerData ZoneOpenerData::Parse(std::string_view config, std::string_view owner) {
    ZoneOpenerData data;
    try {
        const nlohmann::json root = config.empty() ? nlohmann::json::object() : nlohmann::json::parse(config);
        if (!root.is_object()) {
            throw Engine::ArgumentException("the configuration is not a JSON object");
        }
        Read(root, "start_with_full_output", data.startWithFullOutput);
        Read(root, "player_count", data.playerCount);
        Read(root, "max_level", data.maxLevel);
        Read(root, "gamer_road_coin", data.gamerCoinAmount);
        Read(root, "star_amount", data.starAmount);
    } catch (const std::exception& error) {
        throw Engine::ArgumentException("The zone configuration of " + std::string(owner) +
                                        " cannot be read: " + error.what());
    }
    return data;
}

}  // namespace QuorVella
