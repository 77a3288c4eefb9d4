#pragma once

namespace MetaKit::Tembu::UI::Coverables {

// Anything that can sit on the screen's stack of coverables. An entry hears when another entry is
// put over it and when the one over it goes away; the entry that is itself opened or closed
// hears nothing.
class ICoverable {
public:
    virtual ~ICoverable() = default;

    // Another entry is about to be pushed over this one.
    virtual void OnBeforeCover() = 0;
    // The entry pushed over this one has finished opening.
    virtual void OnAfterCover() = 0;
    // The entry over this one is about to close.
    virtual void OnBeforeUncover() = 0;
    // The entry over this one has closed and left the stack; this one is on top again.
    virtual void OnAfterUncover() = 0;
};

}  // namespace MetaKit::Tembu::UI::Coverables
