/*
 * Parses a helper robot's JSON configuration into a HelperData, checking each level by hand
 * because the levels are nested objects. The order of the array matters: PermanentTokenHelperNpc
 * reads level n from entry n - 1, whatever its "id" says.
 */
#include "centre/helpers/HelperData.h"

#include "centre/devices/EntityConfigReading.h"

namespace Helpers {

namespace {

// A level's number must be a whole number: a fractional speed would otherwise be cut silently.
int32_t WholeNumber(const nlohmann::json& level, const char* key) {
    // An absent or null member counts as 0. The test is on the JSON type and not the value, so 3
    // is accepted while 2.5 and also 3.0 are refused.
    const auto found = level.find(key);
    if (found == level.end() || found->is_null()) {
        return 0;
    }
    if (!found->is_number_integer()) {
        throw Engine::ArgumentException(std::string("\"") + key + "\" must be a whole number, not " +
                                        found->dump());
    }
    return found->get<int32_t>();
}

}  // namespace

HelperData HelperData::Parse(std::string_view config, std::string_view entityId) {
    HelperData data;
    QuorVella::EntityConfigReading::ReadObject(
        config, "helper", entityId, [&data](const nlohmann::json& root) {
            QuorVella::EntityConfigReading::Read(root, "start_with_full_output", data.startWithFullOutput);
            QuorVella::EntityConfigReading::Read(root, "max_level", data.maxLevel);
            const auto levels = root.find("levels");
            // Without "levels" the list stays empty and the members read above are kept; a value
            // of another kind is an error.
            if (levels == root.end() || levels->is_null()) {
                return;
            }
            if (!levels->is_array()) {
                throw Engine::ArgumentException("\"levels\" is not an array");
            }
            for (const nlohmann::json& level : *levels) {
                if (!level.is_object()) {
                    throw Engine::ArgumentException("a level is not an object");
                }
                HelperLevelData entry;
                QuorVella::EntityConfigReading::Read(level, "id", entry.helperName);
                entry.capacity = WholeNumber(level, "capacity");
                entry.speed = WholeNumber(level, "speed");
                data.levelData.push_back(std::move(entry));
            }
        });
    return data;
}

}  // namespace Helpers
