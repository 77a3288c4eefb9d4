#pragma once

#include "foundation/startup/ConfigurationData.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {
class ILogger;
}

namespace QuorVella {

// Loads the build's configuration from the built-in "ResourcesData" asset and offers the game's
// loaders of built-in resources. The start-up coordinator builds it second and initialises it at
// once, before any other system is built; everything else reads the active environment from
// ConfigurationData().
//
// A missing asset is one error line: the system still counts as initialised, without a
// configuration. A malformed one fails the initialisation with its error.
//
// Loads take a frame, as the engine's resource requests do; they end with a cancellation when the
// token given at construction is cancelled (the coordinator passes its destroy token), so no load
// is left waiting on a frame that never comes.
//
// Held by std::shared_ptr (the systems container owns it); its loads keep it alive while they run.
class ResourcesSystem : public MetaKit::IGlobalSystem, public std::enable_shared_from_this<ResourcesSystem> {
public:
    explicit ResourcesSystem(std::shared_ptr<MetaKit::ILogger> logger, Engine::CancellationToken token = {});

    std::string Name() const override { return "ResourcesSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Loads the configuration once; a second call completes at once and reloads nothing.
    Engine::Task<void> InitializeAsync() override;
    // Nothing to undo: completes at once.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The parsed configuration, or none before the load and when "ResourcesData" is missing.
    const std::optional<QuorVella::ConfigurationData>& ConfigurationData() const { return _configuration; }

    // The text resource at `path`, loaded over a frame. None, with an error line, when nothing is
    // there; none, quietly, when the resource is a data asset (an image, a record) instead.
    Engine::Task<std::optional<Engine::TextAsset>> GetTextAssetDataAsync(std::string path);
    // The data asset at `path`, loaded over a frame. None, with an error line, when nothing is
    // there; none, quietly, when the resource is plain text. A malformed data asset throws the
    // engine's ContentException.
    Engine::Task<std::shared_ptr<Engine::ScriptableObject>> LoadDataAsset(std::string path);
    // Every data asset directly in the folder `path`, at once; none, with an error line, when
    // there is none.
    std::optional<std::vector<std::shared_ptr<Engine::ScriptableObject>>>
    LoadAllDataAssets(const std::string& path);

protected:
    // Loads and parses "ResourcesData"; a subclass may read its configuration elsewhere.
    virtual Engine::Task<void> LoadConfigData();

    void SetConfigurationData(QuorVella::ConfigurationData configuration) {
        _configuration = std::move(configuration);
    }
    MetaKit::ILogger&                Logger() const { return *_logger; }
    const Engine::CancellationToken& Token() const { return _token; }

private:
    // The resource's text, a frame later.
    Engine::Task<std::optional<Engine::TextAsset>> LoadTextAsync(std::string path);
    void                                           LogMissing(const std::string& path) const;

    std::shared_ptr<MetaKit::ILogger>           _logger;
    Engine::CancellationToken                   _token;
    std::optional<QuorVella::ConfigurationData> _configuration;
    bool                                        _isInitialized = false;
};

}  // namespace QuorVella
