#pragma once

#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/TimeSpan.h"

#include <string>

namespace Engine {
class Fields;
class Image;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// A timer of the user interface that counts down to a UTC date and time: every physics step it
// prints the rest as a clock text and drains its optional fill image, and it raises
// CountdownCompleted once when the rest reaches zero. A new SetTimer restarts it.
class Countdown : public Engine::Behaviour, public Scripts::Areas::Interfaces::IUITextUpdate {
    ENGINE_COMPONENT("Countdown")

public:
    static constexpr const char* WrongValueMessage = "countdown value wrong: ";

    void Reflect(Engine::Fields& fields) override;
    void FixedUpdate() override;

    // Starts counting from `startTime` to `endTime` (both UTC). An end that is not after now is
    // refused with an error naming the object, and the countdown keeps its earlier state.
    void SetTimer(Engine::DateTime endTime, Engine::DateTime startTime);
    void UpdateText(std::string text) override;

    // The clock text of a rest: "26:03:04" past a day (hours count on), "01:00:00" past an hour,
    // "01:01" past a minute, else "00:59".
    static std::string FormatRest(Engine::TimeSpan rest);

    bool             TimerStarted() const { return timerStarted; }
    Engine::DateTime EndTime() const { return endTime; }
    Engine::DateTime StartTime() const { return startTime; }
    double           TotalSecondsOfTimer() const { return totalSecondsOfTimer; }

    Engine::Signal<> CountdownCompleted;

    Engine::Ref<Engine::TextLabel> countdownText;
    Engine::Ref<Engine::Image>     slider;  // optional: full at the start, empty at the end

protected:
    Engine::DateTime endTime;
    Engine::DateTime startTime;
    bool             timerStarted = false;
    bool             isTimerUpdating = false;
    double           totalSecondsOfTimer = 0;

private:
    void UpdateFill(Engine::TimeSpan rest);
};

}  // namespace QuorVella
