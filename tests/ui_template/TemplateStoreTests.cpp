/*
 * Drives the shop screen of the shipped sample scene end to end: a seeded in-process kit server
 * answers a signed-in client, the economy system reads the catalogue, and the store manager turns
 * its items into cards. A transport placed between client and server rewrites catalogue answers,
 * so a test alters the hidden set or the edit hook first and then causes a refresh. The fixture
 * builds backend, systems, container and scene in that order, because each step uses what the one
 * before it made. Tests act by tapping controls and stepping frames, then compare cards, popups,
 * log lines and server balances. A last test checks one bundle row on its own, without the scene.
 */
#include "platform/backend/Database.h"
#include "platform/backend/ITransport.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/Operations.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "platform/kit/systems/StoreBillingClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"
#include "tests/ui_template/SampleSceneFixture.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/LoadingPopup.h"
#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/store/BundleElement.h"
#include "ui_template/store/BundleStoreItem.h"
#include "ui_template/store/ShopScreen.h"
#include "ui_template/store/StoreItemsManager.h"
#include "ui_template/ui/UISystem.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TemplateStoreTests {
namespace {

using Lirra::UI::Template::AbstractStoreItemsManager;
using Lirra::UI::Template::ShopScreen;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Store order matters: the shop sorts each category by coins, keeping this order for ties.
constexpr const char* StoreSeed = R"({"items": {
    "bundle_500":     {"name": "Five Hundred", "category": "Bundle",
                       "reward": {"currencies": {"coins": 500}, "items": {"template_sample_badge": 1}},
                       "additional_properties": {"sprite_id": "bundle_small"}},
    "bundle_100_a":   {"name": "Hundred A", "category": "Bundle", "cost": {"currencies": {"coins": 50}},
                       "reward": {"currencies": {"coins": 100},
                                  "items": {"template_sample_badge": 2, "template_sample_frame": 1}},
                       "additional_properties": {"sprite_id": "bundle_big"}},
    "bundle_100_b":   {"name": "Hundred B", "category": "Bundle", "reward": {"currencies": {"coins": 100}},
                       "additional_properties": {"sprite_id": "bundle_small"}},
    "coins_big":      {"name": "Big", "category": "Coins", "cost": {"sku": "coins_big"},
                       "reward": {"currencies": {"coins": 5000}}, "additional_properties": {"sprite_id": "coins_large"}},
    "coins_small":    {"name": "Small", "category": "Coins", "cost": {"sku": "coins_small"},
                       "reward": {"currencies": {"coins": 1000}}, "additional_properties": {"sprite_id": "coins_small"}},
    "no_sprite":      {"name": "No Sprite", "category": "Coins", "reward": {"currencies": {"coins": 10}}},
    "unknown_sprite": {"name": "Unknown Sprite", "category": "Coins", "reward": {"currencies": {"coins": 20}},
                       "additional_properties": {"sprite_id": "nothing_like_it"}},
    "no_coins":       {"name": "No Coins", "category": "Bundle", "reward": {"currencies": {"gem": 5}},
                       "additional_properties": {"sprite_id": "bundle_small"}},
    "gems":           {"name": "Gems", "category": "Gems", "reward": {"currencies": {"coins": 1}}}
}})";

// The ids must match the reward items named in StoreSeed: badge is granted by bundle_500 and
// bundle_100_a, frame by bundle_100_a alone. Rename one here and the store seed has to follow.
constexpr const char* InventorySeed = R"({"items": {
    "template_sample_badge": {"name": "Badge", "category": "template_sample", "stackable": true},
    "template_sample_frame": {"name": "Frame", "category": "template_sample"}
}})";

// Keys are the sku values that StoreSeed puts under cost. The price text on a coin pack's card
// comes from here, since the store seed gives those items a sku and no amount.
constexpr const char* ProductSeed = R"({"products": {
    "coins_big":   {"price": "$4.99"},
    "coins_small": {"price": "$0.99"}
}})";

// The backend as the device sees it, with the store's catalogue edited on the way back: the
// server's catalogue is fixed, so items come and go (and rewards change) here.
class CatalogueEditingTransport final : public Backend::ITransport {
public:
    explicit CatalogueEditingTransport(std::shared_ptr<Backend::ITransport> inner)
        : _inner(std::move(inner)) {}

    // Forwards the request untouched and rewrites just the successful answers to catalogue reads;
    // other operations, other rpc ids and failed calls pass through as they came. The hidden set
    // and edit hook are consulted after the inner call has completed, so the values that count are
    // those in force when the answer arrives, not when the request was sent.
    Engine::Task<Backend::TransportResponse> SendAsync(Backend::TransportRequest request,
                                                       Engine::CancellationToken token) override {
        // Worked out before the call because the request is moved into the inner transport just
        // below and its body can't be read afterwards. The operation is tested first, so a body is
        // parsed as JSON only for an rpc.
        const bool isStoreList = request.Operation == Backend::Operations::Rpc &&
                                 nlohmann::json::parse(request.Body).value("id", "") == "kit_store_list";
        Engine::Task<Backend::TransportResponse> call =
            _inner->SendAsync(std::move(request), std::move(token));
        Backend::TransportResponse response = co_await call;
        if (isStoreList && response.Code == Backend::Status::Ok) {
            // Counts successful catalogue answers, whoever asked for them. SetUp's own reads are
            // included, which is why tests save the value first and compare against it plus one.
            ++storeLists;
            nlohmann::json answer = nlohmann::json::parse(response.Body);
            // The payload is a JSON document held as a string inside the outer JSON answer, so it
            // takes a second parse here. It must go back as a string through dump() below, or the
            // client would meet an object where it expects text.
            nlohmann::json payload = nlohmann::json::parse(answer["payload"].get<std::string>());
            nlohmann::json kept = nlohmann::json::array();
            for (nlohmann::json& item : payload["items"]) {
                // Items that survive are appended in the order they arrived, so hiding one doesn't
                // disturb the relative order of the rest.
                if (hidden.count(item["id"].get<std::string>()) == 0) {
                    // An unset std::function tests false, and calling it would throw, so without a
                    // hook items are kept as they are. The hook runs before the copy into the kept
                    // array; an edit made after that copy would be lost.
                    if (edit) {
                        edit(item);
                    }
                    kept.push_back(item);
                }
            }
            payload["items"] = kept;
            answer["payload"] = payload.dump();
            response.Body = answer.dump();
        }
        co_return response;
    }

    // Ids to leave out of the catalogue. Tests replace the whole set rather than add to it, so an
    // id missing from the new set comes back at the next read.
    std::set<std::string>                hidden;
    std::function<void(nlohmann::json&)> edit;
    int                                  storeLists = 0;  // catalogues read

private:
    std::shared_ptr<Backend::ITransport> _inner;
};

// The shipped sample scene with its shop, over a signed-in player whose kit has the seed above
// and whose app store sells the two coin packs. Hidden() names the items the catalogue leaves
// out from the start.
class TemplateStoreTest : public TestSupport::EngineFixture {
protected:
    // Builds the world from the inside out. A failed ASSERT in here makes GoogleTest skip the test
    // body, so the tests can use shop and manager without checking them for null.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
        storeDatabase = std::make_unique<Backend::Database>(Backend::Database::InMemory);
        store = std::make_shared<Backend::StoreBillingService>(*storeDatabase);
        store->LoadProducts(ProductSeed);
        billing = std::make_shared<MetaKit::StoreBillingClient>(store);
        Backend::KitSeed seed;
        seed.LoadInventory(InventorySeed);
        seed.LoadStore(StoreSeed);
        seed.Validate();
        Backend::KitServerOptions options;
        options.Store = store;
        world.InstallKit(std::move(seed), options);
        catalogue = std::make_shared<CatalogueEditingTransport>(world.transport);
        // Filled before SignIn and before the economy system initializes, so the first catalogue
        // read already lacks these items. Hidden() is virtual and is called from SetUp, when the
        // object is complete, so a derived fixture's override is the one that runs; a call from
        // the base constructor would miss it.
        catalogue->hidden = Hidden();
        // Has to be in place before SignIn. The wrapper keeps the world's own transport as its
        // inner one, so requests still reach the same server.
        world.clientTransport = catalogue;
        world.SignIn();
        logger = world.logger;
        economy = std::make_shared<MetaKit::EconomySystem>(logger, world.backend, MetaKit::StoreType::Android,
                                                           billing);
        inventory = std::make_shared<MetaKit::InventorySystem>(logger, world.backend);
        TestSupport::Await(economy->InitializeAsync());
        TestSupport::Await(inventory->InitializeAsync());

        // A container shared through a function that returns a reference, so it outlives this
        // fixture unless reset. It is filled with both initialized systems before the coordinator
        // and the scene are created, so they are there once scene code starts running.
        UITemplateTests::KitContainer() =
            std::make_shared<MetaKit::SystemsContainer>("store-tests", nullptr, logger);
        UITemplateTests::KitContainer()->Add(economy);
        UITemplateTests::KitContainer()->Add(inventory);
        Engine::GameObject::Create("Coordinator")->AddComponent<UITemplateTests::SampleCoordinator>();
        Engine::SceneManager::LoadScene("ui_template_sample");
        // Starting the sample takes a number of frames, so this steps until it reports itself
        // started and gives up after 60. The instance may still be null early on, hence the null
        // test ahead of IsStarted(); the assertions below turn a timeout into a failure.
        for (int frame = 0; frame < 60 && (Sample() == nullptr || !Sample()->IsStarted()); ++frame) {
            StepFrames(1);
        }
        ASSERT_NE(Sample(), nullptr);
        ASSERT_TRUE(Sample()->IsStarted());
        shop = dynamic_cast<ShopScreen*>(Sample()->uiSystem->GetScreen<ShopScreen>());
        ASSERT_NE(shop, nullptr);
        manager = shop->StoreManager();
        ASSERT_NE(manager, nullptr);
    }

    // The engine goes down first, while the container still holds its systems; then the container
    // is dropped. Without the reset, the economy and inventory systems would stay referenced after
    // the fixture's world and database are gone, and would leak into the next test.
    void TearDown() override {
        EngineFixture::TearDown();
        UITemplateTests::KitContainer().reset();
    }

    // Of the nine seeded items this removes three, which leaves six. The "Gems" item gets no card,
    // so the default shop shows five: three bundles and two coin packs.
    virtual std::set<std::string> Hidden() const { return {"no_sprite", "unknown_sprite", "no_coins"}; }

    static Lirra::UI::Sample::UITemplateSample* Sample() {
        return Lirra::UI::Sample::UITemplateSample::Instance();
    }

    // The cards' object names in the column, top first.
    std::vector<std::string> Column() const {
        // Reads the container's children rather than the manager's own record, so what is checked
        // is the order in the scene. The tests rely on a card's object being named after its item
        // id.
        std::vector<std::string>       names;
        const Engine::Transform* const column = manager->_storeContainer->transform();
        for (int i = 0; i < column->childCount(); ++i) {
            names.push_back(column->GetChild(i)->gameObject()->name());
        }
        return names;
    }

    // Null when the id has no card or when the card's component is gone. Offset() and
    // BuyButtonOf() dereference the result directly, so call those two only for a card that is on
    // show.
    Engine::GameObject* Card(const std::string& id) const {
        const AbstractStoreItemsManager::ShownCard* const shown = manager->CurrentShownStoreItems().Find(id);
        return shown != nullptr && shown->Component.Get() != nullptr ? shown->Component->gameObject()
                                                                     : nullptr;
    }

    // The card content's distance from its resting place (it slides in from the right).
    float Offset(const std::string& id) const {
        return Card(id)->transform()->Find("Content")->localPosition().x;
    }

    // The full path of the card's buy button, which is how a tap names a control among its copies.
    std::string BuyButtonOf(const std::string& id) const {
        return Card(id)->transform()->Find("Content/BuyButton")->gameObject()->HierarchyPath();
    }

    // Waits for the economy system to read the catalogue again, then steps a frame. Change the
    // hidden set or the edit hook before calling this, since they act on the answer to that read.
    void Refresh() {
        TestSupport::Await(economy->RefreshAsync());
        StepFrames(1);
    }

    // Runs the default 20 frames after the tap, enough for the first load to finish in the tests
    // that use it. Part of the slide-in has passed by then, so tests that measure offsets use
    // LoadShop() instead. A failed ASSERT here leaves this helper but not the calling test.
    void ShowShop() {
        Tap("HomeShopButton");
        ASSERT_TRUE(Sample()->uiSystem->IsScreenActive<ShopScreen>());
    }

    // Shows the shop and steps, a frame at a time, until its first load has built `cards` cards.
    void LoadShop(int cards) {
        // Taps with no frames after it, so that the loop below can stop on the very frame in which
        // the cards appear, before their animation has moved on. The loop ends at `cards` or more,
        // and the exact comparison after it catches both a timeout and a surplus card.
        Tap("HomeShopButton", 0);
        for (int frame = 0; frame < 60 && manager->CurrentShownStoreItems().Count() < cards; ++frame) {
            StepFrames(1);
        }
        ASSERT_EQ(manager->CurrentShownStoreItems().Count(), cards);
    }

    static void Tap(const std::string& control, int framesAfter = 20) {
        std::string failure;
        // Click reports why it failed through the string, which ends up in the test output. With
        // framesAfter at 0 the caller sees the state right after the click, before another frame
        // has run.
        ASSERT_TRUE(Engine::UIInput::Click(control, &failure)) << failure;
        StepFrames(framesAfter);
    }

    // Declared ahead of the store, the billing client and the world, because members are destroyed
    // in reverse order: the database then outlives the objects built on top of it.
    std::unique_ptr<Backend::Database>            storeDatabase;
    std::shared_ptr<Backend::StoreBillingService> store;
    std::shared_ptr<MetaKit::StoreBillingClient>  billing;
    TestSupport::SignedInWorld                    world;
    std::shared_ptr<CatalogueEditingTransport>    catalogue;
    std::shared_ptr<MetaKit::MemoryLogger>        logger;
    std::shared_ptr<MetaKit::EconomySystem>       economy;
    std::shared_ptr<MetaKit::InventorySystem>     inventory;
    // Non-owning, like manager below: both point into the loaded scene and are set at the end of
    // SetUp, so they must not be used once the engine has been torn down.
    ShopScreen*                                   shop = nullptr;
    AbstractStoreItemsManager*                    manager = nullptr;
};

// The catalogue was read at boot, but nothing is built before the shop is shown: its first show
// loads the store behind the loading popup, and the refresh's notification builds the cards.
TEST_F(TemplateStoreTest, TheFirstShowLoadsTheStoreBehindTheLoadingPopup) {
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 0);
    EXPECT_TRUE(Column().empty());
    const int lists = catalogue->storeLists;
    Tap("HomeShopButton", 0);
    // Held through a Ref rather than a raw pointer, because the popup is destroyed during the next
    // 30 frames and the Ref then reads as null, where a raw pointer would dangle.
    const Engine::Ref<Lirra::UI::Template::LoadingPopup> loading(
        Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>());
    ASSERT_NE(loading.Get(), nullptr);
    StepFrames(30);
    EXPECT_EQ(catalogue->storeLists, lists + 1);
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 5);
    EXPECT_EQ(loading.Get(), nullptr);  // closed once the store was loaded

    // Shown again with its cards, it loads nothing.
    Tap("ShopBackButton");
    Tap("HomeShopButton");
    EXPECT_EQ(catalogue->storeLists, lists + 1);
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);
}

TEST_F(TemplateStoreTest, BundlesThenCoinPacksEachByCoinsWithTiesInStoreOrderSlideInOneAfterAnother) {
    LoadShop(5);
    EXPECT_THAT(Column(),
                ElementsAre("bundle_100_a", "bundle_100_b", "bundle_500", "coins_small", "coins_big"));
    // The "Gems" item is neither kind of card.
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 5);
    // Each card starts its way back 0.05 s after the one before it: by 0.1 s the first three
    // are moving and the fourth (index 3) still waits.
    EXPECT_GT(Offset("coins_small"), 0.0f);
    StepFrames(1);  // the cards were built in the frame the load completed
    EXPECT_GT(Offset("coins_small"), 0.0f);
    // Long enough for the last card to wait out its delay (index 4, so 4 x 0.05 = 0.2 s) and
    // finish its slide; from then on all five rest at offset 0.
    StepFrames(60);
    for (const char* id : {"bundle_100_a", "bundle_100_b", "bundle_500", "coins_small", "coins_big"}) {
        EXPECT_FLOAT_EQ(Offset(id), 0.0f) << id;
    }

    Engine::GameObject* const bundle = Card("bundle_100_a");
    EXPECT_EQ(
        bundle->transform()->Find("Content/Name")->gameObject()->GetComponent<Engine::TextLabel>()->text(),
        "Hundred A");
    EXPECT_EQ(
        bundle->transform()->Find("Content/Coins")->gameObject()->GetComponent<Engine::TextLabel>()->text(),
        "100");
    EXPECT_EQ(
        bundle->transform()->Find("Content/Price")->gameObject()->GetComponent<Engine::TextLabel>()->text(),
        "50");
    auto* const icon = bundle->transform()->Find("Content/Icon")->gameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite()->name(), "BundleBig");
    // Two reward rows, one per item, with the picture under the item's id.
    auto* const bundleCard = bundle->GetComponent<Lirra::UI::Template::BundleStoreItem>();
    EXPECT_THAT(bundleCard->CurrentShownBundleElements().Keys(),
                ElementsAre("template_sample_badge", "template_sample_frame"));
    // The store seed gives this item only the sku "coins_small"; "$0.99" is the price ProductSeed
    // lists under that key, so this checks the path from the billing store to the card.
    auto* const coins = Card("coins_small");
    EXPECT_EQ(
        coins->transform()->Find("Content/Price")->gameObject()->GetComponent<Engine::TextLabel>()->text(),
        "$0.99");
    // Holds because the default hidden set removes the three items that make the shop log errors.
    // Showing one of them here would break this line.
    EXPECT_EQ(logger->Count(LogSeverity::Error), 0u);
}

// Leaves both coin packs and the "Gems" item, so there is no bundle in the catalogue from the
// first read on, and two cards are expected.
class TemplateStoreCoinsOnlyTest : public TemplateStoreTest {
protected:
    std::set<std::string> Hidden() const override {
        return {"bundle_500", "bundle_100_a", "bundle_100_b", "no_coins", "no_sprite", "unknown_sprite"};
    }
};

TEST_F(TemplateStoreCoinsOnlyTest, CoinPacksAloneStartAtAnimationIndexZero) {
    LoadShop(2);
    EXPECT_TRUE(logger->Contains(LogSeverity::Info, "bundles list is empty"));
    EXPECT_THAT(Column(), ElementsAre("coins_small", "coins_big"));
    // Index 0 starts at once: after one frame it is on its way; index 1 waits 0.05 s.
    const float start = Offset("coins_big");
    // Both cards begin at the same distance, and coins_big hasn't moved yet, so its saved offset
    // serves as the starting point for both. If coin packs were numbered as though bundles came
    // before them, coins_small would still be waiting too and the first comparison would fail.
    StepFrames(1);
    EXPECT_LT(Offset("coins_small"), start);
    EXPECT_FLOAT_EQ(Offset("coins_big"), start);
}

TEST_F(TemplateStoreTest, ARefreshDropsCardsOfGoneItemsAndAppendsNewOnesKeepingTheRest) {
    ShowShop();
    // Drops bundle_100_b and coins_big on top of the usual three. Both cards are taken from the
    // column, one from its middle and one from its end, and the remaining three close up in their
    // old order.
    catalogue->hidden = {"bundle_100_b", "no_sprite", "unknown_sprite", "no_coins", "coins_big"};
    Refresh();
    EXPECT_THAT(Column(), ElementsAre("bundle_100_a", "bundle_500", "coins_small"));
    catalogue->hidden = {"no_sprite", "unknown_sprite", "no_coins"};
    // Brings both items back. A fresh build would put bundle_100_b second, between bundle_100_a
    // and bundle_500; here it lands fourth, behind the cards that stayed.
    Refresh();
    // Cards that exist keep their place; the new ones go to the end, whatever their order.
    EXPECT_THAT(Column(),
                ElementsAre("bundle_100_a", "bundle_500", "coins_small", "bundle_100_b", "coins_big"));
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 5);
}

TEST_F(TemplateStoreTest, ItemsWithoutAPictureOrWithoutCoinsAreLoggedTheFirstKeptTheOtherLeftOut) {
    ShowShop();
    // Lets all nine items through. "Gems" still gets no card and no_coins is skipped, which leaves
    // seven. The two newcomers grant 10 and 20 coins, fewer than coins_small with 1000, yet they
    // stand last, because cards already shown keep their place.
    catalogue->hidden = {};
    Refresh();
    EXPECT_TRUE(logger->Contains(
        LogSeverity::Error,
        "sprite_id hasn't been defined in the AdditionalProprties for this item no_sprite!"));
    EXPECT_TRUE(logger->Contains(
        LogSeverity::Error,
        "Couldn't get item sprite for this sprite id: nothing_like_it in this item: unknown_sprite"));
    // The item without coins is skipped and the rest still rebuilt.
    EXPECT_TRUE(
        logger->Contains(LogSeverity::Error, "Something went wrong trying to display the store items, "));
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "no_coins"));
    EXPECT_THAT(Column(), ElementsAre("bundle_100_a", "bundle_100_b", "bundle_500", "coins_small",
                                      "coins_big", "no_sprite", "unknown_sprite"));
    for (const char* id : {"no_sprite", "unknown_sprite"}) {
        auto* const icon =
            Card(id)->transform()->Find("Content/Icon")->gameObject()->GetComponent<Engine::Image>();
        EXPECT_EQ(icon->sprite(), nullptr) << id;
    }
}

TEST_F(TemplateStoreTest, ABundlesRewardRowsAreNotUpdatedByALaterPopulate) {
    ShowShop();
    const auto* const bundle = Card("bundle_100_a")->GetComponent<Lirra::UI::Template::BundleStoreItem>();
    // A raw pointer kept across the refresh below. That works because the refresh leaves existing
    // rows in place, which is the very behaviour under test.
    const Lirra::UI::Template::BundleElement* const row =
        bundle->CurrentShownBundleElements().Get("template_sample_badge").Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_amount->text(), "2");
    // The hook runs for each item that is kept, so it picks its target by id. The nested braces
    // build a JSON object, {"min": 7, "max": 7}, not an array, because each inner pair starts with
    // a string.
    catalogue->edit = [](nlohmann::json& item) {
        if (item["id"] == "bundle_100_a") {
            item["reward"]["items"]["template_sample_badge"] = {{"min", 7}, {"max", 7}};
            item["reward"]["items"].erase("template_sample_frame");
            item["name"] = "Renamed";
        }
    };
    Refresh();
    // The answer now says 7 badges and no frame, yet the row still reads 2 and both rows remain.
    // Only the card's own fields, such as the name, follow the new data.
    EXPECT_EQ(row->_amount->text(), "2");
    EXPECT_EQ(bundle->CurrentShownBundleElements().Count(), 2);
    EXPECT_EQ(bundle->_bundleName->text(), "Renamed");  // the card itself is populated again
}

TEST_F(TemplateStoreTest, AFreeBundleIsBoughtBehindTheLoadingPopupThenTheSuccessPopupThenARefresh) {
    ShowShop();
    const int listsBefore = catalogue->storeLists;
    // A single frame after the tap, to catch the loading popup while the purchase is still
    // running; the 30 frames that follow let it finish and give way to the result.
    Tap(BuyButtonOf("bundle_500"), 1);
    EXPECT_NE(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);
    StepFrames(30);
    auto* const result = Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_headerText->text(), "Success");
    EXPECT_EQ(result->_informationText->text(), "Thank you for your purchase!");
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);
    EXPECT_EQ(catalogue->storeLists, listsBefore);  // nothing refreshed while the result shows
    Tap("MessageAction1Button", 30);
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>(), nullptr);
    EXPECT_EQ(catalogue->storeLists, listsBefore + 1);  // the closing refresh
    EXPECT_THAT(Sample()->Purchases(), ElementsAre("bundle_500"));
    // Read from the server's own stores, not from the client's copy, so this proves the reward was
    // really granted. The player started with no coins, so the balance equals the bundle's 500.
    EXPECT_EQ(world.kit->Currencies().Balance(world.UserId(), "coins"), 500);
    EXPECT_EQ(world.kit->Inventory().Count(world.UserId(), "template_sample_badge"), 1);
}

TEST_F(TemplateStoreTest, AFailedSoftCurrencyPurchaseShowsTheErrorPopupAndStillRefreshes) {
    ShowShop();
    const int listsBefore = catalogue->storeLists;
    Tap(BuyButtonOf("bundle_100_a"), 1);  // 50 coins it cannot pay
    EXPECT_NE(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);
    StepFrames(30);
    auto* const result = Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_headerText->text(), "Error");
    EXPECT_EQ(result->_informationText->text(),
              "Something went wrong trying to purchase this item, please try again later!");
    EXPECT_TRUE(
        logger->Contains(LogSeverity::Error,
                         "Something went wrong trying to purchase this store item: bundle_100_a, error: "));
    Tap("MessageAction1Button", 30);
    EXPECT_EQ(catalogue->storeLists, listsBefore + 1);
    // A failed purchase still triggers the refresh when its popup closes, but isn't added to the
    // sample's list of purchases.
    EXPECT_TRUE(Sample()->Purchases().empty());
}

TEST_F(TemplateStoreTest, ARealMoneyItemIsGrantedOnlyWhenThePaymentGoesThrough) {
    ShowShop();
    // One purchase attempt: the outcome the billing client is told to give, the popup header that
    // must follow, and the player's total coins afterwards.
    struct Case {
        MetaKit::StoreBillingClient::Outcome outcome;
        const char*                          header;
        int64_t                              coins;
    };
    // All three rounds share one player, so the balance carries over and the paying case has to
    // come last. Were it first, the declined and cancelled rounds would find 1000 coins instead of
    // 0.
    for (const Case c : {Case{MetaKit::StoreBillingClient::Outcome::Decline, "Error", 0},
                         Case{MetaKit::StoreBillingClient::Outcome::Cancel, "Error", 0},
                         Case{MetaKit::StoreBillingClient::Outcome::Pay, "Success", 1000}}) {
        // Set anew in each round, ahead of the tap, because it applies to the next purchase.
        billing->SetNextPurchaseOutcome(c.outcome);
        Tap(BuyButtonOf("coins_small"), 40);
        auto* const result = Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->_headerText->text(), c.header);
        // Closes the result before the next round, so that the next search for a GeneralPopup
        // can't find this one and read its header.
        Tap("MessageAction1Button", 30);
        EXPECT_EQ(world.kit->Currencies().Balance(world.UserId(), "coins"), c.coins) << c.header;
    }
    EXPECT_THAT(Sample()->Purchases(), ElementsAre("coins_small"));
}

// Hides eight of the nine items. The catalogue read at boot therefore holds just "Gems", which
// gets no card.
class TemplateStoreEmptyAtStartTest : public TemplateStoreTest {
protected:
    std::set<std::string> Hidden() const override {
        return {"bundle_500",  "bundle_100_a", "bundle_100_b",   "coins_big",
                "coins_small", "no_sprite",    "unknown_sprite", "no_coins"};
    }
};

TEST_F(TemplateStoreEmptyAtStartTest, AFirstLoadShorterThanTheDelayNeverShowsTheLoadingContent) {
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 0);
    // Changed after SetUp has read the catalogue, so the five items first reach the client through
    // the load that the tap below starts.
    catalogue->hidden = {"no_sprite", "unknown_sprite", "no_coins"};
    Tap("HomeShopButton", 0);
    auto* const loading = Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>();
    ASSERT_NE(loading, nullptr);
    const Engine::Ref<Lirra::UI::Template::LoadingPopup> popup(loading);
    int                                                  frames = 0;
    // Checks the alpha before stepping, so the frame in which the popup opened is covered too, and
    // asks the Ref again each time round because the popup may vanish during a step. The cap of
    // 120 keeps a popup that stays open from hanging the test.
    for (; frames < 120 && popup.Get() != nullptr; ++frames) {
        EXPECT_EQ(popup->_canvasGroup->alpha(), 0.0f) << frames;
        StepFrames(1);
    }
    EXPECT_EQ(popup.Get(), nullptr);
    EXPECT_LT(frames, 45);  // well within 750 ms
    EXPECT_EQ(manager->CurrentShownStoreItems().Count(), 5);
    // Shown again with cards, nothing is loaded.
    const int lists = catalogue->storeLists;
    Tap("ShopBackButton");
    Tap("HomeShopButton");
    EXPECT_EQ(catalogue->storeLists, lists);
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);
}

using BundleElementTest = TestSupport::EngineFixture;

TEST_F(BundleElementTest, AMissingPictureIsWarnedAboutAndKeepsTheImage) {
    auto* const row = Engine::GameObject::Create("Row")->AddComponent<Lirra::UI::Template::BundleElement>();
    // The row is created bare, so its image and amount label are attached by hand; Set() writes to
    // both.
    row->_image.Reset(row->gameObject()->AddComponent<Engine::Image>());
    auto* const label = Engine::GameObject::Create("Amount");
    row->_amount.Reset(label->AddComponent<Engine::TextLabel>());
    const auto picture = Engine::Sprite::Create("Badge", Engine::Rect{0, 0, 64, 64});
    // Gives the image a picture first. Without one, the check after the null call couldn't tell
    // "kept" from "cleared".
    row->Set(picture, 2);
    EXPECT_EQ(row->_image->sprite(), picture);

    // Created after the first Set(), so the warning it finds comes from the null call alone. That
    // call still updates the amount, from 2 to 3; only the picture is left as it was.
    const Engine::LogCapture log;
    row->Set(nullptr, 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Sprite is passed as null for this bundle element"));
    EXPECT_EQ(row->_image->sprite(), picture);
    EXPECT_EQ(row->_amount->text(), "3");
}

}  // namespace
}  // namespace TemplateStoreTests
