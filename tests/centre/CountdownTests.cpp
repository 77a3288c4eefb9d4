/*
 * Checks the countdown's clock text on fixed time spans, then its timer on stepped frames. The
 * fixture wires a label and a fill image into one countdown and counts its completion events, so
 * each test can compare text, fill and completions after a known amount of time.
 */
#include "centre/ui/Countdown.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using QuorVella::Countdown;

TEST(CountdownText, TheRestReadsAsAClockWithHoursCountingOnPastADay) {
    struct Case {
        int         days, hours, minutes, seconds;
        const char* text;
    };
    // Days fold into the hours, so 1 day and 2 hours read as 26. The hours field appears only when
    // it is not zero: one hour gives 01:00:00, while 59 seconds give 00:59.
    const std::vector<Case> cases = {
        {1, 2, 3, 4, "26:03:04"}, {0, 0, 0, 59, "00:59"}, {0, 0, 1, 1, "01:01"},
        {0, 1, 0, 0, "01:00:00"}, {0, 0, 0, 0, "00:00"},  {2, 0, 0, 5, "48:00:05"},
    };
    for (const Case& each : cases) {
        const TimeSpan rest(each.days, each.hours, each.minutes, each.seconds);
        EXPECT_EQ(Countdown::FormatRest(rest), each.text) << each.text;
    }
}

class CountdownTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Engine::GameObject* const badge = Engine::GameObject::Create("Badge");
        _countdown = badge->AddComponent<Countdown>();
        _text = Engine::GameObject::Create("Text", badge->transform())->AddComponent<Engine::TextLabel>();
        _fill = Engine::GameObject::Create("Fill", badge->transform())->AddComponent<Engine::Image>();
        _countdown->countdownText = _text;
        _countdown->slider = _fill;
        // Counts instead of setting a flag, so a second completion of the same timer would show.
        _countdown->CountdownCompleted.Subscribe([this]() { ++_completions; });
    }

    Countdown*         _countdown = nullptr;
    Engine::TextLabel* _text = nullptr;
    Engine::Image*     _fill = nullptr;
    int                _completions = 0;
};

TEST_F(CountdownTest, AnEndThatIsNotAfterNowIsRefusedAndTheEarlierTimerKeepsCounting) {
    // The capture has to exist before the refused call, or the error would go unseen.
    Engine::LogCapture log;
    // The end comes first and the start second, so this timer would end ten seconds before it
    // begins.
    _countdown->SetTimer(DateTime::UtcNow(), DateTime::UtcNow().AddSeconds(-10));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "countdown value wrong: Badge"));
    EXPECT_FALSE(_countdown->TimerStarted());

    const DateTime end = DateTime::UtcNow().AddSeconds(90);
    _countdown->SetTimer(end, DateTime::UtcNow());
    // Refused while a good timer runs: the 90-second end must survive it.
    _countdown->SetTimer(DateTime::UtcNow().AddSeconds(-1), DateTime::UtcNow());
    EXPECT_TRUE(_countdown->TimerStarted());
    EXPECT_EQ(_countdown->EndTime(), end);
}

TEST_F(CountdownTest, ItCountsDownDrainsItsFillAndCompletesOnce) {
    const DateTime start = DateTime::UtcNow();
    // The extra half second keeps the checks away from a whole-second boundary. After one second
    // 3.5 remain, which reads 00:03 even if the clock is slightly off.
    _countdown->SetTimer(start.AddSeconds(4.5), start);
    EXPECT_DOUBLE_EQ(_countdown->TotalSecondsOfTimer(), 4.5);
    EXPECT_FLOAT_EQ(_fill->fillAmount(), 1.0f);

    StepFrames(10, 0.1f);  // one second
    EXPECT_EQ(_text->text(), "00:03");
    EXPECT_NEAR(_fill->fillAmount(), 3.5f / 4.5f, 0.02f);
    EXPECT_EQ(_completions, 0);

    // Five seconds have now passed in all, beyond the 4.5 of the timer, so the frames after its
    // end would reveal a repeated completion.
    StepFrames(40, 0.1f);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(_text->text(), "00:00");
    EXPECT_FALSE(_countdown->TimerStarted());

    // A new timer restarts the idle countdown.
    _countdown->SetTimer(DateTime::UtcNow().AddSeconds(65.5), DateTime::UtcNow());
    // Two frames take 0.2 seconds from 65.5, and the remaining 65.3 read as 01:05.
    StepFrames(2, 0.1f);
    EXPECT_EQ(_text->text(), "01:05");
    EXPECT_EQ(_completions, 1);
}

}  // namespace
}  // namespace CentreTests
