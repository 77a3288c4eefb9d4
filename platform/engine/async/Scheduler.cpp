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
    _spareTimers.clear();
    _spareDues.clear();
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
    if (_spareTimers.empty()) {
        _timers.emplace(TimerKey{dueMs, id}, std::move(action));
    } else {
        TimerMap::node_type node = std::move(_spareTimers.back());
        _spareTimers.pop_back();
        node.key() = TimerKey{dueMs, id};
        node.mapped() = std::move(action);
        _timers.insert(std::move(node));
    }
    if (_spareDues.empty()) {
        _timerDue.emplace(id, dueMs);
    } else {
        DueMap::node_type node = std::move(_spareDues.back());
        _spareDues.pop_back();
        node.key() = id;
        node.mapped() = dueMs;
        _timerDue.insert(std::move(node));
    }
    return id;
}

std::function<void()> Scheduler::TakeTimer(TimerMap::iterator timer) {
    // Enough for the waits of a busy frame; beyond that the nodes go back to the heap.
    constexpr size_t      kSpareNodes = 4096;
    TimerMap::node_type   node = _timers.extract(timer);
    std::function<void()> action = std::move(node.mapped());
    node.mapped() = nullptr;  // the action's captures go with the action, not with the spare node
    DueMap::node_type due = _timerDue.extract(node.key().second);
    if (_spareTimers.size() < kSpareNodes) {
        _spareTimers.push_back(std::move(node));
    }
    if (due && _spareDues.size() < kSpareNodes) {
        _spareDues.push_back(std::move(due));
    }
    return action;
}

bool Scheduler::CancelTimer(uint64_t timerId) {
    const auto due = _timerDue.find(timerId);
    if (due == _timerDue.end()) {
        return false;
    }
    const auto timer = _timers.find(TimerKey{due->second, timerId});
    if (timer == _timers.end()) {
        _timerDue.erase(due);
        return true;
    }
    TakeTimer(timer);  // the action is dropped here, outside the maps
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
        std::function<void()> action = TakeTimer(timer);
        RunItem(action);
    }
    for (std::function<void()>& action : _postedScratch) {
        RunItem(action);
    }
    _postedScratch.clear();
    _running = false;
}

}  // namespace Engine
