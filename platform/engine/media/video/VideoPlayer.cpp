/*
 * Runs a video as a small state machine: Prepare resolves the clip or URL into _content, a later
 * Update marks it prepared, and playback then adds frame time to _time. A play request made too
 * early waits in _playRequested until preparation completes. Replacing the active source goes
 * through Unprepare, which keeps _time, while Stop also rewinds. State is updated before each
 * signal is raised, because a handler may call back into the player.
 */
#include "platform/engine/media/video/VideoPlayer.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Engine {

ENGINE_REGISTER_COMPONENT(VideoPlayer);

void VideoPlayer::Reflect(Fields& fields) {
    fields.Field("source", _source);
    fields.Field("clip", _clip);
    fields.Field("url", _url);
    fields.Field("isLooping", _loop);
    fields.Field("playOnAwake", _playOnAwake);
    fields.Field("playbackSpeed", _speed);
    fields.Field("timeUpdateMode", _timeMode);
}

void VideoPlayer::set_source(VideoSource value) {
    if (value != _source) {
        _source = value;
        Unprepare();
    }
}

void VideoPlayer::set_clip(std::shared_ptr<VideoClip> clip) {
    if (clip != _clip) {
        _clip = std::move(clip);
        // A clip that is not the active source can change without disturbing what is prepared or
        // playing.
        if (_source == VideoSource::VideoClip) {
            Unprepare();
        }
    }
}

void VideoPlayer::set_url(std::string url) {
    if (url != _url) {
        _url = std::move(url);
        if (_source == VideoSource::Url) {
            Unprepare();
        }
    }
}

void VideoPlayer::set_time(double seconds) {
    const double end = length();
    _time = std::max(seconds, 0.0);
    // While a URL is unprepared its length reads as 0, so clamping here would lose the seek;
    // Update clamps it once the content is ready.
    if (_stage == Stage::Prepared || (_source == VideoSource::VideoClip && _clip)) {
        _time = std::min(_time, end);
    }
}

double VideoPlayer::length() const {
    if (_content) {
        return _content->length();
    }
    return _source == VideoSource::VideoClip && _clip ? _clip->length() : 0.0;
}

void VideoPlayer::Prepare() {
    if (_stage != Stage::Unprepared) {
        return;
    }
    std::shared_ptr<VideoClip> content;
    if (_source == VideoSource::VideoClip) {
        content = _clip;
    } else if (!_url.empty()) {
        content = Resources::Load<VideoClip>(_url);
    }
    // The stage stays Unprepared on failure, so a later Play or Prepare tries the lookup again.
    if (!content) {
        _playRequested = false;
        if (_source == VideoSource::Url) {
            errorReceived.Invoke(this, fmt::format("Cannot read file: '{}'", _url));
        } else {
            Debug::LogWarning(fmt::format("VideoPlayer on '{}' has no clip to play", gameObject()->name()));
        }
        return;
    }
    _content = std::move(content);
    _stage = Stage::Preparing;
    _stageFrame = Time::frameCount();
}

void VideoPlayer::BeginPlayback() {
    if (_time >= _content->length()) {
        _time = 0;  // played to the end before: from the top
    }
    _playing = true;
    _paused = false;
    _heldFrame = Time::frameCount();
    started.Invoke(this);
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        return;
    }
    _playRequested = true;
    if (_stage == Stage::Prepared) {
        // Resuming keeps _time and does not raise started a second time.
        if (_paused) {
            _paused = false;
            _playing = true;
            _heldFrame = Time::frameCount();
        } else if (!_playing) {
            BeginPlayback();
        }
        return;
    }
    Prepare();
}

void VideoPlayer::Pause() {
    _playRequested = false;
    if (_playing) {
        _playing = false;
        _paused = true;
    }
}

void VideoPlayer::Stop() {
    Unprepare();
    _time = 0;
}

void VideoPlayer::Unprepare() {
    _stage = Stage::Unprepared;
    _content = nullptr;
    _playRequested = false;
    _playing = false;
    _paused = false;
}

void VideoPlayer::OnEnable() {
    if (_playOnAwake) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    const int frame = Time::frameCount();
    // Update may run in the very frame that called Prepare; the frame check holds completion back
    // until a later one.
    if (_stage == Stage::Preparing && frame != _stageFrame) {
        _stage = Stage::Prepared;
        _time = std::min(_time, _content->length());
        prepareCompleted.Invoke(this);
        // A handler may have played, stopped or swapped the video; play only what still waits.
        if (_stage == Stage::Prepared && _playRequested && !_playing && !_paused) {
            BeginPlayback();
        }
        return;
    }
    if (!_playing || frame == _heldFrame) {
        return;
    }
    const float delta =
        _timeMode == VideoTimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    const double end = _content->length();
    _time += static_cast<double>(delta) * _speed;
    if (_time < end) {
        return;
    }
    // The overshoot is carried over: 4.7 in a looping 4.5 second clip continues at 0.2. A step
    // across several lengths still raises the signal once. A zero length takes the other branch,
    // since fmod by zero gives NaN.
    if (_loop && end > 0) {
        _time = std::fmod(_time, end);
    } else {
        _time = end;
        _playing = false;
        _playRequested = false;
    }
    loopPointReached.Invoke(this);
}

}  // namespace Engine
