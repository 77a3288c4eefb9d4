/*
 * Reads the lists of map layers to switch on and off from a ledger progression's additional
 * properties. Both queries go through Addresses and differ only in the key.
 */
#include "ledger/maps/PavroProgressionExtensions.h"

#include "platform/engine/Text.h"

namespace TembuPavro::Core {
namespace {

std::optional<std::vector<std::string>> Addresses(const PavroProgression& progression, const char* key) {
    const std::string* const value = progression.AdditionalProperties.Find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // A present key with no usable address, such as " , ", gives an empty list, which callers can
    // tell from the nullopt of a missing key.
    return Engine::Text::Split(*value, ',',
                               Engine::StringSplitOptions::TrimEntries |
                                   Engine::StringSplitOptions::RemoveEmptyEntries);
}

}  // namespace

std::optional<std::vector<std::string>>
PavroProgressionExtensions::MapLayersToUnlock(const PavroProgression& progression) {
    return Addresses(progression, MapLayersToUnlockKey);
}

std::optional<std::vector<std::string>>
PavroProgressionExtensions::MapLayersToLock(const PavroProgression& progression) {
    return Addresses(progression, MapLayersToLockKey);
}

}  // namespace TembuPavro::Core
