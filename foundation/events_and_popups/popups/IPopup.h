#pragma once

#include "foundation/events_and_popups/popups/ICoverable.h"
#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <functional>

namespace MetaKit::Tembu::UI::Popups {

// A popup the popup service (Popups) can open and close. `IPopup<>` is the untyped contract;
// `IPopup<T>` adds the selection event of a popup whose user choice is a T.
template <class T = void>
class IPopup;

template <>
class IPopup<void> : public Coverables::ICoverable {
public:
    // Hides the popup, animated when `animate` is true; completes once it is fully hidden.
    virtual Engine::Task<void> Close(bool animate, PopupCloseReason reason) = 0;
    // Shows the popup, animated when `animate` is true; completes once it is fully shown
    // (at once when nothing is animated).
    virtual Engine::Task<void> Open(bool animate) = 0;
};

template <class T>
class IPopup : public IPopup<void> {
public:
    // Receives the popup that was chosen on and the user's choice.
    using SelectionHandler = std::function<void(IPopup<T>*, const T&)>;

    // The OnSelection event: handlers are called in the order they subscribed.
    virtual Engine::SignalToken SubscribeOnSelection(SelectionHandler handler) = 0;
    // True when the token named a handler that was still subscribed.
    virtual bool UnsubscribeOnSelection(Engine::SignalToken token) = 0;
};

}  // namespace MetaKit::Tembu::UI::Popups
