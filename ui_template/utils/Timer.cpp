#include "ui_template/utils/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

namespace Lirra::Utils {

Timer::Timer(std::string name, double durationInSeconds, bool useColonsInFormat)
    : Name(std::move(name)), TotalSeconds(durationInSeconds), _useColonsInFormat(useColonsInFormat) {}

void Timer::Start() {
    if (State == TimerState::Started) {
        return;
    }
    _currentTime = 0;
    State = TimerState::Started;
    OnTimerStarted.Invoke();
}

void Timer::Pause() {
    if (State == TimerState::Started) {
        State = TimerState::Paused;
    }
    OnTimerPaused.Invoke();
}

void Timer::Stop() {
    if (State != TimerState::Started && State != TimerState::Paused) {
        return;
    }
    State = TimerState::Stopped;
    OnTimerStopped.Invoke();
}

void Timer::Restart(double newDuration) {
    State = TimerState::Started;
    _currentTime = 0;
    if (newDuration != -1) {
        TotalSeconds = newDuration;
    }
}

void Timer::OnUpdate(float deltaTime) {
    if (State != TimerState::Started) {
        return;
    }
    _currentTime += deltaTime;
    const double      left = LeftTime();
    const double      progress = ScaledTime();
    const std::string text = FormattedTime();
    if (TotalSeconds <= _currentTime) {
        State = TimerState::Finished;
        OnDisplayTimer.Invoke(left, progress, text);
        OnTimerFinished.Invoke();
        return;
    }
    OnDisplayTimer.Invoke(left, progress, text);
}

double Timer::LeftTime() const {
    return std::max(0.0, TotalSeconds - _currentTime);
}

double Timer::ScaledTime() const {
    // A countdown of no length is over at once; dividing by it would give no number at all.
    if (TotalSeconds <= 0) {
        return 1.0;
    }
    return _currentTime / TotalSeconds;
}

std::string Timer::FormattedTime() const {
    const auto    whole = static_cast<int64_t>(std::floor(LeftTime()));
    const int64_t days = whole / 86400;
    const int64_t hours = whole / 3600 % 24;
    const int64_t minutes = whole / 60 % 60;
    const int64_t seconds = whole % 60;
    if (days >= 1) {
        return _useColonsInFormat ? fmt::format("{:02}:{:02}:{:02}", days, hours, minutes)
                                  : fmt::format("{}d {:02}h {:02}m", days, hours, minutes);
    }
    if (hours >= 1) {
        return _useColonsInFormat ? fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds)
                                  : fmt::format("{:02}h {:02}m", hours, minutes);
    }
    return _useColonsInFormat ? fmt::format("{:02}:{:02}", minutes, seconds)
                              : fmt::format("{}m {:02}s", minutes, seconds);
}

}  // namespace Lirra::Utils
