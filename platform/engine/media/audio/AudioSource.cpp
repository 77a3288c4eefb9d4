/*
 * Runs a clip and its one-shots as timers. Play and PlayOneShot check that the source is enabled,
 * write a record to AudioHistory and set up the state that Update then advances by unscaled frame
 * time times pitch. Pause and the two frame marks only hold Update back, while Stop, which
 * OnDisable also calls, resets the playback state.
 */
#include "platform/engine/media/audio/AudioSource.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioHistory.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Fields& fields) {
    fields.Field("clip", _clip);
    fields.Field("volume", _volume);
    fields.Field("pitch", _pitch);
    fields.Field("loop", _loop);
    fields.Field("mute", _mute);
    fields.Field("playOnAwake", _playOnAwake);
    // Field reads straight into the members, so loaded values go through the setters afterwards to
    // be clamped: a volume of 2 becomes 1.
    if (fields.IsLoading()) {
        set_volume(_volume);
        set_pitch(_pitch);
    }
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) {
        return;
    }
    _clip = std::move(clip);
    // The pause flag is left as it is, so one-shots that were held stay held after a change of
    // clip.
    _playing = false;
    _time = 0;
}

void AudioSource::set_volume(float value) {
    _volume = Mathf::Clamp(value, 0.0f, 1.0f);
}

void AudioSource::set_pitch(float value) {
    _pitch = Mathf::Clamp(value, -3.0f, 3.0f);
}

bool AudioSource::isPlaying() const {
    return !_paused && (_playing || !_oneShots.empty());
}

void AudioSource::set_time(float seconds) {
    _time = _clip ? Mathf::Clamp(seconds, 0.0f, _clip->length()) : 0.0;
}

bool AudioSource::CanPlay() const {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return false;
    }
    return true;
}

void AudioSource::Record(const AudioClip& clip, bool oneShot, float volume) const {
    AudioPlayRecord record;
    record.clip = clip.name();
    record.source = gameObject()->name();
    record.time = Time::unscaledTimeAsDouble();
    record.frame = Time::frameCount();
    record.oneShot = oneShot;
    record.volume = volume;
    record.pitch = _pitch;
    record.mute = _mute;
    AudioHistory::Record(std::move(record));
}

void AudioSource::Play() {
    if (!CanPlay() || !_clip) {
        return;
    }
    _playing = true;
    // One-shots share this flag, so starting the clip also releases those held by Pause.
    _paused = false;
    // At pitch -1 a clip of 0.4 s starts at 0.4 and counts down until the time falls below 0.
    _time = _pitch < 0 ? _clip->length() : 0.0;
    _startedFrame = Time::frameCount();
    Record(*_clip, false, _volume);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay()) {
        return;
    }
    if (!clip) {
        Debug::LogError("PlayOneShot was called with a null AudioClip.");
        return;
    }
    // Recorded before the push, which moves the clip pointer away.
    Record(*clip, true, _volume * volumeScale);
    _oneShots.push_back({std::move(clip), 0.0, Time::frameCount()});
}

void AudioSource::Pause() {
    if (_playing || !_oneShots.empty()) {
        _paused = true;
    }
}

void AudioSource::UnPause() {
    if (_paused) {
        _paused = false;
        _resumedFrame = Time::frameCount();
    }
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
    _oneShots.clear();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    const int frame = Time::frameCount();
    if (_paused || frame == _resumedFrame || (!_playing && _oneShots.empty())) {
        return;  // nothing sounding: nothing to advance
    }
    const double step = static_cast<double>(Time::unscaledDeltaTime()) * _pitch;
    if (_playing && _clip && frame != _startedFrame) {
        const double length = _clip->length();
        _time += step;
        if (_time >= length || _time < 0) {
            if (_loop && length > 0) {
                // The inner fmod keeps the sign of the time, so adding the length and wrapping
                // again serves both directions: with length 2, 2.5 becomes 0.5 and -0.5 becomes
                // 1.5.
                _time = std::fmod(std::fmod(_time, length) + length, length);
            } else {
                _playing = false;
                _time = 0;
            }
        }
    }
    for (OneShot& shot : _oneShots) {
        if (shot.startFrame != frame) {
            // One-shots add up the size of the step, so they also end under a negative pitch:
            // pitch -2 over 0.1 s adds 0.2.
            shot.elapsed += std::fabs(step);
        }
    }
    // A one-shot of length 0 goes even in its start frame, since 0 >= 0 holds before it has
    // advanced.
    std::erase_if(_oneShots, [](const OneShot& shot) { return shot.elapsed >= shot.clip->length(); });
}

}  // namespace Engine
