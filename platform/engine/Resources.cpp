/*
 * Builds data assets from text resources and keeps them in a cache by name, so repeated loads
 * share one instance. A lookup tries the cache, then the text, then has SceneLoader build the
 * object; a missing resource is not remembered. The asynchronous forms wait a frame and run the
 * same synchronous path. AssetFactory separately maps type names to creator functions.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Errors.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/async/Delay.h"

#include <map>

#include <fmt/format.h>

namespace Engine {
namespace {

// Built at first use, so creators can be registered during static initialisation, whatever the
// order of the source files.
std::map<std::string, AssetFactory::Creator, std::less<>>& Creators() {
    static std::map<std::string, AssetFactory::Creator, std::less<>> creators;
    return creators;
}

// Loaded assets by name, for the resources folder they came from: a new folder starts afresh.
std::map<std::string, std::shared_ptr<ScriptableObject>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<ScriptableObject>, std::less<>> cache;
    static std::string                                                           root;
    // Checked on each access. Clearing drops only the cache's references; assets that callers
    // still hold live on.
    if (root != TextResources::Root()) {
        root = TextResources::Root();
        cache.clear();
    }
    return cache;
}

std::shared_ptr<ScriptableObject> Build(const TextAsset& text, std::string_view name) {
    auto asset = SceneLoader::LoadAsset(text.text, std::string(name));
    asset->set_name(text.name);
    return asset;
}

}  // namespace

// Registering a name again replaces its earlier creator.
void AssetFactory::Register(std::string_view typeName, Creator creator) {
    Creators()[std::string(typeName)] = std::move(creator);
}

std::shared_ptr<ScriptableObject> AssetFactory::Create(std::string_view typeName) {
    auto it = Creators().find(typeName);
    return it == Creators().end() ? nullptr : it->second();
}

std::shared_ptr<ScriptableObject> Resources::LoadAsset(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    const auto text = TextResources::Load(name);
    if (!text) {
        return nullptr;
    }
    auto asset = Build(*text, name);
    cache.emplace(std::string(name), asset);
    return asset;
}

std::vector<std::shared_ptr<ScriptableObject>> Resources::LoadAllAssets(std::string_view folder) {
    std::vector<std::shared_ptr<ScriptableObject>> assets;
    for (const TextAsset& text : TextResources::LoadAll(folder)) {
        // Folder "a" and text "b" give "a/b", the key a direct LoadAsset("a/b") uses, so both
        // share one instance.
        const std::string name = folder.empty() ? text.name : std::string(folder) + "/" + text.name;
        assets.push_back(LoadAsset(name));
    }
    return assets;
}

// The name is taken by value because the coroutine outlives the call; a view could dangle by the
// next frame.
Task<std::optional<TextAsset>> Resources::LoadTextAsync(std::string name) {
    co_await NextFrame();
    co_return TextResources::Load(name);
}

Task<std::shared_ptr<ScriptableObject>> Resources::LoadAssetAsync(std::string name) {
    co_await NextFrame();
    co_return LoadAsset(name);
}

void Resources::UnloadUnusedAssets() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means only the cache holds the asset. Erasing returns the next iterator,
        // which keeps the walk valid.
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
    }
}

namespace detail {
// Turns a missing asset into an exception, so the caller never receives null.
std::shared_ptr<ScriptableObject> LoadAssetForField(const std::string& name) {
    auto asset = Resources::LoadAsset(name);
    if (!asset) {
        throw ArgumentException(fmt::format("no data asset named '{}'", name));
    }
    return asset;
}
}  // namespace detail

}  // namespace Engine
