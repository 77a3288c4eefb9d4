/*
 * Follows upgrades that take time, from the paid start through a running timer to the claim that
 * raises the level, including restarts in between. Tests move time by hand: Wait advances the wall
 * clock and Tick hands the timers the new time, so an upgrade needs both to complete. The timer
 * system and the ledger each keep their own record of a running upgrade, and the restart tests
 * check how the ledger brings the two together at start-up.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;
using TembuPavro::Systems::TimerStatus;
using TembuPavro::Systems::TimerSystem;

// The ledger with a timer system, which the game itself does not build: the "timed" instance's
// level 2 takes 60 seconds.
class PavroTimedUpgradeTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        _timers = std::make_shared<TimerSystem>(_logger, false);
        // The timers have to exist before this restart, so that the ledger starts with them.
        Restart();
        Create({Creation("timed", "machine", 1)});
        // Exactly the price of level 2, so a paid upgrade leaves 0.
        _ledger->GrantResources({{"cash_map01", 20}});
    }

    void        Tick() { _timers->OnTick(Engine::WallClock::UtcNowSeconds()); }
    static void Wait(int64_t seconds) { Engine::WallClock::AdvanceMs(seconds * 1000); }

    // Looks the record up on each call. A reference kept across a Restart would still point to the
    // record of the former ledger.
    const PavroEntityData& Timed() const { return *_ledger->PavroEntitiesData().At("timed"); }
    std::string            TimerId() const { return _ledger->GetEntityUpgradeTimerId("timed"); }
};

TEST_F(PavroTimedUpgradeTest, TimedUpgradeRunsCompletesAndIsClaimed) {
    Announcements heard;
    heard.Watch(*_ledger, "timed");
    Await(_ledger->UpgradeEntityAsync("timed"));
    EXPECT_EQ(heard.Count("timed", EntityChangeType::TimedUpgradeStarted), 1);
    EXPECT_TRUE(Timed().IsBeingUpgraded);
    EXPECT_FALSE(Timed().IsUpgradable);
    EXPECT_EQ(Timed().Level, 1) << "the level rises only when claimed";
    EXPECT_EQ(Net("cash_map01"), 0) << "the cost is paid at the start";
    EXPECT_EQ(_ledger->EntitiesCurrentlyUpgrading(), (std::vector<std::string>{"timed"}));
    EXPECT_EQ(_timers->GetTimerData(TimerId())->Duration, 60);

    // A timer begins its run on its first tick. Without this one, the tick after the wait would
    // start the 60 seconds instead of ending them.
    Tick();
    Wait(60);
    Tick();
    EXPECT_EQ(heard.Count("timed", EntityChangeType::TimedUpgradeCompleted), 1);
    EXPECT_TRUE(Timed().IsTimedUpgradeClaimable);
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Info, "PavroSystem: Entity [timed]'s upgrade is now claimable."));

    // The claim does what an instant upgrade does at once: it raises the level and records the
    // level set for the next sync. It also clears the timer and takes the entity off the list.
    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_EQ(Timed().Level, 2);
    EXPECT_FALSE(Timed().IsTimedUpgradeClaimable);
    EXPECT_EQ(heard.Count("timed", EntityChangeType::Upgraded), 1);
    EXPECT_EQ(_ledger->EntityLevelSetDeltas().At("timed"), 2);
    EXPECT_TRUE(_ledger->EntitiesCurrentlyUpgrading().empty());
    EXPECT_EQ(_timers->GetTimerState(TimerId()), nullptr);

    // The entity has left the list, so a second claim must be an error and not another level.
    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error, "ClaimTimedEntityUpgrade: Entity [timed] is not currently being upgraded."));
}

TEST_F(PavroTimedUpgradeTest, RunningUpgradeIsRestoredAfterARestartAndCompletesThen) {
    Await(_ledger->UpgradeEntityAsync("timed"));
    Tick();
    Restart();
    EXPECT_TRUE(Timed().IsBeingUpgraded);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info,
                                  "ProcessStartupTimedUpgrades: Timer [pavro-entity-upgrade-timer-timed] "
                                  "for entity [timed] is still running"));
    // The run counts from the tick before the restart, so 61 seconds take it past its 60 even
    // though the ledger was restarted meanwhile.
    Wait(61);
    Tick();
    EXPECT_TRUE(Timed().IsTimedUpgradeClaimable);
}

TEST_F(PavroTimedUpgradeTest, UpgradeThatCompletedWhileClosedIsClaimableAtStart) {
    Await(_ledger->UpgradeEntityAsync("timed"));
    Tick();
    Wait(61);
    // This tick completes the timer before the restart. The restarted ledger has to show the
    // upgrade as claimable without a tick of its own.
    Tick();
    Restart();
    EXPECT_TRUE(Timed().IsTimedUpgradeClaimable);
    EXPECT_FALSE(Timed().IsBeingUpgraded);
}

TEST_F(PavroTimedUpgradeTest, UpgradeWhoseTimerVanishedLeavesTheList) {
    Await(_ledger->UpgradeEntityAsync("timed"));
    // Clears the timer behind the ledger's back, so its list names an upgrade that no timer can
    // complete.
    _timers->ClearTimer(TimerId());
    Restart();
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "ProcessStartupTimedUpgrades: Timer [pavro-entity-upgrade-timer-timed] "
                                  "not found for entity [timed], removing from list"));
    EXPECT_TRUE(_ledger->EntitiesCurrentlyUpgrading().empty());
    StepFrames(1);  // the deltas are written at the end of the frame
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntitiesCurrentlyUpgradingKey), "[]");
}

TEST_F(PavroTimedUpgradeTest, ClaimDoesNotWaitForTheTimer) {
    Await(_ledger->UpgradeEntityAsync("timed"));
    // The claim checks that the entity is being upgraded, not that its time is up: the level goes
    // from 1 to 2 with no tick at all.
    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_EQ(Timed().Level, 2);
    Wait(61);
    Tick();
    EXPECT_FALSE(Timed().IsTimedUpgradeClaimable) << "the cleared timer says nothing more";
}

}  // namespace
}  // namespace LedgerTests
