/*
 * Finds a clip's length by name with a linear search through the animator's controller on each
 * call.
 */
#include "centre/player/AnimatorExtensions.h"

#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"

namespace Extensions {

float AnimatorExtensions::GetAnimationLength(const Engine::Animator* animator,
                                             std::string_view        animationName) {
    if (animator == nullptr || animator->runtimeAnimatorController() == nullptr) {
        return 0;
    }
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
        if (clip != nullptr && clip->name() == animationName) {
            return clip->length();
        }
    }
    // A missing clip therefore looks the same to the caller as a clip of zero length.
    return 0;
}

}  // namespace Extensions
