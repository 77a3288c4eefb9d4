#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"

namespace QuorVella::Scripts::Scenes {

// Process-wide scene events: SceneLoaded and SceneUnloaded carry the scene, once Initialize has
// tied them to the engine's notifications. Like everything in the game they are used from the
// main thread only.
class SceneManagerEvents {
public:
    static Engine::Signal<Engine::Scene> SceneLoaded;
    static Engine::Signal<Engine::Scene> SceneUnloaded;

    // Ties OnSceneLoaded and OnSceneUnloaded to the engine's scene-loaded and scene-unloaded
    // notifications. Calling it again keeps a single tie, so every event is raised once.
    static void Initialize();

    // Raise SceneLoaded / SceneUnloaded with the scene (the load mode is not passed on).
    static void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
    static void OnSceneUnloaded(Engine::Scene scene);
};

}  // namespace QuorVella::Scripts::Scenes
