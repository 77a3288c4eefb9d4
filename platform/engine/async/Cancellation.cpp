/*
 * Sources, tokens and registrations are thin handles around one shared CancellationState, which
 * holds the flags, the callback list and the pending timer id. Sources and tokens own that state
 * jointly, while registrations, timers and links between sources reach it through weak pointers.
 * Cancel, an elapsed CancelAfter and a cancelled parent token all end in the same static Cancel,
 * which runs the callbacks synchronously on the caller's stack. The state is guarded by plain
 * flags with no lock, so all calls on related sources must come from one thread.
 */
#include "platform/engine/async/Cancellation.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {
namespace detail {

class CancellationState {
public:
    struct Callback {
        uint64_t              id;
        std::function<void()> action;
    };

    bool     cancelled = false;
    bool     disposed = false;
    // Starts at 1 because a registration uses id 0 to mean that it holds nothing.
    uint64_t nextId = 1;
    // Ids grow, so the vector stays sorted by registration order and lookups can bisect; few
    // callbacks are ever registered at once, and a steady frame reuses the capacity.
    std::vector<Callback>                      callbacks;
    std::vector<CancellationTokenRegistration> links;        // on the tokens this source follows
    uint64_t                                   timerId = 0;  // the pending CancelAfter, 0 if none

    void Unregister(uint64_t id) {
        // lower_bound gives the first id not below the one sought, so the equality test is needed:
        // with ids 1, 2 and 4 left, Unregister(3) lands on 4 and must erase nothing. That is the
        // normal case for a callback that has already run.
        const auto at = std::lower_bound(callbacks.begin(), callbacks.end(), id,
                                         [](const Callback& c, uint64_t key) { return c.id < key; });
        if (at != callbacks.end() && at->id == id) {
            callbacks.erase(at);
        }
    }

    void StopTimer() {
        if (timerId != 0) {
            Scheduler::Main().CancelTimer(timerId);
            timerId = 0;
        }
    }

    // Callbacks may dispose registrations, free the source or cancel other sources; each one is
    // taken out of the list before it runs, so a callback disposed by an earlier one never runs
    // and the list can change under the loop.
    static void Cancel(const std::shared_ptr<CancellationState>& shared) {
        // The reference passed in may be the source's own member, which a callback can destroy, so
        // a counted copy is held here.
        const std::shared_ptr<CancellationState> self = shared;  // alive until the last callback
        if (self->cancelled || self->disposed) {
            return;
        }
        // Set before any callback runs: a nested Cancel returns at once, and a Register made from
        // a callback runs its action directly instead of growing the list being drained.
        self->cancelled = true;
        self->StopTimer();
        while (!self->callbacks.empty()) {
            std::function<void()> action = std::move(self->callbacks.front().action);
            self->callbacks.erase(self->callbacks.begin());
            try {
                action();
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
        // A cancelled source has nothing more to learn from the tokens it followed.
        std::vector<CancellationTokenRegistration> links = std::move(self->links);
        links.clear();
    }

    void Dispose() noexcept {
        if (disposed) {
            return;
        }
        disposed = true;
        StopTimer();
        // Disposed from inside its own Cancel (a callback freed the source's owner), the source
        // still runs the callbacks left, so no flow waiting on the token is stranded.
        if (!cancelled) {
            callbacks.clear();
        }
        // Emptying the member first means that nothing reached while the registrations unregister
        // themselves can see a half-destroyed list.
        std::vector<CancellationTokenRegistration> dropped = std::move(links);
        dropped.clear();
    }
};

}  // namespace detail

// Registration.

CancellationTokenRegistration::CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state,
                                                             uint64_t id) noexcept
    : _state(std::move(state)), _id(id) {}

// The id is zeroed in the moved-from object so that its destructor does not unregister the
// callback now owned here.
CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationTokenRegistration&
CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    // Without this test a self-move would dispose the very registration it is meant to keep.
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() noexcept {
    if (_id == 0) {
        return;
    }
    // The lock fails once the last source and token are gone; the callback list went with them, so
    // there is nothing to remove.
    if (const auto state = _state.lock()) {
        state->Unregister(_id);
    }
    _state.reset();
    _id = 0;
}

// Token.

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept
    : _state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return _state && _state->cancelled;
}

bool CancellationToken::CanBeCanceled() const noexcept {
    // A source cancelled before its disposal still counts as true, since its tokens go on
    // reporting the cancellation.
    return _state && (_state->cancelled || !_state->disposed);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException("The operation was canceled.");
    }
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback) {
        throw ArgumentNullException("A cancellation callback is needed.");
    }
    if (IsCancellationRequested()) {
        callback();
        return {};
    }
    // No cancellation can come any more, so the callback is dropped and the caller gets an empty
    // registration.
    if (!CanBeCanceled()) {
        return {};
    }
    const uint64_t id = _state->nextId++;
    _state->callbacks.push_back({id, std::move(callback)});
    return CancellationTokenRegistration(_state, id);
}

// Source.

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

// Delegating first creates the state that CancelAfter needs.
CancellationTokenSource::CancellationTokenSource(int64_t delayMs) : CancellationTokenSource() {
    CancelAfter(delayMs);
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::move(other._state)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
    }
    return *this;
}

// Gate for the operations that need a usable source; a moved-from source has no state and is
// treated as disposed.
const std::shared_ptr<detail::CancellationState>& CancellationTokenSource::Live() const {
    if (!_state || _state->disposed) {
        throw ObjectDisposedException("The CancellationTokenSource has been disposed.");
    }
    return _state;
}

CancellationToken CancellationTokenSource::Token() const {
    return CancellationToken(Live());
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
    return _state && _state->cancelled;
}

void CancellationTokenSource::Cancel() {
    detail::CancellationState::Cancel(Live());
}

void CancellationTokenSource::CancelAfter(int64_t delayMs) {
    const auto& state = Live();
    // Checked ahead of the cancelled test, so a delay such as -5 throws even on a source that is
    // already cancelled.
    if (delayMs < -1) {
        throw ArgumentOutOfRangeException("CancelAfter needs a delay of 0 ms or more, or -1 for none.");
    }
    if (state->cancelled) {
        return;
    }
    state->StopTimer();
    if (delayMs == -1) {
        return;
    }
    Scheduler& scheduler = Scheduler::Main();

    const auto weak = std::weak_ptr<detail::CancellationState>(state);
    state->timerId = scheduler.AddTimer(scheduler.DueAfter(delayMs), [weak]() {
        if (const auto target = weak.lock()) {
            // Cleared first because this timer is already firing; StopTimer inside Cancel then has
            // nothing to remove.
            target->timerId = 0;
            detail::CancellationState::Cancel(target);
        }
    });
}

void CancellationTokenSource::Dispose() noexcept {
    if (_state) {
        _state->Dispose();
    }
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& token) {
    return CreateLinkedTokenSource(token, CancellationToken::None());
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& first,
                                                                         const CancellationToken& second) {
    CancellationTokenSource linked;

    // The parent's callback list stores this capture, so a strong pointer would keep the linked
    // state alive for as long as the parent holds the callback. The weak one stays valid when the
    // source is moved out to the caller, as the state itself does not move.
    const auto weak = std::weak_ptr<detail::CancellationState>(linked._state);
    for (const CancellationToken* parent : {&first, &second}) {
        CancellationTokenRegistration link = parent->Register([weak]() {
            if (const auto target = weak.lock()) {
                detail::CancellationState::Cancel(target);
            }
        });
        // A parent that was already cancelled ran the callback inside Register, so the linked
        // source is cancelled by now and the other token no longer matters. A None token instead
        // yields an empty registration, which is stored without effect.
        if (linked._state->cancelled) {
            break;
        }
        linked._state->links.push_back(std::move(link));
    }
    return linked;
}

}  // namespace Engine
