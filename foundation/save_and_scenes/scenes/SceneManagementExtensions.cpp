#include "foundation/save_and_scenes/scenes/SceneManagementExtensions.h"

#include "platform/engine/Errors.h"
#include "platform/engine/SceneManager.h"

namespace QuorVella::Scripts::Scenes {

void SceneManagementExtensions::MergeScenes(Engine::Scene mainScene, Engine::Scene additiveScene) {
    if (!mainScene.isLoaded()) {
        throw Engine::ArgumentException("The destination scene is not loaded. (Parameter 'mainScene')");
    }
    if (!additiveScene.isLoaded()) {
        throw Engine::ArgumentException("The source scene is not loaded. (Parameter 'additiveScene')");
    }
    if (mainScene == additiveScene) {
        throw Engine::ArgumentException("Cannot merge a scene into itself.");
    }
    if (additiveScene.handle() == Engine::SceneManager::DontDestroyOnLoadHandle()) {
        throw Engine::ArgumentException("The objects kept across loads cannot be merged into a scene.");
    }
    // Every root becomes one of the main scene's, placement and activity kept; the emptied
    // source is unloaded, and the main scene is active if the source was.
    Engine::SceneManager::MergeScenes(additiveScene, mainScene);
}

}  // namespace QuorVella::Scripts::Scenes
