#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Fields;
}  // namespace Engine

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace Quorvella::Systems::Sound {

// Every sound and piece of music of a map scene, by name. At initialisation each entry of
// musicList and soundList gets an audio source of its own on this object; every operation works
// on the source of the first entry with the exact name asked, and a missing name is logged and
// otherwise ignored, so nothing throws to the caller.
//
// A one-shot sound is never restarted while it plays, nor while it is held within its first
// `cooldown` seconds. PlayMusic, StopMusic and ChangeOfPlayingMusicVolume do their work after a
// delay in real time; such a wait ends with this manager, so one that outlives its scene does
// nothing. Volume ramps and cross-fades are routines of this object, stepped once per frame on
// the scaled game clock.
//
// Two class-wide switches, on when the program starts and kept across scenes, turn music and
// sounds off. At initialisation the manager applies the player's stored choice:
// "MusicPlayerPref" / "SoundPlayerPref" other than 1 switch that list off (nothing stored means
// on). The settings keep them up to date through SetMusics and SetSounds.
class SoundManager final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("SoundManager")

public:
    // One named entry of a list, as the scene holds it.
    struct Sound {
        std::string                        name;  // exact, case-sensitive; the first entry wins
        std::shared_ptr<Engine::AudioClip> clip;
        float                              volume = 1;  // the source's first volume
        float                              pitch = 1;
        bool                               loop = false;
        Engine::Ref<Engine::AudioSource>   source;  // made at initialisation; not saved

        void Reflect(Engine::Fields& fields);
    };

    static constexpr const char* MusicPrefKey = "MusicPlayerPref";
    static constexpr const char* SoundPrefKey = "SoundPlayerPref";
    static constexpr const char* ButtonClickSound = "ButtonClick";
    static constexpr const char* CancelButtonSound = "CancelButton";

    static inline bool IsMusicsActive = true;  // class-wide; for the life of the process
    static inline bool IsSoundsActive = true;

    void Reflect(Engine::Fields& fields) override;
    void InitializeSystem() override;

    // "ButtonClick" and "CancelButton" also vibrate (Rigid, Soft), even with sounds off.
    void PlaySound(std::string_view soundName, float cooldown);
    // PlaySound on the loaded scene's sound manager; nothing outside a scene that hosts one.
    static void PlayInScene(std::string_view soundName, float cooldown);

    // After `delay` ms of real time: play the music from the start, then, when willChangeVolume,
    // ramp its volume from startVolume to targetVolume over `time` s. Asked while music is off it
    // does nothing, even if music is switched on during the delay.
    void PlayMusic(std::string musicName, int delay, bool willChangeVolume, float startVolume,
                   float targetVolume, float time);
    // After the delay: ramp down and stop at the end when willChangeVolume, otherwise stop at once.
    // Asked while music is off it does nothing.
    void StopMusic(std::string musicName, int delay, bool willChangeVolume, float startVolume,
                   float targetVolume, float time);
    // After the delay: when the music plays, ramp from its current volume to targetVolume; on
    // music that does not play it only notes so. Not held back by the music switch.
    void ChangeOfPlayingMusicVolume(std::string musicName, int delay, float targetVolume, float time);

    void PauseMusic(std::string_view musicName);
    void PauseSound(std::string_view soundName);
    // Only while that list's switch is on; otherwise nothing, not even the lookup.
    void ResumeMusic(std::string_view musicName);
    void ResumeSound(std::string_view soundName);
    void StopSound(std::string_view soundName);
    void StopAllMusic();
    void StopAllSounds();
    void SetMusicVolume(std::string_view musicName, float volume);
    void SetSoundVolume(std::string_view soundName, float volume);

    // Fades the first in from 0 to the volume it had, and the second out to silence, over
    // `duration` s; the faded-out one then stops with its volume put back.
    void CrossFadeMusic(std::string_view fadeInMusic, std::string_view fadeOutMusic, float duration);
    void CrossFadeSound(std::string_view fadeInSound, std::string_view fadeOutSound, float duration);

    void MuteAllMusic();
    void UnmuteAllMusic();
    void MuteAllSounds();
    void UnmuteAllSounds();
    // Sets the switch, then unmutes (true) or mutes (false) every source of that list.
    void SetMusics(bool state);
    void SetSounds(bool state);

    std::vector<Sound> musicList;  // scene data
    std::vector<Sound> soundList;  // scene data

private:
    enum class DelayedMusic { Play, Stop, ChangeVolume };

    // The first entry with the name, or nullptr.
    static Sound* Find(std::vector<Sound>& list, std::string_view name);
    // The entry's source, or nullptr with a warning when it has none (never initialised, or the
    // source was destroyed).
    static Engine::AudioSource* SourceOf(const Sound& entry);
    static void                 SetMute(std::vector<Sound>& list, bool mute);
    static void                 StopAll(std::vector<Sound>& list);

    void PlayHapticFor(std::string_view soundName);
    void ApplyStoredSwitches();
    void CrossFade(std::vector<Sound>& list, std::string_view fadeIn, std::string_view fadeOut,
                   float duration, std::string_view warningHead, std::string_view kind);

    Engine::Task<void> DelayedMusicAsync(DelayedMusic kind, std::string musicName, int delay,
                                         bool willChangeVolume, float startVolume, float targetVolume,
                                         float time, Engine::CancellationToken token);

    // The volume ramp: startValue to targetValue over `time` s, then the target exactly (and a
    // stop when closeMusic). A ramp of no length ends at its first step.
    static Engine::Routine SetMusicVoice(Engine::Ref<Engine::AudioSource> source, float startValue,
                                         float targetValue, float time, bool closeMusic);
    static Engine::Routine CrossFadeRoutine(Engine::Ref<Engine::AudioSource> fadeInSource,
                                            Engine::Ref<Engine::AudioSource> fadeOutSource, float duration);

    Engine::Ref<QuorVella::Systems::Haptic::HapticSystem> _hapticSystem;
};

}  // namespace Quorvella::Systems::Sound
