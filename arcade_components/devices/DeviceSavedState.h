#pragma once

#include "arcade_components/devices/ResourceAmounts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TembuPavro::Arcade {

// Where the framework's devices keep their counts: the device preferences (Engine::PlayerPrefs),
// never the ledger or the saved-data documents, under a prefix of TembuPavro::Constants and the
// device's id. The framework never deletes these keys: they survive level changes and are reused
// after an upgrade.
class DeviceSavedState {
public:
    // A generator's key: the prefix followed directly by its persistence id, which is the scene's
    // PersistenceId unless that is empty or only white space, else the entity id.
    static std::string PersistenceKey(std::string_view prefix, std::string_view persistenceId,
                                      std::string_view entityId);
    // An exchanger's, a counter's or a storage's key: prefix, ".", entity id.
    static std::string EntityKey(std::string_view prefix, std::string_view entityId);

    // The saved form of a count is the preferences' signed 32-bit integer; a count outside that
    // range is written clamped to it rather than wrapped into a wrong (possibly negative) value.
    static void    SaveCount(const std::string& key, int64_t count);
    static int64_t LoadCount(const std::string& key, int32_t whenAbsent);
    // A count that stands as a model per unit, held to [0, most]: a saved count outside that (a
    // damaged or edited store, two billion models) is logged as a warning naming the key and read
    // clamped.
    static int64_t LoadCountWithin(const std::string& key, int32_t whenAbsent, int32_t most);

    // A table is written as one JSON object, a member per resource id holding the whole amount.
    static void SaveAmounts(const std::string& key, const ResourceAmounts& amounts);
    // None when nothing (or an empty text) is saved. A text that is not such an object is logged as
    // an error naming the key and read as nothing saved.
    static std::optional<ResourceAmounts> LoadAmounts(const std::string& key);
};

}  // namespace TembuPavro::Arcade
