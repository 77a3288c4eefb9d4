#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
class LiveOpsSystem;
}  // namespace MetaKit

namespace QuorVella {
class ResourcesSystem;
}

namespace TembuPavro::Core {

class ConfigurationSystemDataAsset;
struct ConfigurationEntry;

// Named configuration texts declared in the data asset "ConfigurationSystemDataSO": local entries
// take their text from the asset, fetched ones from the live-ops flag of their id (with the local
// text as an optional fall-back), and versioned ones from a copy cached in the device preferences
// that is fetched again only when the service announces a newer version.
//
// Device preferences of a versioned entry X: "config_system_entry_X_version" (an integer; missing
// counts as -1) and "config_system_entry_X_value" (the cached text). Live-ops flags of a versioned
// entry X: X (the text) and "X_version" (the version as decimal text).
//
// Initialisation fills Configurations with one text per entry and then counts as initialised. Any
// failure ends it with an error (the entries placed by then stay) and leaves it uninitialised;
// InitializeFailedAsync raises that error again rather than absorbing it.
//
// Held by std::shared_ptr (the systems container owns it); its initialisation keeps it alive.
class ConfigurationSystem final : public MetaKit::IGlobalSystem,
                                  public std::enable_shared_from_this<ConfigurationSystem> {
public:
    static constexpr const char* CONFIG_SAVE_PREFIX = "config_system_entry";

    ConfigurationSystem(std::shared_ptr<MetaKit::ILogger>           logger,
                        std::shared_ptr<QuorVella::ResourcesSystem> resourcesSystem,
                        std::shared_ptr<MetaKit::LiveOpsSystem>     liveOpsSystem);
    ~ConfigurationSystem() override;

    std::string Name() const override { return "ConfigurationSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Loads the data asset and fills Configurations (see the class comment). A second call after
    // success completes at once.
    Engine::Task<void> InitializeAsync() override;
    // Raises `error` again.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // Entry id -> text, in the order the texts were placed.
    const Engine::Dictionary<std::string, std::string>& Configurations() const { return _configurations; }

    // The entry's local text: its file's text when a file is set, else its Text.
    static std::string GetConfigEntryContent(const ConfigurationEntry& entry);
    // True when the cached version of the entry (-1 when none is cached) is below `serverVersion`.
    static bool ConfigNeedsRefresh(const std::string& configId, int32_t serverVersion);
    // Caches a fetched text: the version key first, then the value key.
    static void SaveVersionedConfig(const std::string& configId, int32_t version, const std::string& value);
    // The cached text; empty when none is cached.
    static std::string GetVersionedConfigValue(const std::string& configId);

    static std::string VersionKey(const std::string& configId);
    static std::string ValueKey(const std::string& configId);

private:
    bool                                          _isInitialized = false;
    std::shared_ptr<MetaKit::ILogger>             _logger;
    std::shared_ptr<MetaKit::LiveOpsSystem>       _liveOpsSystem;
    std::shared_ptr<QuorVella::ResourcesSystem>   _resourcesSystem;
    std::shared_ptr<ConfigurationSystemDataAsset> _configurationSystemData;
    Engine::Dictionary<std::string, std::string>  _configurations;
};

}  // namespace TembuPavro::Core
