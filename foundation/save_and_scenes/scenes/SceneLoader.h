#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Task.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace QuorVella::Scripts::Scenes {

// Task-returning scene loads and unloads over the engine's scene manager, and queries about the
// loaded scenes. Loads finish in a later frame, as the engine's asynchronous loads do.
class SceneLoader {
public:
    // Called with the scene a load brought in.
    using SceneCallback = std::function<void(Engine::Scene)>;

    // The loaded scenes by index from 0, read lazily: each step reads the engine's scene count
    // again, so scenes loaded or unloaded while walking show up or end the walk.
    class LoadedScenes {
    public:
        class Iterator {
        public:
            using value_type = Engine::Scene;
            using difference_type = std::ptrdiff_t;
            using iterator_concept = std::input_iterator_tag;

            Engine::Scene operator*() const;
            Iterator&     operator++() {
                    ++_index;
                    return *this;
            }
            void        operator++(int) { ++_index; }
            friend bool operator==(const Iterator& at, std::default_sentinel_t) { return at.AtEnd(); }

        private:
            bool AtEnd() const;
            int  _index = 0;
        };

        Iterator                begin() const { return {}; }
        std::default_sentinel_t end() const { return {}; }
    };

    // Loads the scene of that name in `mode` and completes once it is in, after calling
    // `onSceneLoaded` (when given) with it. Fails when the engine cannot load the scene.
    static Engine::Task<void> LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode mode,
                                             SceneCallback onSceneLoaded = nullptr);
    // The same by build index.
    static Engine::Task<void> LoadSceneAsync(int sceneBuildIndex, Engine::LoadSceneMode mode,
                                             SceneCallback onSceneLoaded = nullptr);
    // Completes when `operation` reports completion, after calling `onSceneLoaded` (when given)
    // with what `sceneGetter` returns at that moment. A load the engine failed fails the task
    // instead, without calling back.
    static Engine::Task<void> HandleSceneLoadedAsync(std::shared_ptr<Engine::AsyncOperation> operation,
                                                     std::function<Engine::Scene()>          sceneGetter,
                                                     SceneCallback                           onSceneLoaded);
    // Unloads the scene of that name and completes when it is gone; completes at once when no
    // such scene is loaded.
    static Engine::Task<void> UnloadSceneAsync(std::string sceneName);
    // Completes when `operation` reports completion (at once when it already has).
    static Engine::Task<void> ToTask(std::shared_ptr<Engine::AsyncOperation> operation);

    static LoadedScenes GetAllLoadedScenes() { return {}; }
    // The engine's additive load of the scene, or nullptr (and no load) when it is already loaded.
    static std::shared_ptr<Engine::AsyncOperation> LoadSceneAdditively(std::string_view sceneName);
    static bool                                    IsSceneLoaded(std::string_view sceneName);
    static bool                                    IsSceneLoaded(int sceneBuildIndex);
};

}  // namespace QuorVella::Scripts::Scenes
