/*
 * Ramps a source from silence up to its own volume, one step per frame, and stops quietly if the
 * source is destroyed.
 */
#include "foundation/services/FadeInOperation.h"

#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioSource.h"

namespace QuorVella::Scripts::Core::Sound {
namespace {

Engine::Routine FadeIn(Engine::Ref<Engine::AudioSource> source, float duration) {
    Engine::AudioSource* audio = source.Get();
    if (audio == nullptr) {
        co_return;
    }
    // The current volume is the goal, so it must be set before the fade begins; a source left at 0
    // stays silent.
    const float target = audio->volume();
    float       elapsed = 0;
    while (elapsed < duration) {
        const float t = detail::FadeProgress(elapsed, duration);
        elapsed += Engine::Time::deltaTime();
        audio->set_volume(target * t);
        co_await Engine::WaitForNextFrame{};
        audio = source.Get();
        if (audio == nullptr) {
            co_return;
        }
    }
    // Lands exactly on the goal, whatever the last frame's step was.
    audio->set_volume(target);
}

}  // namespace

Engine::Routine FadeInOperation::Execute(Engine::AudioSource* source, float duration) {
    return FadeIn(Engine::Ref<Engine::AudioSource>(source), duration);
}

}  // namespace QuorVella::Scripts::Core::Sound
