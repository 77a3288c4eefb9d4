/*
 * Works out how fast an animator must play a named clip to fill a given time, by searching the
 * clips of its current controller.
 */
#include "ledger/core/AnimatorExtensions.h"

#include "platform/engine/Log.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"

namespace TembuPavro::Utils {

float AnimatorExtensions::FindSpeedMultiplierForAnimationTime(const Engine::Animator& animator,
                                                              const std::string&      animationName,
                                                              float                   animationTime) {
    // An animator without a controller skips the search and ends in the same logged error as an
    // unknown name.
    if (const auto& controller = animator.runtimeAnimatorController()) {
        for (const auto& clip : controller->animationClips()) {
            if (clip && clip->name() == animationName) {
                // A 2 second clip that must last 0.5 seconds gives 4.
                return clip->length() / animationTime;
            }
        }
    }
    Engine::Debug::LogError("FindSpeedMultiplierForAnimationTime: Animation clip [" + animationName +
                            "] not found");
    return 1.0f;
}

}  // namespace TembuPavro::Utils
