#pragma once

#include "foundation/events_and_popups/popups/CoverablesTracker.h"

#include <memory>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace MetaKit::Tembu::UI::Coverables {

class ICoverable;

// Keeps the stack of coverables and tells the entries beneath what happens over them. Opening an
// entry covers the one directly below it; closing the top entry uncovers the one below it.
// Closing an entry that is not on top takes it out of the middle: the entries below it stay
// covered by those above, so nobody is told anything.
class Coverables {
public:
    explicit Coverables(std::shared_ptr<ILogger> logger);

    // The current top, if any, hears OnBeforeCover; then `coverableToShow` is pushed.
    void HandleBeforeOpen(ICoverable* coverableToShow);
    // The entry directly below `coverableShown` hears OnAfterCover. That is the entry that heard
    // OnBeforeCover when it was pushed, also when another entry was opened over it meanwhile.
    void HandleAfterOpen(ICoverable* coverableShown);
    // When `coverableToClose` is the top, the entry below it, if any, hears OnBeforeUncover.
    void HandleBeforeClose(ICoverable* coverableToClose);
    // Takes `coverableToClose` off the stack. When it was the top, the new top, if any, hears
    // OnAfterUncover. Throws InvalidOperationException when it is not on the stack.
    void HandleAfterClose(ICoverable* coverableToClose);

    bool IsActive(const ICoverable* coverable) const { return _tracker.IsActive(coverable); }
    bool AnyActive() const { return _tracker.AnyActive(); }

private:
    CoverablesTracker        _tracker;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace MetaKit::Tembu::UI::Coverables
