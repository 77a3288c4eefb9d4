#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/ProgressionReport.h"
#include "tests/progression/DayNightFixture.h"

#include <any>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;

class DayNightCycleTest : public DayNightFixture {};

// A new game waits by day, without a countdown, for its first machine; the machine starts the
// countdown of the day already announced; the day ends, is reported as day 0 and saved, and night
// falls with the switch shown at its full cost.
TEST_F(DayNightCycleTest, ANewGameWaitsForItsFirstMachineThenRunsTheDayIntoTheNight) {
    std::vector<int32_t> endedDays;
    LoadDayMap();
    struct EndOfDayListener final : QuorVella::IEventListener {
        std::vector<int32_t>* days;
        void                  OnEvent(std::string_view, const std::any& data) override {
            days->push_back(std::any_cast<DayNightCycle*>(data) == DayNightFixture::Clock()
                                                 ? DayNightCycle::DayCounter
                                                 : -1);
        }
    } listener;
    listener.days = &endedDays;
    QuorVella::EventManager::Instance()->AddListener(DayNightCycle::EndOfDayEvent, &listener);

    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_TRUE(Clock()->IsWaitingForFirstMachine());
    EXPECT_EQ(dayStarts, 1);
    EXPECT_EQ(timerStarts, 0);
    EXPECT_EQ(MapInt(DayNightCycle::DayStatusKey), 0);
    EXPECT_EQ(MapInt(DayNightCycle::DayCountKey), 0);
    EXPECT_EQ(DayLabel(), "0");
    EXPECT_FALSE(SwitchObject()->activeSelf());
    Advance(120);
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_FALSE(Clock()->IsDayRunning());
    EXPECT_FLOAT_EQ(BarFill(), 1.0f);
    EXPECT_TRUE(endedDays.empty());

    // Another event, or the event before the count rises, changes nothing.
    QuorVella::EventManager::Instance()->TriggerEvent(DayNightCycle::NewMachineOpenedEvent);
    EXPECT_TRUE(Clock()->IsWaitingForFirstMachine());
    OpenedMachines(1);
    QuorVella::EventManager::Instance()->TriggerEvent(DayNightCycle::NewMachineOpenedEvent);
    EXPECT_FALSE(Clock()->IsWaitingForFirstMachine());
    EXPECT_TRUE(Clock()->IsDayRunning());
    EXPECT_EQ(dayStarts, 1);
    EXPECT_EQ(timerStarts, 1);
    EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, 89.0f);  // the first second is under way

    Advance(45);
    EXPECT_NEAR(BarFill(), 0.5f, 0.01f);
    EXPECT_NEAR(DayNightCycle::RemainingDayDuration, 45.0f, 1.0f);
    Advance(44.5);
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_TRUE(endedDays.empty());
    Advance(1);
    EXPECT_EQ(endedDays, (std::vector<int32_t>{0}));
    Advance(1);
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    EXPECT_FALSE(Clock()->IsDayRunning());
    EXPECT_EQ(nightStarts, 1);
    EXPECT_EQ(MapInt(DayNightCycle::DayStatusKey), 1);
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    EXPECT_GT(_saves->LastSave(), 0);  // the day's save ran before the night
    ASSERT_TRUE(SwitchObject()->activeSelf());
    EXPECT_FLOAT_EQ(Switch()->RemainingTime(), kSwitchTime);

    const nlohmann::json report = QuorVella::ProgressionReportFields();
    EXPECT_EQ(report["day"], 0);
    EXPECT_EQ(report["day_state"], "Night");
    ASSERT_EQ(report["days"].size(), 1u);
    EXPECT_EQ(report["days"][0]["day"], 0);
    EXPECT_EQ(report["days"][0]["cash"], 0);
    EXPECT_EQ(endedDays.size(), 1u);  // reported once
    QuorVella::EventManager::Instance()->RemoveListener(DayNightCycle::EndOfDayEvent, &listener);
}

// Once any map has a machine, a map's day starts with its clock; the hooks of the creation see
// this map's day number, not the one the previous map left in the shared state.
TEST_F(DayNightCycleTest, WithAMachineOpenedTheDayStartsAtOnceWithThisMapsDayNumber) {
    OpenedMachines(1);
    MapDocument().SetData(DayNightCycle::DayCountKey, QuorVella::SaveValue(int32_t{4}));
    DayNightCycle::DayCounter = 9;  // what another map's clock left
    int32_t seenByTheHook = -1;
    DayNightCycle::OnDayStart.Subscribe([&seenByTheHook] { seenByTheHook = DayNightCycle::DayCounter; });
    DayNightCycle::DayDuration = 30;
    LoadDayMap();

    EXPECT_EQ(seenByTheHook, 4);
    EXPECT_EQ(DayLabel(), "4");
    EXPECT_FALSE(Clock()->IsWaitingForFirstMachine());
    EXPECT_TRUE(Clock()->IsDayRunning());
    EXPECT_EQ(dayStarts, 1);
    EXPECT_EQ(timerStarts, 1);
    EXPECT_FLOAT_EQ(DayNightCycle::DayDuration, 90.0f);           // every clock sets the day length again
    EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, 89.0f);  // the first second is under way
    EXPECT_FALSE(SwitchObject()->activeSelf());
}

// A map saved at night starts at night: the hook runs during the creation, the tint is there at
// once and the switch waits with its whole cost; nothing is counted until it is used.
TEST_F(DayNightCycleTest, AMapSavedAtNightStartsAtNightWithTheSwitchAtItsFullCost) {
    OpenedMachines(3);
    MapDocument().SetData(DayNightCycle::DayStatusKey, QuorVella::SaveValue(int32_t{1}));
    MapDocument().SetData(DayNightCycle::DayCountKey, QuorVella::SaveValue(int32_t{2}));
    LoadDayMap();

    EXPECT_EQ(nightStarts, 1);
    EXPECT_EQ(dayStarts, 0);
    EXPECT_EQ(timerStarts, 0);
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    EXPECT_FALSE(Clock()->IsDayRunning());
    EXPECT_NEAR(Saturation("Materials/Test/Wall"), 0.30f, 1e-4f);
    EXPECT_NEAR(Saturation("Materials/Test/Floor"), 0.25f, 1e-4f);
    ASSERT_TRUE(SwitchObject()->activeSelf());
    EXPECT_FLOAT_EQ(Switch()->RemainingTime(), kSwitchTime);
    Advance(200);
    EXPECT_EQ(DayNightCycle::DayCounter, 2);
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    EXPECT_TRUE(QuorVella::EndedDaysThisRun().empty());
}

// Standing out the switch starts exactly one day, with the next number; leaving it before the
// time is out restarts it. A day start by day (a scene control) is refused.
TEST_F(DayNightCycleTest, TheSwitchStartsExactlyOneDayAndLeavingItResetsIt) {
    OpenedMachines(1);
    LoadDayMap();
    EndTheDay();
    ASSERT_FALSE(DayNightCycle::IsOnDay());
    const int starts = dayStarts;

    Player()->transform()->set_position(glm::vec3(10, 0.1f, 0));
    Advance(1.2);
    EXPECT_LT(Switch()->RemainingTime(), kSwitchTime);
    LeaveSwitch();
    EXPECT_FLOAT_EQ(Switch()->RemainingTime(), kSwitchTime);
    EXPECT_FALSE(DayNightCycle::IsOnDay());

    const double stoodFrom = Engine::Time::timeAsDouble();
    StandOnSwitch();
    ASSERT_TRUE(DayNightCycle::IsOnDay());
    // The time cost, and the frames of 50 ms in which the trigger sees the player.
    EXPECT_GE(Engine::Time::timeAsDouble() - stoodFrom, kSwitchTime);
    EXPECT_LE(Engine::Time::timeAsDouble() - stoodFrom, kSwitchTime + 0.35);
    EXPECT_EQ(dayStarts, starts + 1);
    EXPECT_EQ(DayNightCycle::DayCounter, 1);
    EXPECT_EQ(DayLabel(), "1");
    EXPECT_EQ(MapInt(DayNightCycle::DayCountKey), 1);
    EXPECT_EQ(MapInt(DayNightCycle::DayStatusKey), 0);
    EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, 89.0f);
    EXPECT_FALSE(SwitchObject()->activeSelf());
    EXPECT_NEAR(Saturation("Materials/Test/Wall"), 0.75f, 1e-4f);

    // By day the switch is hidden and a direct start is refused: still one day running.
    Clock()->DayStart();
    EXPECT_EQ(DayNightCycle::DayCounter, 1);
    EXPECT_EQ(dayStarts, starts + 1);
    Advance(45);
    EXPECT_NEAR(DayNightCycle::RemainingDayDuration, 45.0f, 1.0f);

    // The second day ends at its own length and is the second ended day.
    EndTheDay();
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    ASSERT_EQ(QuorVella::EndedDaysThisRun().size(), 2u);
    EXPECT_EQ(QuorVella::EndedDaysThisRun()[1].day, 1);
    EXPECT_FLOAT_EQ(Switch()->RemainingTime(), kSwitchTime);
}

// A day is never resumed part-way; a night survives; a day whose save had not completed when the
// game stopped is played again.
TEST_F(DayNightCycleTest, ARestartReplaysTheDayAtFullLengthAndKeepsTheNight) {
    OpenedMachines(1);
    MapDocument().SetData(DayNightCycle::DayCountKey, QuorVella::SaveValue(int32_t{3}));
    LoadDayMap();

    // By day, 40 seconds in.
    Advance(40);
    Restart();
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_EQ(DayNightCycle::DayCounter, 3);
    EXPECT_EQ(dayStarts, 1);
    EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, 89.0f);

    // The countdown ended, the save held back by the network.
    _world->transport->SetStalled(true);
    Advance(91);
    ASSERT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_FALSE(QuorVella::EndedDaysThisRun().empty());
    EXPECT_TRUE(Clock()->IsDayRunning());
    Restart();
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_EQ(DayNightCycle::DayCounter, 3);
    EXPECT_TRUE(Clock()->IsDayRunning());
    EXPECT_EQ(dayStarts, 1);
    _world->transport->SetStalled(false);

    // After the night started.
    EndTheDay();
    Advance(1);
    ASSERT_FALSE(DayNightCycle::IsOnDay());
    Restart();
    EXPECT_FALSE(DayNightCycle::IsOnDay());
    EXPECT_EQ(DayNightCycle::DayCounter, 3);
    EXPECT_EQ(nightStarts, 1);
    EXPECT_EQ(dayStarts, 0);
    EXPECT_TRUE(SwitchObject()->activeSelf());

    // The switch of the scene that went dropped its subscribers: the new clock alone starts the day.
    StandOnSwitch();
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_EQ(DayNightCycle::DayCounter, 4);
    EXPECT_EQ(dayStarts, 1);
}

// A control of the scene may start the day from the switch at once; it hides the switch.
TEST_F(DayNightCycleTest, InteractStartsTheNextDayAtOnce) {
    OpenedMachines(1);
    LoadDayMap();
    EndTheDay();
    ASSERT_FALSE(DayNightCycle::IsOnDay());
    Switch()->Interact();
    EXPECT_TRUE(DayNightCycle::IsOnDay());
    EXPECT_EQ(DayNightCycle::DayCounter, 1);
    EXPECT_FALSE(SwitchObject()->activeSelf());
}

// The day music fades in a second after the day begins and rises once more after nine; the
// night music follows the day music's fade-out; the next day fades the night music out at once.
TEST_F(DayNightCycleTest, TheDayAndNightMusicFollowTheirSequences) {
    OpenedMachines(1);
    ASSERT_NO_FATAL_FAILURE(LoadDayMap(7, true));
    auto* const sounds =
        General::GameManager::Instance()->GetSystem<Quorvella::Systems::Sound::SoundManager>();
    ASSERT_NE(sounds, nullptr);
    const auto source = [sounds](const char* name) -> const Engine::AudioSource* {
        for (const auto& entry : sounds->musicList) {
            if (entry.name == name) {
                return entry.source.Get();
            }
        }
        return nullptr;
    };
    const Engine::AudioSource* const day = source(DayNightCycle::DayMusic);
    const Engine::AudioSource* const night = source(DayNightCycle::NightMusic);
    ASSERT_NE(day, nullptr);
    ASSERT_NE(night, nullptr);

    // The clock's first frame starts the day sequence.
    Advance(0.9);
    EXPECT_FALSE(day->isPlaying());
    Advance(0.3);
    ASSERT_TRUE(day->isPlaying());
    EXPECT_LT(day->volume(), 0.2f);  // fading in from 0 over 5 s
    Advance(5.0);
    EXPECT_NEAR(day->volume(), 0.2f, 1e-4f);
    Advance(3.0);  // 9.2 s: the rise to 0.3 over 15 s has begun
    EXPECT_GT(day->volume(), 0.2f);
    EXPECT_LT(day->volume(), 0.3f);
    Advance(15.0);
    EXPECT_NEAR(day->volume(), 0.3f, 1e-4f);
    EXPECT_FALSE(night->isPlaying());

    // Night: the day music fades out from 0.3 after 1 s; the night music comes in after 3 s.
    while (DayNightCycle::IsOnDay()) {
        Advance(0.05);
    }
    Advance(0.9);
    EXPECT_NEAR(day->volume(), 0.3f, 1e-4f);
    EXPECT_FALSE(night->isPlaying());
    Advance(1.0);
    EXPECT_TRUE(day->isPlaying());
    EXPECT_LT(day->volume(), 0.3f);
    Advance(1.3);  // 3.2 s
    EXPECT_FALSE(day->isPlaying());
    ASSERT_TRUE(night->isPlaying());
    EXPECT_LT(night->volume(), 0.6f);
    Advance(2.0);
    EXPECT_NEAR(night->volume(), 0.6f, 1e-4f);

    // The next day stops the night music at once, fading from 0.6, and brings the day music back.
    Switch()->Interact();
    ASSERT_TRUE(DayNightCycle::IsOnDay());
    Advance(0.5);
    EXPECT_TRUE(night->isPlaying());
    EXPECT_LT(night->volume(), 0.6f);
    EXPECT_FALSE(day->isPlaying());
    Advance(0.7);
    EXPECT_TRUE(day->isPlaying());
    Advance(1.0);  // 2.2 s
    EXPECT_FALSE(night->isPlaying());
}

// The night tint of a 90-second day begins 63 seconds in and takes the last 27 seconds.
TEST_F(DayNightCycleTest, TheNightTintBeginsAt63SecondsAndEndsWithTheDay) {
    OpenedMachines(1);
    LoadDayMap();
    EXPECT_NEAR(Saturation("Materials/Test/Wall"), 0.75f, 1e-4f);
    EXPECT_NEAR(Saturation("Materials/Test/Floor"), 0.70f, 1e-4f);
    Advance(62.9);
    EXPECT_NEAR(Saturation("Materials/Test/Wall"), 0.75f, 1e-4f);
    Advance(1);
    const float early = Saturation("Materials/Test/Wall");
    EXPECT_LT(early, 0.75f - 1e-3f);
    Advance(12.5);
    const float middle = Saturation("Materials/Test/Wall");
    EXPECT_LT(middle, early);
    EXPECT_GT(middle, 0.30f + 1e-3f);
    Advance(13.6);  // 90 s
    EXPECT_NEAR(Saturation("Materials/Test/Wall"), 0.30f, 1e-4f);
    EXPECT_NEAR(Saturation("Materials/Test/Floor"), 0.25f, 1e-4f);
}

// The tint keeps hue and value, brighter than white included, with alpha 1.
TEST(DayNightCycleColorsTest, ATintChangesOnlyTheSaturation) {
    QuorVella::MaterialSaturationSettings settings;
    settings.material = Engine::Material::Create("Bright");
    settings.material->set_color(Engine::Color(2.0f, 1.0f, 0.5f, 0.4f));
    settings.daySaturation = 50;
    settings.nightSaturation = 10;
    float h0 = 0, s0 = 0, v0 = 0;
    Engine::Color::RGBToHSV(settings.material->color(), h0, s0, v0);
    for (const bool day : {true, false}) {
        const Engine::Color tinted = QuorVella::DayNightCycleColors::TintedColor(settings, day);
        float               h = 0, s = 0, v = 0;
        Engine::Color::RGBToHSV(tinted, h, s, v);
        EXPECT_NEAR(h, h0, 1e-5f);
        EXPECT_NEAR(v, 2.0f, 1e-5f);
        EXPECT_NEAR(s, day ? 0.5f : 0.1f, 1e-5f);
        EXPECT_FLOAT_EQ(tinted.a, 1.0f);
    }
}

// A clock without the current map's floor entry ends its creation with the error, and nothing
// of the day is started.
class DayNightCycleOnMap3Test : public DayNightFixture {
protected:
    void SetUp() override {
        _map = "map03";
        DayNightFixture::SetUp();
    }
};

TEST_F(DayNightCycleOnMap3Test, AMapWithoutItsFloorEntryHasNoRunningClock) {
    OpenedMachines(1);
    const Engine::LogCapture log;
    LoadDayMap(2);
    EXPECT_TRUE(log.Contains("The mapId 'Map3' is out of the valid range. Valid values are from 1 to 2."));
    EXPECT_FALSE(Clock()->IsDayRunning());
    EXPECT_EQ(dayStarts, 0);
    Advance(100);
    EXPECT_TRUE(QuorVella::EndedDaysThisRun().empty());
}

TEST_F(DayNightCycleTest, TheFloorEntryOfAnUnknownMapIsRefusedWithTheMapsName) {
    QuorVella::DayNightCycleColors colors;
    colors.floorSaturationMaterials.resize(2);
    try {
        colors.SelectFloorMaterial(3, "Map3");
        FAIL() << "map 3 of 2 entries was accepted";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "The mapId 'Map3' is out of the valid range. Valid values are from 1 to "
                                   "2. (Parameter 'activeMap')");
    }
    EXPECT_EQ(colors.floorSaturationMaterials.size(), 2u);
    colors.SelectFloorMaterial(2, "Map2");
    EXPECT_NE(colors.selectedFloorMaterial, nullptr);
    EXPECT_TRUE(colors.floorSaturationMaterials.empty());
}

// A new day length is for the debug pages: in development it leaves the running countdown and
// makes the next day shorter; in production nothing changes.
struct DurationCase {
    QuorVella::DevelopmentEnvironment environment;
    float                             nextDay;  // seconds
};

class SetDayDurationTest : public DayNightFixture, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(SetDayDurationTest, ShortensTheNextDayOutsideProductionAndKeepsTheRunningCountdown) {
    const DurationCase entry = GetParam();
    {
        auto resources = std::make_shared<FixedEnvironment>(_logger, entry.environment);
        MetaKit::MetaKitCoordinator::Instance()->Container()->Add(resources);
        Engine::Task<void> init = resources->InitializeAsync();
        StepFrames(2);
        ASSERT_TRUE(init.IsCompleted());
        OpenedMachines(1);
        LoadDayMap();
        Advance(10);
        const float remaining = DayNightCycle::RemainingDayDuration;
        DayNightCycle::SetDayDuration(30);
        EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, remaining);
        EXPECT_FLOAT_EQ(DayNightCycle::DayDuration, entry.nextDay);
        Advance(remaining - 0.5);
        EXPECT_TRUE(DayNightCycle::IsOnDay());
        EndTheDay();
        ASSERT_FALSE(DayNightCycle::IsOnDay());
        StandOnSwitch();
        ASSERT_TRUE(DayNightCycle::IsOnDay());
        EXPECT_FLOAT_EQ(DayNightCycle::RemainingDayDuration, entry.nextDay - 1);
        Advance(entry.nextDay + 1.5);
        EXPECT_FALSE(DayNightCycle::IsOnDay());
    }
    EXPECT_THROW(DayNightCycle::SetDayDuration(0), Engine::ArgumentOutOfRangeException);
}

INSTANTIATE_TEST_SUITE_P(Environments, SetDayDurationTest,
                         ::testing::Values(DurationCase{QuorVella::DevelopmentEnvironment::Dev, 30.0f},
                                           DurationCase{QuorVella::DevelopmentEnvironment::Prod, 90.0f}));

}  // namespace
}  // namespace ProgressionTests
