/*
 * Relays the engine's scene-loaded and scene-unloaded notifications to two static signals that
 * carry just the scene. Nothing is relayed until Initialize has subscribed the handlers; the
 * subscription tokens persist between calls so that it can be repeated.
 */
#include "foundation/save_and_scenes/scenes/SceneManagerEvents.h"

namespace QuorVella::Scripts::Scenes {

Engine::Signal<Engine::Scene> SceneManagerEvents::SceneLoaded;
Engine::Signal<Engine::Scene> SceneManagerEvents::SceneUnloaded;

namespace {

// The ties to the engine's notifications, so a second Initialize replaces them.
Engine::SignalToken& LoadedTie() {
    static Engine::SignalToken token;
    return token;
}

Engine::SignalToken& UnloadedTie() {
    static Engine::SignalToken token;
    return token;
}

}  // namespace

void SceneManagerEvents::Initialize() {
    // The old ties go first, otherwise a second call would raise each event twice. On the first
    // call the tokens are still default-constructed.
    Engine::SceneManager::sceneLoaded.Unsubscribe(LoadedTie());
    Engine::SceneManager::sceneUnloaded.Unsubscribe(UnloadedTie());
    LoadedTie() = Engine::SceneManager::sceneLoaded.Subscribe(&SceneManagerEvents::OnSceneLoaded);
    UnloadedTie() = Engine::SceneManager::sceneUnloaded.Subscribe(&SceneManagerEvents::OnSceneUnloaded);
}

void SceneManagerEvents::OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode /*mode*/) {
    SceneLoaded.Invoke(scene);
}

void SceneManagerEvents::OnSceneUnloaded(Engine::Scene scene) {
    SceneUnloaded.Invoke(scene);
}

}  // namespace QuorVella::Scripts::Scenes
