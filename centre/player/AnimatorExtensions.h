#pragma once

#include "platform/engine/media/animation/Animator.h"

#include <string_view>

namespace Extensions {

// Helpers for the character animators.
class AnimatorExtensions {
public:
    // The animator hash of the float parameter "Velocity".
    static constexpr int VelocityHash = Engine::Animator::StringToHash("Velocity");

    // The length in seconds of the first clip of the animator's controller with that name; 0 when
    // there is none (or no animator, or no controller).
    static float GetAnimationLength(const Engine::Animator* animator, std::string_view animationName);
};

}  // namespace Extensions
