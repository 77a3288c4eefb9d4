/*
 * Checks how store items are listed, bought with soft currency and redeemed against receipts of a
 * store for real money. A soft purchase needs funds first and is judged by the balances and items
 * it leaves. A real-money purchase takes two steps: the store issues a receipt with a token for
 * one player, then the server redeems that token, pays the reward and acknowledges it at the
 * store. Refused requests are read as status codes and followed by checks that nothing was
 * granted.
 */
#include "tests/platform/backend/services/KitServiceFixture.h"

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

class EconomyServiceTest : public KitServiceFixture {
protected:
    // Leaves item_id out of the request when it is empty, instead of sending an empty string, so
    // that the server has to find the item from the receipt's product.
    Json Redeem(const std::string& token, const std::string& itemId = {}, const std::string& userId = {}) {
        Json body{{"purchase_token", token}};
        if (!itemId.empty()) {
            body["item_id"] = itemId;
        }
        return Rpc(Rpc::StorePurchase, body, userId);
    }

    // For redemptions expected to be refused: yields the status instead of the answer. Unlike
    // Redeem it sends item_id in every case.
    Backend::Status RedeemStatus(const std::string& token, const std::string& itemId,
                                 const std::string& userId = {}) {
        return RpcStatus(Rpc::StorePurchase, {{"purchase_token", token}, {"item_id", itemId}}, userId);
    }

    int64_t Items(const std::string& id) { return _kit->Inventory().Count(_player, id); }
};

TEST_F(EconomyServiceTest, ListsTheCatalogueInSeedOrderWithCostsRewardsAndProperties) {
    const Json items = Rpc(Rpc::StoreList)["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["id"], "gem_pack");
    EXPECT_EQ(items[0]["cost"]["sku"], "gem_pack");
    // The catalogue shows a reward as a range, here with equal ends; the purchase answer carries
    // the plain amount that was paid.
    EXPECT_EQ(items[0]["reward"]["currencies"]["gem"], Json({{"min", 100}, {"max", 100}}));
    EXPECT_EQ(items[2]["cost"]["currencies"]["gem"], 50);
    EXPECT_EQ(items[2]["reward"]["energy_modifiers"][0]["duration_sec"]["min"], 3600);
}

TEST_F(EconomyServiceTest, ASoftCurrencyPurchaseTakesThePriceAndPaysTheRewardOnce) {
    // The pack costs 50 gems, so 120 leaves 70, a balance that tells one charge from none or two.
    Fund("gem", 120);
    const Json reward = Rpc(Rpc::StorePurchase, {{"item_id", "coin_pack"}})["reward"];
    EXPECT_EQ(reward["currencies"]["coin"], 10);
    EXPECT_EQ(reward["items"]["gold_key"], 1);
    ASSERT_EQ(reward["energy_modifiers"].size(), 1u);
    EXPECT_EQ(reward["energy_modifiers"][0]["id"], "coin_pack");
    EXPECT_EQ(Balance("gem"), 70);
    EXPECT_EQ(Balance("coin"), 10);
    EXPECT_EQ(Items("gold_key"), 1);
    EXPECT_EQ(_kit->Energies().Get(_player, "perk_energy").Max, 100);
}

TEST_F(EconomyServiceTest, APurchaseThePlayerCannotPayForTakesAndGrantsNothing) {
    // One gem short of the price of 50, the closest case that must still be refused.
    Fund("gem", 49);
    EXPECT_EQ(RpcStatus(Rpc::StorePurchase, {{"item_id", "coin_pack"}}), Backend::Status::BadRequest);
    EXPECT_EQ(Balance("gem"), 49);
    EXPECT_EQ(Balance("coin"), 0);
    EXPECT_EQ(Items("gold_key"), 0);
    EXPECT_EQ(RpcStatus(Rpc::StorePurchase, {{"item_id", "nothing_like_it"}}), Backend::Status::NotFound);
}

TEST_F(EconomyServiceTest, ARealMoneyItemIsNeverGrantedOnTheClientsWord) {
    EXPECT_EQ(RpcStatus(Rpc::StorePurchase, {{"item_id", "no_ads"}}), Backend::Status::Forbidden);
    // A token the store never issued is refused with the same status as no token at all.
    EXPECT_EQ(RedeemStatus("made-up-token", "no_ads"), Backend::Status::Forbidden);
    EXPECT_EQ(Items("no_ads"), 0);
}

TEST_F(EconomyServiceTest, AStorePurchaseGrantsOnceAndIsAcknowledgedAtTheStore) {
    const Backend::StoreReceipt receipt = _store->Purchase("no_ads", _player);
    EXPECT_EQ(_store->Unacknowledged(_player).size(), 1u);

    const Json reward = Redeem(receipt.PurchaseToken, "no_ads")["reward"];
    EXPECT_EQ(reward["items"]["no_ads"], 1);
    EXPECT_EQ(Items("no_ads"), 1);
    EXPECT_TRUE(_store->IsAcknowledged(receipt.PurchaseToken));
    EXPECT_TRUE(_store->Unacknowledged(_player).empty());

    // The same receipt again, as a retry after a lost answer or as a replay, grants nothing more.
    EXPECT_EQ(RedeemStatus(receipt.PurchaseToken, "no_ads"), Backend::Status::Conflict);
    const std::string other = SignIn("device-2");
    // The receipt is already spent, yet another player gets Forbidden and not Conflict: whose
    // receipt it is counts before whether it was used.
    EXPECT_EQ(RedeemStatus(receipt.PurchaseToken, "no_ads", other), Backend::Status::Forbidden);
    EXPECT_EQ(_kit->Inventory().Count(other, "no_ads"), 0);
}

TEST_F(EconomyServiceTest, StackableRewardsAreStillPaidOncePerReceipt) {
    const Backend::StoreReceipt receipt = _store->Purchase("gem_pack", _player);
    Redeem(receipt.PurchaseToken, "gem_pack");
    EXPECT_EQ(RedeemStatus(receipt.PurchaseToken, "gem_pack"), Backend::Status::Conflict);
    // Gems add up, so a second payout for the same receipt would show here as 200.
    EXPECT_EQ(Balance("gem"), 100);

    // Each new payment is a purchase of its own.
    Redeem(_store->Purchase("gem_pack", _player).PurchaseToken, "gem_pack");
    EXPECT_EQ(Balance("gem"), 200);
}

TEST_F(EconomyServiceTest, AReceiptRedeemsOnlyTheItemOfItsProductAndOnlyForItsBuyer) {
    const Backend::StoreReceipt receipt = _store->Purchase("gem_pack", _player);
    // Neither this refusal nor the next one uses up the receipt; the buyer redeems it at the end
    // of the test.
    EXPECT_EQ(RedeemStatus(receipt.PurchaseToken, "no_ads"), Backend::Status::BadRequest);
    EXPECT_EQ(RedeemStatus(receipt.PurchaseToken, "gem_pack", SignIn("device-2")),
              Backend::Status::Forbidden);
    EXPECT_EQ(Items("no_ads"), 0);
    EXPECT_EQ(Balance("gem"), 0);

    // A pending purchase is redeemed by its token alone: the item follows from its product.
    EXPECT_EQ(Redeem(receipt.PurchaseToken)["reward"]["currencies"]["gem"], 100);
}

TEST_F(EconomyServiceTest, RedeemingNeedsAConnectedStore) {
    // Builds a server of its own, with the kit installed but no store connected, because the
    // fixture's server has one.
    auto              server = std::make_shared<Backend::BackendServer>();
    auto              kit = Backend::KitServer::Install(*server, TestSeed());
    const std::string player = server->Accounts().AuthenticateDevice("device-x", true, {}).UserId;
    try {
        // Invoked directly, since the fixture's helpers would reach the other server. FAIL() runs
        // only if the call returns without throwing.
        server->Rpcs().Invoke(std::string(Rpc::StorePurchase), player,
                              Json{{"item_id", "no_ads"}, {"purchase_token", "t"}}.dump());
        FAIL() << "redeemed without a store";
    } catch (const Backend::ServerError& error) {
        EXPECT_EQ(error.GetStatus(), Backend::Status::InternalError);
    }
}

}  // namespace
}  // namespace KitServiceTests
