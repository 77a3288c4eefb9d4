#pragma once

#include "ledger/timers/IReceivesEngineUpdate.h"
#include "ledger/timers/TimerCallbacks.h"
#include "ledger/timers/TimerData.h"
#include "ledger/timers/TimerState.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace MetaKit {
class ILogger;
}

namespace TembuPavro::Systems {

// Named countdown timers that survive restarts: definitions and states live in the device
// preferences as JSON, and a timer counts whole seconds of UTC wall-clock time, so it runs on while
// the application is closed. A timer moves by at most one status per tick (None -> Running ->
// Completed -> Cooldown or Running again when it restarts by itself).
//
// Its owner calls OnUpdate once per frame; the system turns that into one tick per second of
// engine time while it is initialised and not paused. Subscriptions are per timer id and may be
// made before the timer exists; every callback and event runs over a copy of its list, and a
// failing one is logged while the others still run.
class TimerSystem : public MetaKit::IGlobalSystem, public Utils::IReceivesEngineUpdate {
public:
    static constexpr const char* TimersPreferenceKey = "tembu.pavro.timerSystem.timers";
    static constexpr const char* StatesPreferenceKey = "tembu.pavro.timerSystem.state";

    using TickCallback = std::function<void(int64_t timeLeft, const std::string& timerId)>;
    using StateCallback = std::function<void(const TimerState& state)>;
    using DurationCallback = std::function<void(const TimerData& data, const TimerState& state)>;

    TimerSystem(std::shared_ptr<MetaKit::ILogger> logger, bool startPaused);

    std::string Name() const override { return "TimerSystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Loads both maps from the preferences, replacing what is in memory.
    Engine::Task<void> InitializeAsync() override;
    // Fails with the same error.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    void OnUpdate() override;
    // One tick at `currentTime` (UTC unix seconds); OnUpdate calls it once per second.
    void OnTick(int64_t currentTime);

    // No ticks while paused.
    void PauseSystem() { _isPaused = true; }
    void ResumeSystem() { _isPaused = false; }
    bool IsPaused() const { return _isPaused; }

    // A second timer under an id already registered is refused (logged).
    void RegisterTimer(TimerData timerData);
    // The live records, or none; valid until the next registration.
    TimerState*                                        GetTimerState(const std::string& timerId);
    TimerData*                                         GetTimerData(const std::string& timerId);
    const Engine::Dictionary<std::string, TimerData>&  Timers() const { return _timers; }
    const Engine::Dictionary<std::string, TimerState>& TimerStates() const { return _timerStates; }

    // Starts a new run of `duration` seconds for a timer that is not running (completed, not yet
    // started or cooling down), lengthens a running one by `duration`, and resumes a paused one
    // towards its old deadline.
    void UpdateTimerDuration(const std::string& timerId, int64_t duration);
    // Shortens a running timer by `duration` seconds (not below 0), as a skip.
    void UpdateRunningTimerDuration(const std::string& timerId, int64_t duration);
    void PauseTimer(const std::string& timerId);
    void ResumeTimer(const std::string& timerId);
    // Removes the timer and every subscription to it.
    void ClearTimer(const std::string& timerId);

    Engine::SignalToken SubscribeToTimerTick(const std::string& timerId, TickCallback callback);
    bool                UnsubscribeFromTimerTick(const std::string& timerId, Engine::SignalToken token);
    Engine::SignalToken SubscribeToTimerStateChange(const std::string& timerId, StateCallback callback);
    bool UnsubscribeFromTimerStateChange(const std::string& timerId, Engine::SignalToken token);
    Engine::SignalToken SubscribeToTimerDurationUpdates(const std::string& timerId,
                                                        DurationCallback   callback);
    bool UnsubscribeFromTimerDurationUpdates(const std::string& timerId, Engine::SignalToken token);

    TimerCallbacks<const TimerData&>                    OnTimerRegistered;    // after a registration
    TimerCallbacks<const TimerData&, const TimerState&> OnTimerStateChanged;  // after each status change

private:
    void AnnounceStateChange(const std::string& timerId);
    void AnnounceTick(const std::string& timerId);
    void AnnounceDurationChange(const std::string& timerId);
    // Logs a failing subscriber with `message`, which names the timer, the error and its type.
    void LogCallbackFailure(const char* what, const std::string& timerId, std::exception_ptr error);
    // A definition whose state went missing (damaged preferences) starts again as if just registered.
    TimerState& StateOf(const TimerData& data);
    void        StoreTimers();
    void        StoreStates();
    void        Load();

    std::shared_ptr<MetaKit::ILogger>           _logger;
    bool                                        _isInitialized = false;
    double                                      _lastUpdateTime = 0;  // engine seconds of the last tick
    bool                                        _isPaused = false;
    Engine::Dictionary<std::string, TimerData>  _timers;
    Engine::Dictionary<std::string, TimerState> _timerStates;  // one per definition, same id
    // Looked up by id only.
    std::map<std::string, TimerCallbacks<int64_t, const std::string&>>         _timerTickCallbacks;
    std::map<std::string, TimerCallbacks<const TimerState&>>                   _timerStateCallbacks;
    std::map<std::string, TimerCallbacks<const TimerData&, const TimerState&>> _timerDurationUpdatedCallbacks;
};

}  // namespace TembuPavro::Systems
