#pragma once

#include "platform/engine/Scene.h"

namespace QuorVella::Scripts::Scenes {

// Scene operations beyond the engine's own.
class SceneManagementExtensions {
public:
    // Moves every root object of `additiveScene` (with its children, in order) into
    // `mainScene`, then unloads the emptied `additiveScene`; when it was the active scene,
    // `mainScene` becomes active. The objects keep their state and their world placement, and
    // receive no lifecycle calls. Throws ArgumentException when either scene is not loaded or
    // both are the same.
    static void MergeScenes(Engine::Scene mainScene, Engine::Scene additiveScene);
};

}  // namespace QuorVella::Scripts::Scenes
