/*
 * Builds the preference keys for the devices' saved counts and amount tables, and moves the values
 * through Engine::PlayerPrefs. Callers make a key first and pass the same one to save and load.
 * Counts travel as 32-bit integers and tables as JSON text. The functions hold no state of their
 * own, so what lies under the key is the whole record.
 */
#include "arcade_components/devices/DeviceSavedState.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/backend/Json.h"

#include <algorithm>
#include <limits>

namespace TembuPavro::Arcade {

std::string DeviceSavedState::PersistenceKey(std::string_view prefix, std::string_view persistenceId,
                                             std::string_view entityId) {
    std::string key(prefix);
    key += DeviceConfig::IsBlank(persistenceId) ? entityId : persistenceId;
    return key;
}

std::string DeviceSavedState::EntityKey(std::string_view prefix, std::string_view entityId) {
    std::string key(prefix);
    key += '.';
    key += entityId;
    return key;
}

void DeviceSavedState::SaveCount(const std::string& key, int64_t count) {
    const int64_t saved =
        std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Engine::PlayerPrefs::SetInt(key, static_cast<int32_t>(saved));
}

int64_t DeviceSavedState::LoadCount(const std::string& key, int32_t whenAbsent) {
    return Engine::PlayerPrefs::GetInt(key, whenAbsent);
}

int64_t DeviceSavedState::LoadCountWithin(const std::string& key, int32_t whenAbsent, int32_t most) {
    // The lower bound follows a negative whenAbsent, so a marker such as -1 stays in range:
    // whenAbsent -1 and most 5 give -1 to 5. A negative most becomes 0, which keeps the upper
    // bound from falling below the lower.
    return Engine::PlayerPrefs::GetIntWithin(key, whenAbsent, std::min(whenAbsent, 0), std::max(most, 0));
}

void DeviceSavedState::SaveAmounts(const std::string& key, const ResourceAmounts& amounts) {
    Engine::PlayerPrefs::SetString(key, MetaKit::Json::Write(amounts));
}

std::optional<ResourceAmounts> DeviceSavedState::LoadAmounts(const std::string& key) {
    const std::string text = Engine::PlayerPrefs::GetString(key);
    // Checked before parsing, so that an empty text ends here and logs no error.
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return MetaKit::Json::Parse<ResourceAmounts>(text);
    } catch (const MetaKit::JsonException& error) {
        Engine::Debug::LogErrorFormat("The saved amounts under [{0}] cannot be read ({1}); reading them as "
                                      "nothing saved.",
                                      key, error.what());
        return std::nullopt;
    }
}

}  // namespace TembuPavro::Arcade
