#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/media/video/VideoClip.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;

enum class VideoSource { VideoClip = 0, Url = 1 };
// DSPTime and UnscaledGameTime run on real time; GameTime on the scaled game clock.
enum class VideoTimeUpdateMode { DSPTime = 0, GameTime = 1, UnscaledGameTime = 2 };

// Plays a video as state: nothing is shown, but preparing takes a frame, the time runs by the
// playback speed and the end is announced. Prepare() makes the player ready in the next frame and
// raises `prepareCompleted`; Play() prepares first when needed and starts once ready (raising
// `started`); time then advances from the following frame. At the end `loopPointReached` is
// raised: a looping video starts over, another stops with its time at the end. Stop() puts the
// time back to 0 and the player back to unprepared. A URL names a VideoClip data asset (the
// stand-in cannot read video files); one that names none raises `errorReceived`. Enabling the
// player plays it when `playOnAwake`; disabling stops it.
//
// Scene fields: "source" (0 VideoClip, 1 Url), "clip" (resource name), "url", "isLooping", "playOnAwake",
// "playbackSpeed", "timeUpdateMode" (0 DSPTime, 1 GameTime, 2 UnscaledGameTime).
class VideoPlayer final : public Behaviour {
    ENGINE_COMPONENT("VideoPlayer")

public:
    Signal<VideoPlayer*>                     prepareCompleted;
    Signal<VideoPlayer*>                     started;
    Signal<VideoPlayer*>                     loopPointReached;
    Signal<VideoPlayer*, const std::string&> errorReceived;

    void Reflect(Fields& fields) override;

    VideoSource                       source() const { return _source; }
    void                              set_source(VideoSource value);
    const std::shared_ptr<VideoClip>& clip() const { return _clip; }
    void                              set_clip(std::shared_ptr<VideoClip> clip);
    const std::string&                url() const { return _url; }
    void                              set_url(std::string url);
    bool                              isLooping() const { return _loop; }
    void                              set_isLooping(bool value) { _loop = value; }
    bool                              playOnAwake() const { return _playOnAwake; }
    void                              set_playOnAwake(bool value) { _playOnAwake = value; }
    float                             playbackSpeed() const { return _speed; }
    void                              set_playbackSpeed(float value) { _speed = value < 0 ? 0 : value; }
    VideoTimeUpdateMode               timeUpdateMode() const { return _timeMode; }
    void                              set_timeUpdateMode(VideoTimeUpdateMode value) { _timeMode = value; }

    bool isPrepared() const { return _stage == Stage::Prepared; }
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    // Seconds into the video. Setting it seeks (clamped to the video once its length is known).
    double time() const { return _time; }
    void   set_time(double seconds);
    // The video's length in seconds; 0 while a URL's video is not prepared.
    double length() const;

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Stage { Unprepared, Preparing, Prepared };

    void Unprepare();
    void BeginPlayback();

    VideoSource                _source = VideoSource::VideoClip;
    std::shared_ptr<VideoClip> _clip;
    std::string                _url;
    bool                       _loop = false;
    bool                       _playOnAwake = true;
    float                      _speed = 1;
    VideoTimeUpdateMode        _timeMode = VideoTimeUpdateMode::DSPTime;

    Stage                      _stage = Stage::Unprepared;
    std::shared_ptr<VideoClip> _content;  // what is prepared
    bool                       _playRequested = false;
    bool                       _playing = false;
    bool                       _paused = false;
    double                     _time = 0;         // seconds
    int                        _stageFrame = -1;  // the frame preparation began
    int                        _heldFrame = -1;   // no time passes in the frame play began or resumed
};

}  // namespace Engine
