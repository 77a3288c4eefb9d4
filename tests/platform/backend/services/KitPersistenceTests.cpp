#include "platform/engine/WallClock.h"
#include "tests/platform/backend/services/KitServiceFixture.h"

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

// One run of the embedded backend with the kit over the files of a data directory.
struct ServerRun {
    explicit ServerRun(const std::filesystem::path& data) {
        Backend::ServerOptions options;
        options.DatabasePath = Backend::BackendServer::DatabaseFileIn(data.string());
        storeDatabase = std::make_unique<Backend::Database>((data / "store.sqlite").string());
        store = std::make_shared<Backend::StoreBillingService>(*storeDatabase);
        store->LoadProducts(ProductSeed);
        server = std::make_shared<Backend::BackendServer>(options);
        Backend::KitServerOptions kitOptions;
        kitOptions.Store = store;
        kit = Backend::KitServer::Install(*server, TestSeed(), kitOptions);
        player = server->Accounts().AuthenticateDevice("device-1", true, {}).UserId;
    }

    Json Rpc(std::string_view id, const Json& body = Json::object()) {
        return Json::parse(server->Rpcs().Invoke(std::string(id), player, body.dump()));
    }

    std::unique_ptr<Backend::Database>            storeDatabase;
    std::shared_ptr<Backend::StoreBillingService> store;
    std::shared_ptr<Backend::BackendServer>       server;
    std::shared_ptr<Backend::KitServer>           kit;
    std::string                                   player;
};

class KitPersistenceTest : public TestSupport::EngineFixture {};

TEST_F(KitPersistenceTest, ASecondRunOnTheSameDataKeepsItemsEnergiesAndRedeemedPurchases) {
    TestSupport::TempFolder data("kit-runs");
    std::string             token;
    std::string             player;
    {
        ServerRun first(data.Path());
        player = first.player;
        token = first.store->Purchase("no_ads", first.player).PurchaseToken;
        first.Rpc(Rpc::StorePurchase, {{"item_id", "no_ads"}, {"purchase_token", token}});
        first.Rpc(Rpc::EnergiesSpend, {{"amounts", {{"city_center_energy", 500}}}});
        first.Rpc(Rpc::AchievementsUpdate, {{"amounts", {{"manual", 1}}}});
    }
    Engine::WallClock::AdvanceMs(3 * 60 * 1000);  // the game was closed for three minutes

    ServerRun second(data.Path());
    ASSERT_EQ(second.player, player);
    EXPECT_EQ(second.kit->Inventory().Count(player, "no_ads"), 1);
    EXPECT_EQ(second.kit->Energies().Get(player, "city_center_energy").Current, 800);
    EXPECT_EQ(second.kit->Achievements().List(player).Achievements[1].Count, 1);
    try {
        second.Rpc(Rpc::StorePurchase, {{"item_id", "no_ads"}, {"purchase_token", token}});
        FAIL() << "the receipt was redeemed again";
    } catch (const Backend::ServerError& error) {
        EXPECT_EQ(error.GetStatus(), Backend::Status::Conflict);
    }
    EXPECT_EQ(second.kit->Inventory().Count(player, "no_ads"), 1);
}

TEST_F(KitPersistenceTest, ATimedItemKeepsItsExpiryAcrossARestartAndRunsOutAfterIt) {
    TestSupport::TempFolder data("kit-timed-runs");
    const int64_t           now = Engine::WallClock::UtcNowSeconds();
    std::string             player;
    {
        ServerRun first(data.Path());
        player = first.player;
        first.Rpc(Rpc::InventoryGrant, {{"items", {{"skin_a", 1}}}, {"durations", {{"skin_a", 7200}}}});
    }
    Engine::WallClock::AdvanceMs(3600 * 1000);  // closed for an hour
    {
        ServerRun  second(data.Path());
        const Json items = second.Rpc(Rpc::InventoryList)["items"];
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]["expire_time_sec"], now + 7200);
        EXPECT_EQ(second.kit->Inventory().Count(player, "skin_a"), 1);
    }
    Engine::WallClock::AdvanceMs(3601 * 1000);
    ServerRun third(data.Path());
    EXPECT_TRUE(third.Rpc(Rpc::InventoryList)["items"].empty());
    EXPECT_EQ(third.kit->Inventory().Count(player, "skin_a"), 0);
}

}  // namespace
}  // namespace KitServiceTests
