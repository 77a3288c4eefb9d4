/*
 * Checks the achievements system against the fixture's backend: progress goes up, the answer
 * brings back rewards and updated records, and subscribers are told. The fixture initialises the
 * system and then subscribes, noting at each notification whether open_machine was claimed in the
 * answer just received. Tests compare that history, the returned rewards and the balances, and
 * move the clock to reach later answers or the next day.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/engine/WallClock.h"
#include "platform/kit/systems/AchievementsSystem.h"

#include <vector>

namespace KitSystemsTests {
namespace {

class AchievementsSystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        _achievements = std::make_shared<MetaKit::AchievementsSystem>(_logger, _backend);
        Await(_achievements->InitializeAsync());
        // Subscribing calls back at once, so _claimedNow already holds one entry, false, when a
        // test body starts.
        _subscription = _achievements->Subscribe([this](MetaKit::AchievementsSystem& system) {
            // What the achievement bridge looks for: claimed by the answer being reported.
            const MetaKit::Achievement& open = system.Achievements().Get("open_machine");
            // A zero claim time means not claimed yet. A claim time equal to the record's own
            // current time means this answer made the claim, while in later answers the current
            // time has moved on.
            _claimedNow.push_back(open.ClaimTimeSec != 0 && open.ClaimTimeSec == open.CurrentTimeSec);
        });
    }

    static Engine::Dictionary<std::string, int64_t> Progress(const std::string& id, int64_t amount) {
        Engine::Dictionary<std::string, int64_t> progress;
        progress.Add(id, amount);
        return progress;
    }

    std::shared_ptr<MetaKit::AchievementsSystem> _achievements;
    MetaKit::Subscription                        _subscription;
    std::vector<bool>                            _claimedNow;
};

TEST_F(AchievementsSystemTest, AchievementsComeByCategoryInTheServersOrder) {
    // An empty category selects all achievements, while an unknown one, further down, gives an
    // empty list and no error.
    const std::vector<MetaKit::Achievement> all = _achievements->GetAvailableAchievements("");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Id, "open_machine");
    EXPECT_EQ(_achievements->GetAvailableAchievements("FirstDayRush")
                  .at(0)
                  .SubAchievements.Get("rush_1")
                  .Description,
              "Level 2");
    EXPECT_TRUE(_achievements->GetAvailableAchievements("Nothing").empty());

    const std::vector<MetaKit::Achievement> daily =
        _achievements->GetAvailableRepeatAchievements("DailyTask");
    ASSERT_EQ(daily.size(), 1u);
    const MetaKit::SubAchievement& task = daily[0].SubAchievements.Get("daily_task_1");
    EXPECT_EQ(task.AdditionalProperties.begin()->first, "AchievementProgressionType");
    // The reset is expected exactly one day, 86400 seconds, after the present time of the clock.
    EXPECT_EQ(task.ResetTimeSec, Engine::WallClock::UtcNowSeconds() + 86400);
}

TEST_F(AchievementsSystemTest, TheUpdateThatCompletesAnAutoClaimAchievementReportsItClaimedOnce) {
    // No claim call is made: the ten gems come back as the reward of the update itself.
    const MetaKit::Reward reward =
        Await(_achievements->UpdateAchievementsProgressAsync(Progress("open_machine", 1)));
    EXPECT_EQ(reward.Currencies.Get("gem"), 10);
    EXPECT_EQ(Balance("gem"), 10);
    // The clock has to move before the refresh. Within the same second the claim time would still
    // equal the current time, and the last entry would be true.
    AdvanceSeconds(1);
    Await(_achievements->RefreshAsync());
    // The entries come from subscribing, from the update that claimed, and from the refresh a
    // second later.
    EXPECT_EQ(_claimedNow, (std::vector<bool>{false, true, false}));
}

TEST_F(AchievementsSystemTest, AClaimPaysACompletedAchievementAndTellsTheSubscribers) {
    // Unlike open_machine, collector is paid only by the explicit claim that follows.
    Await(_achievements->UpdateAchievementsProgressAsync(Progress("collector", 5)));
    const MetaKit::Reward reward = Await(_achievements->ClaimAchievementsAsync({"collector"}));
    EXPECT_EQ(reward.Currencies.Get("player_coin"), 3);
    EXPECT_NE(_achievements->Achievements().Get("collector").ClaimTimeSec, 0);
    // Three notifications: subscribing, the update and the claim. The refused second claim comes
    // after this check.
    EXPECT_EQ(_claimedNow.size(), 3u);
    EXPECT_EQ(FailureOf(_achievements->ClaimAchievementsAsync({"collector"})),
              MetaKit::BackendStatus::Conflict);
}

TEST_F(AchievementsSystemTest, DailyProgressStartsAfreshOnTheNextUtcDay) {
    Await(_achievements->UpdateAchievementsProgressAsync(Progress("daily_task_1", 1)));
    EXPECT_EQ(
        _achievements->RepeatAchievements().Get("daily_tasks").SubAchievements.Get("daily_task_1").Count, 1);
    AdvanceSeconds(86400);
    // The client's copy changes only with an answer from the backend, so moving the clock needs a
    // refresh after it.
    Await(_achievements->RefreshAsync());
    EXPECT_EQ(
        _achievements->RepeatAchievements().Get("daily_tasks").SubAchievements.Get("daily_task_1").Count, 0);
}

}  // namespace
}  // namespace KitSystemsTests
