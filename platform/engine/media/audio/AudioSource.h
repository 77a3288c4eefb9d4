#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/media/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace Engine {

class Fields;

// Plays audio clips as state: nothing is heard, but the time runs, clips end and every start is
// written to AudioHistory. Sound runs on real time (a paused game clock does not hold it),
// advanced by the pitch: a clip started in a frame begins to advance in the next one. A clip that
// does not loop stops by itself at its end and its time returns to 0. One-shots play beside the
// clip and each other and end on their own; `isPlaying` is true while either plays (and not
// while paused). Disabling the source stops it; enabling it plays its clip when `playOnAwake`.
//
// Scene fields: "clip" (the clip's resource name), "volume", "pitch", "loop", "mute", "playOnAwake".
class AudioSource final : public Behaviour {
    ENGINE_COMPONENT("AudioSource")

public:
    void Reflect(Fields& fields) override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the one playing (one-shots go on).
    void  set_clip(std::shared_ptr<AudioClip> clip);
    float volume() const { return _volume; }
    void  set_volume(float value);  // clamped to [0, 1]
    float pitch() const { return _pitch; }
    void  set_pitch(float value);  // clamped to [-3, 3]; below 0 plays backwards
    bool  loop() const { return _loop; }
    void  set_loop(bool value) { _loop = value; }
    bool  mute() const { return _mute; }
    void  set_mute(bool value) { _mute = value; }
    bool  playOnAwake() const { return _playOnAwake; }
    void  set_playOnAwake(bool value) { _playOnAwake = value; }

    bool isPlaying() const;
    // The clip's playback position in seconds; kept while paused. Setting it is clamped to the clip.
    float time() const { return static_cast<float>(_time); }
    void  set_time(float seconds);

    // Plays the clip from the start (from its end with a negative pitch). Without a clip nothing
    // happens; on a disabled source it logs "Can not play a disabled audio source".
    void Play();
    // Plays a clip once beside whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the clip (its time back to 0) and the one-shots.
    void Stop();

    // One-shots still playing.
    int oneShotCount() const { return static_cast<int>(_oneShots.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double                     elapsed = 0;  // seconds
        int                        startFrame = 0;
    };

    bool CanPlay() const;
    void Record(const AudioClip& clip, bool oneShot, float volume) const;

    std::shared_ptr<AudioClip> _clip;
    float                      _volume = 1;
    float                      _pitch = 1;
    bool                       _loop = false;
    bool                       _mute = false;
    bool                       _playOnAwake = true;
    bool                       _playing = false;  // the clip, not the one-shots
    bool                       _paused = false;
    double                     _time = 0;           // seconds into the clip
    int                        _startedFrame = -1;  // the clip does not advance in the frame it starts
    int                        _resumedFrame = -1;  // nothing advances in the frame it resumes
    std::vector<OneShot>       _oneShots;           // in start order
};

}  // namespace Engine
