/*
 * Drives a countdown by passing seconds to OnUpdate by hand, so no result depends on a real clock.
 * A Recorder subscribes to the timer before the test acts and keeps what it raises in one ordered
 * list, so a test can check the order and the absence of events as well as the state. The
 * formatting test needs no events and reads the text of timers that were never started.
 */
#include "ui_template/utils/Timer.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace TimerTests {
namespace {

using Lirra::Utils::Timer;
using Lirra::Utils::TimerState;
using ::testing::ElementsAre;

// Every event a timer raises, in order, with the display reports' values.
struct Recorder {
    // The handlers capture `this`, so a Recorder must stay where it was built, and the timer must
    // raise nothing once the Recorder is gone.
    explicit Recorder(Timer& timer) {
        timer.OnTimerStarted.Subscribe([this] { events.emplace_back("started"); });
        timer.OnTimerPaused.Subscribe([this] { events.emplace_back("paused"); });
        timer.OnTimerStopped.Subscribe([this] { events.emplace_back("stopped"); });
        timer.OnTimerFinished.Subscribe([this] { events.emplace_back("finished"); });
        // One entry goes into both number lists per display event, so index 1 belongs to the
        // second "display" entry, not to the second event.
        timer.OnDisplayTimer.Subscribe([this](double left, double progress, const std::string& text) {
            events.emplace_back("display " + text);
            lefts.push_back(left);
            progresses.push_back(progress);
        });
    }
    std::vector<std::string> events;
    std::vector<double>      lefts;
    std::vector<double>      progresses;
};

TEST(TimerTest, TenSecondsAdvancedByFourReportsEachStepAndFinishesOnTheThird) {
    Timer    timer("countdown", 10, true);
    Recorder recorder(timer);
    timer.Start();
    timer.OnUpdate(4);
    timer.OnUpdate(4);
    EXPECT_EQ(timer.State, TimerState::Started);
    timer.OnUpdate(4);
    EXPECT_EQ(timer.State, TimerState::Finished);
    EXPECT_THAT(recorder.events,
                ElementsAre("started", "display 00:06", "display 00:02", "display 00:00", "finished"));
    EXPECT_THAT(recorder.lefts, ElementsAre(6, 2, 0));
    ASSERT_EQ(recorder.progresses.size(), 3u);
    // Progress is elapsed time over the duration: 4/10, 8/10, then 12/10. The time left is held at
    // 0 on that last step, where 10 - 12 would give -2.
    EXPECT_DOUBLE_EQ(recorder.progresses[0], 0.4);
    EXPECT_DOUBLE_EQ(recorder.progresses[1], 0.8);
    EXPECT_DOUBLE_EQ(recorder.progresses[2], 1.2);  // not clamped
    // A finished timer is not advanced any more.
    timer.OnUpdate(4);
    EXPECT_EQ(recorder.events.size(), 5u);
}

struct FormatCase {
    double      left;
    bool        colons;
    const char* text;
};

// An idle timer has its whole duration left, so the constructor argument is the time formatted.
// Fractions are cut, not rounded: 59.9 gives 59. From one hour up the letter style drops the
// seconds (3725 s is 1 h 2 m 5 s), and from one day up the colon style starts with the days.
TEST(TimerTest, FormattedTimeShowsTheLargestUnitsInBothStyles) {
    const FormatCase cases[] = {
        {3725, true, "01:02:05"},   {3725, false, "01h 02m"},      {59.9, true, "00:59"},
        {59.9, false, "0m 59s"},    {429, true, "07:09"},          {429, false, "7m 09s"},
        {104827, true, "01:05:07"}, {104827, false, "1d 05h 07m"},  // 1 d 5 h 7 m 7 s
        {0, true, "00:00"},         {0, false, "0m 00s"},
    };
    for (const FormatCase& c : cases) {
        const Timer timer("t", c.left, c.colons);
        // The streamed text names the failing row, as every row shares this line.
        EXPECT_EQ(timer.FormattedTime(), c.text) << c.left << (c.colons ? " colons" : " letters");
    }
}

TEST(TimerTest, StateChangesFollowTheirRules) {
    Timer    timer("t", 10, true);
    Recorder recorder(timer);
    // Pausing a timer that never ran only raises the event.
    timer.Pause();
    EXPECT_EQ(timer.State, TimerState::None);
    timer.Stop();  // nothing to stop
    EXPECT_EQ(timer.State, TimerState::None);

    timer.Start();
    timer.OnUpdate(3);
    timer.Start();  // already running: nothing
    // 10 - 3 = 7; a second Start that reset the timer would show 10 here.
    EXPECT_DOUBLE_EQ(timer.LeftTime(), 7);
    timer.Pause();
    EXPECT_EQ(timer.State, TimerState::Paused);
    timer.OnUpdate(5);  // paused: nothing
    EXPECT_DOUBLE_EQ(timer.LeftTime(), 7);
    // Starting again begins from zero: there is no resume.
    timer.Start();
    EXPECT_DOUBLE_EQ(timer.LeftTime(), 10);
    timer.Stop();
    EXPECT_EQ(timer.State, TimerState::Stopped);
    timer.OnUpdate(5);
    // The full 10 comes from the last Start, as the timer was stopped before any further advance.
    EXPECT_DOUBLE_EQ(timer.LeftTime(), 10);
    // Silent calls leave no entry: Stop on the idle timer, Start while running, and the updates
    // while paused or stopped.
    EXPECT_THAT(recorder.events,
                ElementsAre("paused", "started", "display 00:07", "paused", "started", "stopped"));
}

TEST(TimerTest, RestartRunsAgainFromZeroSilentlyKeepingTheDurationForMinusOne) {
    Timer    timer("t", 10, true);
    Recorder recorder(timer);
    timer.Restart(-1);
    EXPECT_EQ(timer.State, TimerState::Started);
    EXPECT_DOUBLE_EQ(timer.TotalSeconds, 10);
    timer.OnUpdate(12);
    EXPECT_EQ(timer.State, TimerState::Finished);
    // Restart also leads out of Finished, a state in which OnUpdate does nothing.
    timer.Restart(30);
    EXPECT_EQ(timer.State, TimerState::Started);
    EXPECT_DOUBLE_EQ(timer.TotalSeconds, 30);
    EXPECT_DOUBLE_EQ(timer.LeftTime(), 30);
    EXPECT_THAT(recorder.events, ElementsAre("display 00:00", "finished"));
}

TEST(TimerTest, AZeroDurationFinishesAtTheFirstAdvanceWithProgressOne) {
    Timer    timer("t", 0, true);
    Recorder recorder(timer);
    timer.Start();
    // An advance of 0 is enough, because no time is left to begin with.
    timer.OnUpdate(0);
    EXPECT_EQ(timer.State, TimerState::Finished);
    // Elapsed over duration would be 0/0 here, which is not a number, so the timer has to report 1
    // for this case itself.
    EXPECT_THAT(recorder.progresses, ElementsAre(1.0));
    EXPECT_THAT(recorder.events, ElementsAre("started", "display 00:00", "finished"));
}

}  // namespace
}  // namespace TimerTests
