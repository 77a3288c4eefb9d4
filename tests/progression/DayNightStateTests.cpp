/*
 * Exercises the static state and hooks of DayNightCycle directly, with no scene loaded. That state
 * belongs to the process rather than to a clock object, so a value or subscriber left by one test
 * stays until something resets it.
 */
#include "progression/DayNightCycle.h"
#include "tests/support/GlobalState.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;

// The first expectation comes before any write, so the test relies on starting from the default
// state.
TEST(DayNightState, IsOnDayFollowsTheTimeState) {
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;
    EXPECT_TRUE(DayNightCycle::IsOnDay());
}

TEST(DayNightState, EachHookCallsItsOwnSubscribersInOrderUntilTheyLeave) {
    std::string               calls;
    // Only this subscription keeps its token, because it is the one removed later.
    const Engine::SignalToken first = DayNightCycle::OnDayStart.Subscribe([&] { calls += "d1 "; });
    DayNightCycle::OnDayStart.Subscribe([&] { calls += "d2 "; });
    DayNightCycle::OnNightStart.Subscribe([&] { calls += "n "; });
    DayNightCycle::OnDayDurationStart.Subscribe([&] { calls += "t "; });

    DayNightCycle::OnDayStart.Invoke();
    DayNightCycle::OnNightStart.Invoke();
    DayNightCycle::OnDayDurationStart.Invoke();
    // One string records both who ran and when: d1 precedes d2 as subscribed, and neither n nor t
    // comes from the day hook.
    EXPECT_EQ(calls, "d1 d2 n t ");

    EXPECT_TRUE(DayNightCycle::OnDayStart.Unsubscribe(first));
    calls.clear();
    DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(calls, "d2 ");
}

// A new process starts with no clock: day 0 by day, a 90-second day and no subscriber left by the
// components of the process before.
TEST(DayNightState, ANewProcessForgetsTheStateAndTheSubscribers) {
    int calls = 0;
    DayNightCycle::OnDayStart.Subscribe([&] { ++calls; });
    DayNightCycle::OnNightStart.Subscribe([&] { ++calls; });
    DayNightCycle::OnDayDurationStart.Subscribe([&] { ++calls; });
    // Each value differs from its default, so a reset that skipped one would show below.
    DayNightCycle::DayDuration = 30.0f;
    DayNightCycle::RemainingDayDuration = 12.0f;
    DayNightCycle::DayCounter = 4;
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;

    TestSupport::RestartProcess();

    // Invoking a hook without subscribers must be harmless; had all three survived, calls would be
    // 3.
    DayNightCycle::OnDayStart.Invoke();
    DayNightCycle::OnNightStart.Invoke();
    DayNightCycle::OnDayDurationStart.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DayNightCycle::DayDuration, 90.0f);
    EXPECT_EQ(DayNightCycle::RemainingDayDuration, 0.0f);
    EXPECT_EQ(DayNightCycle::DayCounter, 0);
    EXPECT_TRUE(DayNightCycle::IsOnDay());
}

}  // namespace
