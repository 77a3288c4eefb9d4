#include "foundation/events_and_popups/popups/Popups.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace MetaKit::Tembu::UI::Popups {

namespace {

std::shared_ptr<ILogger> RequireLogger(std::shared_ptr<ILogger> logger) {
    if (!logger) {
        throw Engine::ArgumentNullException("Popups needs a logger.");
    }
    return logger;
}

}  // namespace

Popups::Popups(std::shared_ptr<ILogger> logger)
    : _logger(RequireLogger(std::move(logger))), _coverables(_logger) {}

Engine::Task<void> Popups::OpenAsync(IPopup<>* popup, bool animate) {
    std::exception_ptr failure;
    try {
        co_await OpenUnhandledAsync(popup, animate);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    _logger->Error("Opening a popup failed ({0}); it is closed again without animation.",
                   Engine::Debug::Describe(failure));
    co_await CloseAsync(popup, false, PopupCloseReason::Exception);
}

Engine::Task<void> Popups::OpenUnhandledAsync(IPopup<>* popup, bool animate) {
    if (popup == nullptr) {
        throw Engine::ArgumentNullException(NullPopupMessage);
    }
    if (IsOpen(popup)) {
        _logger->Warning("Cannot open a popup while it is already active in the coverables stack.");
        co_return;
    }
    _coverables.HandleBeforeOpen(popup);
    co_await popup->Open(animate);
    _coverables.HandleAfterOpen(popup);
}

Engine::Task<void> Popups::CloseAsync(IPopup<>* popup, bool animate, PopupCloseReason reason) {
    std::exception_ptr failure;
    try {
        co_await CloseUnhandledAsync(popup, animate, reason);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    if (!animate) {
        // The repeated close runs without animation, so a close is tried at most twice.
        _logger->Error("Closing a popup failed ({0}); the popup is left as it is.",
                       Engine::Debug::Describe(failure));
        co_return;
    }
    _logger->Error("Closing a popup failed ({0}); it is closed once more without animation.",
                   Engine::Debug::Describe(failure));
    co_await CloseAsync(popup, false, PopupCloseReason::Exception);
}

Engine::Task<void> Popups::CloseUnhandledAsync(IPopup<>* popup, bool animate, PopupCloseReason reason) {
    if (popup == nullptr) {
        throw Engine::ArgumentNullException(NullPopupMessage);
    }
    if (!IsOpen(popup)) {
        _logger->Warning("Tried closing a popup that wasn't active.");
        co_return;
    }
    _coverables.HandleBeforeClose(popup);
    co_await popup->Close(animate, reason);
    try {
        _coverables.HandleAfterClose(popup);
    } catch (...) {
        // The uncover hook of the new top may throw after the popup has left the stack; the
        // popup is closed all the same, so its waiting interactions end before the failure goes on.
        if (!IsOpen(popup)) {
            EndInteractionsWith(popup);
        }
        throw;
    }
    EndInteractionsWith(popup);
}

uint64_t Popups::WaitForSelection(IPopup<>* popup, std::function<void()> endWithoutSelection) {
    const uint64_t id = ++_lastInteractionId;
    _waitingInteractions.push_back(WaitingInteraction{id, popup, std::move(endWithoutSelection), {}});
    // Only a scene component can be destroyed under the wait; other popups end by closing. The
    // record is in place first: a popup that is being destroyed already runs the callback inside
    // Register.
    auto* const behaviour = dynamic_cast<Engine::Behaviour*>(popup);
    if (behaviour == nullptr) {
        return id;
    }
    Engine::CancellationTokenRegistration whenDestroyed =
        behaviour->destroyCancellationToken().Register([this, id] { PopupDestroyedDuringInteraction(id); });
    const auto waiting = std::find_if(_waitingInteractions.begin(), _waitingInteractions.end(),
                                      [id](const WaitingInteraction& w) { return w.id == id; });
    if (waiting != _waitingInteractions.end()) {
        waiting->whenDestroyed = std::move(whenDestroyed);
    }
    return id;
}

void Popups::ForgetInteraction(uint64_t id) {
    std::erase_if(_waitingInteractions, [id](const WaitingInteraction& w) { return w.id == id; });
}

void Popups::EndInteractionsWith(const IPopup<>* popup) {
    // Ending a wait resumes its flow at once, and that flow may start or forget other waits, so
    // the ones to end are taken out of the list first.
    std::vector<WaitingInteraction> ending;
    for (auto it = _waitingInteractions.begin(); it != _waitingInteractions.end();) {
        if (it->popup == popup) {
            ending.push_back(std::move(*it));
            it = _waitingInteractions.erase(it);
        } else {
            ++it;
        }
    }
    for (WaitingInteraction& waiting : ending) {
        waiting.endWithoutSelection();
    }
}

void Popups::PopupDestroyedDuringInteraction(uint64_t id) {
    const auto waiting = std::find_if(_waitingInteractions.begin(), _waitingInteractions.end(),
                                      [id](const WaitingInteraction& w) { return w.id == id; });
    if (waiting == _waitingInteractions.end()) {
        return;
    }
    // Disposing the registration from inside its own callback is allowed.
    const std::function<void()> end = std::move(waiting->endWithoutSelection);
    _waitingInteractions.erase(waiting);
    _logger->Warning("A popup was destroyed while an interaction waited for its selection; the interaction "
                     "ends without one. Close a popup before destroying it.");
    end();
}

}  // namespace MetaKit::Tembu::UI::Popups
