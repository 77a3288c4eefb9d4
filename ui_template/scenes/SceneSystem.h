#pragma once

#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
}

namespace Lirra::Core {

// The template's scene loader, with the kit's system shape: it loads and unloads engine scenes
// in the background and reports start, progress and completion through optional callbacks. Each
// load or unload looks at its engine operation once in the frame of the call and then once per
// frame; when the operation is done it reports progress 1 and then completion. A scene the engine
// cannot load or unload ends its flow with an error in the engine's log, and the completion
// callback is not called. Several loads may run side by side; those still running when the
// system goes (or shuts down) end there, without their callbacks.
//
// Shares its name, "SceneSystem", with the game's own scene system; the two are never in one
// container.
class SceneSystem : public MetaKit::IGlobalSystem {
public:
    explicit SceneSystem(std::shared_ptr<MetaKit::ILogger> logger);
    ~SceneSystem() override;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    std::string        Name() const override { return "SceneSystem"; }
    bool               IsInitialized() const override { return _isInitialized; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    virtual void LoadScene(std::string sceneName, Engine::LoadSceneMode mode,
                           std::function<void()>      onSceneLoadingStarted = {},
                           std::function<void(float)> onSceneLoadingProgress = {},
                           std::function<void()>      onSceneLoadingCompleted = {});
    virtual void UnloadScene(std::string sceneName, std::function<void(float)> onSceneUnloadingProgress = {},
                             std::function<void()> onSceneUnloaded = {});

private:
    static Engine::Task<void> LoadAsync(std::string sceneName, Engine::LoadSceneMode mode,
                                        std::function<void()>      onStarted,
                                        std::function<void(float)> onProgress,
                                        std::function<void()> onCompleted, Engine::CancellationToken token);
    static Engine::Task<void> UnloadAsync(std::string sceneName, std::function<void(float)> onProgress,
                                          std::function<void()> onUnloaded, Engine::CancellationToken token);

    std::shared_ptr<MetaKit::ILogger> _logger;    // kept for the system's shape; the loader writes nothing
    Engine::CancellationTokenSource   _lifetime;  // ends the flows still polling
    bool                              _isInitialized = false;
};

}  // namespace Lirra::Core
