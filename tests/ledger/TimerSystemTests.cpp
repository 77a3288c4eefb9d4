/*
 * Checks the timer system mostly by handing OnTick chosen times, so that runs, cooldowns and
 * deadlines can be followed to the second. A registered timer has the status None until its first
 * tick starts it; later ticks compare the given time with the stored start or completion time and
 * do not count calls. Timers and their states are kept in PlayerPrefs, so a second system made by
 * MakeTimers takes over what the first one saved. Tests of damaged data write the preferences
 * before they call MakeTimers, because they are read there.
 */
#include "ledger/timers/TimerSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using MetaKit::LogSeverity;
using TembuPavro::Systems::TimerData;
using TembuPavro::Systems::TimerState;
using TembuPavro::Systems::TimerStatus;
using TembuPavro::Systems::TimerSystem;

constexpr int64_t T = 1767225600;  // the fixture's wall clock, in seconds

class TimerSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _timers = MakeTimers();
    }

    // Each call builds a new system over the same preferences, so calling it again stands for
    // reopening the application. Initialisation must finish at once, as no frame is stepped for
    // it.
    std::shared_ptr<TimerSystem> MakeTimers(bool startPaused = false) {
        auto               timers = std::make_shared<TimerSystem>(_logger, startPaused);
        Engine::Task<void> init = timers->InitializeAsync();
        EXPECT_TRUE(init.IsCompletedSuccessfully());
        return timers;
    }

    // Records what the timer's callbacks receive, as text.
    void Record(TimerSystem& timers, const std::string& id) {
        // Both callbacks write to the same list, so the tests also check the order in which ticks
        // and state changes arrive. States are recorded by number: 1 is Running and 3 is
        // Completed.
        timers.SubscribeToTimerTick(id, [this](int64_t left, const std::string&) {
            _heard.push_back("tick " + std::to_string(left));
        });
        timers.SubscribeToTimerStateChange(id, [this](const TimerState& state) {
            _heard.push_back("state " + std::to_string(static_cast<int>(state.Status)));
        });
    }

    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<TimerSystem>           _timers;
    std::vector<std::string>               _heard;
};

TEST_F(TimerSystemTest, TimerStartsOnTheFirstTickCountsDownAndCompletes) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    Record(*_timers, "t");
    // The first tick starts the run and reports the state but no time left. After that the
    // callback gets 10 less the seconds since the start: 9, 1 and 0. The last tick reports its 0
    // before the completion, and the tick at T + 11 reports nothing more.
    _timers->OnTick(T);
    _timers->OnTick(T + 1);
    _timers->OnTick(T + 9);
    _timers->OnTick(T + 10);
    _timers->OnTick(T + 11);
    EXPECT_EQ(_heard, (std::vector<std::string>{"state 1", "tick 9", "tick 1", "tick 0", "state 3"}));
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Completed);
}

TEST_F(TimerSystemTest, RunGoesOnWhileTheApplicationIsClosed) {
    _timers->RegisterTimer(TimerData{"t", 30, false, 0});
    _timers->OnTick(T);
    // The start time is saved together with the status, which is what lets another system go on
    // with the run. The number in the text is T.
    EXPECT_NE(
        Engine::PlayerPrefs::GetString(TimerSystem::StatesPreferenceKey)
            .find(
                R"({"t":{"id":"t","status":"Running","time_left":30,"completed_time":0,"start_time":1767225600}})"),
        std::string::npos);
    std::shared_ptr<TimerSystem> reopened = MakeTimers();
    Record(*reopened, "t");
    // The first tick after reopening works from the saved start: 30 - 100 = -70. The time left is
    // passed on below zero, and the timer completes on the same tick.
    reopened->OnTick(T + 100);
    EXPECT_EQ(_heard, (std::vector<std::string>{"tick -70", "state 3"}));
}

TEST_F(TimerSystemTest, AutoRestartWaitsItsCooldown) {
    _timers->RegisterTimer(TimerData{"t", 2, true, 5});
    _timers->OnTick(T);      // running
    _timers->OnTick(T + 2);  // completed
    _timers->OnTick(T + 3);  // cooldown from T + 2
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Cooldown);
    EXPECT_EQ(_timers->GetTimerState("t")->CompletedTime, T + 2);
    // The cooldown counts from the completion at T + 2, not from the tick at T + 3 that noticed
    // it. It therefore ends at T + 7, and at T + 6 only 4 of its 5 seconds have passed.
    _timers->OnTick(T + 6);
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Cooldown);
    _timers->OnTick(T + 7);
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Running);
    EXPECT_EQ(_timers->GetTimerState("t")->StartTime, T + 7);
}

TEST_F(TimerSystemTest, MisuseIsLoggedAndChangesNothing) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    // Registering an id again must leave the first timer as it was, so the duration stays 10 and
    // not 99.
    _timers->RegisterTimer(TimerData{"t", 99, false, 0});
    EXPECT_EQ(_timers->GetTimerData("t")->Duration, 10);
    struct Case {
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the timer system as their argument.
        void (*call)(TimerSystem&);
        LogSeverity severity;
        const char* message;
    };
    // The first entry calls nothing because the second registration above has already logged its
    // message. "t" has not been ticked, so it is neither running nor paused, and "x" was not
    // registered.
    const Case cases[] = {
        {[](TimerSystem&) {}, LogSeverity::Error, "Timer with id t already exists, cannot register .."},
        {[](TimerSystem& s) { s.PauseTimer("t"); }, LogSeverity::Warning,
         "Timer with id t is not running, cannot pause .."},
        {[](TimerSystem& s) { s.ResumeTimer("t"); }, LogSeverity::Warning,
         "Timer with id t is not paused, cannot resume .."},
        {[](TimerSystem& s) { s.PauseTimer("x"); }, LogSeverity::Error,
         "Timer with id x does not exist, cannot pause .."},
        {[](TimerSystem& s) { s.ResumeTimer("x"); }, LogSeverity::Error,
         "Timer with id x does not exist, cannot resume .."},
        {[](TimerSystem& s) { s.ClearTimer("x"); }, LogSeverity::Warning,
         "Timer with id x does not exist, cannot clear .."},
        {[](TimerSystem& s) { s.UpdateTimerDuration("x", 1); }, LogSeverity::Error,
         "Timer with id x does not exist, cannot update duration .."},
    };
    for (const Case& c : cases) {
        c.call(*_timers);
        EXPECT_TRUE(_logger->Contains(c.severity, c.message)) << c.message;
    }
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::None);
}

TEST_F(TimerSystemTest, PausingKeepsTheDeadline) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    _timers->OnTick(T);
    _timers->PauseTimer("t");
    // The deadline was T + 10, but a paused timer does not complete however late the tick is.
    _timers->OnTick(T + 20);
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Paused);
    // Resuming does not move the start, so time spent paused counts as run: at T + 21 the 10
    // seconds are long over and the next tick completes the timer.
    _timers->ResumeTimer("t");
    _timers->OnTick(T + 21);
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Completed);
    _timers->PauseTimer("t");
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "Timer with id t is not running, cannot pause .."));
}

TEST_F(TimerSystemTest, SkipClampsAtZeroAndTheTimerCompletesNextTick) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    std::vector<int64_t> durations;
    _timers->SubscribeToTimerDurationUpdates(
        "t", [&durations](const TimerData& data, const TimerState&) { durations.push_back(data.Duration); });
    _timers->OnTick(T);
    // The argument is the number of seconds to take off, not a new duration. 10 - 25 would be -15,
    // so the duration is held at 0, and the status changes on the next tick rather than here.
    _timers->UpdateRunningTimerDuration("t", 25);
    EXPECT_EQ(durations, (std::vector<int64_t>{0}));
    EXPECT_EQ(_timers->GetTimerState("t")->TimeLeft, 0);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info,
                                  "Timer with id t has been skipped by 25 seconds . time left is 0"));
    _timers->OnTick(T + 1);
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Completed);
}

TEST_F(TimerSystemTest, DurationUpdateStartsANewRunLengthensOrKeepsThePausedDeadline) {
    _timers->RegisterTimer(TimerData{"fresh", 10, false, 0});
    // The update below takes its start from the wall clock and not from the last tick, so the
    // clock has to be set first.
    Engine::WallClock::SetUtcNowMs((T + 50) * 1000);
    // For a timer that has not started, the new duration replaces the old one and the run begins
    // at once: 5 seconds from T + 50, so it is still running at T + 54.
    _timers->UpdateTimerDuration("fresh", 5);
    EXPECT_EQ(_timers->GetTimerState("fresh")->StartTime, T + 50) << "a timer never started runs from now";
    _timers->OnTick(T + 54);
    EXPECT_EQ(_timers->GetTimerState("fresh")->Status, TimerStatus::Running);
    // On a running timer the same call adds to the duration: 5 + 5 = 10, which moves the end from
    // T + 55 to T + 60.
    _timers->UpdateTimerDuration("fresh", 5);
    _timers->OnTick(T + 59);
    EXPECT_EQ(_timers->GetTimerState("fresh")->Status, TimerStatus::Running) << "lengthened to 10";
    _timers->OnTick(T + 60);
    EXPECT_EQ(_timers->GetTimerState("fresh")->Status, TimerStatus::Completed);
    // On a completed timer the value replaces the duration again, so it is 3 and not 13, and a new
    // run begins.
    _timers->UpdateTimerDuration("fresh", 3);
    EXPECT_EQ(_timers->GetTimerData("fresh")->Duration, 3);
    EXPECT_EQ(_timers->GetTimerState("fresh")->Status, TimerStatus::Running);
}

TEST_F(TimerSystemTest, ClearedIdStartsAfreshWithoutItsOldSubscribers) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    Record(*_timers, "t");
    _timers->ClearTimer("t");
    EXPECT_EQ(_timers->GetTimerState("t"), nullptr);
    _timers->RegisterTimer(TimerData{"t", 4, false, 0});
    _timers->OnTick(T);
    // The tick moved the new timer to Running, which would have been heard as "state 1" if the old
    // subscribers had outlived the clearing.
    EXPECT_TRUE(_heard.empty());
    EXPECT_EQ(_timers->GetTimerState("t")->Status, TimerStatus::Running);
}

TEST_F(TimerSystemTest, FrameHookTicksOncePerSecondAndNotWhilePausedOrUninitialised) {
    // This system is left without InitializeAsync, so its updates must do nothing.
    auto idle = std::make_shared<TimerSystem>(_logger, false);
    idle->RegisterTimer(TimerData{"t", 10, false, 0});
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    auto paused = MakeTimers(true);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info,
                                  "[TimerSystem] is starting paused, dont forget to call ResumeSystem() .."));
    int ticks = 0;
    // Despite its name, the counter counts state changes. In this span the one change is from None
    // to Running.
    _timers->OnTimerStateChanged.Subscribe([&ticks](const TimerData&, const TimerState&) { ++ticks; });
    for (int frame = 0; frame < 130; ++frame) {  // a little over two seconds
        StepFrames(1);
        _timers->OnUpdate();
        idle->OnUpdate();
        paused->OnUpdate();
    }
    EXPECT_EQ(ticks, 1) << "registration to running takes one tick";
    EXPECT_EQ(_timers->GetTimerState("t")->TimeLeft, 9) << "the second tick counted one second";
    EXPECT_EQ(idle->GetTimerState("t")->Status, TimerStatus::None);
    EXPECT_EQ(paused->GetTimerState("t")->Status, TimerStatus::None);
}

TEST_F(TimerSystemTest, FailingCallbackIsLoggedAndTheOthersStillRun) {
    _timers->RegisterTimer(TimerData{"t", 10, false, 0});
    bool second = false;
    // The callback that throws is subscribed first, so the second can run only if the failure is
    // caught for each callback by itself.
    _timers->SubscribeToTimerStateChange(
        "t", [](const TimerState&) { throw Engine::InvalidOperationException("bad"); });
    _timers->SubscribeToTimerStateChange("t", [&second](const TimerState&) { second = true; });
    _timers->OnTick(T);
    EXPECT_TRUE(second);
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "Error invoking timer state callback for timer t .. bad .. Engine::InvalidOperationException"));
}

TEST_F(TimerSystemTest, DamagedPreferencesDoNotStopTheTick) {
    // The timer is stored but its states are unreadable, so the system has a timer without a
    // state. It must give it a fresh one, which the first tick then starts.
    Engine::PlayerPrefs::SetString(
        TimerSystem::TimersPreferenceKey,
        R"({"orphan":{"id":"orphan","duration":5,"auto_restart":false,"cooldown":0}})");
    Engine::PlayerPrefs::SetString(TimerSystem::StatesPreferenceKey, "{not json");
    std::shared_ptr<TimerSystem> timers = MakeTimers();
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Error, "[TimerSystem] the stored timer states cannot be read"));
    timers->OnTick(T);
    EXPECT_EQ(timers->GetTimerState("orphan")->Status, TimerStatus::Running);
}

// Durations and times past 2^40 seconds (a damaged or edited store) would overflow the tick's
// sums: each is held to that range, with a warning naming the preference, the timer and the field.
TEST_F(TimerSystemTest, StoredDurationsAndTimesPastTheirRangeAreHeldToItAndTheTickGoesOn) {
    // The first value is the largest a signed 64-bit integer holds, so adding any start time above
    // zero to it would overflow. Members left out here are accepted as missing.
    Engine::PlayerPrefs::SetString(TimerSystem::TimersPreferenceKey, R"({
        "run": {"id": "run", "duration": 9223372036854775807},
        "rest": {"id": "rest", "duration": 5, "auto_restart": true, "cooldown": -9223372036854775807}})");
    Engine::PlayerPrefs::SetString(TimerSystem::StatesPreferenceKey, R"({
        "run": {"id": "run", "status": "Running", "start_time": 9223372036854775807},
        "rest": {"id": "rest", "status": "Cooldown", "completed_time": -9223372036854775807}})");
    std::shared_ptr<TimerSystem> timers = MakeTimers();
    timers->OnTick(T);
    EXPECT_EQ(timers->GetTimerState("run")->Status, TimerStatus::Running);
    // Start and duration are both held to 2^40, so the run ends at 2^40 + 2^40 = 2^41, and the
    // time left is that less T.
    EXPECT_EQ(timers->GetTimerState("run")->TimeLeft, (int64_t{1} << 41) - T);
    // A cooldown of none or less restarts at once.
    EXPECT_EQ(timers->GetTimerState("rest")->Status, TimerStatus::Running);
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Warning,
                          "[TimerSystem] the saved \"tembu.pavro.timerSystem.timers\" gives timer [run] a "
                          "duration of 9223372036854775807, outside -1099511627776 to 1099511627776; "
                          "1099511627776 is used."));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "timer [run] a start_time of 9223372036854775807"));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "timer [rest] a cooldown of -9223372036854775807"));
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Warning, "timer [rest] a completed_time of -9223372036854775807"));
}

TEST_F(TimerSystemTest, StatusReadsFromItsNameOrItsNumber) {
    Engine::PlayerPrefs::SetString(TimerSystem::TimersPreferenceKey,
                                   R"({"a":{"id":"a","duration":5},"b":{"id":"b","duration":5}})");
    Engine::PlayerPrefs::SetString(TimerSystem::StatesPreferenceKey,
                                   R"({"a":{"id":"a","status":"Paused"},"b":{"id":"b","status":3}})");
    // No tick follows, so the statuses checked below are the ones read from the store.
    std::shared_ptr<TimerSystem> timers = MakeTimers();
    EXPECT_EQ(timers->GetTimerState("a")->Status, TimerStatus::Paused);
    EXPECT_EQ(timers->GetTimerState("b")->Status, TimerStatus::Completed);
}

}  // namespace
