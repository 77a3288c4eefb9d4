#pragma once

#include "platform/tween/Tween.h"

#include <cstddef>

namespace Tweening {

// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one tween
// (delay, loops, ease, callbacks, kill and await apply to the whole). The sequence owns the tweens
// put into it; they stop being separate tweens and end with it.
//
// Appending places a tween after everything so far; joining places it alongside the last tween
// appended, joined or inserted; inserting places it at a time. The sequence's duration is where its
// last item ends. Its contents are fixed once it has started to play.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    Sequence(std::nullptr_t) {}

    Sequence Append(const TweenHandle& tween) const;
    Sequence Join(const TweenHandle& tween) const;
    Sequence Insert(float atPosition, const TweenHandle& tween) const;
    Sequence AppendInterval(float interval) const;
    // Pushes everything placed so far later by `interval`.
    Sequence PrependInterval(float interval) const;
    Sequence AppendCallback(TweenCallback callback) const;
    Sequence InsertCallback(float atPosition, TweenCallback callback) const;

private:
    friend struct detail::HandleAccess;
    explicit Sequence(detail::TweenCore* core) : TweenSettings<Sequence>(core) {}
};

}  // namespace Tweening
