/*
 * Plays a timeline of nested tweens and callbacks. Apply splits a step into moves within single
 * loops, Local turns a loop position into eased and mirrored timeline time, and Traverse brings
 * the items to that time. Items stay sorted by start, which lets a forward move stop at the first
 * item it does not reach. Callbacks can kill the whole tree in mid-step, so the root's active flag
 * is checked as the step goes on.
 */
#include "platform/tween/detail/SequenceCore.h"

#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <utility>

namespace Tweening::detail {

void SequenceCore::InsertItem(Item item) {
    // After every item starting at the same time, so equal starts keep their insertion order.
    const auto   at = std::upper_bound(_items.begin(), _items.end(), item.start,
                                       [](double start, const Item& other) { return start < other.start; });
    const double end = item.end;
    _items.insert(at, std::move(item));
    // The duration only grows here: an item ending at 1.5 leaves a duration of 2 alone, one ending
    // at 5 raises it to 5.
    duration = static_cast<float>(std::max(static_cast<double>(duration), end));
}

// The tween's full duration is read once, now, so the item's end does not follow later changes to
// it. A tween of length 3 inserted at 2 spans 2 to 5, and lastInsertTime becomes 2, its start, so
// a joined tween runs alongside it.
void SequenceCore::Insert(double at, TweenCore* tween) {
    TweenManager::Instance().MarkNested(tween);
    tween->parent = this;
    InsertItem(Item{tween, nullptr, at, at + tween->FullDuration()});
    lastInsertTime = at;
}

// A callback has no length and leaves lastInsertTime alone, so a later join still lines up with
// the last inserted tween.
void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    InsertItem(Item{nullptr, std::move(callback), at, at});
}

// Shifting all items by the same amount keeps them sorted, so no re-sort is needed.
void SequenceCore::Prepend(double interval) {
    for (Item& item : _items) {
        item.start += interval;
        item.end += interval;
    }
    lastInsertTime += interval;
    duration += static_cast<float>(interval);
}

bool SequenceCore::HasTarget(const void* identity) const {
    if (TweenCore::HasTarget(identity)) {
        return true;
    }
    return std::any_of(_items.begin(), _items.end(), [identity](const Item& item) {
        return item.tween != nullptr && item.tween->HasTarget(identity);
    });
}

bool SequenceCore::HasId(const std::string* text, const int* number) const {
    if (TweenCore::HasId(text, number)) {
        return true;
    }
    return std::any_of(_items.begin(), _items.end(), [&](const Item& item) {
        return item.tween != nullptr && item.tween->HasId(text, number);
    });
}

void SequenceCore::MarkKilled() {
    if (!active) {
        return;
    }
    // This core is marked before its items, and the check above keeps a second call from going
    // down the tree again.
    TweenCore::MarkKilled();
    for (Item& item : _items) {
        if (item.tween != nullptr) {
            item.tween->MarkKilled();
        }
    }
}

void SequenceCore::MarkKilledSilently() {
    TweenCore::MarkKilledSilently();
    for (Item& item : _items) {
        if (item.tween != nullptr) {
            item.tween->MarkKilledSilently();
        }
    }
}

void SequenceCore::ResetForReuse() {
    TweenCore::ResetForReuse();
    // The nested cores go back to the pool with this one (the manager despawns them first).
    _items.clear();
    lastInsertTime = 0.0;
}

// For a duration of 4, position 1 on a linear backward loop gives 0.25, mirrored to 0.75, so
// timeline time 3. A zero duration returns early to avoid dividing by it.
double SequenceCore::Local(int64_t loop, double position) const {
    if (duration <= 0.0f) {
        return 0.0;
    }
    double progress = position / duration;
    if (!IsForwardLoop(loop)) {
        progress = 1.0 - progress;
    }
    // Unset means linear for a sequence: the steps inside carry their own eases.
    const Ease   timelineEase = ease == Ease::Unset ? Ease::Linear : ease;
    const double eased = EvaluateEase(timelineEase, static_cast<float>(progress));
    // An ease that overshoots is held within the timeline.
    return std::clamp(eased, 0.0, 1.0) * duration;
}

void SequenceCore::RewindItems() {
    // Last to first, so when several tweens share a property the earliest one's start value is
    // written last and stands.
    for (size_t i = _items.size(); i-- > 0;) {
        if (_items[i].tween != nullptr) {
            _items[i].tween->ResetToStart();
        }
    }
}

void SequenceCore::Traverse(double from, double to, bool fireCallbacks) {
    TweenCore* const root = Root();
    if (to >= from) {
        for (size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (item.start > to) {
                break;  // sorted: nothing later is reached either
            }
            if (item.tween == nullptr) {
                // Strictly after `from`, so a callback at 1 fires on the step from 0 to 1 and not
                // again from 1 to 2. A `from` of -1 lets one at 0 fire.
                if (fireCallbacks && item.start > from) {
                    Fire(item.callback);
                }
            } else if (from < 0.0 || item.end > from) {
                // Converted to the tween's own time, which may run past its end: an item starting
                // at 2 gets 5 when the timeline reaches 7.
                item.tween->Goto(to - item.start);
            }
            if (!root->active) {
                return;
            }
        }
        return;
    }
    // Going back runs last to first, so earlier items have the final say on a shared property. An
    // item starting at 2 gets -1 when the timeline returns to 1.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (item.tween == nullptr || item.start > from || item.end < to) {
            continue;  // a callback, a tween not reached yet, or one that stays at its end
        }
        item.tween->Goto(to - item.start);
        if (!root->active) {
            return;
        }
    }
}

void SequenceCore::Apply(int64_t fromLoop, double fromPosition, int64_t toLoop, double toPosition,
                         bool backwards) {
    // Keeps "before the beginning" as -1; Local would clamp it to the timeline, and items at time
    // 0 would look already passed.
    const auto localFrom = [&](int64_t loop, double position) {
        return position < 0.0 ? -1.0 : Local(loop, position);
    };
    if (backwards && toLoop != fromLoop) {
        // Only a rewind goes back across loops: start over and replay up to the new time silently.
        RewindItems();
        Traverse(-1.0, Local(toLoop, toPosition), false);
        return;
    }
    if (toLoop == fromLoop) {
        // On yoyo's way back a forward step gives a falling timeline time, so Traverse takes its
        // backward branch and fires no callbacks.
        Traverse(localFrom(fromLoop, fromPosition), Local(toLoop, toPosition), !backwards);
        return;
    }
    TweenCore* const root = Root();
    // Finishes the loop being left before starting the next. From loop 0 to loop 2, this plays the
    // rest of loop 0, then the loop below plays all of loop 1 and loop 2 up to toPosition.
    Traverse(localFrom(fromLoop, fromPosition), Local(fromLoop, duration), true);
    for (int64_t loop = fromLoop + 1; loop <= toLoop && root->active; ++loop) {
        double start = -1.0;
        if (loopType == LoopType::Yoyo) {
            // The way back starts at the end, where the last loop left everything.
            start = IsForwardLoop(loop) ? -1.0 : static_cast<double>(duration);
        } else {
            RewindItems();
        }
        Traverse(start, Local(loop, loop == toLoop ? toPosition : duration), true);
    }
}

}  // namespace Tweening::detail
