/*
 * Runs a frame-by-frame cross-fade between two audio sources. Execute hands the routine copies of
 * everything it needs, so the routine does not refer back to the operation object.
 */
#include "foundation/services/CrossFadeOperation.h"

#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioSource.h"

namespace QuorVella::Scripts::Core::Sound {
namespace {

Engine::Routine CrossFade(Engine::Ref<Engine::AudioSource> fadeOutSource,
                          Engine::Ref<Engine::AudioSource> fadeInSource, float targetVolume, float duration) {
    Engine::AudioSource* fadeOut = fadeOutSource.Get();
    Engine::AudioSource* fadeIn = fadeInSource.Get();
    if (fadeOut == nullptr || fadeIn == nullptr) {
        co_return;
    }
    const float outStart = fadeOut->volume();
    const float inStart = fadeIn->volume();
    fadeIn->Play();
    float elapsed = 0;
    // A duration of 0 or less skips the loop and goes straight to the final state. At t = 0.5, a
    // fade-in from 0.2 towards 0.8 stands at 0.5.
    while (elapsed < duration) {
        const float t = detail::FadeProgress(elapsed, duration);
        elapsed += Engine::Time::deltaTime();
        fadeOut->set_volume(outStart * (1 - t));
        fadeIn->set_volume(inStart + t * (targetVolume - inStart));
        co_await Engine::WaitForNextFrame{};
        // Either source may be destroyed during the wait, so both raw pointers are fetched again
        // each frame.
        fadeOut = fadeOutSource.Get();
        fadeIn = fadeInSource.Get();
        if (fadeOut == nullptr || fadeIn == nullptr) {
            co_return;
        }
    }
    fadeOut->Stop();
    // Restored only after Stop, so the old volume is not heard again.
    fadeOut->set_volume(outStart);
    fadeIn->set_volume(targetVolume);
}

}  // namespace

CrossFadeOperation::CrossFadeOperation(Engine::AudioSource* fadeInSource, float targetVolume)
    : _fadeInSource(fadeInSource), _targetVolume(targetVolume) {}

Engine::Routine CrossFadeOperation::Execute(Engine::AudioSource* source, float duration) {
    return CrossFade(Engine::Ref<Engine::AudioSource>(source), _fadeInSource, _targetVolume, duration);
}

}  // namespace QuorVella::Scripts::Core::Sound
