#pragma once

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The engine's built-in resources by name: text resources and data assets under
// `<content>/resources/`. A data asset is loaded once and shared by every caller.
class Resources {
public:
    static std::optional<TextAsset> LoadText(std::string_view name) { return TextResources::Load(name); }

    // The data asset with this name, or none when there is no such resource. A resource that is
    // not a data asset, or is malformed, throws ContentException naming it.
    static std::shared_ptr<ScriptableObject> LoadAsset(std::string_view name);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }

    // Every data asset directly in a folder, by name.
    static std::vector<std::shared_ptr<ScriptableObject>> LoadAllAssets(std::string_view folder);

    // Asynchronous loads complete in the next frame, as the engine's resource requests do.
    static Task<std::optional<TextAsset>>          LoadTextAsync(std::string name);
    static Task<std::shared_ptr<ScriptableObject>> LoadAssetAsync(std::string name);

    static void UnloadUnusedAssets();
};

}  // namespace Engine
