#pragma once

#include "platform/engine/Routine.h"

namespace Engine {
class AudioSource;
}  // namespace Engine

namespace QuorVella::Scripts::Core::Sound {

// A fade of an audio source over `duration` seconds, as a routine the caller starts on one of
// its components (Behaviour::StartCoroutine), so it ends with that component.
//
// The operations keep their own clock: the sum of the frames' delta times (scaled game time),
// 0 on the first step. Each step's progress is clamp(elapsed / duration, 0, 1), read before the
// step's delta is added; a duration of 0 or less ends on the first step with the final volumes.
// The routine copies what it needs, so the operation object may go away while it runs, and a
// source destroyed meanwhile ends it.
class ISoundOperation {
public:
    virtual ~ISoundOperation() = default;
    virtual Engine::Routine Execute(Engine::AudioSource* source, float duration) = 0;
};

namespace detail {
// A step's progress through a fade: elapsed / duration within [0, 1]. Only asked while
// elapsed < duration, so duration is above 0.
inline float FadeProgress(float elapsed, float duration) {
    const float t = elapsed / duration;
    return t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
}
}  // namespace detail

}  // namespace QuorVella::Scripts::Core::Sound
