// A card's purchase on the shipped map01 against the kit's store: the flow's order when the kit
// completes, refuses or cancels a payment or completes and a refresh fails after it; what offline,
// two fingers and a running purchase leave alone; a gem-priced item bought with unsent spending;
// the rush's purchase achievement; the no-ads object after no-ads is bought.
#include "platform/backend/InProcessTransport.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/kit/systems/EconomySystem.h"
#include "shop/ShopReport.h"
#include "tests/shop/ShopFixture.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::Scripts::Core::UI::ShopRunFigures;
using Outcome = MetaKit::StoreBillingClient::Outcome;

class StorePurchase : public ShopWorld {
protected:
    bool Shown(const Engine::Ref<Engine::GameObject>& mark) const { return mark->activeSelf(); }
    std::vector<std::string> Purchased() const {
        std::vector<std::string> items;
        for (const auto& purchase : ShopRunFigures::Current().purchases) {
            items.push_back(purchase.item + "@" + purchase.shop);
        }
        return items;
    }
    // Clicks the card's buy button by its name, as a tap would.
    static void Tap(const std::string& control) { ASSERT_TRUE(Engine::UIInput::Click(control)) << control; }
    // Steps until the shop shows its listing again after a purchase's mark.
    void WaitForReload() {
        ASSERT_TRUE(StepUntil([this] {
            return !Shown(shop->transactionSuccess) && !Shown(shop->transactionFailed) && ContentShown();
        }));
    }
};

TEST_F(StorePurchase, CompletedPurchaseShowsSuccessThenRelists) {
    OpenShop();
    StoreItem* const card = Card("gem_1");
    ASSERT_NE(card, nullptr);
    const Engine::Ref<StoreItem> bought(card);
    Tap("Handful of Gems");
    Step(1);
    // Under way: the panel over a hidden listing, the button off.
    EXPECT_TRUE(Shown(shop->transactionProgress));
    EXPECT_FALSE(ContentShown());
    EXPECT_FALSE(card->buyButton->interactable());
    ASSERT_TRUE(StepUntil([this] { return Shown(shop->transactionSuccess); }));
    EXPECT_FALSE(Shown(shop->transactionProgress));
    EXPECT_FALSE(Shown(shop->transactionFailed));
    EXPECT_EQ(Wallet().GetGemAmount(), 100);  // refreshed from the server before the mark
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"gem_1@Shop"}));
    EXPECT_EQ(ShopRunFigures::Current().failures, 0);
    EXPECT_FALSE(bought->buyButton->interactable());
    EXPECT_EQ(Billing().PaymentCount(), 1);

    WaitForReload();
    EXPECT_EQ(bought.Get(), nullptr);  // the reload made the cards afresh
    ASSERT_NE(Card("gem_1"), nullptr);
    EXPECT_TRUE(Card("gem_1")->buyButton->interactable());
    EXPECT_EQ(OnShow(), "Store");
}

TEST_F(StorePurchase, RefusedOrCancelledPaymentShowsFailureAndGivesTheButtonBack) {
    for (const Outcome outcome : {Outcome::Decline, Outcome::Cancel}) {
        SCOPED_TRACE(outcome == Outcome::Decline ? "declined" : "cancelled");
        ShopRunFigures::Reset();
        log.Clear();
        OpenShop();
        Billing().SetNextPurchaseOutcome(outcome);
        StoreItem* const card = Card("gem_2");
        ASSERT_NE(card, nullptr);
        card->OnButtonClicked();
        ASSERT_TRUE(StepUntil([this] { return Shown(shop->transactionFailed); }));
        EXPECT_FALSE(Shown(shop->transactionSuccess));
        EXPECT_FALSE(Shown(shop->transactionProgress));
        EXPECT_TRUE(card->buyButton->interactable());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Exception was thrown with error: "));
        EXPECT_EQ(Wallet().GetGemAmount(), 0);
        EXPECT_TRUE(Purchased().empty());
        EXPECT_EQ(ShopRunFigures::Current().failures, 1);
        WaitForReload();
        ASSERT_NE(Card("gem_2"), nullptr);
        shop->TriggerHide();
        Step(2);
    }
}

TEST_F(StorePurchase, FailureAfterACompletedPurchaseStaysASuccess) {
    OpenShop();
    StoreItem* const card = Card("gem_1");
    ASSERT_NE(card, nullptr);
    // The server goes out of reach once the kit has the purchase: every refresh after it fails.
    auto& transport = *Map().Services().Transport();
    card->whenPurchased.AddListener([&transport] { transport.SetOffline(true); });
    card->OnButtonClicked();
    ASSERT_TRUE(
        StepUntil([this] { return Shown(shop->transactionSuccess) || Shown(shop->transactionFailed); }));
    EXPECT_TRUE(Shown(shop->transactionSuccess));
    EXPECT_FALSE(card->buyButton->interactable());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Exception was thrown with error: "));
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"gem_1@Shop"}));
    EXPECT_EQ(ShopRunFigures::Current().failures, 0);
    transport.SetOffline(false);
    // The server has the gems; the ledger's next refresh brings them.
    Engine::Task<void> refresh = Ledger()->RefreshAsync();
    ASSERT_TRUE(StepUntil([&refresh] { return refresh.IsCompleted(); }));
    EXPECT_EQ(Wallet().GetGemAmount(), 100);
}

TEST_F(StorePurchase, OfflineTwoFingersOrARunningPurchaseChangeNothing) {
    OpenShop();
    StoreItem* const gem1 = Card("gem_1");
    StoreItem* const gem2 = Card("gem_2");
    ASSERT_NE(gem1, nullptr);
    ASSERT_NE(gem2, nullptr);

    Engine::Connectivity::SetOnline(false);
    gem1->OnButtonClicked();
    Step(120);
    EXPECT_TRUE(gem1->buyButton->interactable());
    EXPECT_FALSE(Shown(shop->transactionProgress));
    EXPECT_TRUE(ContentShown());
    Engine::Connectivity::SetOnline(true);
    Step(120);

    Engine::Input::SimulateTouchBegin(0, glm::vec2(100, 100));
    Engine::Input::SimulateTouchBegin(1, glm::vec2(900, 100));
    Step(1);
    ASSERT_EQ(Engine::Input::touchCount(), 2);
    gem1->OnButtonClicked();
    Step(30);
    EXPECT_TRUE(gem1->buyButton->interactable());
    EXPECT_FALSE(Shown(shop->transactionProgress));
    Engine::Input::SimulateTouchEnd(0);
    Engine::Input::SimulateTouchEnd(1);
    Step(2);
    EXPECT_TRUE(Purchased().empty());

    // One purchase at a time: a second card's click meanwhile is ignored.
    gem1->OnButtonClicked();
    Step(1);
    ASSERT_TRUE(StoreItem::IsPurchaseRunning());
    gem2->OnButtonClicked();
    ASSERT_TRUE(StepUntil([this] { return Shown(shop->transactionSuccess); }));
    Step(120);
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"gem_1@Shop"}));
    EXPECT_EQ(Billing().PaymentCount(), 1);
    EXPECT_FALSE(StoreItem::IsPurchaseRunning());
}

TEST_F(StorePurchase, GemItemMeetsTheSpendingTheServerHasNotSeen) {
    GrantSyncedGems(60);
    // 20 of them spent on the device only: the ledger has not sent it yet.
    ASSERT_TRUE(Wallet().ConsumeGem(20));
    ASSERT_EQ(Wallet().GetGemAmount(), 40);
    OpenShop();
    StoreItem* const pack = Card("player_coin_pack");
    ASSERT_NE(pack, nullptr);
    pack->OnButtonClicked();
    ASSERT_TRUE(
        StepUntil([this] { return Shown(shop->transactionSuccess) || Shown(shop->transactionFailed); }));
    // 50 gems are more than the 40 left: the kit refuses, nothing is overdrawn.
    EXPECT_TRUE(Shown(shop->transactionFailed));
    EXPECT_EQ(Wallet().GetGemAmount(), 40);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 0);
    WaitForReload();

    Wallet().GrantGem(20);
    Card("player_coin_pack")->OnButtonClicked();
    ASSERT_TRUE(
        StepUntil([this] { return Shown(shop->transactionSuccess) || Shown(shop->transactionFailed); }));
    EXPECT_TRUE(Shown(shop->transactionSuccess));
    EXPECT_EQ(Wallet().GetGemAmount(), 10);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 100);
    Engine::Task<void> sync = Ledger()->SyncAsync(true, false);
    ASSERT_TRUE(StepUntil([&sync] { return sync.IsCompleted(); }));
    EXPECT_FALSE(log.Contains("SyncAsync() failed"));
    EXPECT_EQ(Wallet().GetGemAmount(), 10);
}

TEST_F(StorePurchase, NoAdsPurchaseTakesTheNoAdsObjectAndItsOffersAway) {
    OpenShop();
    ASSERT_TRUE(shop->noAdsButton->activeSelf());
    ASSERT_NE(Card("no_ads"), nullptr);
    ASSERT_NE(Card("starter_pack"), nullptr);
    Card("no_ads")->OnButtonClicked();
    ASSERT_TRUE(StepUntil([this] { return Shown(shop->transactionSuccess); }));
    WaitForReload();
    Step(60);
    EXPECT_FALSE(shop->noAdsButton->activeSelf());
    // What grants no ads, for good or for a day, is no longer offered.
    EXPECT_EQ(Card("no_ads"), nullptr);
    EXPECT_EQ(Card("noads_24_hours"), nullptr);
    EXPECT_EQ(Card("starter_pack"), nullptr);
    EXPECT_NE(Card("permanent_robot"), nullptr);
}

TEST_F(StorePurchase, RushPurchaseCompletesItsPurchaseAchievement) {
    OpenShop();
    // The rush is sold by the first-day shop; a card of the shop's first template sells it here.
    const auto economy = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::EconomySystem>();
    const MetaKit::EconomyStoreItem* const rush = economy->FindStoreItem("first_day_rush");
    ASSERT_NE(rush, nullptr);
    StoreItem* const card = Engine::Instantiate(shop->templates[0].Get(), Bar("Items")->transform());
    card->gameObject()->SetActive(true);
    card->Init(*rush, shop.Get(), "FirstDayShop", shop.Get());
    card->OnButtonClicked();
    ASSERT_TRUE(
        StepUntil([this] { return Shown(shop->transactionSuccess) || Shown(shop->transactionFailed); }));
    EXPECT_TRUE(Shown(shop->transactionSuccess));
    EXPECT_FALSE(log.Contains("Exception was thrown with error"));
    // The purchase achievement claims itself: 50 gems and 20 player coins. pc_map01_01 stands at
    // level 1, below every milestone, so none is credited.
    EXPECT_EQ(Wallet().GetGemAmount(), 50);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 20);
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"first_day_rush@FirstDayShop"}));
}

}  // namespace
}  // namespace ShopTests
