/*
 * Lowers a source's volume, holds it and raises it again, each phase lasting `duration`: a value
 * of 2 takes about 6 seconds. The routine ends early if the source is destroyed.
 */
#include "foundation/services/DuckingOperation.h"

#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioSource.h"

namespace QuorVella::Scripts::Core::Sound {
namespace {

Engine::Routine Duck(Engine::Ref<Engine::AudioSource> source, float duckedVolume, float duration) {
    Engine::AudioSource* audio = source.Get();
    if (audio == nullptr) {
        co_return;
    }
    // Read before the first write, since this is the level the last phase returns to.
    const float start = audio->volume();
    float       elapsed = 0;
    while (elapsed < duration) {
        const float t = detail::FadeProgress(elapsed, duration);
        elapsed += Engine::Time::deltaTime();
        audio->set_volume(start + t * (duckedVolume - start));
        co_await Engine::WaitForNextFrame{};
        audio = source.Get();
        if (audio == nullptr) {
            co_return;
        }
    }
    audio->set_volume(duckedVolume);
    // With a duration of 0 nothing waits, so the volume is back at `start` within the same step.
    if (duration > 0) {
        co_await Engine::WaitForSeconds(duration);
    }
    elapsed = 0;
    while (true) {
        // Fetched at the top of the loop, which covers both the hold above and each frame's wait
        // before the pointer is used.
        audio = source.Get();
        if (audio == nullptr) {
            co_return;
        }
        if (elapsed >= duration) {
            break;
        }
        const float t = detail::FadeProgress(elapsed, duration);
        elapsed += Engine::Time::deltaTime();
        audio->set_volume(duckedVolume + t * (start - duckedVolume));
        co_await Engine::WaitForNextFrame{};
    }
    audio->set_volume(start);
}

}  // namespace

DuckingOperation::DuckingOperation(Engine::AudioSource* duckingSource, float duckedVolume)
    : _duckingSource(duckingSource), _duckedVolume(duckedVolume) {}

Engine::Routine DuckingOperation::Execute(Engine::AudioSource* source, float duration) {
    return Duck(Engine::Ref<Engine::AudioSource>(source), _duckedVolume, duration);
}

}  // namespace QuorVella::Scripts::Core::Sound
