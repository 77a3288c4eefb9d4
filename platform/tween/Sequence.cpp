/*
 * Builds a sequence's timeline by placing tweens, gaps and callbacks at times on its core. Each
 * public method opens a manager scope, has Editable approve the sequence and, where a tween is
 * passed, has Nestable approve that too. Two values steer the placement: duration, the current
 * end, and lastInsertTime, the start of the last placed tween. A refused call adds nothing and
 * still returns the handle, so a chain of calls carries on.
 */
#include "platform/tween/Sequence.h"

#include "platform/engine/Log.h"
#include "platform/tween/detail/HandleAccess.h"
#include "platform/tween/detail/SequenceCore.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <utility>

namespace Tweening {

using detail::HandleAccess;
using detail::SequenceCore;
using detail::TweenCore;
using Scope = detail::TweenManager::Scope;

namespace {

// The sequence to change, or nullptr (with a warning) when it can no longer take new items.
SequenceCore* Editable(TweenCore* core, const char* operation) {
    // An empty or killed sequence is refused silently; the warning is kept for one that is alive
    // but already running or nested.
    if (core == nullptr || !core->active) {
        return nullptr;
    }
    if (core->hasRun || core->parent != nullptr) {
        Engine::Debug::LogWarning(fmt::format("Sequence::{0} is ignored: the sequence has already started "
                                              "playing or sits inside another sequence. "
                                              "Build it completely before it plays or is nested.",
                                              operation));
        return nullptr;
    }
    // The cast is unchecked and relies on a Sequence handle holding a SequenceCore.
    return static_cast<SequenceCore*>(core);
}

// The tween to nest, or nullptr (with a warning) when it cannot go into this sequence.
TweenCore* Nestable(SequenceCore* sequence, const TweenHandle& handle, const char* operation) {
    TweenCore*  tween = HandleAccess::Core(handle);
    const char* problem = nullptr;
    // Tested first, because the later tests read through the pointer. The first problem found is
    // the one reported.
    if (tween == nullptr || !tween->active) {
        problem = "the tween is empty or already killed";
    } else if (tween->parent != nullptr) {
        problem = "the tween is already inside a sequence";
    } else if (tween->hasRun) {
        problem = "the tween has already started playing";
    } else if (tween == sequence) {
        // Longer circles are stopped by the parent test in Editable: a sequence that sits inside
        // another takes no new items.
        problem = "a sequence cannot hold itself";
    }
    if (problem != nullptr) {
        Engine::Debug::LogWarning(fmt::format("Sequence::{0} is ignored: {1}.", operation, problem));
        return nullptr;
    }
    if (tween->IsInfinite()) {
        Engine::Debug::LogWarning(fmt::format("Sequence::{0}: a tween inside a sequence cannot loop without "
                                              "end; it plays its loop once. Loop the "
                                              "sequence instead.",
                                              operation));
        // A sequence's duration is where its last item ends, and an endless loop would leave it
        // without one. This changes the caller's tween itself.
        tween->loops = 1;
    }
    // Its own clock and auto-kill no longer apply: the sequence steps it and ends it.
    tween->playing = true;
    return tween;
}

}  // namespace

// Starts the tween at the current end: after a 2 second tween in an empty sequence, the next one
// starts at 2.
Sequence Sequence::Append(const TweenHandle& tween) const {
    const Scope scope;
    // The sequence is checked before the tween, so a refused sequence leaves the tween's loops and
    // playing flag untouched.
    if (SequenceCore* sequence = Editable(Core(), "Append")) {
        if (TweenCore* nested = Nestable(sequence, tween, "Append")) {
            sequence->Insert(sequence->duration, nested);
        }
    }
    return *this;
}

// With A (1 second) and B (2 seconds) appended, a joined C starts at 1 together with B, not at the
// end.
Sequence Sequence::Join(const TweenHandle& tween) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "Join")) {
        if (TweenCore* nested = Nestable(sequence, tween, "Join")) {
            sequence->Insert(sequence->lastInsertTime, nested);
        }
    }
    return *this;
}

Sequence Sequence::Insert(float atPosition, const TweenHandle& tween) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "Insert")) {
        if (TweenCore* nested = Nestable(sequence, tween, "Insert")) {
            // A negative position is taken as 0, since the timeline starts there.
            sequence->Insert(std::max(0.0f, atPosition), nested);
        }
    }
    return *this;
}

// Moves just the end and adds no item. lastInsertTime stays, so a Join after it still lands beside
// the last tween and not after the gap.
Sequence Sequence::AppendInterval(float interval) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "AppendInterval")) {
        sequence->duration += std::max(0.0f, interval);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float interval) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "PrependInterval")) {
        // Clamped so that a negative interval cannot pull items to before the start.
        sequence->Prepend(std::max(0.0f, interval));
    }
    return *this;
}

// The callback is tied to the end as it is now; intervals or tweens appended later do not push it
// back.
Sequence Sequence::AppendCallback(TweenCallback callback) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "AppendCallback")) {
        sequence->InsertCallback(sequence->duration, std::move(callback));
    }
    return *this;
}

// Needs no Nestable check, as a callback has no parent, loops or clock of its own.
Sequence Sequence::InsertCallback(float atPosition, TweenCallback callback) const {
    const Scope scope;
    if (SequenceCore* sequence = Editable(Core(), "InsertCallback")) {
        sequence->InsertCallback(std::max(0.0f, atPosition), std::move(callback));
    }
    return *this;
}

}  // namespace Tweening
