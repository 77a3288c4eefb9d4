#pragma once

#include "foundation/save_and_scenes/scenes/SceneLoader.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"

#include <string>
#include <vector>

namespace QuorVella::Scripts::Scenes {

// Loads scenes while remembering where the player came from, so GoBackAsync can return there.
// Each load replaces the scenes (single mode), so the manager's object is kept across loads
// (DontDestroyOnLoad) for the history to survive.
class SceneHistoryManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("SceneHistoryManager")

public:
    // Remembers the active scene's name, then loads `sceneName` in single mode; `callback`
    // (when given) receives the loaded scene.
    Engine::Task<void> LoadSceneWithHistoryAsync(std::string sceneName, SceneLoader::SceneCallback callback);
    // Loads the last remembered scene in single mode and forgets it. With an empty history it
    // does nothing and never calls `callback`.
    Engine::Task<void> GoBackAsync(SceneLoader::SceneCallback callback);

private:
    std::vector<std::string> _sceneHistory;  // a stack: the most recent name last
};

}  // namespace QuorVella::Scripts::Scenes
