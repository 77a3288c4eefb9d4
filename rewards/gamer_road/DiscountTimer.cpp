/*
 * Counts days and hours down frame by frame and writes them to two labels. Start takes the whole
 * days and hours since the saved time off the initial values; Update then subtracts the frame
 * time, borrows a day when the hours run out, refreshes the labels and saves at intervals. Saves
 * outside Update depend on _started, which Start sets last.
 */
#include "rewards/gamer_road/DiscountTimer.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/ui/TextLabel.h"

#include <cmath>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(DiscountTimer);

namespace {
constexpr const char* kRoundTrip = "o";
}  // namespace

void DiscountTimer::Reflect(Engine::Fields& fields) {
    fields.Field("initialDays", initialDays);
    fields.Field("initialHours", initialHours);
    fields.Field("timerTextInGamerRoad", timerTextInGamerRoad);
    fields.Field("timerTextOnGamerRoadButton", timerTextOnGamerRoadButton);
}

void DiscountTimer::Start() {
    const Engine::DateTime now = Engine::DateTime::Now();
    const std::string      saved = Engine::PlayerPrefs::GetString(LastPlayTimeKey, "");
    Engine::DateTime       last = now;
    if (!saved.empty() && !Engine::DateTime::TryParse(saved, last)) {
        Engine::Debug::LogWarning(fmt::format(
            "DiscountTimer: the saved \"{}\" '{}' does not read as a time; the countdown starts afresh.",
            LastPlayTimeKey, saved));
        last = now;
    }
    const Engine::TimeSpan away = now - last;
    // Days and hours are reduced separately, so hours alone may go negative here. From 2d 5h after
    // 8 hours away this gives 2 and -3, and the first Update borrows a day to reach 1d 21h.
    _currentDays = static_cast<float>(initialDays) - static_cast<float>(std::floor(away.TotalDays()));
    _currentHours =
        static_cast<float>(initialHours) - static_cast<float>(std::floor(std::fmod(away.TotalHours(), 24.0)));
    if (_currentDays < 0 && _currentHours < 0) {
        _currentDays = static_cast<float>(initialDays);
        _currentHours = static_cast<float>(initialHours);
    }
    _lastPlayTime = now;
    _started = true;
}

void DiscountTimer::Update() {
    const float delta = Engine::Time::deltaTime();
    _currentHours -= delta / 3600.0f;
    if (_currentHours <= 0) {
        _currentHours += 24.0f;
        _currentDays -= 1.0f;
        if (_currentDays <= 0) {
            _currentDays = static_cast<float>(initialDays);
            _currentHours = static_cast<float>(initialHours);
        }
    }
    ShowText();
    // The stored time moves by frame time from the moment Start read the clock; the clock is not
    // read again here.
    _lastPlayTime = _lastPlayTime.AddSeconds(delta);
    _sinceSave += delta;
    if (_sinceSave >= SaveIntervalSeconds) {
        SaveLastPlayTime();
    }
}

void DiscountTimer::OnApplicationPause(bool paused) {
    // Before Start has run, _lastPlayTime is still its default, and saving it would overwrite the
    // stored time that Start has yet to read.
    if (paused && _started) {
        SaveLastPlayTime();
    }
}

void DiscountTimer::OnApplicationQuit() {
    if (_started) {
        SaveLastPlayTime();
    }
}

void DiscountTimer::SaveLastPlayTime() {
    // Any save restarts the interval, including one made on pause.
    _sinceSave = 0;
    Engine::PlayerPrefs::SetString(LastPlayTimeKey, _lastPlayTime.ToString(kRoundTrip));
    Engine::PlayerPrefs::Save();
}

std::string DiscountTimer::Text() const {
    return fmt::format("{}d {}h", static_cast<int64_t>(_currentDays), static_cast<int64_t>(_currentHours));
}

void DiscountTimer::ShowText() {
    const auto days = static_cast<int64_t>(_currentDays);
    const auto hours = static_cast<int64_t>(_currentHours);
    // Whole numbers are compared, so the text is built and written about once an hour, not each
    // frame. The -1 starting values make the first call write.
    if (days == _shownDays && hours == _shownHours) {
        return;
    }
    _shownDays = days;
    _shownHours = hours;
    const std::string text = Text();
    if (Engine::TextLabel* const label = timerTextInGamerRoad.Get()) {
        label->SetText(text);
    }
    if (Engine::TextLabel* const label = timerTextOnGamerRoadButton.Get()) {
        label->SetText(text);
    }
}

}  // namespace QuorVella
