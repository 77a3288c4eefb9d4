/*
 * Turns the opening and closing of an entry into cover and uncover calls on its neighbour in the
 * tracker's stack. An opening entry is pushed before its after-open step and a closing one removed
 * only in its after-close step, so it stays on the stack in between.
 */
#include "foundation/events_and_popups/popups/Coverables.h"

#include "foundation/events_and_popups/popups/ICoverable.h"

#include <utility>

namespace MetaKit::Tembu::UI::Coverables {

// The tracker is declared first and so built first; it must copy the pointer before the move
// empties it.
Coverables::Coverables(std::shared_ptr<ILogger> logger) : _tracker(logger), _logger(std::move(logger)) {}

void Coverables::HandleBeforeOpen(ICoverable* coverableToShow) {
    if (_tracker.AnyActive()) {
        _tracker.PeekActive()->OnBeforeCover();
    }
    _tracker.Add(coverableToShow);
}

void Coverables::HandleAfterOpen(ICoverable* coverableShown) {
    if (ICoverable* const below = _tracker.PeekBelow(coverableShown)) {
        below->OnAfterCover();
    }
}

void Coverables::HandleBeforeClose(ICoverable* coverableToClose) {
    // With fewer than two live entries, PeekSecondFromTop would throw.
    if (_tracker.Count() < 2 || _tracker.PeekActive() != coverableToClose) {
        return;
    }
    _tracker.PeekSecondFromTop()->OnBeforeUncover();
}

void Coverables::HandleAfterClose(ICoverable* coverableToClose) {
    const bool wasTop = _tracker.AnyActive() && _tracker.PeekActive() == coverableToClose;
    if (!wasTop) {
        _tracker.Remove(coverableToClose);
        return;
    }
    _tracker.RemoveTop();
    if (_tracker.AnyActive()) {
        _tracker.PeekActive()->OnAfterUncover();
    }
}

}  // namespace MetaKit::Tembu::UI::Coverables
