#pragma once

#include "foundation/save_and_scenes/GameplayTutorialConfig.h"
#include "platform/engine/Signal.h"

#include <cstdint>

namespace QuorVella {

// The centre's day clock. Its time state is shared statically so that any component can read
// whether it is day, the day number and the day length without a reference to the clock; the state
// outlives a scene and is overwritten by the next map's clock.
//
// Devices, customers, queues, the energy system and the boosters hang their day and night
// behaviour on the three hooks: they subscribe while they are enabled and unsubscribe with the
// token when they are disabled or destroyed. A hook with no subscriber does nothing.
class DayNightCycle {
public:
    using Hook = Engine::Signal<>;

    // Seconds of one day; every map's clock sets 90 when it is created.
    static inline float DayDuration = 90.0f;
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

    // The state of a process that has not created a clock yet, with no subscriber on any hook.
    static void ResetStaticsForTests() {
        DayDuration = 90.0f;
        RemainingDayDuration = 0.0f;
        DayCounter = 0;
        CurrentTimeState = DayNightEnum::DayTime;
        OnDayStart.Clear();
        OnNightStart.Clear();
        OnDayDurationStart.Clear();
    }
};

}  // namespace QuorVella
