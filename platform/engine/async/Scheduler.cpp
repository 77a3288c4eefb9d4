#include "platform/engine/async/Scheduler.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <limits>

#include <fmt/format.h>

namespace Engine {

Scheduler& Scheduler::Main() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::Reset() {
    if (_running) {
        throw InvalidOperationException("Scheduler::Reset cannot be called while a pass is running.");
    }
    _nowMs = 0;
    _timers.clear();
    _timerDue.clear();
    _posted.clear();
}

void Scheduler::SetNowMs(int64_t nowMs) {
    if (nowMs < _nowMs) {
        throw ArgumentOutOfRangeException(
            fmt::format("The scheduler's clock cannot go backwards (from {0} ms to {1} ms).", _nowMs, nowMs));
    }
    _nowMs = nowMs;
}

int64_t Scheduler::DueAfter(int64_t delayMs) const {
    constexpr int64_t latest = std::numeric_limits<int64_t>::max();
    return delayMs > latest - _nowMs ? latest : _nowMs + delayMs;
}

uint64_t Scheduler::AddTimer(int64_t dueMs, std::function<void()> action) {
    if (!action) {
        throw ArgumentNullException("A timer needs an action.");
    }
    const uint64_t id = _nextTimerId++;
    _timers.emplace(TimerKey{dueMs, id}, std::move(action));
    _timerDue.emplace(id, dueMs);
    return id;
}

bool Scheduler::CancelTimer(uint64_t timerId) {
    const auto due = _timerDue.find(timerId);
    if (due == _timerDue.end()) {
        return false;
    }
    _timers.erase(TimerKey{due->second, timerId});
    _timerDue.erase(due);
    return true;
}

void Scheduler::Post(std::function<void()> action) {
    if (!action) {
        throw ArgumentNullException("Posted work needs an action.");
    }
    _posted.push_back(std::move(action));
}

void Scheduler::RunItem(std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Scheduler::RunDue() {
    if (_running) {
        throw InvalidOperationException("Scheduler::RunDue cannot be called from inside a pass.");
    }
    _running = true;

    // The set of work is fixed when the pass begins: timers added by an item get higher ids and
    // later keys, but one due earlier could sort in front of the ones still to run, so the pass
    // walks a copy of the keys that were due at its start and skips those cancelled meanwhile.
    _dueScratch.clear();
    const uint64_t firstNewId = _nextTimerId;
    for (const auto& [key, action] : _timers) {
        if (key.first > _nowMs) {
            break;
        }
        if (key.second < firstNewId) {
            _dueScratch.push_back(key);
        }
    }
    _postedScratch.clear();
    _postedScratch.swap(_posted);

    for (const TimerKey& key : _dueScratch) {
        const auto timer = _timers.find(key);
        if (timer == _timers.end()) {
            continue;
        }
        std::function<void()> action = std::move(timer->second);
        _timers.erase(timer);
        _timerDue.erase(key.second);
        RunItem(action);
    }
    for (std::function<void()>& action : _postedScratch) {
        RunItem(action);
    }
    _postedScratch.clear();
    _running = false;
}

}  // namespace Engine
