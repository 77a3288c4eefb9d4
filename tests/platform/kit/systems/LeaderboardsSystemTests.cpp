/*
 * Checks the client's leaderboard system against the embedded server: ranking, regional boards,
 * the friends view and the error for an unknown board. SetUp creates one regional board on the
 * server before initializing the system. Rivals' scores are written directly on the server, while
 * the player's own go through the client, so each test compares both routes in the lists it reads
 * back.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/backend/LeaderboardService.h"
#include "platform/kit/systems/LeaderboardsSystem.h"

namespace KitSystemsTests {
namespace {

class LeaderboardsSystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        Backend::LeaderboardDefinition definition;
        definition.Id = "centre_level";
        // Needed by the region test, which writes to and reads from a region of this board.
        definition.Regional = true;
        _server->Leaderboards().Create(definition);
        _leaderboards = std::make_shared<MetaKit::LeaderboardsSystem>(_logger, _backend);
        Await(_leaderboards->InitializeAsync());
    }

    // Another player's score, written on the server.
    std::string Rival(const std::string& deviceId, int64_t score,
                      const std::string& leaderboard = "centre_level") {
        // Signs the device in on the server itself, which leaves the client's session as the
        // player. The returned user id is what records report as their owner.
        const std::string id = _server->Accounts().AuthenticateDevice(deviceId, true, deviceId).UserId;
        _server->Leaderboards().Write(leaderboard, id, deviceId, score, 0, "{}");
        return id;
    }

    std::shared_ptr<MetaKit::LeaderboardsSystem> _leaderboards;
};

TEST_F(LeaderboardsSystemTest, TopRecordsComeFromRankOneWithThePlayersOwnRecord) {
    Rival("rival-1", 50);
    Rival("rival-2", 10);
    Await(_leaderboards->WriteLeaderboardRecordAsync("centre_level", 30));
    // The second argument asks for the records of given owners besides the top list. Scores of 50,
    // 30 and 10 put the player second, and the same rank has to appear in both lists. Scores and
    // ranks are strings.
    const MetaKit::LeaderboardRecordList list =
        Await(_leaderboards->GetLeaderboardRecordsAsync("centre_level", {Player()}));
    ASSERT_EQ(list.Records.size(), 3u);
    EXPECT_EQ(list.Records[0]->Score(), "50");
    EXPECT_EQ(list.Records[1]->OwnerId(), Player());
    EXPECT_EQ(list.Records[1]->Rank(), "2");
    ASSERT_EQ(list.OwnerRecords.size(), 1u);
    EXPECT_EQ(list.OwnerRecords[0]->Rank(), "2");
}

TEST_F(LeaderboardsSystemTest, ARegionIsALeaderboardOfItsOwn) {
    EXPECT_EQ(MetaKit::LeaderboardsSystem::RegionalId("centre_level", std::string("region-DE")),
              "centre_level-region-DE");
    // This score goes to the board without a region, so it must be absent from the regional list,
    // where the player's 20 stands alone.
    Rival("rival-1", 50);
    Await(_leaderboards->WriteLeaderboardRecordAsync("centre_level", 20, 0, {}, std::string("region-DE")));
    const MetaKit::LeaderboardRecordList regional =
        Await(_leaderboards->GetLeaderboardRecordsAsync("centre_level", {}, 100, std::string("region-DE")));
    ASSERT_EQ(regional.Records.size(), 1u);
    EXPECT_EQ(regional.Records[0]->OwnerId(), Player());
}

TEST_F(LeaderboardsSystemTest, FriendsRecordsHoldTheFriendsAndThePlayerInRankOrder) {
    // The highest score of all belongs to someone who is not passed as a friend, so a plain top
    // list would fail this test.
    Rival("stranger", 99);
    MetaKit::ApiFriend friendA;
    friendA.User.Id = Rival("friend-a", 5);
    MetaKit::ApiFriend friendB;
    friendB.User.Id = Rival("friend-b", 40);
    Await(_leaderboards->WriteLeaderboardRecordAsync("centre_level", 20));
    // The friends are passed with the lower score first (5, then 40), so the expected order 40,
    // 20, 5 cannot come from the argument order. The player is included without being passed.
    const std::vector<std::shared_ptr<MetaKit::ILeaderboardRecord>> records =
        Await(_leaderboards->GetFriendsLeaderboardRecordsAsync("centre_level", {friendA, friendB}));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->OwnerId(), friendB.User.Id);
    EXPECT_EQ(records[1]->OwnerId(), Player());
    EXPECT_EQ(records[2]->OwnerId(), friendA.User.Id);
}

TEST_F(LeaderboardsSystemTest, AnUnknownLeaderboardIsNotFound) {
    EXPECT_EQ(FailureOf(_leaderboards->GetLeaderboardRecordsAsync("no_such_board", {})),
              MetaKit::BackendStatus::NotFound);
}

}  // namespace
}  // namespace KitSystemsTests
