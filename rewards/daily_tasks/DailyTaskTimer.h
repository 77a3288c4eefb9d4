#pragma once

#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <string>

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace Quorvella::DailyTaskSystem {

// The daily tasks' day: decides when the manager starts whether a new UTC day has begun since the
// last reset, and counts down to the next UTC midnight on the text widget, every 10 s.
//
// "DailyTaskDay" keeps the whole UTC date of the last reset as a count of days since 1970, so a
// return on the same day number of a later month is a new day; a value that names a day of the
// month (1 to 31), as older builds kept, never equals a date of this century and so reads as a
// new day too.
class DailyTaskTimer {
public:
    static constexpr int64_t CountdownIntervalMs = 10'000;

    // Reads "DailyTaskDay" (0 when absent).
    explicit DailyTaskTimer(Engine::Ref<Engine::TextLabel> timerText);
    ~DailyTaskTimer();
    DailyTaskTimer(const DailyTaskTimer&) = delete;
    DailyTaskTimer& operator=(const DailyTaskTimer&) = delete;

    // True, after a Reset, unless today is the day of the last reset and a pick was made since.
    bool IsNewDay();
    bool CheckIsTheSameDay() const;
    // Forgets the happy-customer window of the last day and stamps today.
    void Reset();
    // The countdown, until OnDestroy; started without waiting.
    void StartTimer();
    void UpdateTimer(Engine::TimeSpan time);
    // Stops the countdown.
    void OnDestroy();

    // The UTC date as a count of days since 1970-01-01.
    static int32_t DayNumber(Engine::DateTime utc);
    // "{0}h {1}m" of the time left: whole hours and the minutes, seconds dropped ("7h 5m").
    static std::string TimerText(Engine::TimeSpan left);
    // The time from `utcNow` to the next UTC midnight.
    static Engine::TimeSpan TimeToNextDay(Engine::DateTime utcNow);

    int32_t FirstEnabledDay() const { return _firstEnabledDay; }

private:
    static Engine::Task<void> Countdown(Engine::Ref<Engine::TextLabel> timer,
                                        Engine::CancellationToken      token);

    Engine::CancellationTokenSource _cts;
    int32_t                         _firstEnabledDay = 0;  // DayNumber of the last reset
    Engine::Ref<Engine::TextLabel>  _timer;
    bool                            _started = false;
};

}  // namespace Quorvella::DailyTaskSystem
