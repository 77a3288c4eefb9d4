#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Signal.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace TembuPavro::Systems {

// The callbacks of one timer event, in subscription order. Subscribing returns a token that
// unsubscribing takes; the same function may be subscribed twice and then runs twice.
//
// An invocation walks a copy of the list taken when it begins, so callbacks may subscribe,
// unsubscribe or clear timers while it runs; each failure goes to the caller's handler and the
// remaining callbacks still run.
template <class... Args>
class TimerCallbacks {
public:
    using Callback = std::function<void(Args...)>;

    // Throws ArgumentNullException for an empty callback.
    Engine::SignalToken Subscribe(Callback callback) {
        if (!callback) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'callback')");
        }
        const Engine::SignalToken token{++_lastId};
        _entries.push_back(Entry{token, std::move(callback)});
        return token;
    }

    // True when the token named a subscription that was still present.
    bool Unsubscribe(Engine::SignalToken token) {
        const auto found = std::find_if(_entries.begin(), _entries.end(),
                                        [token](const Entry& e) { return e.token == token; });
        if (found == _entries.end()) {
            return false;
        }
        _entries.erase(found);
        return true;
    }

    int  Count() const { return static_cast<int>(_entries.size()); }
    void Clear() { _entries.clear(); }

    // `onError(std::exception_ptr)` receives what a callback throws.
    template <class OnError>
    void InvokeEach(const OnError& onError, Args... args) const {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) {
            try {
                entry.callback(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        Engine::SignalToken token;
        Callback            callback;
    };

    std::vector<Entry> _entries;  // in subscription order
    uint64_t           _lastId = 0;
};

}  // namespace TembuPavro::Systems
