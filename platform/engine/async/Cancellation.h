#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

namespace detail {
class CancellationState;
}

// Keeps a callback registered on a token while it lives; disposing or destroying it unregisters
// the callback. Move-only, so a registration has one owner and ends with its scope.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() noexcept = default;
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;
    ~CancellationTokenRegistration() { Dispose(); }

    // Unregisters the callback; safe to call again, and from inside the callback itself.
    void Dispose() noexcept;

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id) noexcept;

    std::weak_ptr<detail::CancellationState> _state;
    uint64_t                                 _id = 0;  // 0: nothing registered
};

// Observes a CancellationTokenSource. A default-constructed token is None: never cancelled.
// Tokens are cheap to copy and are passed last among a call's arguments.
class CancellationToken {
public:
    CancellationToken() noexcept = default;
    static CancellationToken None() noexcept { return {}; }

    bool IsCancellationRequested() const noexcept;
    // False for None and for the token of a disposed source that was not cancelled.
    bool CanBeCanceled() const noexcept;
    // Throws OperationCanceledException ("The operation was canceled.") once cancelled.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` inside Cancel() when the source is cancelled (what it throws there is logged
    // and the other callbacks still run), or at once when it already is (what it throws then
    // reaches the caller).
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

    // Tokens of the same source are equal; None equals None.
    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a._state == b._state;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept;

    std::shared_ptr<detail::CancellationState> _state;
};

// Signals cancellation to its tokens. Destroying a source disposes it, which also ends its links
// to the tokens it was linked to and its pending CancelAfter; its tokens keep reporting the state
// they last had.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels after `delayMs` on the scheduler's clock, as CancelAfter does.
    explicit CancellationTokenSource(int64_t delayMs);
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    // Disposes the source being replaced first.
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource() { Dispose(); }

    // Throws ObjectDisposedException once disposed.
    CancellationToken Token() const;
    bool              IsCancellationRequested() const noexcept;

    // Runs the registered callbacks at once, in registration order, each once; a second call
    // does nothing. Throws ObjectDisposedException once disposed.
    void Cancel();
    // Cancels in the first scheduler pass at or after NowMs() + delayMs; a later call replaces
    // the pending one, and -1 removes it. Does nothing once cancelled.
    void CancelAfter(int64_t delayMs);
    // Drops the callbacks, the links and the pending CancelAfter. Safe to call again.
    void Dispose() noexcept;

    // A source cancelled when any of the tokens is (or at once, when one already is).
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& token);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& first,
                                                           const CancellationToken& second);

private:
    const std::shared_ptr<detail::CancellationState>& Live() const;

    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace Engine
