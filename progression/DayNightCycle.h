#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameplayTutorialConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweener.h"
#include "progression/DayNightCycleColors.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Image;
class TextLabel;
}  // namespace Engine
namespace Quorvella::Systems::Sound {
class SoundManager;
}  // namespace Quorvella::Systems::Sound

namespace QuorVella {

class SaveSystem;

// The centre's day clock: every map scene runs one. A day lasts DayDuration seconds (90) while
// the centre is open; at its end the day is reported, the game saves and night falls, and the
// night lasts until the player stands out the day-night switch, which starts the next day. A new
// game stays in daytime, without a countdown, until its first machine is opened.
//
// The time state is shared statically so that any component can read whether it is day, the day
// number and the day length without a reference to the clock; the state outlives a scene and is
// overwritten by the next map's clock. Devices, customers, queues, the energy system and the
// boosters hang their day and night behaviour on the three hooks: they subscribe while they are
// enabled and unsubscribe with the token when they are disabled or destroyed. A hook with no
// subscriber does nothing.
//
// The state and the day number are kept in the map's saved document ("DayStatus", "DayCount").
// A day is never resumed part-way: after a restart in daytime the same day starts again at full
// length. A night survives restarts. One day runs at a time: a day starts only at night.
class DayNightCycle : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("DayNightCycle")

public:
    using Hook = Engine::Signal<>;

    static constexpr const char* DayStatusKey = "DayStatus";
    static constexpr const char* DayCountKey = "DayCount";
    static constexpr const char* OpenedMachineCountKey = "OpenedMachineCount";
    static constexpr const char* NewMachineOpenedEvent = "NewMachineOpened";
    static constexpr const char* EndOfDayEvent = "EndOfDay";  // payload: the clock, as DayNightCycle*
    static constexpr const char* DayMusic = "DayMusic";
    static constexpr const char* NightMusic = "NightMusic";
    static constexpr float       DefaultDayDuration = 90.0f;
    // The night tint begins at this share of the day and takes the rest of it.
    static constexpr float NightTintStart = 0.7f;
    static constexpr float NightTintShare = 0.3f;

    // Seconds of one day; every map's clock sets 90 when it is created.
    static inline float DayDuration = DefaultDayDuration;
    // Seconds left of the running day: full at every start of the day timer, lowered once a second.
    static inline float RemainingDayDuration = 0.0f;
    // The current day of this map; a new map starts at day 0.
    static inline int32_t      DayCounter = 0;
    static inline DayNightEnum CurrentTimeState = DayNightEnum::DayTime;

    static bool IsOnDay() { return CurrentTimeState == DayNightEnum::DayTime; }

    // Invoked when a day starts, and once when a clock is created in daytime.
    static inline Hook OnDayStart;
    // Invoked when night starts, also when a clock is created at night.
    static inline Hook OnNightStart;
    // Invoked each time the day timer (the drained day bar) starts.
    static inline Hook OnDayDurationStart;

    // A new day length for the debug pages: refused in the production environment. The running
    // day keeps its countdown; the new length applies from the next start of the day timer, and
    // the running day's bar is drawn against it from now on.
    static void SetDayDuration(float duration);

    // The state of a process that has not created a clock yet, with no subscriber on any hook.
    static void ResetStaticsForTests();

    void Reflect(Engine::Fields& fields) override;
    // The creation: reads the saved state and applies it (see the class comment).
    void Awake() override;
    // The first frame: the music of the current state.
    void Start() override;
    void OnDestroy() override;

    // Only "NewMachineOpened", only while the game waits for its first machine.
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Starts the next day; bound to the day-night switch. Refused (with a warning) by day.
    void DayStart();
    // Starts the day routine; refused while one runs.
    void ChangeToNight();

    // The day routine (countdown, end of day, save) runs.
    bool IsDayRunning() const { return _dayRoutine.IsRunning(); }
    // A new game's first day waits for the first machine.
    bool IsWaitingForFirstMachine() const { return _waitingForFirstMachine; }
    // The local countdown the bar is drawn from, in seconds of scaled time.
    float              BarCountdown() const { return _barCountdown; }
    const std::string& MapId() const { return _mapId; }

    DayNightCycleColors            dayNightCycleColors;
    Engine::Ref<Engine::Image>     dayNightTimerBar;
    Engine::Ref<Engine::TextLabel> dayTextOnSlider;

private:
    void    SetDayNightState();
    void    StartDay();  // the countdown of a day already counted: full time, the bar, the routine
    void    StartFillTimerBar();
    void    NightStart();
    void    EndOfDayProcedures();
    void    SetDayLabel();
    void    DayMusicSequence();
    void    NightMusicSequence();
    int32_t OpenedMachineCountOnAllMap() const;
    void    StopListening();

    Engine::Routine    DayNightTransition();
    Engine::Task<void> DayStartAsync();

    Engine::Ref<Quorvella::Systems::Sound::SoundManager> _soundManager;
    std::weak_ptr<SaveSystem>                            _saveSystem;
    std::string                                          _mapId;
    Tweening::Tweener                                    _fillBarTween;
    float                                                _barCountdown = 0;  // seconds
    float                                                _barTweenValue = 0;
    Engine::Coroutine                                    _dayRoutine;
    bool                                                 _waitingForFirstMachine = false;
    Engine::SignalToken                                  _switchToken;
};

}  // namespace QuorVella
