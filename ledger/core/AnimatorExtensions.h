#pragma once

#include <string>

namespace Engine {
class Animator;
}

namespace TembuPavro::Utils {

// Queries on the engine's animator that the framework's components share.
struct AnimatorExtensions {
    // The playback speed that makes the animator's first clip named `animationName` (exact match)
    // last `animationTime` seconds: its length divided by the time. 1, with an error in the engine
    // log, when the animator has no clip of that name.
    static float FindSpeedMultiplierForAnimationTime(const Engine::Animator& animator,
                                                     const std::string& animationName, float animationTime);
};

}  // namespace TembuPavro::Utils
