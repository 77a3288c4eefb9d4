#include "foundation/save_and_scenes/scenes/SceneHistoryManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/SceneManager.h"

#include <utility>

namespace QuorVella::Scripts::Scenes {

ENGINE_REGISTER_COMPONENT(SceneHistoryManager);

// Neither call is a coroutine of this component: the load they start replaces the scenes and
// may take this component with them, so the task holds nothing of it.
Engine::Task<void> SceneHistoryManager::LoadSceneWithHistoryAsync(std::string                sceneName,
                                                                  SceneLoader::SceneCallback callback) {
    _sceneHistory.push_back(Engine::SceneManager::GetActiveScene().name());
    return SceneLoader::LoadSceneAsync(std::move(sceneName), Engine::LoadSceneMode::Single,
                                       std::move(callback));
}

Engine::Task<void> SceneHistoryManager::GoBackAsync(SceneLoader::SceneCallback callback) {
    if (_sceneHistory.empty()) {
        return Engine::Task<void>::CompletedTask();
    }
    std::string previous = std::move(_sceneHistory.back());
    _sceneHistory.pop_back();
    return SceneLoader::LoadSceneAsync(std::move(previous), Engine::LoadSceneMode::Single,
                                       std::move(callback));
}

}  // namespace QuorVella::Scripts::Scenes
