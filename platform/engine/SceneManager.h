#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A scene load or unload in progress. `progress` runs from 0 to 1; a load stops at 0.9 while
// `allowSceneActivation` is false.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool  isDone() const { return _done; }
    bool  allowSceneActivation = true;
    // Whether the operation ended with an error (unknown scene, malformed content).
    bool failed() const { return _failed; }
    // Raised once when the operation is done.
    Signal<AsyncOperation*> completed;

private:
    friend class SceneManager;
    float         _progress = 0;
    bool          _done = false;
    bool          _failed = false;
    bool          _unload = false;
    std::string   _sceneName;
    int           _sceneHandle = 0;
    LoadSceneMode _mode = LoadSceneMode::Single;
    int           _framesWaited = 0;
};

// Loads scenes from `<content>/scenes/<name>.json` (the content folder is
// Application::contentPath()); the build order, for loads by index, is `<content>/scenes/build.json`.
class SceneManager {
public:
    static Scene GetActiveScene();
    static bool  SetActiveScene(Scene scene);
    static int   sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int   sceneCountInBuildSettings();
    // The scene name at a build index, or "" when out of range.
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    static int         GetBuildIndexByName(std::string_view name);
    // An empty scene created at run time (loaded, not active).
    static Scene CreateScene(std::string name);
    // Makes a root object (with its children) a root of `scene`, which must be loaded. Nothing is
    // called on the objects; their placement and activity stay as they are.
    static void MoveGameObjectToScene(GameObject* gameObject, Scene scene);
    // Moves every root of `sourceScene` into `destinationScene`, then unloads the emptied source.
    static void MergeScenes(Scene sourceScene, Scene destinationScene);

    // Loads in the next frame, like the engine's synchronous load.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode    mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int           buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    // Loads at once (tests and tools); throws ContentException on malformed data and
    // ArgumentException for an unknown scene.
    static Scene LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void  UnloadSceneNow(Scene scene);

    static Signal<Scene, LoadSceneMode> sceneLoaded;
    static Signal<Scene>                sceneUnloaded;
    static Signal<Scene, Scene>         activeSceneChanged;

    // Internals for the runtime and the object model.
    static void                            ProcessPending();
    static void                            Reset();
    static int                             DontDestroyOnLoadHandle();
    static void                            AddRoot(int sceneHandle, GameObject* object);
    static void                            RemoveRoot(int sceneHandle, GameObject* object);
    static const std::vector<GameObject*>* Roots(int sceneHandle);
    static bool                            IsLoaded(int sceneHandle);
    static std::string                     NameOf(int sceneHandle);
    static std::string                     PathOf(int sceneHandle);
    static int                             BuildIndexOf(int sceneHandle);
};

}  // namespace Engine
