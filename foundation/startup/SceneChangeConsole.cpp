/*
 * Turns the theme name sent by a button into a map id and starts loading that map. OnUIEvent
 * passes the click to SceneChange, which searches a fixed table and hands the id to the scene
 * system without waiting for the load. Kit systems are looked up at the moment of use, and a
 * missing one is tolerated.
 */
#include "foundation/startup/SceneChangeConsole.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <array>
#include <utility>

namespace QuorVella {
namespace {

// The count is part of the type, so a new theme must raise it too. A count larger than the list
// would leave an empty pair that matches an empty theme name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> Themes = {{
    {"City", "map01"},
    {"Beach", "map02"},
    {"Cyber", "map03"},
    {"Wild", "map04"},
    {"Candy", "map05"},
    {"Retro", "map06"},
    {"Space", "map07"},
}};

// Gives null without a coordinator too, so callers need a single test.
template <class T>
std::shared_ptr<T> System() {
    MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(SceneChangeConsole);

std::optional<std::string> SceneChangeConsole::MapIdOfTheme(std::string_view themeName) {
    // The comparison is exact: "Beach" gives "map02", "beach" gives nothing.
    for (const auto& [theme, mapId] : Themes) {
        if (theme == themeName) {
            return std::string(mapId);
        }
    }
    return std::nullopt;
}

void SceneChangeConsole::Awake() {
    const std::shared_ptr<ResourcesSystem> resources = System<ResourcesSystem>();
    // Without a resources system or a loaded configuration this is false and the console stays on.
    // The environment is read only here, so the configuration has to be loaded before this object
    // wakes.
    const bool production = resources != nullptr && resources->ConfigurationData() &&
                            resources->ConfigurationData()->ActiveEnvironment == DevelopmentEnvironment::Prod;
    if (production) {
        gameObject()->SetActive(false);
    }
}

void SceneChangeConsole::OnUIEvent(std::string_view method, std::string_view argument) {
    if (method == "SceneChange") {
        SceneChange(std::string(argument));
    } else {
        Engine::Debug::LogWarning("SceneChangeConsole has no method " + std::string(method) + ".");
    }
}

void SceneChangeConsole::SceneChange(const std::string& themeName) {
    Engine::Debug::Log("scene change clicked");
    const std::optional<std::string> mapId = MapIdOfTheme(themeName);
    if (!mapId) {
        return;
    }
    const std::shared_ptr<SceneSystem> scenes = System<SceneSystem>();
    if (scenes == nullptr) {
        Engine::Debug::LogWarning("SceneChangeConsole: there is no scene system to change the map.");
        return;
    }
    scenes->SceneLoad(*mapId).Forget();
}

}  // namespace QuorVella
