/*
 * Runs a clock against an absolute UTC end time, so the rest is recomputed from the current time
 * at every step and no error adds up. SetTimer arms it, FixedUpdate writes text and fill until the
 * end, then disarms it and raises CountdownCompleted.
 */
#include "centre/ui/Countdown.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"

#include <algorithm>
#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(Countdown);

void Countdown::Reflect(Engine::Fields& fields) {
    fields.Field("countdownText", countdownText);
    fields.Field("slider", slider);
}

void Countdown::SetTimer(Engine::DateTime end, Engine::DateTime start) {
    if (end <= Engine::DateTime::UtcNow()) {
        Engine::Debug::LogError(std::string(WrongValueMessage) + gameObject()->name());
        return;
    }
    endTime = end;
    startTime = start;
    // The full length is the divisor in UpdateFill; an end not after the start makes it zero or
    // less, and the fill is then left alone.
    totalSecondsOfTimer = (end - start).TotalSeconds();
    timerStarted = true;
    // Must follow timerStarted, because UpdateFill does nothing on a stopped timer. The text waits
    // for the next FixedUpdate.
    UpdateFill(end - Engine::DateTime::UtcNow());
}

void Countdown::UpdateText(std::string text) {
    if (Engine::TextLabel* const label = countdownText.Get()) {
        label->SetText(text);
    }
}

std::string Countdown::FormatRest(Engine::TimeSpan rest) {
    if (rest.Days() > 0) {
        return fmt::format("{0:02}:{1:02}:{2:02}", rest.Hours() + rest.Days() * 24, rest.Minutes(),
                           rest.Seconds());
    }
    if (rest.Hours() > 0) {
        return fmt::format("{0:02}:{1:02}:{2:02}", rest.Hours(), rest.Minutes(), rest.Seconds());
    }
    if (rest.Minutes() > 0) {
        return fmt::format("{0:02}:{1:02}", rest.Minutes(), rest.Seconds());
    }
    // A negative rest prints "00:00" rather than a minus sign.
    return fmt::format("00:{0:02}", std::max(0, rest.Seconds()));
}

void Countdown::FixedUpdate() {
    // The second flag keeps a nested call from updating in the middle of an update.
    if (!timerStarted || isTimerUpdating) {
        return;
    }
    isTimerUpdating = true;
    const Engine::TimeSpan rest = endTime - Engine::DateTime::UtcNow();
    if (rest.Ticks() <= 0) {
        // Cleared before the handlers run, so one that restarts the timer keeps it running.
        timerStarted = false;
        isTimerUpdating = false;
        UpdateText("00:00");
        CountdownCompleted.Invoke();
        return;
    }
    UpdateText(FormatRest(rest));
    UpdateFill(rest);
    isTimerUpdating = false;
}

void Countdown::UpdateFill(Engine::TimeSpan rest) {
    Engine::Image* const fill = slider.Get();
    if (!timerStarted || fill == nullptr || totalSecondsOfTimer <= 0) {
        return;
    }
    // With 25 of 100 seconds left the fill is 0.25. A start still in the future would give more
    // than 1, hence the clamp.
    fill->set_fillAmount(static_cast<float>(std::clamp(rest.TotalSeconds() / totalSecondsOfTimer, 0.0, 1.0)));
}

}  // namespace QuorVella
