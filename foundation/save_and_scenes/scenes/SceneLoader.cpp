/*
 * Turns the engine's callback-style scene operations into awaitable tasks and answers questions
 * about the loaded scenes. Both loads start the engine operation at once and pass it to
 * HandleSceneLoadedAsync, which waits through ToTask, checks for failure and only then looks the
 * scene up for the callback. Unloading waits the same way. No state is kept here: the scene
 * manager is asked afresh each time.
 */
#include "foundation/save_and_scenes/scenes/SceneLoader.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/TaskCompletionSource.h"

#include <utility>

namespace QuorVella::Scripts::Scenes {

Engine::Scene SceneLoader::LoadedScenes::Iterator::operator*() const {
    return Engine::SceneManager::GetSceneAt(_index);
}

bool SceneLoader::LoadedScenes::Iterator::AtEnd() const {
    // Uses >= because the count can shrink during a walk: at index 2, a drop from 3 scenes to 1
    // still ends it.
    return _index >= Engine::SceneManager::sceneCount();
}

Engine::Task<void> SceneLoader::LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode mode,
                                               SceneCallback onSceneLoaded) {
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::LoadSceneAsync(sceneName, mode);
    // The name is moved into the getter only after the engine call above has read it. The getter
    // owns its copy because it runs after this function has returned.
    return HandleSceneLoadedAsync(
        std::move(operation),
        [name = std::move(sceneName)] { return Engine::SceneManager::GetSceneByName(name); },
        std::move(onSceneLoaded));
}

Engine::Task<void> SceneLoader::LoadSceneAsync(int sceneBuildIndex, Engine::LoadSceneMode mode,
                                               SceneCallback onSceneLoaded) {
    std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneBuildIndex, mode);
    return HandleSceneLoadedAsync(
        std::move(operation),
        [sceneBuildIndex] { return Engine::SceneManager::GetSceneByBuildIndex(sceneBuildIndex); },
        std::move(onSceneLoaded));
}

Engine::Task<void> SceneLoader::HandleSceneLoadedAsync(std::shared_ptr<Engine::AsyncOperation> operation,
                                                       std::function<Engine::Scene()>          sceneGetter,
                                                       SceneCallback onSceneLoaded) {
    // Thrown inside a coroutine, so the error reaches the caller through the task. The by-value
    // parameters live in the coroutine frame and stay usable after the wait.
    if (operation == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'operation')");
    }
    if (!sceneGetter) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'sceneGetter')");
    }
    Engine::Task<void> loading = ToTask(operation);
    co_await loading;
    // The engine has logged why; a scene that never came in is not reported as loaded.
    if (operation->failed()) {
        throw Engine::InvalidOperationException("The scene could not be loaded; the engine log says why.");
    }
    if (onSceneLoaded) {
        onSceneLoaded(sceneGetter());
    }
}

Engine::Task<void> SceneLoader::UnloadSceneAsync(std::string sceneName) {
    const Engine::Scene scene = Engine::SceneManager::GetSceneByName(sceneName);
    if (!scene.IsValid()) {
        co_return;
    }
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::UnloadSceneAsync(scene);
    Engine::Task<void>                      unloading = ToTask(operation);
    // A null operation makes ToTask throw here, before failed() below would dereference it.
    co_await unloading;
    if (operation->failed()) {
        throw Engine::InvalidOperationException("Scene '" + sceneName +
                                                "' could not be unloaded; the engine log says why.");
    }
}

Engine::Task<void> SceneLoader::ToTask(std::shared_ptr<Engine::AsyncOperation> operation) {
    if (operation == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'operation')");
    }
    // Checked before subscribing, so the wait doesn't depend on a finished operation raising its
    // completed signal again.
    if (operation->isDone()) {
        co_return;
    }
    // The handler completes its own copy of `done`, which must share its result with the one
    // awaited. The scoped connection lives in the coroutine frame, so the subscription lasts until
    // the wait ends. Failure also counts as completion, which is why callers test failed()
    // afterwards.
    Engine::TaskCompletionSource<>       done;
    const Engine::ScopedSignalConnection completion = operation->completed.SubscribeScoped(
        [done](Engine::AsyncOperation*) mutable { done.TrySetResult(); });
    co_await done.Task();
}

std::shared_ptr<Engine::AsyncOperation> SceneLoader::LoadSceneAdditively(std::string_view sceneName) {
    if (IsSceneLoaded(sceneName)) {
        // Callers must test for this null before waiting, since ToTask throws on it.
        return nullptr;
    }
    return Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
}

bool SceneLoader::IsSceneLoaded(std::string_view sceneName) {
    return Engine::SceneManager::GetSceneByName(sceneName).isLoaded();
}

bool SceneLoader::IsSceneLoaded(int sceneBuildIndex) {
    return Engine::SceneManager::GetSceneByBuildIndex(sceneBuildIndex).isLoaded();
}

}  // namespace QuorVella::Scripts::Scenes
