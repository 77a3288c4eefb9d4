/*
 * Checks achievement progress, claiming and daily resets through the RPC procedures, comparing the
 * JSON answers and the player's balances with expected values. Progress goes in first, a claim
 * then turns a completed achievement into currency, and a later read shows what was kept. Claims
 * are dated by the movable wall clock, so tests step it forward to tell a new claim from an old
 * one and to cross the reset.
 */
#include "platform/engine/WallClock.h"
#include "tests/platform/backend/services/KitServiceFixture.h"

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

class AchievementServiceTest : public KitServiceFixture {
protected:
    // The helper function and the namespace alias share the name Rpc. Name lookup before :: skips
    // functions, so Rpc::AchievementsUpdate still finds the alias inside this class.
    Json Update(const Json& amounts) { return Rpc(Rpc::AchievementsUpdate, {{"amounts", amounts}}); }
    Json Claim(const std::vector<std::string>& ids, bool total = false) {
        return Rpc(Rpc::AchievementsClaim, {{"ids", ids}, {"claim_total_reward", total}});
    }

    // Searches the plain list, then the repeat list, at the top level only; a sub-achievement is
    // reached through its parent. A missing id marks the test as failed but still returns an empty
    // object, since FAIL() cannot be used in a function that returns a value.
    static Json Find(const Json& answer, const std::string& id) {
        for (const char* list : {"achievements", "repeat_achievements"}) {
            for (const Json& achievement : answer[list]) {
                if (achievement["id"] == id) {
                    return achievement;
                }
            }
        }
        ADD_FAILURE() << "no achievement " << id;
        return Json::object();
    }
};

TEST_F(AchievementServiceTest, ListsPlainAndRepeatAchievementsWithOrderedPropertiesAndSubs) {
    const Json answer = Rpc(Rpc::AchievementsGet);
    ASSERT_EQ(answer["achievements"].size(), 3u);
    ASSERT_EQ(answer["repeat_achievements"].size(), 1u);
    const Json parent = Find(answer, "parent");
    EXPECT_EQ(parent["sub_achievements"].begin().key(), "parent_a");
    // The written order of the additional properties survives the trip.
    EXPECT_EQ(parent["sub_achievements"]["parent_a"]["additional_properties"].begin().key(), "kind");
    // Holds only while the clock stands exactly on a UTC midnight, so that the next reset is a
    // full day of 86400 s away.
    EXPECT_EQ(Find(answer, "daily")["reset_time_sec"], Engine::WallClock::UtcNowSeconds() + 86400);
}

TEST_F(AchievementServiceTest, ProgressIsCappedAndAnAutoClaimIsClaimedByTheCompletingUpdate) {
    Json collect = Find(Update({{"collect", 2}}), "collect");
    EXPECT_EQ(collect["count"], 2);
    EXPECT_EQ(collect["claim_time_sec"], 0);

    // Separates the two updates in time, so a claim time equal to the current time below must come
    // from the second one.
    AdvanceSeconds(5);
    const Json answer = Update({{"collect", 5}});
    collect = Find(answer, "collect");
    EXPECT_EQ(collect["count"], 3);
    EXPECT_NE(collect["claim_time_sec"], 0);
    EXPECT_EQ(collect["claim_time_sec"], collect["current_time_sec"]);
    EXPECT_EQ(answer["reward"]["currencies"]["gem"], 5);
    EXPECT_EQ(Balance("gem"), 5);

    // In a later answer the current time has moved on, so the claim is told apart as an old one,
    // and a claimed achievement takes no more progress nor pays again.
    AdvanceSeconds(1);
    collect = Find(Update({{"collect", 1}}), "collect");
    EXPECT_LT(collect["claim_time_sec"], collect["current_time_sec"]);
    EXPECT_EQ(Balance("gem"), 5);
}

TEST_F(AchievementServiceTest, AClaimNeedsACompletedAchievementAndPaysOnce) {
    EXPECT_EQ(RpcStatus(Rpc::AchievementsClaim, {{"ids", {"manual"}}}), Backend::Status::BadRequest);
    Update({{"manual", 2}});
    EXPECT_EQ(Claim({"manual"})["reward"]["currencies"]["coin"], 1);
    EXPECT_EQ(RpcStatus(Rpc::AchievementsClaim, {{"ids", {"manual"}}}), Backend::Status::Conflict);
    EXPECT_EQ(Balance("coin"), 1);
    EXPECT_EQ(RpcStatus(Rpc::AchievementsClaim, {{"ids", {"nobody"}}}), Backend::Status::NotFound);
    EXPECT_EQ(RpcStatus(Rpc::AchievementsUpdate, {{"amounts", {{"manual", -1}}}}),
              Backend::Status::BadRequest);
}

TEST_F(AchievementServiceTest, AFailingClaimInABatchClaimsNothing) {
    Update({{"parent_a", 1}});
    // The claimable id comes first, so a service paying entry by entry would already have paid
    // parent_a when parent_b, still without progress, is refused.
    EXPECT_EQ(RpcStatus(Rpc::AchievementsClaim, {{"ids", {"parent_a", "parent_b"}}}),
              Backend::Status::BadRequest);
    EXPECT_EQ(Find(Rpc(Rpc::AchievementsGet), "parent")["sub_achievements"]["parent_a"]["claim_time_sec"], 0);
    EXPECT_EQ(Balance("coin"), 0);
}

TEST_F(AchievementServiceTest, ClaimingTheLastSubAchievementClaimsAnAutoClaimTotalParent) {
    Update({{"parent_a", 1}, {"parent_b", 1}});
    Claim({"parent_a"});
    EXPECT_EQ(Find(Rpc(Rpc::AchievementsGet), "parent")["claim_time_sec"], 0);

    // The first claim paid 2 coins, so the 3 in this answer bring the balance to 5. The parent's
    // total is claimed as well, although claim_total_reward is sent as false.
    const Json answer = Claim({"parent_b"});
    const Json parent = Find(answer, "parent");
    EXPECT_EQ(parent["claim_time_sec"], parent["current_time_sec"]);
    EXPECT_EQ(parent["total_claim_time_sec"], parent["current_time_sec"]);
    EXPECT_EQ(answer["reward"]["currencies"]["coin"], 3);
    EXPECT_EQ(answer["reward"]["currencies"]["gem"], 7);
    EXPECT_EQ(Balance("coin"), 5);
    EXPECT_EQ(Balance("gem"), 7);
}

TEST_F(AchievementServiceTest, ARepeatAchievementStartsAfreshAtUtcMidnight) {
    Update({{"daily", 2}, {"daily_a", 1}});
    Claim({"daily", "daily_a"});
    EXPECT_EQ(RpcStatus(Rpc::AchievementsClaim, {{"ids", {"daily"}}}), Backend::Status::Conflict);

    // One second before midnight it is still today's; at midnight everything is new.
    AdvanceSeconds(86399);
    EXPECT_NE(Find(Rpc(Rpc::AchievementsGet), "daily")["claim_time_sec"], 0);
    AdvanceSeconds(1);
    const Json daily = Find(Rpc(Rpc::AchievementsGet), "daily");
    EXPECT_EQ(daily["count"], 0);
    EXPECT_EQ(daily["claim_time_sec"], 0);
    EXPECT_EQ(daily["sub_achievements"]["daily_a"]["count"], 0);
    EXPECT_EQ(daily["reset_time_sec"], Engine::WallClock::UtcNowSeconds() + 86400);

    // Claiming this id twice on the first day gave Conflict; after the reset it can be completed
    // and claimed again, and the 2 gems are the sum over both days.
    Update({{"daily", 2}});
    Claim({"daily"});
    EXPECT_EQ(Balance("gem"), 2);
}

}  // namespace
}  // namespace KitServiceTests
