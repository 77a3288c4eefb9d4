/*
 * Checks the item codex, the items a player holds and the rules for granting them. Grants go in
 * through the RPC procedure, and the held items are then read back to see limits, expiry times and
 * refusals take effect. Expiry depends on the movable wall clock, which the timed test advances
 * step by step, so the order of its grants matters. The last tests check that items belong to one
 * player and that deleting the account clears items, energies and achievements alike.
 */
#include "platform/engine/WallClock.h"
#include "tests/platform/backend/services/KitServiceFixture.h"

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

class InventoryServiceTest : public KitServiceFixture {
protected:
    // Sends no durations, so what it grants is held for good.
    Json Grant(const Json& items) { return Rpc(Rpc::InventoryGrant, {{"items", items}}); }

    // Keeps the order of the answer, so comparing the result checks the order of the items as well
    // as which ones are there.
    std::vector<std::string> Ids(const Json& items) {
        std::vector<std::string> ids;
        for (const Json& item : items) {
            ids.push_back(item["id"]);
        }
        return ids;
    }
};

TEST_F(InventoryServiceTest, TheCodexListsEveryItemOrOneCategoryInSeedOrder) {
    // An empty category means no filter, while an unknown one, as at the end of this test, gives
    // an empty list and not an error.
    EXPECT_EQ(Ids(Rpc(Rpc::InventoryCodex, {{"category", ""}})["items"]),
              (std::vector<std::string>{"skin_a", "skin_b", "gold_key", "no_ads"}));
    const Json skins = Rpc(Rpc::InventoryCodex, {{"category", "skin"}})["items"];
    EXPECT_EQ(Ids(skins), (std::vector<std::string>{"skin_a", "skin_b"}));
    EXPECT_EQ(skins[0]["string_properties"]["rarity"], "rare");
    // The codex also lists items the player does not hold, with a count of 0; the inventory list
    // leaves those out.
    EXPECT_EQ(skins[0]["count"], 0);
    EXPECT_TRUE(Rpc(Rpc::InventoryCodex, {{"category", "hats"}})["items"].empty());
}

TEST_F(InventoryServiceTest, AGrantAnswersThePlayersItemsCappedByTheirLimits) {
    const Json items = Grant({{"gold_key", 2}, {"skin_b", 1}})["items"];
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"skin_b", "gold_key"}));  // codex order
    EXPECT_EQ(items[1]["count"], 2);

    // Brings the sums to 7 keys and 5 skins. The surplus above each limit is dropped without an
    // error.
    Grant({{"gold_key", 5}, {"skin_b", 4}});
    const Json after = Rpc(Rpc::InventoryList)["items"];
    EXPECT_EQ(after[0]["count"], 1);  // a skin is held once
    EXPECT_EQ(after[1]["count"], 3);  // the key's maximum
    EXPECT_EQ(after[1]["max_count"], 3);
}

TEST_F(InventoryServiceTest, AGrantIsRefusedWholeForAnUnknownItemOrANegativeAmount) {
    // The valid skin_a stands first in both requests, so the empty list at the end shows that
    // nothing was granted before the bad entry was met.
    EXPECT_EQ(RpcStatus(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}, {"skin_z", 1}}}}),
              Backend::Status::NotFound);
    EXPECT_EQ(RpcStatus(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}, {"gold_key", -1}}}}),
              Backend::Status::BadRequest);
    EXPECT_TRUE(Rpc(Rpc::InventoryList)["items"].empty());
}

TEST_F(InventoryServiceTest, TheClientCannotGrantItselfAnEntitlementSoldForMoney) {
    EXPECT_EQ(RpcStatus(Rpc::InventoryGrant, {{"items", {{"no_ads", 1}}}}), Backend::Status::Forbidden);
    EXPECT_TRUE(Rpc(Rpc::InventoryList)["items"].empty());
}

TEST_F(InventoryServiceTest, ATimedGrantHoldsTheItemUntilItsExpiryAndAGrantForGoodKeepsIt) {
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    Json          items = Rpc(Rpc::InventoryGrant,
                              {{"items", {{"skin_a", 1}, {"skin_b", 1}}}, {"durations", {{"skin_a", 3600}}}})["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["expire_time_sec"], now + 3600);
    EXPECT_EQ(items[1]["expire_time_sec"], 0) << "no duration: for good";

    // A longer timed grant extends it; a shorter one keeps the later expiry.
    Engine::WallClock::AdvanceMs(1000 * 1000);
    // At 1000 s in, 7200 more moves the expiry from now + 3600 to now + 8200. The 60 s grant after
    // it would end at now + 1060, which is earlier, and so changes nothing.
    Rpc(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}, {"durations", {{"skin_a", 7200}}}});
    Rpc(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}, {"durations", {{"skin_a", 60}}}});
    items = Rpc(Rpc::InventoryList)["items"];
    EXPECT_EQ(items[0]["expire_time_sec"], now + 1000 + 7200);
    EXPECT_EQ(items[0]["count"], 1) << "a skin is held once";
    // A timed grant of what is held for good changes nothing.
    Rpc(Rpc::InventoryGrant, {{"items", {{"skin_b", 1}}}, {"durations", {{"skin_b", 60}}}});
    EXPECT_EQ(Rpc(Rpc::InventoryList)["items"][1]["expire_time_sec"], 0);

    // Once run out the item counts as not held, in every read, and a new grant starts afresh.
    Engine::WallClock::AdvanceMs(7201 * 1000);
    // The clock is now at 1000 + 7201 = 8201 s, one second past the expiry.
    EXPECT_EQ(Ids(Rpc(Rpc::InventoryList)["items"]), std::vector<std::string>{"skin_b"});
    EXPECT_EQ(_kit->Inventory().Count(_player, "skin_a"), 0);
    // Without a duration the new grant is for good; nothing of the expired one, neither its count
    // nor its end, carries over.
    Rpc(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}});
    items = Rpc(Rpc::InventoryList)["items"];
    EXPECT_EQ(items[0]["count"], 1);
    EXPECT_EQ(items[0]["expire_time_sec"], 0) << "granted for good this time";

    // The player holds skin_b, but that does not help: the duration must name an item of the same
    // request.
    EXPECT_EQ(RpcStatus(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}, {"durations", {{"skin_b", 60}}}}),
              Backend::Status::BadRequest)
        << "a duration names a granted item";
    EXPECT_EQ(RpcStatus(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}, {"durations", {{"skin_a", -1}}}}),
              Backend::Status::BadRequest);
}

TEST_F(InventoryServiceTest, EachPlayerSeesOnlyHisOwnItems) {
    Grant({{"skin_a", 1}});
    const std::string other = SignIn("device-2");
    EXPECT_TRUE(Rpc(Rpc::InventoryList, Json::object(), other)["items"].empty());
}

TEST_F(InventoryServiceTest, DeletingTheAccountRemovesItsKitData) {
    Grant({{"skin_a", 1}});
    Rpc(Rpc::EnergiesSpend, {{"amounts", {{"city_center_energy", 300}}}});
    Rpc(Rpc::AchievementsUpdate, {{"amounts", {{"manual", 1}}}});
    _server->DeleteAccount(_player);
    // Reads through the services, as the account behind the RPC calls has been deleted.
    EXPECT_TRUE(_kit->Inventory().Items(_player, {}).empty());
    // A record that survived would show 700 after the 300 spent.
    EXPECT_EQ(_kit->Energies().Get(_player, "city_center_energy").Current, 1000);  // a fresh record
    // Picked by position and not by id, so this check depends on the order of the achievement
    // list.
    EXPECT_EQ(_kit->Achievements().List(_player).Achievements[1].Count, 0);
}

}  // namespace
}  // namespace KitServiceTests
