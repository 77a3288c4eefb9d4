/*
 * Loads built-in resources and tells data assets from plain text by their JSON shape.
 * InitializeAsync runs LoadConfigData and keeps the parsed configuration, while the two
 * single-path loaders share LoadTextAsync and apply the same test with opposite outcomes, so a
 * resource one of them returns is refused by the other. The loading coroutines take a shared
 * pointer to the system, which must therefore already be owned by one when they start.
 */
#include "foundation/startup/ResourcesSystem.h"

#include "foundation/startup/ResourcesDataAsset.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Resources.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/core/ILogger.h"

#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

// Data assets are text resources of the form {"type": "<TypeName>", "fields": {...}}; any other
// text is a plain text asset.
bool IsDataAssetText(const std::string& text) {
    // With exceptions off, invalid JSON yields a discarded value, which is not an object and so
    // counts as plain text. {"type": "X"} passes even without "fields"; {"type": 3} and [1] do
    // not.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return false;
    }
    const auto type = document.find("type");
    return type != document.end() && type->is_string();
}

}  // namespace

ResourcesSystem::ResourcesSystem(std::shared_ptr<MetaKit::ILogger> logger, Engine::CancellationToken token)
    : _logger(std::move(logger)), _token(std::move(token)) {
    // Tests the member because the parameter has been moved from. Logger() and the error lines
    // dereference it unchecked, relying on this.
    if (!_logger) {
        throw Engine::ArgumentNullException("ResourcesSystem needs a logger.");
    }
}

Engine::Task<void> ResourcesSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // A coroutine does not keep its object alive by itself; this copy in its frame does until the
    // load ends.
    const std::shared_ptr<ResourcesSystem> keepAlive = shared_from_this();
    co_await LoadConfigData();
    // Reached only when the load did not throw, so after a parse error or a cancellation a later
    // call tries again.
    _isInitialized = true;
}

Engine::Task<void> ResourcesSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                          std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> ResourcesSystem::ShutdownAsync() {
    co_return;
}

Engine::Task<void> ResourcesSystem::LoadConfigData() {
    const std::shared_ptr<ResourcesSystem> keepAlive = shared_from_this();
    // A cancelled token ends the load here, before the configuration is touched.
    Engine::Task<void>                     frame = Engine::NextFrame(_token);
    co_await frame;
    // An asset of another type under this name casts to null and is treated as missing.
    const auto resources = std::dynamic_pointer_cast<ResourcesDataAsset>(
        Engine::Resources::LoadAsset(ResourcesDataAsset::ResourceName));
    if (!resources) {
        _logger->Error("Couldn't find ResourcesData file inside the Resources folder");
        co_return;
    }
    _configuration = QuorVella::ConfigurationData::Parse(resources->ConfigrationsData);
}

// The path is taken by value because the coroutine goes on after the caller's own string may be
// gone.
Engine::Task<std::optional<Engine::TextAsset>> ResourcesSystem::LoadTextAsync(std::string path) {
    const std::shared_ptr<ResourcesSystem> keepAlive = shared_from_this();
    Engine::Task<void>                     frame = Engine::NextFrame(_token);
    co_await frame;
    co_return Engine::Resources::LoadText(path);
}

Engine::Task<std::optional<Engine::TextAsset>> ResourcesSystem::GetTextAssetDataAsync(std::string path) {
    const std::shared_ptr<ResourcesSystem>         keepAlive = shared_from_this();
    Engine::Task<std::optional<Engine::TextAsset>> load = LoadTextAsync(path);
    std::optional<Engine::TextAsset>               text = co_await load;
    if (!text) {
        LogMissing(path);
        co_return std::nullopt;
    }
    if (IsDataAssetText(text->text)) {
        co_return std::nullopt;
    }
    co_return text;
}

Engine::Task<std::shared_ptr<Engine::ScriptableObject>> ResourcesSystem::LoadDataAsset(std::string path) {
    const std::shared_ptr<ResourcesSystem>         keepAlive = shared_from_this();
    Engine::Task<std::optional<Engine::TextAsset>> load = LoadTextAsync(path);
    const std::optional<Engine::TextAsset>         text = co_await load;
    if (!text) {
        LogMissing(path);
        co_return nullptr;
    }
    // The text is fetched only to learn its kind; LoadAsset below then loads the resource by its
    // path.
    if (!IsDataAssetText(text->text)) {
        co_return nullptr;
    }
    co_return Engine::Resources::LoadAsset(path);
}

std::optional<std::vector<std::shared_ptr<Engine::ScriptableObject>>>
ResourcesSystem::LoadAllDataAssets(const std::string& path) {
    std::vector<std::shared_ptr<Engine::ScriptableObject>> assets;
    for (const Engine::TextAsset& text : Engine::TextResources::LoadAll(path)) {
        if (IsDataAssetText(text.text)) {
            // Names are relative to the folder: "Maps" and "map01" give "Maps/map01", while an
            // empty path gives "map01" without a leading slash.
            assets.push_back(Engine::Resources::LoadAsset(path.empty() ? text.name : path + "/" + text.name));
        }
    }
    // A folder holding nothing but plain text also ends here.
    if (assets.empty()) {
        LogMissing(path);
        return std::nullopt;
    }
    return assets;
}

void ResourcesSystem::LogMissing(const std::string& path) const {
    _logger->Error("Couldn't find ResourcesData file inside the Resources folder name of: {0}", path);
}

}  // namespace QuorVella
