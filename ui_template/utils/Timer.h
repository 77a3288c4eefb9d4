#pragma once

#include "platform/engine/Signal.h"
#include "ui_template/utils/TimerState.h"

#include <string>

namespace Lirra::Utils {

// A countdown its owner advances with the frame time (OnUpdate). It reports the time left, the
// progress and a display text on every advance of a running timer, and raises an event for each
// change of state. A timer of zero duration finishes at its first advance with progress 1.
//
// Start begins from zero in every state but Started (there is no resume); Pause takes only a
// running timer to Paused, yet raises OnTimerPaused in every state; Stop ends a running or
// paused timer; Restart runs again from zero, silently, with a new duration unless it is -1.
class Timer {
public:
    Timer(std::string name, double durationInSeconds, bool useColonsInFormat);

    void Start();
    void Pause();
    void Stop();
    void Restart(double newDuration);
    // Advances a Started timer by `deltaTime` seconds; in every other state nothing happens.
    void OnUpdate(float deltaTime);

    // TotalSeconds less the elapsed time, never below 0.
    double LeftTime() const;
    // The elapsed time over the duration; not clamped, so an overshooting last frame gives more
    // than 1. A duration of zero (or less) gives 1.
    double ScaledTime() const;
    // LeftTime as the display text: "dd:hh:mm", "hh:mm:ss" or "mm:ss" with colons, and
    // "1d 05h 07m", "05h 07m" or "7m 09s" with unit letters, fractions of a second dropped.
    std::string FormattedTime() const;

    Engine::Signal<>                                   OnTimerStarted;
    Engine::Signal<>                                   OnTimerPaused;
    Engine::Signal<>                                   OnTimerStopped;
    Engine::Signal<>                                   OnTimerFinished;
    Engine::Signal<double, double, const std::string&> OnDisplayTimer;  // left seconds, progress, text

    std::string Name;
    double      TotalSeconds = 0;  // the duration, seconds
    TimerState  State = TimerState::None;

private:
    double _currentTime = 0;  // elapsed seconds
    bool   _useColonsInFormat = true;
};

}  // namespace Lirra::Utils
