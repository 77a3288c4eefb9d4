/*
 * Runs named timers against the wall clock and keeps them across restarts. InitializeAsync loads
 * two tables keyed by timer id, definitions and states; after that OnUpdate ticks about once a
 * second, and OnTick moves each timer through None, Running, Completed and, for delayed automatic
 * restarts, Cooldown. Time left is recomputed from the stored start time, so late ticks cause no
 * drift. Callbacks run inside these methods and may change both tables, so records are copied or
 * looked up again around announcements. Ticks and changes write the tables to PlayerPrefs as JSON.
 */
#include "ledger/timers/TimerSystem.h"

#include "ledger/core/ErrorText.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TembuPavro::Systems {
namespace {

using Core::ErrorText;

// Wall-clock seconds, not engine time, because start times are stored and compared again in a
// later session.
int64_t Now() {
    return Engine::WallClock::UtcNowSeconds();
}

// The state before the first tick: the whole duration left and StartTime still 0, which OnTick
// sets when it moves the timer to Running.
TimerState FreshState(const TimerData& data) {
    TimerState state;
    state.Id = data.Id;
    state.Status = TimerStatus::None;
    state.TimeLeft = data.Duration;
    return state;
}

// The most seconds a stored duration, cooldown or time is taken at: about 35,000 years, far past
// any timer or date, and small enough that a tick's sums of three of them stay inside 64 bits.
constexpr int64_t MaxStoredSeconds = int64_t{1} << 40;

// Holds `value` to the stored range; a value outside it (a damaged store) is clamped with a warning
// naming the preference, the timer and the field.
void HoldToRange(MetaKit::ILogger& logger, const char* key, const std::string& id, const char* field,
                 int64_t& value) {
    // Both ends are held, so negative values inside the range pass unchanged.
    const int64_t held = std::clamp(value, -MaxStoredSeconds, MaxStoredSeconds);
    if (held != value) {
        logger.Warning("[TimerSystem] the saved \"{0}\" gives timer [{1}] a {2} of {3}, outside -{4} to {4}; "
                       "{5} is used.",
                       key, id, field, value, MaxStoredSeconds, held);
        value = held;
    }
}

}  // namespace

TimerSystem::TimerSystem(std::shared_ptr<MetaKit::ILogger> logger, bool startPaused)
    : _logger(std::move(logger)), _isPaused(startPaused) {
    // Tests the member, because the parameter has already been moved from.
    if (!_logger) {
        throw Engine::ArgumentNullException("The timer system needs a logger. (Parameter 'logger')");
    }
    if (startPaused) {
        _logger->Info("[TimerSystem] is starting paused, dont forget to call ResumeSystem() ..");
    }
}

// Loading runs synchronously and the task returned is already complete. The flag is set last
// because OnUpdate does nothing until then; if Load throws, it is not reached.
Engine::Task<void> TimerSystem::InitializeAsync() {
    Load();
    _isInitialized = true;
    return Engine::Task<void>::CompletedTask();
}

// Hands the same failure back as a faulted task, so whoever awaits it still sees the error.
Engine::Task<void> TimerSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                      std::exception_ptr error) {
    return Engine::Task<void>::FromException(error);
}

// Writes nothing: ticks and the methods that change timers store their tables as they go.
Engine::Task<void> TimerSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

void TimerSystem::OnUpdate() {
    if (!_isInitialized || _isPaused) {
        return;
    }
    const double engineTime = Engine::Time::timeAsDouble();
    // The gap must exceed one second, and the mark moves to the current time instead of by one
    // second. After a 5-second stall one tick runs, not five, which is enough because OnTick works
    // from absolute times.
    if (engineTime - _lastUpdateTime > 1.0) {
        _lastUpdateTime = engineTime;
        OnTick(Now());
    }
}

// Advances each timer by at most one status change per tick, so a timer that completes in this
// tick restarts or enters its cooldown in the next one at the earliest.
void TimerSystem::OnTick(int64_t currentTime) {
    // Registrations and removals made by callbacks take effect from the next tick.
    const std::vector<TimerData> definitions = _timers.Values();
    // The copy's id is what gets passed to the announcements, since the live record may be gone
    // once a callback clears the timer.
    for (const TimerData& snapshot : definitions) {
        const TimerData* data = _timers.Find(snapshot.Id);
        if (data == nullptr) {
            continue;  // cleared by a callback earlier in this tick
        }
        TimerState& state = StateOf(*data);
        switch (state.Status) {
        // The run is measured from the first tick that sees the timer, not from its registration.
        case TimerStatus::None:
            state.StartTime = currentTime;
            state.Status = TimerStatus::Running;
            AnnounceStateChange(snapshot.Id);
            break;
        case TimerStatus::Running: {
            // With a duration of 60 and a start at 1000, a tick at 1010 leaves 50 and one at 1060
            // leaves 0, which completes the timer. Time spent with the game closed counts too, so
            // the first tick after a restart can give a negative value.
            state.TimeLeft = data->Duration + state.StartTime - currentTime;
            const int64_t timeLeft = state.TimeLeft;
            AnnounceTick(snapshot.Id);
            // The tick's callbacks may have cleared or registered timers, which moves the records.
            TimerState* after = _timerStates.Find(snapshot.Id);
            // The timer completes only if it still exists and is still running after its
            // callbacks; one that a callback paused or cleared is left alone.
            if (timeLeft <= 0 && after != nullptr && after->Status == TimerStatus::Running) {
                after->Status = TimerStatus::Completed;
                AnnounceStateChange(snapshot.Id);
            }
            break;
        }
        case TimerStatus::Paused:
            break;
        case TimerStatus::Completed:
            // Without an automatic restart the timer rests in Completed until UpdateTimerDuration
            // starts a new run or it is cleared.
            if (!data->AutoRestart) {
                break;
            }
            if (data->Cooldown <= 0) {
                state.Status = TimerStatus::Running;
                state.StartTime = currentTime;
            } else {
                state.Status = TimerStatus::Cooldown;
                // The cooldown is measured from one second before this tick. Entered at 100 with a
                // cooldown of 5, it counts from 99, so the first tick at 104 or later restarts the
                // timer.
                state.CompletedTime = currentTime - 1;
            }
            AnnounceStateChange(snapshot.Id);
            break;
        case TimerStatus::Cooldown:
            if (currentTime - state.CompletedTime >= data->Cooldown) {
                state.Status = TimerStatus::Running;
                state.StartTime = currentTime;
                AnnounceStateChange(snapshot.Id);
            }
            break;
        }
    }
    // Written on each tick, even when no status changed, because TimeLeft moves with the clock.
    // The tick itself leaves the definitions alone, so only the states are stored.
    StoreStates();
}

// A duplicate id is logged and the existing timer keeps its definition and state. A new timer is
// in both tables and stored before the callbacks run, so they can already look it up by id.
void TimerSystem::RegisterTimer(TimerData timerData) {
    if (_timers.ContainsKey(timerData.Id)) {
        _logger->Error("Timer with id {0} already exists, cannot register ..", timerData.Id);
        return;
    }
    // The id is copied, and the fresh state built, before the definition is moved into its table.
    const std::string id = timerData.Id;
    _timerStates.Set(id, FreshState(timerData));
    _timers.Set(id, std::move(timerData));
    StoreTimers();
    StoreStates();
    // Subscribers get a copy, so one that clears the timer does not pull the definition away from
    // those after it.
    const TimerData registered = _timers.At(id);
    OnTimerRegistered.InvokeEach(
        [this, &id](std::exception_ptr error) { LogCallbackFailure("timer registered", id, error); },
        registered);
}

// Null for an unknown id. The pointer leads into the live table, so don't hold it across
// registering or clearing timers.
TimerState* TimerSystem::GetTimerState(const std::string& timerId) {
    return _timerStates.Find(timerId);
}

TimerData* TimerSystem::GetTimerData(const std::string& timerId) {
    return _timers.Find(timerId);
}

// Extends a running timer by the given seconds, but gives a timer that is not counting a new run
// of exactly that length. An unknown id is only logged.
void TimerSystem::UpdateTimerDuration(const std::string& timerId, int64_t duration) {
    TimerData* data = _timers.Find(timerId);
    if (data == nullptr) {
        _logger->Error("Timer with id {0} does not exist, cannot update duration ..", timerId);
        return;
    }
    TimerState& state = StateOf(*data);
    switch (state.Status) {
    case TimerStatus::Running:
        // Only the definition grows; the next tick derives the new time left. A 60-second run
        // started at 1000 and extended by 30 ends at 1090.
        data->Duration += duration;
        break;
    case TimerStatus::Paused:
        break;
    case TimerStatus::Completed:
    case TimerStatus::None:
    case TimerStatus::Cooldown:
        // A timer that is not counting starts a new run of the given length now; one that was never
        // started would otherwise complete at once against a start time of 0.
        state.StartTime = Now();
        // Set here so that the stored state already shows the new run before the next tick
        // recomputes it.
        state.TimeLeft = duration;
        data->Duration = duration;
        break;
    }
    state.Status = TimerStatus::Running;
    StoreTimers();
    StoreStates();
}

// Skips a running timer ahead by the given seconds. In other statuses neither record changes and
// no callback runs, though both tables are still written.
void TimerSystem::UpdateRunningTimerDuration(const std::string& timerId, int64_t duration) {
    TimerData* data = _timers.Find(timerId);
    if (data == nullptr) {
        _logger->Error("Timer with id {0} does not exist, cannot update duration ..", timerId);
        return;
    }
    TimerState& state = StateOf(*data);
    if (state.Status == TimerStatus::Running) {
        // Both values shrink together so the next tick agrees. Started at 1000 with 60 seconds, a
        // timer at 1010 has 50 left; skipping 20 gives 30 left and a duration of 40, and the tick
        // at 1011 computes 29. A skip past the end stops at 0, and the timer completes in a later
        // tick, not here.
        state.TimeLeft = std::max<int64_t>(0, state.TimeLeft - duration);
        data->Duration = std::max<int64_t>(0, data->Duration - duration);
        // Copied before the announcement, because a callback may clear the timer and with it the
        // record behind the reference.
        const int64_t timeLeft = state.TimeLeft;
        AnnounceDurationChange(timerId);
        _logger->Info("Timer with id {0} has been skipped by {1} seconds . time left is {2}", timerId,
                      duration, timeLeft);
    }
    StoreTimers();
    StoreStates();
}

void TimerSystem::PauseTimer(const std::string& timerId) {
    TimerState* state = _timerStates.Find(timerId);
    if (state == nullptr) {
        _logger->Error("Timer with id {0} does not exist, cannot pause ..", timerId);
        return;
    }
    // Only a running timer can pause; one that is unstarted, completed or cooling down keeps its
    // status and draws a warning.
    if (state->Status != TimerStatus::Running) {
        _logger->Warning("Timer with id {0} is not running, cannot pause ..", timerId);
        return;
    }
    // The status changes before the announcement, so callbacks receive Paused; the record is not
    // touched after they return.
    state->Status = TimerStatus::Paused;
    AnnounceStateChange(timerId);
    StoreStates();
}

void TimerSystem::ResumeTimer(const std::string& timerId) {
    TimerState* state = _timerStates.Find(timerId);
    if (state == nullptr) {
        _logger->Error("Timer with id {0} does not exist, cannot resume ..", timerId);
        return;
    }
    // The counterpart of PauseTimer: any status but Paused is refused with a warning.
    if (state->Status != TimerStatus::Paused) {
        _logger->Warning("Timer with id {0} is not paused, cannot resume ..", timerId);
        return;
    }
    state->Status = TimerStatus::Running;
    AnnounceStateChange(timerId);
    StoreStates();
}

// Removes the timer from both tables along with its own subscriptions, so a timer registered later
// under this id starts without them. Subscribers to the system-wide events stay. Callbacks may
// call this during an announcement, which works on copies.
void TimerSystem::ClearTimer(const std::string& timerId) {
    if (!_timerStates.ContainsKey(timerId)) {
        _logger->Warning("Timer with id {0} does not exist, cannot clear ..", timerId);
        return;
    }
    _timerStates.Remove(timerId);
    _timers.Remove(timerId);
    _timerTickCallbacks.erase(timerId);
    _timerStateCallbacks.erase(timerId);
    _timerDurationUpdatedCallbacks.erase(timerId);
    StoreTimers();
    StoreStates();
}

Engine::SignalToken TimerSystem::SubscribeToTimerTick(const std::string& timerId, TickCallback callback) {
    // Indexing creates the list on first use, so a caller can subscribe before the timer is
    // registered. An empty callback makes Subscribe throw.
    return _timerTickCallbacks[timerId].Subscribe(std::move(callback));
}

bool TimerSystem::UnsubscribeFromTimerTick(const std::string& timerId, Engine::SignalToken token) {
    const auto found = _timerTickCallbacks.find(timerId);
    // False for an id without a list as well as for a token no longer in it; the lookup uses find
    // so that asking does not create a list.
    return found != _timerTickCallbacks.end() && found->second.Unsubscribe(token);
}

Engine::SignalToken TimerSystem::SubscribeToTimerStateChange(const std::string& timerId,
                                                             StateCallback      callback) {
    return _timerStateCallbacks[timerId].Subscribe(std::move(callback));
}

bool TimerSystem::UnsubscribeFromTimerStateChange(const std::string& timerId, Engine::SignalToken token) {
    const auto found = _timerStateCallbacks.find(timerId);
    return found != _timerStateCallbacks.end() && found->second.Unsubscribe(token);
}

Engine::SignalToken TimerSystem::SubscribeToTimerDurationUpdates(const std::string& timerId,
                                                                 DurationCallback   callback) {
    return _timerDurationUpdatedCallbacks[timerId].Subscribe(std::move(callback));
}

bool TimerSystem::UnsubscribeFromTimerDurationUpdates(const std::string& timerId, Engine::SignalToken token) {
    const auto found = _timerDurationUpdatedCallbacks.find(timerId);
    return found != _timerDurationUpdatedCallbacks.end() && found->second.Unsubscribe(token);
}

// Callbacks get copies: one of them may clear the timer, which frees the live records.
void TimerSystem::AnnounceStateChange(const std::string& timerId) {
    const TimerState* live = _timerStates.Find(timerId);
    const TimerData*  data = _timers.Find(timerId);
    if (live == nullptr || data == nullptr) {
        return;
    }
    const TimerState state = *live;
    const TimerData  definition = *data;
    if (const auto found = _timerStateCallbacks.find(timerId); found != _timerStateCallbacks.end()) {
        // The list is copied because a callback that clears the timer erases this map entry.
        const TimerCallbacks<const TimerState&> callbacks = found->second;
        callbacks.InvokeEach(
            [this, &timerId](std::exception_ptr error) { LogCallbackFailure("timer state", timerId, error); },
            state);
    }
    // System-wide subscribers come after the timer's own and still hear of the change if one of
    // those cleared the timer, with the state as it was when the announcement began.
    OnTimerStateChanged.InvokeEach(
        [this, &timerId](std::exception_ptr error) {
            LogCallbackFailure("timer state changed", timerId, error);
        },
        definition, state);
}

// Only the timer's own subscribers hear ticks; no system-wide event is raised. The time left is
// read once, so all of them get the same number.
void TimerSystem::AnnounceTick(const std::string& timerId) {
    const TimerState* live = _timerStates.Find(timerId);
    const auto        found = _timerTickCallbacks.find(timerId);
    if (live == nullptr || found == _timerTickCallbacks.end()) {
        return;
    }
    const int64_t                                     timeLeft = live->TimeLeft;
    const TimerCallbacks<int64_t, const std::string&> callbacks = found->second;
    callbacks.InvokeEach(
        [this, &timerId](std::exception_ptr error) { LogCallbackFailure("timer tick", timerId, error); },
        timeLeft, timerId);
}

void TimerSystem::AnnounceDurationChange(const std::string& timerId) {
    const TimerState* live = _timerStates.Find(timerId);
    const TimerData*  data = _timers.Find(timerId);
    const auto        found = _timerDurationUpdatedCallbacks.find(timerId);
    // Without subscribers for this timer there is nothing to do, so the records are not copied.
    if (live == nullptr || data == nullptr || found == _timerDurationUpdatedCallbacks.end()) {
        return;
    }
    const TimerState                                          state = *live;
    const TimerData                                           definition = *data;
    const TimerCallbacks<const TimerData&, const TimerState&> callbacks = found->second;
    callbacks.InvokeEach(
        [this, &timerId](std::exception_ptr error) {
            LogCallbackFailure("timer duration updated", timerId, error);
        },
        definition, state);
}

// The error handler behind the announcements: it logs what a callback threw and returns, which
// lets the remaining callbacks run.
void TimerSystem::LogCallbackFailure(const char* what, const std::string& timerId, std::exception_ptr error) {
    _logger->Error("Error invoking {0} callback for timer {1} .. {2} .. {3}", what, timerId,
                   ErrorText::Message(error), ErrorText::Trace(error));
}

// Finds the state for a definition, or creates a fresh one so that each timer has one to work on.
// The reference leads into the live table and holds only until records are added or removed.
TimerState& TimerSystem::StateOf(const TimerData& data) {
    if (TimerState* state = _timerStates.Find(data.Id)) {
        return *state;
    }
    _logger->Warning("Timer with id {0} has no state, starting it again ..", data.Id);
    _timerStates.Set(data.Id, FreshState(data));
    return _timerStates.At(data.Id);
}

// The whole table is rewritten as one JSON string, so the cost grows with the number of timers.
void TimerSystem::StoreTimers() {
    Engine::PlayerPrefs::SetString(TimersPreferenceKey, MetaKit::Json::Write(_timers));
}

void TimerSystem::StoreStates() {
    Engine::PlayerPrefs::SetString(StatesPreferenceKey, MetaKit::Json::Write(_timerStates));
}

// The tables are read separately. Unreadable states leave the definitions in place, and their
// timers start again from None; unreadable definitions also cost the states, which the pruning
// below drops. With nothing stored yet, the "{}" default gives empty tables.
void TimerSystem::Load() {
    // Damaged preferences lose the timers rather than the game: the system starts without them.
    try {
        _timers = MetaKit::Json::Parse<Engine::Dictionary<std::string, TimerData>>(
            Engine::PlayerPrefs::GetString(TimersPreferenceKey, "{}"));
    } catch (const std::exception& error) {
        _logger->Error("[TimerSystem] the stored timers cannot be read, starting without them: {0}",
                       error.what());
        _timers.Clear();
    }
    try {
        _timerStates = MetaKit::Json::Parse<Engine::Dictionary<std::string, TimerState>>(
            Engine::PlayerPrefs::GetString(StatesPreferenceKey, "{}"));
    } catch (const std::exception& error) {
        _logger->Error("[TimerSystem] the stored timer states cannot be read, starting without them: {0}",
                       error.what());
        _timerStates.Clear();
    }
    // Clamped before any tick can use the values, since OnTick adds and subtracts them without
    // overflow checks.
    for (auto& [id, data] : _timers) {
        HoldToRange(*_logger, TimersPreferenceKey, id, "duration", data.Duration);
        HoldToRange(*_logger, TimersPreferenceKey, id, "cooldown", data.Cooldown);
    }
    for (auto& [id, state] : _timerStates) {
        HoldToRange(*_logger, StatesPreferenceKey, id, "time_left", state.TimeLeft);
        HoldToRange(*_logger, StatesPreferenceKey, id, "completed_time", state.CompletedTime);
        HoldToRange(*_logger, StatesPreferenceKey, id, "start_time", state.StartTime);
    }
    // A state without a definition has nothing to run it, so it is dropped.
    for (const std::string& id : _timerStates.Keys()) {
        if (!_timers.ContainsKey(id)) {
            _timerStates.Remove(id);
        }
    }
    for (const auto& [id, data] : _timers) {
        // Called for its side effect: a definition whose state is missing gets a fresh one, with a
        // warning.
        StateOf(data);
    }
}

}  // namespace TembuPavro::Systems
