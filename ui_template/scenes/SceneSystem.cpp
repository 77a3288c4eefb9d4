/*
 * Runs each scene load or unload as a detached coroutine that starts the engine operation, polls
 * it frame by frame and then either throws or reports completion. LoadScene and UnloadScene only
 * hand their arguments to a static coroutine, which owns them and never touches the system object.
 * The one link back is the token of _lifetime: cancelling it, on shutdown or destruction, ends the
 * flows that are still waiting in PollAsync.
 */
#include "ui_template/scenes/SceneSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"

#include <utility>

#include <fmt/format.h>

namespace Lirra::Core {
namespace {

// Reports the operation's progress once now and once per frame until it is done, then 1.
// The flows hold no system: the callbacks and the operation are all they use.
Engine::Task<void> PollAsync(std::shared_ptr<Engine::AsyncOperation> operation,
                             std::function<void(float)> onProgress, Engine::CancellationToken token) {
    // An operation that is already done skips the loop, so the final 1 is left to the caller,
    // which first checks for failure.
    while (!operation->isDone()) {
        if (onProgress) {
            onProgress(operation->progress());
        }
        // Cancellation takes effect at this wait and unwinds through the awaiting flow, so the
        // callbacks after it do not run.
        co_await Engine::NextFrame(token);
    }
}

}  // namespace

SceneSystem::SceneSystem(std::shared_ptr<MetaKit::ILogger> logger) : _logger(std::move(logger)) {}

SceneSystem::~SceneSystem() {
    // Flows may outlast this object, so they are told to stop here even if ShutdownAsync was not
    // called.
    _lifetime.Cancel();
}

Engine::Task<void> SceneSystem::InitializeAsync() {
    _isInitialized = true;
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SceneSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                      std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SceneSystem::ShutdownAsync() {
    _lifetime.Cancel();
    return Engine::Task<void>::CompletedTask();
}

void SceneSystem::LoadScene(std::string sceneName, Engine::LoadSceneMode mode,
                            std::function<void()>      onSceneLoadingStarted,
                            std::function<void(float)> onSceneLoadingProgress,
                            std::function<void()>      onSceneLoadingCompleted) {
    // The parameters are moved into the coroutine by value, since it goes on after this call has
    // returned.
    LoadAsync(std::move(sceneName), mode, std::move(onSceneLoadingStarted), std::move(onSceneLoadingProgress),
              std::move(onSceneLoadingCompleted), _lifetime.Token())
        .Forget();
}

void SceneSystem::UnloadScene(std::string sceneName, std::function<void(float)> onSceneUnloadingProgress,
                              std::function<void()> onSceneUnloaded) {
    UnloadAsync(std::move(sceneName), std::move(onSceneUnloadingProgress), std::move(onSceneUnloaded),
                _lifetime.Token())
        .Forget();
}

Engine::Task<void> SceneSystem::LoadAsync(std::string sceneName, Engine::LoadSceneMode mode,
                                          std::function<void()>      onStarted,
                                          std::function<void(float)> onProgress,
                                          std::function<void()>      onCompleted,
                                          Engine::CancellationToken  token) {
    // Runs before the engine is asked for the scene, so a start is also reported for a scene that
    // then fails to load.
    if (onStarted) {
        onStarted();
    }
    const std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(sceneName, mode);
    co_await PollAsync(operation, onProgress, token);
    // Failure is looked at only once the operation is done, and before progress 1 and completion,
    // so neither is reported for a failed load. The caller used Forget, so no caller receives this
    // exception.
    if (operation->failed()) {
        throw Engine::InvalidOperationException(
            fmt::format("SceneSystem: the scene '{0}' could not be loaded.", sceneName));
    }
    if (onProgress) {
        onProgress(1);
    }
    if (onCompleted) {
        onCompleted();
    }
}

Engine::Task<void> SceneSystem::UnloadAsync(std::string sceneName, std::function<void(float)> onProgress,
                                            std::function<void()>     onUnloaded,
                                            Engine::CancellationToken token) {
    const std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::UnloadSceneAsync(sceneName);
    co_await PollAsync(operation, onProgress, token);
    // The same order as in LoadAsync: a failed unload throws before progress 1 and onUnloaded.
    if (operation->failed()) {
        throw Engine::InvalidOperationException(
            fmt::format("SceneSystem: the scene '{0}' could not be unloaded.", sceneName));
    }
    if (onProgress) {
        onProgress(1);
    }
    if (onUnloaded) {
        onUnloaded();
    }
}

}  // namespace Lirra::Core
