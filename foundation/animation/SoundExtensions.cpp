/*
 * Repeats a sound with rising pitch. PitchSoundContinuously checks the sound switch once and
 * starts PitchLoop in the background, which plays, raises the pitch through PitchSound and waits
 * until the condition fails.
 */
#include "foundation/animation/SoundExtensions.h"

#include "foundation/services/SoundManager.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/media/audio/AudioSource.h"

#include <cstdint>
#include <utility>

namespace QuorVella::Extensions {

namespace {

Engine::Task<void> PitchLoop(Engine::Ref<Engine::AudioSource> source, std::function<bool()> condition,
                             ISoundPitcher* soundPitcher) {
    // The settings are read once per run, so changing them on the pitcher midway affects only the
    // next run.
    const SoundPitchData data = soundPitcher->GetSoundPitchData();
    const auto           waitMs = static_cast<int64_t>(data.SoundDelay * 1000.0f);
    source->set_pitch(data.DefaultPitch);
    // A condition that is false from the start plays nothing, yet OnSoundOver still runs.
    while (condition()) {
        source->Play();
        // Raising after Play lets the first play use DefaultPitch: from 1.0 with a step of 0.1 and
        // a maximum of 1.25, the plays use 1.0, 1.1, 1.2, then 1.25.
        SoundExtensions::PitchSound(source.Get(), data.PitchAmount, data.MaxPitch);
        co_await Engine::Delay(waitMs, soundPitcher->GetCancellationToken());
    }
    soundPitcher->OnSoundOver();
}

}  // namespace

void SoundExtensions::PitchSound(Engine::AudioSource* source, float pitchAmount, float maxAmount) {
    const float raised = source->pitch() + pitchAmount;
    source->set_pitch(raised < maxAmount ? raised : maxAmount);
}

void SoundExtensions::PitchSoundContinuously(Engine::AudioSource* source, std::function<bool()> condition,
                                             ISoundPitcher* soundPitcher) {
    if (!Quorvella::Systems::Sound::SoundManager::IsSoundsActive) {
        return;
    }
    PitchLoop(Engine::Ref<Engine::AudioSource>(source), std::move(condition), soundPitcher).Forget();
}

}  // namespace QuorVella::Extensions
