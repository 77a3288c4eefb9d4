/*
 * Gathers one text per configured entry during start-up and keeps them in a dictionary.
 * Initialisation loads the data asset, places local texts at once, then asks the live-ops service
 * for unversioned texts, and last for versioned ones. Versioned entries take two requests, one for
 * the announced versions and one for the texts whose cached copy is older. The cache lives in the
 * device preferences, so it outlasts the run. The steps await one another in this order, and the
 * first failure ends the sequence.
 */
#include "ledger/config/ConfigurationSystem.h"

#include "foundation/startup/ResourcesSystem.h"
#include "ledger/config/ConfigurationEntry.h"
#include "ledger/config/ConfigurationSystemDataAsset.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Text.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/liveops/LiveOpsRecords.h"
#include "platform/kit/liveops/LiveOpsSystem.h"

#include <utility>
#include <vector>

namespace TembuPavro::Core {
namespace {

constexpr const char* VersionSuffix = "_version";

// The value of the first flag of that name in the answer, or none.
const std::string* FindFlag(const std::vector<MetaKit::LiveOpsFlag>& flags, const std::string& name) {
    for (const MetaKit::LiveOpsFlag& flag : flags) {
        if (flag.Name == name) {
            return &flag.Value;
        }
    }
    return nullptr;
}

// With a repeated id the first entry wins.
const ConfigurationEntry* FindEntry(const std::vector<ConfigurationEntry>& entries, const std::string& id) {
    for (const ConfigurationEntry& entry : entries) {
        if (entry.Id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Keeps the announced version beside the id until the text arrives, so both can be cached
// together.
struct VersionedRefresh {
    std::string Id;
    int32_t     Version = 0;
};

}  // namespace

ConfigurationSystem::ConfigurationSystem(std::shared_ptr<MetaKit::ILogger>           logger,
                                         std::shared_ptr<QuorVella::ResourcesSystem> resourcesSystem,
                                         std::shared_ptr<MetaKit::LiveOpsSystem>     liveOpsSystem)
    : _logger(std::move(logger)), _liveOpsSystem(std::move(liveOpsSystem)),
      _resourcesSystem(std::move(resourcesSystem)) {
    // The members are tested, not the parameters, which have been moved from by now.
    if (!_logger || !_resourcesSystem || !_liveOpsSystem) {
        throw Engine::ArgumentNullException(
            "ConfigurationSystem needs a logger, the resources system and the live-ops system.");
    }
}

ConfigurationSystem::~ConfigurationSystem() = default;

Engine::Task<void> ConfigurationSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // Held in the coroutine frame so that the object outlives each suspension. shared_from_this()
    // needs a std::shared_ptr owner to exist already.
    const std::shared_ptr<ConfigurationSystem> keepAlive = shared_from_this();

    // 1. The entries.
    Engine::Task<std::shared_ptr<Engine::ScriptableObject>> load =
        _resourcesSystem->LoadDataAsset(ConfigurationSystemDataAsset::ResourceName);
    const std::shared_ptr<Engine::ScriptableObject> asset = co_await load;
    // The cast gives null both for a missing asset and for one of another type, so one check
    // covers both.
    _configurationSystemData = std::dynamic_pointer_cast<ConfigurationSystemDataAsset>(asset);
    if (!_configurationSystemData) {
        throw Engine::ContentException("Failed to load ConfigurationSystemDataSO from the Resources folder.");
    }
    // This reference is used across the awaits below; the asset stays alive through
    // _configurationSystemData.
    const std::vector<ConfigurationEntry>& entries = _configurationSystemData->ConfigurationEntries;

    // 2. Local texts at once; fetched entries wait for the service.
    std::vector<std::string> fetchIds;
    std::vector<std::string> versionedIds;
    for (const ConfigurationEntry& entry : entries) {
        // FetchFromServer is tested first, so Versioned and FallbackToLocal have no effect on a
        // local entry.
        if (!entry.FetchFromServer) {
            _configurations.Set(entry.Id, GetConfigEntryContent(entry));
        } else if (entry.Versioned) {
            versionedIds.push_back(entry.Id);
        } else {
            fetchIds.push_back(entry.Id);
        }
    }

    // 3. Unversioned fetched entries, each falling back to its local text where it allows that.
    if (!fetchIds.empty()) {
        std::vector<MetaKit::LiveOpsFlag> flags;
        try {
            Engine::Task<std::vector<MetaKit::LiveOpsFlag>> fetch = _liveOpsSystem->GetFlagsAsync(fetchIds);
            std::vector<MetaKit::LiveOpsFlag>               answer = co_await fetch;
            flags = std::move(answer);
        } catch (const std::exception& error) {
            _logger->Error("Failed to load remote config flags from LiveOps: {0}", error.what());
            throw;
        }
        // Walks the requested ids rather than the answer, so texts are placed in asset order and a
        // missing flag is noticed.
        for (const std::string& id : fetchIds) {
            if (const std::string* value = FindFlag(flags, id)) {
                _configurations.Set(id, *value);
                continue;
            }
            // Never null, because each id in fetchIds was taken from this same list.
            const ConfigurationEntry& entry = *FindEntry(entries, id);
            if (!entry.FallbackToLocal) {
                _logger->Error("[ConfigurationSystem] Failed to load remote config flag from LiveOps: {0}",
                               id);
                throw Engine::InvalidOperationException(
                    "[ConfigurationSystem] Failed to load remote config flag from LiveOps: " + id);
            }
            _logger->Warning("[ConfigurationSystem] Failed to load remote config flag from LiveOps, falling "
                             "back to local: {0}",
                             id);
            _configurations.Set(id, GetConfigEntryContent(entry));
        }
    }

    // 4. Versioned entries: the announced versions first, then the texts that are out of date.
    if (!versionedIds.empty()) {
        // For ids "shop" and "levels" the request names "shop_version" and "levels_version".
        std::vector<std::string> versionNames;
        versionNames.reserve(versionedIds.size());
        for (const std::string& id : versionedIds) {
            versionNames.push_back(id + VersionSuffix);
        }
        Engine::Task<std::vector<MetaKit::LiveOpsFlag>> fetchVersions =
            _liveOpsSystem->GetFlagsAsync(std::move(versionNames));
        const std::vector<MetaKit::LiveOpsFlag> versions = co_await fetchVersions;

        std::vector<VersionedRefresh> refreshes;
        // All versions are checked before any text is requested, so one missing version flag stops
        // the run with nothing newly cached.
        for (const std::string& id : versionedIds) {
            const std::string* const versionText = FindFlag(versions, id + VersionSuffix);
            if (versionText == nullptr) {
                _logger->Error("[ConfigurationSystem] Could not find version flag of a versioned field : {0}",
                               id);
                throw Engine::InvalidOperationException(
                    "[ConfigurationSystem] Could not find version flag of a versioned field : " + id);
            }
            const int32_t version = Engine::Text::ParseInt(*versionText);
            if (ConfigNeedsRefresh(id, version)) {
                _logger->Info("[ConfigurationSystem] Config needs refresh: {0}", id);
                refreshes.push_back(VersionedRefresh{id, version});
            } else {
                // The cached copy is current, so no text is requested for this entry.
                _configurations.Set(id, GetVersionedConfigValue(id));
            }
        }

        if (!refreshes.empty()) {
            std::vector<std::string> refreshIds;
            refreshIds.reserve(refreshes.size());
            for (const VersionedRefresh& refresh : refreshes) {
                refreshIds.push_back(refresh.Id);
            }
            Engine::Task<std::vector<MetaKit::LiveOpsFlag>> fetchTexts =
                _liveOpsSystem->GetFlagsAsync(std::move(refreshIds));
            const std::vector<MetaKit::LiveOpsFlag> texts = co_await fetchTexts;
            // Each text is cached and placed as it is reached. If the first of two is served and
            // the second is not, the first stays cached at its new version when the error is
            // thrown.
            for (const VersionedRefresh& refresh : refreshes) {
                const std::string* const text = FindFlag(texts, refresh.Id);
                if (text == nullptr) {
                    // Announced but not served: caching nothing keeps the old version for the next start.
                    _logger->Error(
                        "[ConfigurationSystem] Failed to load remote config flag from LiveOps: {0}",
                        refresh.Id);
                    throw Engine::InvalidOperationException(
                        "[ConfigurationSystem] Failed to load remote config flag from LiveOps: " +
                        refresh.Id);
                }
                SaveVersionedConfig(refresh.Id, refresh.Version, *text);
                _configurations.Set(refresh.Id, *text);
            }
        }
    }

    // Set last, so any exception above leaves the system uninitialised and a later call runs the
    // whole sequence again.
    _isInitialized = true;
}

Engine::Task<void> ConfigurationSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                              std::exception_ptr error) {
    // A null error has nothing to raise, and the task then completes normally.
    if (error) {
        std::rethrow_exception(error);
    }
    co_return;
}

Engine::Task<void> ConfigurationSystem::ShutdownAsync() {
    co_return;
}

std::string ConfigurationSystem::GetConfigEntryContent(const ConfigurationEntry& entry) {
    // A set file wins even when its text is empty; Text is not consulted then.
    return entry.File ? entry.File->text : entry.Text;
}

bool ConfigurationSystem::ConfigNeedsRefresh(const std::string& configId, int32_t serverVersion) {
    // With version 3 cached, an announced 4 gives true, while 3 or 2 gives false and the cached
    // text stays in use. With nothing cached, an announced 0 still gives true, since -1 < 0.
    return Engine::PlayerPrefs::GetInt(VersionKey(configId), -1) < serverVersion;
}

void ConfigurationSystem::SaveVersionedConfig(const std::string& configId, int32_t version,
                                              const std::string& value) {
    Engine::PlayerPrefs::SetInt(VersionKey(configId), version);
    Engine::PlayerPrefs::SetString(ValueKey(configId), value);
}

std::string ConfigurationSystem::GetVersionedConfigValue(const std::string& configId) {
    return Engine::PlayerPrefs::GetString(ValueKey(configId), "");
}

// The keys must stay the same between releases: under a changed form the cached version would not
// be found, would count as -1, and the text would be fetched again.
std::string ConfigurationSystem::VersionKey(const std::string& configId) {
    return std::string(CONFIG_SAVE_PREFIX) + "_" + configId + VersionSuffix;
}

std::string ConfigurationSystem::ValueKey(const std::string& configId) {
    return std::string(CONFIG_SAVE_PREFIX) + "_" + configId + "_value";
}

}  // namespace TembuPavro::Core
