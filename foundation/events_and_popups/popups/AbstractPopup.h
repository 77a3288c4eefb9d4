#pragma once

#include "foundation/events_and_popups/popups/IPopup.h"
#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <utility>

namespace MetaKit::Tembu::UI::Popups {

// Base of the add-on's popups: a scene component whose user choice is a T. A derived popup
//   - shows itself in Open and hides itself in Close (animated when asked), each returning a task
//     that completes when the popup is fully shown or hidden;
//   - calls Select(result) when the user makes the choice its caller waits for;
//   - may override the four cover hooks, which do nothing here.
// Popups opened through the popup service are driven as OpenAsync, InteractAsync, CloseAsync;
// a popup may also call its own Open and Close and report its choice by other means.
//
// A popup that animates runs its animation as a flow of its own object, so that the flow ends
// with the popup (its destroy cancellation token).
template <class T>
class AbstractPopup : public Engine::Behaviour, public IPopup<T> {
public:
    using typename IPopup<T>::SelectionHandler;

    Engine::SignalToken SubscribeOnSelection(SelectionHandler handler) override {
        return _onSelection.Subscribe(std::move(handler));
    }
    bool UnsubscribeOnSelection(Engine::SignalToken token) override {
        return _onSelection.Unsubscribe(token);
    }

    Engine::Task<void> Close(bool animate, PopupCloseReason reason) override = 0;
    Engine::Task<void> Open(bool animate) override = 0;

    void OnBeforeCover() override {}
    void OnAfterCover() override {}
    void OnAfterUncover() override {}
    void OnBeforeUncover() override {}

    // Hands the user's choice to every OnSelection handler, in subscription order; without
    // handlers nothing happens. A handler that throws ends the call there.
    void Select(T result) {
        if (_onSelection.Count() == 0) {
            return;
        }
        _onSelection.Invoke(this, result);
    }

private:
    Engine::Signal<IPopup<T>*, const T&> _onSelection;
};

}  // namespace MetaKit::Tembu::UI::Popups
