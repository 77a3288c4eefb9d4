#pragma once

#include "ledger/config/ConfigurationEntry.h"
#include "platform/engine/ScriptableObject.h"

#include <vector>

namespace TembuPavro::Core {

// The configuration system's entries, in the order the system walks them. Kept in the built-in
// resources under ResourceName.
class ConfigurationSystemDataAsset final : public Engine::ScriptableObject {
    ENGINE_ASSET("ConfigurationSystemDataAsset")

public:
    static constexpr const char* ResourceName = "ConfigurationSystemDataSO";

    void Reflect(Engine::Fields& fields) override {
        fields.Field("ConfigurationEntries", ConfigurationEntries);
    }

    std::vector<ConfigurationEntry> ConfigurationEntries;
};

}  // namespace TembuPavro::Core
