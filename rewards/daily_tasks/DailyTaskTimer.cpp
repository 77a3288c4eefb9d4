/*
 * Compares the stored UTC day with today and runs a text countdown to the next UTC midnight. The
 * constructor loads the stored day, IsNewDay checks it and resets it when stale, and StartTimer
 * launches a detached loop that OnDestroy ends through the cancellation token. Passing midnight
 * only rolls the text over; the loop does not reset the day.
 */
#include "rewards/daily_tasks/DailyTaskTimer.h"

#include "foundation/Constants.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/daily_tasks/DailyTaskItem.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

namespace Quorvella::DailyTaskSystem {

using QuorVella::Constants;

DailyTaskTimer::DailyTaskTimer(Engine::Ref<Engine::TextLabel> timerText)
    : _firstEnabledDay(Engine::PlayerPrefs::GetInt(Constants::DailyTaskDay, 0)),
      _timer(std::move(timerText)) {}

DailyTaskTimer::~DailyTaskTimer() {
    OnDestroy();
}

int32_t DailyTaskTimer::DayNumber(Engine::DateTime utc) {
    // Both dates are cut to midnight first, so 1970-01-02 23:59 gives 1.
    return static_cast<int32_t>((utc.Date() - Engine::DateTime::UnixEpoch.Date()).Days());
}

bool DailyTaskTimer::CheckIsTheSameDay() const {
    // The index defaults to 0 when absent, and 0 counts as no pick, so IsNewDay resets again even
    // on the stamped day.
    return DayNumber(Engine::DateTime::UtcNow()) == _firstEnabledDay &&
           Engine::PlayerPrefs::GetInt(Constants::DailyTaskCategoryIndex, 0) != 0;
}

bool DailyTaskTimer::IsNewDay() {
    if (CheckIsTheSameDay()) {
        return false;
    }
    Reset();
    return true;
}

void DailyTaskTimer::Reset() {
    for (const char* key :
         {DailyTaskItem::DayCounterForDailyTask, DailyTaskItem::HappyCustomerAmountForDailyTask}) {
        if (Engine::PlayerPrefs::HasKey(key)) {
            Engine::PlayerPrefs::DeleteKey(key);
        }
    }
    _firstEnabledDay = DayNumber(Engine::DateTime::UtcNow());
    Engine::PlayerPrefs::SetInt(Constants::DailyTaskDay, _firstEnabledDay);
}

Engine::TimeSpan DailyTaskTimer::TimeToNextDay(Engine::DateTime utcNow) {
    // The result is above zero and at most one day: 23:59:30 leaves 30 seconds, shown as 0h 0m.
    return utcNow.Date().AddDays(1) - utcNow;
}

std::string DailyTaskTimer::TimerText(Engine::TimeSpan left) {
    // Whole hours: at midnight a whole day is left, which reads 24h 0m rather than 0h 0m.
    return fmt::format("{0}h {1}m", left.Days() * 24 + left.Hours(), left.Minutes());
}

void DailyTaskTimer::UpdateTimer(Engine::TimeSpan time) {
    if (Engine::TextLabel* const label = _timer.Get()) {
        label->SetText(TimerText(time));
    }
}

void DailyTaskTimer::StartTimer() {
    // The started flag is not cleared, so a timer runs at most one countdown, and none after
    // OnDestroy.
    if (_started || _cts.IsCancellationRequested()) {
        return;
    }
    _started = true;
    Countdown(_timer, _cts.Token()).Forget();
}

// A free flow over the text and the token only, so the timer may go while it waits.
Engine::Task<void> DailyTaskTimer::Countdown(Engine::Ref<Engine::TextLabel> timer,
                                             Engine::CancellationToken      token) {
    try {
        while (!token.IsCancellationRequested()) {
            // The label is looked up again on each pass because it may go away during the wait.
            if (Engine::TextLabel* const label = timer.Get()) {
                label->SetText(TimerText(TimeToNextDay(Engine::DateTime::UtcNow())));
            }
            // The time left is recomputed from the clock after each wait, so late wake-ups do not
            // add up.
            co_await Engine::Delay(CountdownIntervalMs, token);
        }
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("Exception occurred: {}", error.what()));
    }
}

void DailyTaskTimer::OnDestroy() {
    // The destructor calls this too, so it may run twice. Cancelling comes before disposal, so
    // that a waiting countdown is told to stop.
    if (!_cts.IsCancellationRequested()) {
        try {
            _cts.Cancel();
        } catch (const Engine::ObjectDisposedException&) {
        }
    }
    _cts.Dispose();
}

}  // namespace Quorvella::DailyTaskSystem
