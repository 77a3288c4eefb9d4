#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// The main loop's queue of due work: timers on the engine's unscaled clock and work posted for the
// next pass. The frame loop sets the clock and calls RunDue once per frame; every task
// continuation that waits on time resumes from inside that call, on the one thread.
class Scheduler {
public:
    // The scheduler the engine's frame loop drives.
    static Scheduler& Main();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Drops every timer and posted item and sets the clock back to zero. For tests; flows that
    // were waiting on the dropped work never resume.
    void Reset();

    // The engine's unscaled clock in whole milliseconds. It never goes backwards.
    int64_t NowMs() const { return _nowMs; }
    void    SetNowMs(int64_t nowMs);
    // NowMs() + delayMs, held at the largest time instead of overflowing.
    int64_t DueAfter(int64_t delayMs) const;

    // Runs `action` in the first pass whose clock reads `dueMs` or later, never in the pass that
    // is running when the timer is added. Returns an id for CancelTimer; ids are never reused.
    uint64_t AddTimer(int64_t dueMs, std::function<void()> action);
    // True when the timer was still pending and is now removed.
    bool CancelTimer(uint64_t timerId);

    // Runs `action` in the next pass.
    void Post(std::function<void()> action);

    // One pass: the timers due at the pass's start, in due order (ties in the order they were
    // added), then the work posted before the pass began. What an item adds waits for the next
    // pass. An exception escaping an item is logged and the pass goes on.
    void RunDue();

    // Timers and posted items still waiting.
    size_t PendingCount() const { return _timers.size() + _posted.size(); }

private:
    using TimerKey = std::pair<int64_t, uint64_t>;  // due time, id (ids grow, so ties keep order)

    using TimerMap = std::map<TimerKey, std::function<void()>>;
    using DueMap = std::unordered_map<uint64_t, int64_t>;

    static void RunItem(std::function<void()>& action);
    // Takes the timer out of both maps and keeps their nodes for the next AddTimer; returns its
    // action.
    std::function<void()> TakeTimer(TimerMap::iterator timer);

    int64_t  _nowMs = 0;
    uint64_t _nextTimerId = 1;
    bool     _running = false;
    TimerMap _timers;
    DueMap   _timerDue;  // id -> due time, only looked up
    // The nodes of timers that ran or were cancelled, handed to the next timers: the waits that
    // flows start every frame then allocate nothing.
    std::vector<TimerMap::node_type>   _spareTimers;
    std::vector<DueMap::node_type>     _spareDues;
    std::vector<std::function<void()>> _posted;
    // Reused by every pass so a steady frame does not allocate for the pass's bookkeeping.
    std::vector<TimerKey>              _dueScratch;
    std::vector<std::function<void()>> _postedScratch;
};

}  // namespace Engine
