#pragma once

#include "foundation/events_and_popups/popups/Coverables.h"
#include "foundation/events_and_popups/popups/IPopup.h"
#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/ILogger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace MetaKit::Tembu::UI::Popups {

// The popup service: keeps every popup it shows on a stack of coverables and lets a caller open a
// popup, wait for the user's choice and close it again, in that order:
//     co_await popups.OpenAsync(popup, true);
//     const T choice = co_await popups.InteractAsync(popup);
//     co_await popups.CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
// A popup counts as open from its push (before its Open runs) until its removal (after its Close
// has completed). The popups belong to the scene; the service holds references only, and a
// popup that is destroyed while open counts as closed from then on.
//
// Main thread only, no lock: overlapping calls are not serialised. The service must outlive the
// flows it runs.
class Popups {
public:
    static constexpr const char* NullPopupMessage = "Popup cannot be null.";

    explicit Popups(std::shared_ptr<ILogger> logger);
    Popups(const Popups&) = delete;
    Popups& operator=(const Popups&) = delete;

    // OpenUnhandledAsync, and when that fails, CloseAsync(popup, false, Exception). Never fails;
    // the failure is logged as an error.
    Engine::Task<void> OpenAsync(IPopup<>* popup, bool animate);
    // A popup already open gets a warning and nothing else. Otherwise the top entry is told it is
    // about to be covered, the popup is pushed, its Open(animate) awaited, and the entry below it
    // told it is covered. Fails with ArgumentNullException for a null popup and with whatever
    // the popup's Open or the cover hooks throw.
    Engine::Task<void> OpenUnhandledAsync(IPopup<>* popup, bool animate);

    // Waits for the user's choice on an open popup: the first value its OnSelection delivers.
    // A popup that is not open gets a warning and the default T at once. The wait also ends with
    // the default T when the popup leaves the stack (or is destroyed) without a selection.
    // Fails with ArgumentNullException for a null popup.
    template <class T>
    Engine::Task<T> InteractAsync(IPopup<T>* popup);

    // CloseUnhandledAsync; when that fails, one more try without animation and with reason
    // Exception if `animate` was true. Never fails; each failure is logged as an error. A popup
    // whose close keeps failing stays open.
    Engine::Task<void> CloseAsync(IPopup<>* popup, bool animate, PopupCloseReason reason);
    // A popup that is not open gets a warning and nothing else. Otherwise, when the popup is the
    // top, the entry below it is told it is about to be uncovered; the popup's Close(animate,
    // reason) is awaited; then the popup leaves the stack, the entry that comes on top is told
    // so, and interactions still waiting on the popup end with the default value. A popup closed
    // out of order leaves the middle of the stack and nobody else is told anything. Fails with
    // ArgumentNullException for a null popup and with whatever its Close or the hooks throw; a
    // failed Close leaves the popup on the stack.
    Engine::Task<void> CloseUnhandledAsync(IPopup<>* popup, bool animate, PopupCloseReason reason);

    bool IsOpen(const IPopup<>* popup) const { return _coverables.IsActive(popup); }
    bool AnyOpen() const { return _coverables.AnyActive(); }

private:
    // An interaction that is waiting for a selection, and how to end it without one.
    struct WaitingInteraction {
        uint64_t                              id;
        const IPopup<>*                       popup;
        std::function<void()>                 endWithoutSelection;
        Engine::CancellationTokenRegistration whenDestroyed;  // for popups that are scene components
    };

    // Registers a waiting interaction; `endWithoutSelection` runs when the popup is closed or
    // destroyed first. Returns the id to hand to ForgetInteraction.
    uint64_t WaitForSelection(IPopup<>* popup, std::function<void()> endWithoutSelection);
    void     ForgetInteraction(uint64_t id);
    // Ends every interaction still waiting on `popup` with its default value.
    void EndInteractionsWith(const IPopup<>* popup);
    void PopupDestroyedDuringInteraction(uint64_t id);

    std::shared_ptr<ILogger>        _logger;
    Coverables::Coverables          _coverables;
    std::vector<WaitingInteraction> _waitingInteractions;  // in the order they started
    uint64_t                        _lastInteractionId = 0;
};

template <class T>
Engine::Task<T> Popups::InteractAsync(IPopup<T>* popup) {
    if (popup == nullptr) {
        throw Engine::ArgumentNullException(NullPopupMessage);
    }
    if (!IsOpen(popup)) {
        _logger->Warning("Tried interacting with a popup that is not shown to the user.");
        co_return T{};
    }
    Engine::TaskCompletionSource<T> selection;
    // Copies of the source share its outcome; the first value set decides it.
    const Engine::SignalToken token = popup->SubscribeOnSelection(
        [selection](IPopup<T>*, const T& value) mutable { selection.TrySetResult(value); });
    const uint64_t waitId = WaitForSelection(popup, [selection]() mutable { selection.TrySetResult(T{}); });
    T              result = co_await selection.Task();
    // A destroyed popup ends the wait while it still exists, so unsubscribing is safe here.
    ForgetInteraction(waitId);
    popup->UnsubscribeOnSelection(token);
    co_return result;
}

}  // namespace MetaKit::Tembu::UI::Popups
