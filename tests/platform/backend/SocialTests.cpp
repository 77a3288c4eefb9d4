/*
 * Exercises friendships and leaderboards with several signed-in devices acting on each other.
 * Friend tests send invites from one account and read the lists of both, since one invite has a
 * different state on each side. Leaderboard tests create boards on the service itself, submit
 * scores as clients do, and then check the returned record or the ranked page. A board has to be
 * created or loaded before a score is sent to it, otherwise the submission is answered with
 * NotFound.
 */
#include "platform/backend/LeaderboardService.h"
#include "platform/engine/WallClock.h"
#include "tests/platform/backend/ServerTestSupport.h"

namespace BackendTests {
namespace {

using Backend::Status;

class BackendFriendsTest : public ServerFixture {};

TEST_F(BackendFriendsTest, AnInviteShowsOnBothSidesAndAddingBackMakesItMutual) {
    const std::string alice = SignIn("device-alice");
    const std::string bob = SignIn("device-bob");
    const std::string bobName = Call(Ops::AccountGet, bob).body["user"]["username"];

    // The invite goes out by username and the answer below by id, so both ways of naming a friend
    // are covered.
    ASSERT_EQ(Call(Ops::FriendsAdd, alice, {{"usernames", {bobName}}}).status, Status::Ok);
    EXPECT_EQ(Call(Ops::FriendsList, alice).body["friends"][0]["state"], 1);  // invite sent
    EXPECT_EQ(Call(Ops::FriendsList, bob).body["friends"][0]["state"], 2);    // invite received

    ASSERT_EQ(Call(Ops::FriendsAdd, bob, {{"ids", {UserIdOf(alice)}}}).status, Status::Ok);
    // State 0 is the mutual state, and the filter leaves out pending invites.
    const json friends = Call(Ops::FriendsList, alice, {{"state", 0}}).body["friends"];
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0]["user"]["id"], UserIdOf(bob));
    EXPECT_EQ(Call(Ops::FriendsAdd, alice, {{"ids", {"no-such-user"}}}).status, Status::NotFound);
    // Adding oneself is a bad request, not a missing user, although the id exists.
    EXPECT_EQ(Call(Ops::FriendsAdd, alice, {{"ids", {UserIdOf(alice)}}}).status, Status::BadRequest);
}

TEST_F(BackendFriendsTest, ListsPageWithACursor) {
    const std::string alice = SignIn("device-alice");
    for (const char* device : {"device-d1", "device-d2", "device-d3"}) {
        // Each pass signs a new device in, which creates the account, and then turns its token
        // into the id to add.
        ASSERT_EQ(Call(Ops::FriendsAdd, alice, {{"ids", {UserIdOf(SignIn(device))}}}).status, Status::Ok);
    }

    const json first = Call(Ops::FriendsList, alice, {{"limit", 2}}).body;
    // Three friends at two per page leave one for the second call, which starts from the cursor
    // the first one returned.
    const json rest = Call(Ops::FriendsList, alice, {{"limit", 2}, {"cursor", first["cursor"]}}).body;

    EXPECT_EQ(first["friends"].size(), 2u);
    EXPECT_EQ(rest["friends"].size(), 1u);
    EXPECT_EQ(rest["cursor"], "");
}

class BackendLeaderboardTest : public ServerFixture {
protected:
    // Returns the server's answer, so a test can read the record as it stands after the operator
    // was applied.
    Answer Submit(const std::string& token, const std::string& board, int64_t score) {
        return Call(Ops::LeaderboardRecordWrite, token, {{"leaderboard_id", board}, {"score", score}});
    }
};

TEST_F(BackendLeaderboardTest, TheBestOperatorKeepsEachOwnersBestAndRanksDescending) {
    // With only an id given, the board keeps the best score and ranks the highest first, as the
    // results below show.
    _server->Leaderboards().Create({"global"});
    const std::string alice = SignIn("device-alice");
    const std::string bob = SignIn("device-bob");
    const std::string carol = SignIn("device-carol");
    Submit(alice, "global", 50);
    Submit(bob, "global", 80);
    // Alice's 20 does not beat her 50, so the score stays 50, but the submission is still counted
    // and num_score becomes 2.
    const Answer worse = Submit(alice, "global", 20);
    Submit(carol, "global", 10);

    EXPECT_EQ(worse.body["score"], 50);
    EXPECT_EQ(worse.body["num_score"], 2);
    // The scores rank as Bob 80, Alice 50, Carol 10. A limit of 2 cuts Carol off the page, and
    // naming her in owner_ids brings her record back separately with its true rank.
    const json page = Call(Ops::LeaderboardRecordsList, alice,
                           {{"leaderboard_id", "global"}, {"owner_ids", {UserIdOf(carol)}}, {"limit", 2}})
                          .body;
    ASSERT_EQ(page["records"].size(), 2u);
    EXPECT_EQ(page["records"][0]["owner_id"], UserIdOf(bob));
    EXPECT_EQ(page["records"][0]["rank"], 1);
    EXPECT_EQ(page["records"][1]["score"], 50);
    EXPECT_EQ(page["owner_records"][0]["rank"], 3);  // listed though below the page
    EXPECT_EQ(page["next_cursor"], "2");
}

TEST_F(BackendLeaderboardTest, OperatorsMeetTheStoredScoreAsNamed) {
    struct Case {
        Backend::ScoreOperator op;
        Backend::SortOrder     order;
        int64_t                expected;  // after 30 then 20
    };
    // With 30 stored and 20 sent: ascending Best keeps the lower 20, Set replaces with 20,
    // Increment gives 30 + 20 = 50 and Decrement 30 - 20 = 10. The last one also shows that a
    // first score is stored as sent, not subtracted from zero.
    const Case        cases[] = {{Backend::ScoreOperator::Best, Backend::SortOrder::Ascending, 20},
                                 {Backend::ScoreOperator::Set, Backend::SortOrder::Descending, 20},
                                 {Backend::ScoreOperator::Increment, Backend::SortOrder::Descending, 50},
                                 {Backend::ScoreOperator::Decrement, Backend::SortOrder::Descending, 10}};
    const std::string token = SignIn("device-1");
    int               index = 0;
    for (const Case& c : cases) {
        // Each case gets its own board, because a score left by an earlier case would change the
        // result.
        const std::string board = "board" + std::to_string(index++);
        _server->Leaderboards().Create({board, c.order, c.op});
        Submit(token, board, 30);
        EXPECT_EQ(Submit(token, board, 20).body["score"], c.expected) << board;
    }
}

TEST_F(BackendLeaderboardTest, RegionalBoardsAreBoardsOfTheirOwnAndUnknownBoardsAreNotFound) {
    _server->Leaderboards().LoadDefinitions(R"({"leaderboards":[{"id":"weekly","regional":true}]})");
    const std::string token = SignIn("device-1");

    // Only "weekly" is defined. Its regional flag is what lets the name with a region suffix be
    // used.
    EXPECT_EQ(Submit(token, "weekly-region-DE", 5).status, Status::Ok);
    EXPECT_TRUE(
        Call(Ops::LeaderboardRecordsList, token, {{"leaderboard_id", "weekly"}}).body["records"].empty());
    EXPECT_EQ(Call(Ops::LeaderboardRecordsList, token, {{"leaderboard_id", "weekly-region-DE"}})
                  .body["records"]
                  .size(),
              1u);
    EXPECT_EQ(Submit(token, "monthly", 5).status, Status::NotFound);
    // The suffix does not bring a board into being when its base name is undefined.
    EXPECT_EQ(Submit(token, "monthly-region-DE", 5).status, Status::NotFound);
}

TEST_F(BackendLeaderboardTest, MalformedSeedDataIsReportedAsContent) {
    // An operator name the loader does not know is an error, not a fall back to a default.
    EXPECT_THROW(_server->Leaderboards().LoadDefinitions(R"({"leaderboards":[{"id":"x","operator":"max"}]})"),
                 Engine::ContentException);
    EXPECT_THROW(_server->Leaderboards().LoadDefinitions("[]"), Engine::ContentException);
}

}  // namespace
}  // namespace BackendTests
