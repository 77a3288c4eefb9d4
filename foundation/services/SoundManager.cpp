/*
 * Plays, fades, pauses and mutes named music and sounds, each entry through an audio source of its
 * own. InitializeSystem must come first, because it creates the sources that the other methods
 * reach through Find and SourceOf. Music requests pass through DelayedMusicAsync, which waits,
 * looks the entry up and may start a SetMusicVoice ramp; sounds start directly in PlaySound. The
 * two lists have separate switches, IsMusicsActive and IsSoundsActive, which go together with the
 * mute state of their sources.
 */
#include "foundation/services/SoundManager.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/audio/AudioClip.h"
#include "platform/engine/media/audio/AudioSource.h"

#include <exception>
#include <utility>

namespace Quorvella::Systems::Sound {

ENGINE_REGISTER_COMPONENT(SoundManager);

using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;

// The entry's source is not listed, as it is runtime state that InitializeSystem creates.
void SoundManager::Sound::Reflect(Engine::Fields& fields) {
    fields.Field("name", name);
    fields.Field("clip", clip);
    fields.Field("volume", volume);
    fields.Field("pitch", pitch);
    fields.Field("loop", loop);
}

void SoundManager::Reflect(Engine::Fields& fields) {
    fields.Field("musicList", musicList);
    fields.Field("soundList", soundList);
}

void SoundManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    for (std::vector<Sound>* const list : {&musicList, &soundList}) {
        for (Sound& entry : *list) {
            // One source per entry lets entries play at the same time with their own volume, pitch
            // and loop. Entries that share a name get a source each, but Find reaches the first of
            // them.
            Engine::AudioSource* const source = gameObject()->AddComponent<Engine::AudioSource>();
            // Entries play only when asked: re-enabling this object must not start them all.
            source->set_playOnAwake(false);
            source->set_clip(entry.clip);
            source->set_volume(entry.volume);
            source->set_pitch(entry.pitch);
            source->set_loop(entry.loop);
            entry.source.Reset(source);
        }
    }
    const General::GameManager* const host = General::GameManager::Instance();
    _hapticSystem.Reset(host != nullptr ? host->GetSystem<HapticSystem>() : nullptr);
    if (_hapticSystem == nullptr) {
        Engine::Debug::LogWarning("SoundManager found no HapticSystem in the scene's systems; buttons play "
                                  "their sounds without vibrating.");
    }
    // Has to follow the loop above: muting works on existing sources, so run earlier it would
    // change the flags and leave the new sources audible.
    ApplyStoredSwitches();
    CompleteInitialization();
}

// A key that was never stored reads as the default 1. Nothing is switched on here, so with 1 the
// flag and the mute state stay as they were.
void SoundManager::ApplyStoredSwitches() {
    // The settings' rule: only a stored value other than 1 switches a list off.
    if (Engine::PlayerPrefs::GetInt(MusicPrefKey, 1) != 1) {
        SetMusics(false);
    }
    if (Engine::PlayerPrefs::GetInt(SoundPrefKey, 1) != 1) {
        SetSounds(false);
    }
}

// Exact, case-sensitive match, first entry wins. The pointer leads into the vector, so it must not
// be kept across a wait or a change to the list.
SoundManager::Sound* SoundManager::Find(std::vector<Sound>& list, std::string_view name) {
    for (Sound& entry : list) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Callers that act on one named entry come through here and give up quietly on null, since the
// warning is already logged. StopAll and SetMute read the ref themselves and skip such entries
// without a log.
Engine::AudioSource* SoundManager::SourceOf(const Sound& entry) {
    Engine::AudioSource* const source = entry.source.Get();
    if (source == nullptr) {
        Engine::Debug::LogWarning("SoundManager: '" + entry.name +
                                  "' has no audio source; it is made when the manager initialises.");
    }
    return source;
}

void SoundManager::PlayHapticFor(std::string_view soundName) {
    HapticType type = HapticType::None;
    if (soundName == ButtonClickSound) {
        type = HapticType::Rigid;
    } else if (soundName == CancelButtonSound) {
        type = HapticType::Soft;
    } else {
        // Other names leave before the haptic system is looked at, so ordinary sounds cost two
        // string comparisons here.
        return;
    }
    HapticSystem* const haptics = _hapticSystem.Get();
    if (haptics == nullptr) {
        return;
    }
    // A button's sound does not depend on its vibration: a haptic the scene lacks is logged.
    try {
        haptics->Play(type);
    } catch (...) {
        Engine::Debug::LogError("SoundManager could not play the " + std::string(ToString(type)) +
                                " haptic of '" + std::string(soundName) +
                                "': " + Engine::Debug::Describe(std::current_exception()));
    }
}

// Finds the scene's manager anew on each call, so callers need no reference to it. Without a
// GameManager or a registered SoundManager the request is dropped without a log.
void SoundManager::PlayInScene(std::string_view soundName, float cooldown) {
    const General::GameManager* const host = General::GameManager::Instance();
    if (SoundManager* const sounds = host != nullptr ? host->GetSystem<SoundManager>() : nullptr) {
        sounds->PlaySound(soundName, cooldown);
    }
}

void SoundManager::PlaySound(std::string_view soundName, float cooldown) {
    // Comes before the switch and the lookup, so a button still vibrates when sounds are off, its
    // entry is missing or its sound is already playing.
    PlayHapticFor(soundName);
    if (!IsSoundsActive) {
        return;
    }
    Sound* const entry = Find(soundList, soundName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Sound: " + std::string(soundName) + " not found!");
        return;
    }
    Engine::AudioSource* const source = SourceOf(*entry);
    // A sound that is still playing is left to finish; repeated requests neither restart nor stack
    // it.
    if (source == nullptr || source->isPlaying()) {
        return;
    }
    // A sound held (paused) within its first cooldown seconds is not restarted.
    const float position = source->time();
    // With a cooldown of 0.5, a sound held at 0.2 seconds is left alone, while one held at 0.8
    // goes on to Play. A cooldown of 0 makes the range empty, so nothing is held back.
    if (position > 0 && position < cooldown) {
        return;
    }
    source->Play();
}

// The switch is read when the request is made and not again after the delay. If music is switched
// off in between, the track still starts, but on a source that SetMusics has muted.
void SoundManager::PlayMusic(std::string musicName, int delay, bool willChangeVolume, float startVolume,
                             float targetVolume, float time) {
    if (!IsMusicsActive) {
        return;
    }
    DelayedMusicAsync(DelayedMusic::Play, std::move(musicName), delay, willChangeVolume, startVolume,
                      targetVolume, time, destroyCancellationToken())
        .Forget();
}

void SoundManager::StopMusic(std::string musicName, int delay, bool willChangeVolume, float startVolume,
                             float targetVolume, float time) {
    if (!IsMusicsActive) {
        return;
    }
    DelayedMusicAsync(DelayedMusic::Stop, std::move(musicName), delay, willChangeVolume, startVolume,
                      targetVolume, time, destroyCancellationToken())
        .Forget();
}

// Does not look at IsMusicsActive, so the volume of muted music can be changed too. The true and
// the 0 passed on are not used for this kind: the ramp starts from the source's current volume.
void SoundManager::ChangeOfPlayingMusicVolume(std::string musicName, int delay, float targetVolume,
                                              float time) {
    DelayedMusicAsync(DelayedMusic::ChangeVolume, std::move(musicName), delay, true, 0, targetVolume, time,
                      destroyCancellationToken())
        .Forget();
}

// The name is taken by value because the coroutine outlives the call that started it; a view of
// the caller's string could dangle after the wait.
Engine::Task<void> SoundManager::DelayedMusicAsync(DelayedMusic kind, std::string musicName, int delay,
                                                   bool willChangeVolume, float startVolume,
                                                   float targetVolume, float time,
                                                   Engine::CancellationToken token) {
    // Real time: a paused game clock does not hold the wait. Destroying the manager cancels it,
    // which ends this flow before the manager's memory goes.
    Engine::Task<void> wait = Engine::Delay(delay, token);
    co_await Engine::Owned(this, wait);
    // Must stay ahead of the first use of a member, since a cancelled token means that the manager
    // is being destroyed.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // Looked up after the wait, not before it, so that no pointer into musicList is held while
    // other code runs.
    Sound* const entry = Find(musicList, musicName);
    if (entry == nullptr) {
        Engine::Debug::Log("Doesn't found " + musicName);
        co_return;
    }
    Engine::AudioSource* const source = SourceOf(*entry);
    if (source == nullptr) {
        co_return;
    }
    switch (kind) {
    case DelayedMusic::Play:
        source->Play();
        // Without a volume change the source plays at the volume it last had, which may be the end
        // value of an earlier ramp.
        if (willChangeVolume) {
            StartCoroutine(SetMusicVoice(entry->source, startVolume, targetVolume, time, false));
        }
        break;
    case DelayedMusic::Stop:
        if (willChangeVolume) {
            // The final true makes the ramp stop the source when it reaches its target, so the
            // music fades before it ends.
            StartCoroutine(SetMusicVoice(entry->source, startVolume, targetVolume, time, true));
        } else {
            source->Stop();
        }
        break;
    case DelayedMusic::ChangeVolume:
        if (!source->isPlaying()) {
            Engine::Debug::Log(musicName + " doesntPlaying");
            break;
        }
        // Starting from the volume in use avoids a jump at the first step.
        StartCoroutine(SetMusicVoice(entry->source, source->volume(), targetVolume, time, false));
        break;
    }
}

// Moves the volume in a straight line, one step per frame. From 0.2 to 0.8 over 2 seconds, the
// step at 0.5 seconds has progress 0.25 and sets 0.35.
Engine::Routine SoundManager::SetMusicVoice(Engine::Ref<Engine::AudioSource> source, float startValue,
                                            float targetValue, float time, bool closeMusic) {
    const double start = Engine::Time::timeAsDouble();
    while (true) {
        // Resolved again in each pass, because the source may be destroyed between two frames.
        Engine::AudioSource* const audio = source.Get();
        if (audio == nullptr) {
            co_return;
        }
        const double elapsed = Engine::Time::timeAsDouble() - start;
        // A ramp of no length has nothing to interpolate: it ends on its first step.
        if (elapsed > time || time <= 0) {
            // The last interpolated step usually falls a little short of the end, so the exact
            // target is set here.
            audio->set_volume(targetValue);
            if (closeMusic) {
                audio->Stop();
            }
            co_return;
        }
        const float progress = Engine::Mathf::Clamp01(static_cast<float>(elapsed / time));
        audio->set_volume(startValue + progress * (targetValue - startValue));
        co_await Engine::WaitForNextFrame{};
    }
}

// Lowers one source while raising the other, then stops the first and gives both the volumes they
// had at the start. The volume that the incoming source has on entry is therefore the level it
// fades up to.
Engine::Routine SoundManager::CrossFadeRoutine(Engine::Ref<Engine::AudioSource> fadeInSource,
                                               Engine::Ref<Engine::AudioSource> fadeOutSource,
                                               float                            duration) {
    Engine::AudioSource* fadeIn = fadeInSource.Get();
    Engine::AudioSource* fadeOut = fadeOutSource.Get();
    if (fadeIn == nullptr || fadeOut == nullptr) {
        co_return;
    }
    const float  outStart = fadeOut->volume();
    // Must be read before the volume is set to 0 below, or the incoming source would have no level
    // to rise to.
    const float  inStart = fadeIn->volume();
    const double start = Engine::Time::timeAsDouble();
    fadeOut->set_volume(outStart);
    // Silenced before Play, so that it is not heard at full volume before the first step.
    fadeIn->set_volume(0);
    fadeIn->Play();
    while (true) {
        fadeIn = fadeInSource.Get();
        fadeOut = fadeOutSource.Get();
        if (fadeIn == nullptr || fadeOut == nullptr) {
            co_return;
        }
        const double elapsed = Engine::Time::timeAsDouble() - start;
        // With a duration of 0 this holds in the first pass, so the division below is not reached.
        if (elapsed >= duration) {
            fadeOut->Stop();
            // Restored after Stop, so the source is ready for its next Play at its former level
            // and the change is not heard.
            fadeOut->set_volume(outStart);
            fadeIn->set_volume(inStart);
            co_return;
        }
        const float t = Engine::Mathf::Clamp01(static_cast<float>(elapsed / duration));
        // With outStart 0.8, inStart 0.5 and a duration of 2, the step at 0.5 seconds has t = 0.25
        // and sets 0.6 here and 0.125 on the incoming source.
        fadeOut->set_volume(outStart * (1 - t));
        fadeIn->set_volume(inStart * t);
        co_await Engine::WaitForNextFrame{};
    }
}

// Shared by the music and sound versions; warningHead and kind shape just the text of the warning.
// Both names must be in the same list.
void SoundManager::CrossFade(std::vector<Sound>& list, std::string_view fadeIn, std::string_view fadeOut,
                             float duration, std::string_view warningHead, std::string_view kind) {
    const Sound* const inEntry = Find(list, fadeIn);
    const Sound* const outEntry = Find(list, fadeOut);
    if (inEntry == nullptr || outEntry == nullptr) {
        Engine::Debug::LogWarning(std::string(warningHead) + ": One or both " + std::string(kind) + " '" +
                                  std::string(fadeIn) + "' and '" + std::string(fadeOut) + "' not found!");
        return;
    }
    // SourceOf logs the reason itself. If the first entry has no source, the second is not asked,
    // so one warning appears.
    if (SourceOf(*inEntry) == nullptr || SourceOf(*outEntry) == nullptr) {
        return;
    }
    // The routine gets the refs, not the entries, so it holds nothing that points into the list
    // while it runs over many frames.
    StartCoroutine(CrossFadeRoutine(inEntry->source, outEntry->source, duration));
}

void SoundManager::CrossFadeMusic(std::string_view fadeInMusic, std::string_view fadeOutMusic,
                                  float duration) {
    CrossFade(musicList, fadeInMusic, fadeOutMusic, duration, "CrossFadeMusic", "musics");
}

void SoundManager::CrossFadeSound(std::string_view fadeInSound, std::string_view fadeOutSound,
                                  float duration) {
    CrossFade(soundList, fadeInSound, fadeOutSound, duration, "CrossFadeSound", "sounds");
}

// Works whether or not music is switched on, unlike ResumeMusic.
void SoundManager::PauseMusic(std::string_view musicName) {
    const Sound* const entry = Find(musicList, musicName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Music: " + std::string(musicName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->Pause();
    }
}

void SoundManager::PauseSound(std::string_view soundName) {
    const Sound* const entry = Find(soundList, soundName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Sound: " + std::string(soundName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->Pause();
    }
}

void SoundManager::ResumeMusic(std::string_view musicName) {
    // The request is dropped, not kept for later: SetMusics(true) just unmutes, so paused music
    // stays paused until it is resumed again.
    if (!IsMusicsActive) {
        return;
    }
    const Sound* const entry = Find(musicList, musicName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Music: " + std::string(musicName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->UnPause();
    }
}

void SoundManager::ResumeSound(std::string_view soundName) {
    // Follows the same rule as ResumeMusic, with the sounds' own switch.
    if (!IsSoundsActive) {
        return;
    }
    const Sound* const entry = Find(soundList, soundName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Sound: " + std::string(soundName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->UnPause();
    }
}

// Takes effect at once and ignores the switch; sounds have no delayed or fading stop as music
// does.
void SoundManager::StopSound(std::string_view soundName) {
    const Sound* const entry = Find(soundList, soundName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Sound: " + std::string(soundName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->Stop();
    }
}

// Entries without a source are skipped, so this can be called before initialisation.
void SoundManager::StopAll(std::vector<Sound>& list) {
    for (const Sound& entry : list) {
        if (Engine::AudioSource* const source = entry.source.Get()) {
            source->Stop();
        }
    }
}

void SoundManager::StopAllMusic() {
    StopAll(musicList);
}

void SoundManager::StopAllSounds() {
    StopAll(soundList);
}

// Changes the source and leaves the entry's configured volume as it is. A ramp running on the same
// source sets its own value again at its next step.
void SoundManager::SetMusicVolume(std::string_view musicName, float volume) {
    const Sound* const entry = Find(musicList, musicName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Music: " + std::string(musicName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->set_volume(volume);
    }
}

// The value is passed on as given, with no clamping here; the entry's configured volume stays
// unchanged.
void SoundManager::SetSoundVolume(std::string_view soundName, float volume) {
    const Sound* const entry = Find(soundList, soundName);
    if (entry == nullptr) {
        Engine::Debug::LogWarning("Sound: " + std::string(soundName) + " not found!");
        return;
    }
    if (Engine::AudioSource* const source = SourceOf(*entry)) {
        source->set_volume(volume);
    }
}

// Mute is separate from volume and playback: a muted source keeps its level and runs on, so
// unmuting picks it up where it has got to.
void SoundManager::SetMute(std::vector<Sound>& list, bool mute) {
    for (const Sound& entry : list) {
        if (Engine::AudioSource* const source = entry.source.Get()) {
            source->set_mute(mute);
        }
    }
}

// Leaves IsMusicsActive alone, so PlayMusic still starts tracks, which stay silent until unmuted.
void SoundManager::MuteAllMusic() {
    SetMute(musicList, true);
}

void SoundManager::UnmuteAllMusic() {
    SetMute(musicList, false);
}

void SoundManager::MuteAllSounds() {
    SetMute(soundList, true);
}

void SoundManager::UnmuteAllSounds() {
    SetMute(soundList, false);
}

// Both steps are needed: the flag turns away later PlayMusic, StopMusic and ResumeMusic calls, and
// the mute silences what is already playing.
void SoundManager::SetMusics(bool state) {
    IsMusicsActive = state;
    SetMute(musicList, !state);
}

// The flag is read by PlaySound and ResumeSound; StopSound, PauseSound and the cross-fades work
// regardless of it.
void SoundManager::SetSounds(bool state) {
    IsSoundsActive = state;
    SetMute(soundList, !state);
}

}  // namespace Quorvella::Systems::Sound
