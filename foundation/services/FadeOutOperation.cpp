/*
 * Ramps a source down to silence one step per frame, then stops it. The routine ends early if the
 * source is destroyed.
 */
#include "foundation/services/FadeOutOperation.h"

#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioSource.h"

namespace QuorVella::Scripts::Core::Sound {
namespace {

Engine::Routine FadeOut(Engine::Ref<Engine::AudioSource> source, float duration) {
    Engine::AudioSource* audio = source.Get();
    if (audio == nullptr) {
        co_return;
    }
    const float start = audio->volume();
    float       elapsed = 0;
    while (elapsed < duration) {
        const float t = detail::FadeProgress(elapsed, duration);
        elapsed += Engine::Time::deltaTime();
        audio->set_volume(start * (1 - t));
        co_await Engine::WaitForNextFrame{};
        audio = source.Get();
        if (audio == nullptr) {
            co_return;
        }
    }
    // The volume stays at 0 afterwards, unlike in a cross-fade, so it has to be set again before
    // this source is replayed or faded in.
    audio->set_volume(0);
    audio->Stop();
}

}  // namespace

Engine::Routine FadeOutOperation::Execute(Engine::AudioSource* source, float duration) {
    return FadeOut(Engine::Ref<Engine::AudioSource>(source), duration);
}

}  // namespace QuorVella::Scripts::Core::Sound
