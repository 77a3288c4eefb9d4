#pragma once

#include "platform/engine/Errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Names one subscription of one signal. A default token names nothing; tokens are never reused by the
// signal that issued them, so a stale token cannot remove a later subscription.
struct SignalToken {
    std::uint64_t id = 0;

    constexpr bool        IsValid() const { return id != 0; }
    friend constexpr bool operator==(SignalToken, SignalToken) = default;
};

namespace detail {

// The part of a signal's state a scoped connection needs, without knowing the argument types.
class SignalCoreBase {
public:
    virtual ~SignalCoreBase() = default;
    virtual bool Unsubscribe(SignalToken token) = 0;
};

}  // namespace detail

class ScopedSignalConnection;

// A delegate / C# event: slots are called in subscription order.
//
// Changes during a dispatch follow a delegate's rule: the set of slots is fixed when a dispatch begins.
//   - A slot subscribed during a dispatch is not called by that dispatch (the next one calls it).
//   - A slot unsubscribed (or cleared) during a dispatch is still called by every dispatch that had
//     already begun, and by none that begins afterwards.
//   - The one exception: a slot whose owner has expired is skipped, even by a dispatch that began while
//     the owner was alive, and is then removed.
// Nested dispatch (a slot invoking the same signal) applies the same rule to each dispatch on its own.
//
// Dispatch allocates nothing: removed slots are marked and the list is compacted once no dispatch runs.
// An exception from a slot propagates to the caller of Invoke (the remaining slots of that dispatch are
// not called, as with a delegate) and leaves the signal usable.
//
// The slots live in a shared core, so a ScopedSignalConnection may safely outlive its signal, and a
// signal destroyed by one of its own slots finishes the dispatch that destroyed it.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    // The target's own subscriptions are dropped (its connections read as disconnected).
    Signal& operator=(Signal&&) noexcept = default;

    // Throws ArgumentNullException for an empty slot, which could never be called.
    SignalToken Subscribe(Slot slot) { return Core().Add(std::move(slot), {}, false); }

    // The slot is skipped and dropped once `owner` has expired; the signal never extends its life.
    SignalToken Subscribe(Slot slot, std::weak_ptr<const void> owner) {
        return Core().Add(std::move(slot), std::move(owner), true);
    }

    // Subscribes and returns a connection that unsubscribes when it is destroyed.
    ScopedSignalConnection SubscribeScoped(Slot slot);
    ScopedSignalConnection SubscribeScoped(Slot slot, std::weak_ptr<const void> owner);

    // True when the token named a subscription that was still present (a slot whose owner has expired
    // counts as already gone).
    bool Unsubscribe(SignalToken token) { return _core != nullptr && _core->Unsubscribe(token); }

    void Invoke(Args... args) const {
        if (_core == nullptr) {
            return;
        }
        // Holding the core keeps the slot being called alive even if that slot destroys this signal.
        const std::shared_ptr<SignalCore> core = _core;
        core->Dispatch(args...);
    }

    // The number of subscriptions a dispatch beginning now would call.
    int Count() const { return _core == nullptr ? 0 : _core->LiveCount(); }

    // Unsubscribes every slot (dispatches already running still call them, as the rule above says).
    void Clear() {
        if (_core != nullptr) {
            _core->Clear();
        }
    }

private:
    friend class ScopedSignalConnection;

    class SignalCore final : public detail::SignalCoreBase {
    public:
        static constexpr std::uint64_t kLive = std::numeric_limits<std::uint64_t>::max();

        struct Entry {
            Slot                      slot;
            std::weak_ptr<const void> owner;
            std::uint64_t             id;                 // the token's id; ascending along the list
            std::uint64_t             removedAt = kLive;  // the change counter when it was removed
            bool                      hasOwner;
        };

        SignalToken Add(Slot slot, std::weak_ptr<const void> owner, bool hasOwner) {
            if (!slot) {
                throw ArgumentNullException("Value cannot be null. (Parameter 'slot')");
            }
            const std::uint64_t id = ++_lastId;
            // Entries are held by pointer so a slot that subscribes while it runs does not move itself.
            _entries.push_back(
                std::make_unique<Entry>(Entry{std::move(slot), std::move(owner), id, kLive, hasOwner}));
            return SignalToken{id};
        }

        bool Unsubscribe(SignalToken token) override {
            const auto it = std::lower_bound(
                _entries.begin(), _entries.end(), token.id,
                [](const std::unique_ptr<Entry>& e, std::uint64_t id) { return e->id < id; });
            if (it == _entries.end() || (*it)->id != token.id || !IsLive(**it)) {
                return false;
            }
            MarkRemoved(**it);
            CompactIfIdle();
            return true;
        }

        void Clear() {
            for (const std::unique_ptr<Entry>& entry : _entries) {
                if (entry->removedAt == kLive) {
                    MarkRemoved(*entry);
                }
            }
            CompactIfIdle();
        }

        int LiveCount() const {
            int count = 0;
            for (const std::unique_ptr<Entry>& entry : _entries) {
                count += IsLive(*entry) ? 1 : 0;
            }
            return count;
        }

        void Dispatch(Args&... args) {
            // Everything past `count` was added during this dispatch; anything removed after `start`
            // was removed during it. Both are plain numbers, so a dispatch needs no copy of the list.
            const std::size_t   count = _entries.size();
            const std::uint64_t start = _changes;
            DispatchScope       scope(*this);
            for (std::size_t i = 0; i < count; ++i) {
                Entry& entry = *_entries[i];
                if (entry.removedAt <= start) {
                    continue;
                }
                if (entry.hasOwner && entry.owner.expired()) {
                    if (entry.removedAt == kLive) {
                        MarkRemoved(entry);
                    }
                    continue;
                }
                entry.slot(args...);
            }
        }

    private:
        // Compacts on the way out, also when a slot threw.
        struct DispatchScope {
            explicit DispatchScope(SignalCore& core) : core(core) { ++core._depth; }
            ~DispatchScope() {
                --core._depth;
                core.CompactIfIdle();
            }
            DispatchScope(const DispatchScope&) = delete;
            DispatchScope& operator=(const DispatchScope&) = delete;
            SignalCore&    core;
        };

        static bool IsLive(const Entry& entry) {
            return entry.removedAt == kLive && !(entry.hasOwner && entry.owner.expired());
        }

        // The slot's function is kept until compaction: a dispatch further out may be running it.
        void MarkRemoved(Entry& entry) {
            entry.removedAt = ++_changes;
            ++_removed;
        }

        // Destroying a slot runs the destructors of what it captured, and those may subscribe or
        // unsubscribe here. They run one at a time while the core counts as busy, so such a change only
        // marks an entry, and the list is erased only once no user code can run. Nothing here throws.
        void CompactIfIdle() noexcept {
            if (_depth != 0 || _removed == 0) {
                return;
            }
            ++_depth;
            while (_removed > 0) {
                _removed = 0;
                for (std::size_t i = 0; i < _entries.size(); ++i) {
                    Entry& entry = *_entries[i];
                    if (entry.removedAt != kLive && entry.slot) {
                        Slot doomed = std::move(entry.slot);
                        entry.slot = nullptr;
                    }
                }
            }
            --_depth;
            std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->removedAt != kLive; });
        }

        std::vector<std::unique_ptr<Entry>> _entries;  // in subscription order
        std::uint64_t                       _lastId = 0;
        std::uint64_t                       _changes = 0;  // counts removals, to date them against dispatches
        std::size_t                         _removed = 0;  // marked entries awaiting compaction
        int                                 _depth = 0;    // dispatches running
    };

    SignalCore& Core() {
        if (_core == nullptr) {
            _core = std::make_shared<SignalCore>();
        }
        return *_core;
    }

    std::shared_ptr<SignalCore> _core;  // created by the first subscription
};

// Unsubscribes its slot when destroyed (RAII). Move-only. It may outlive the signal: disconnecting from a
// signal that is gone does nothing.
class ScopedSignalConnection {
public:
    ScopedSignalConnection() = default;

    template <class... Args>
    ScopedSignalConnection(Signal<Args...>& signal, SignalToken token) : _token(token) {
        if (token.IsValid()) {
            _core = signal._core;
        }
    }

    ScopedSignalConnection(ScopedSignalConnection&& other) noexcept
        : _core(std::move(other._core)), _token(std::exchange(other._token, SignalToken{})) {}

    ScopedSignalConnection& operator=(ScopedSignalConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _core = std::move(other._core);
            _token = std::exchange(other._token, SignalToken{});
        }
        return *this;
    }

    ScopedSignalConnection(const ScopedSignalConnection&) = delete;
    ScopedSignalConnection& operator=(const ScopedSignalConnection&) = delete;

    ~ScopedSignalConnection() { Disconnect(); }

    // Unsubscribes now; true when the subscription was still present.
    bool Disconnect() {
        const std::shared_ptr<detail::SignalCoreBase> core = _core.lock();
        const SignalToken                             token = std::exchange(_token, SignalToken{});
        _core.reset();
        return core != nullptr && core->Unsubscribe(token);
    }

    // Gives up ownership: the subscription stays and the token is returned to the caller.
    SignalToken Release() {
        _core.reset();
        return std::exchange(_token, SignalToken{});
    }

    SignalToken Token() const { return _token; }
    // True while the connection holds a token of a signal that still exists.
    bool IsConnected() const { return _token.IsValid() && !_core.expired(); }

private:
    std::weak_ptr<detail::SignalCoreBase> _core;
    SignalToken                           _token;
};

template <class... Args>
ScopedSignalConnection Signal<Args...>::SubscribeScoped(Slot slot) {
    const SignalToken token = Subscribe(std::move(slot));
    return ScopedSignalConnection(*this, token);
}

template <class... Args>
ScopedSignalConnection Signal<Args...>::SubscribeScoped(Slot slot, std::weak_ptr<const void> owner) {
    const SignalToken token = Subscribe(std::move(slot), std::move(owner));
    return ScopedSignalConnection(*this, token);
}

}  // namespace Engine
