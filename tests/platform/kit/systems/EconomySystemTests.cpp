/*
 * Checks purchases across the two parties involved: the store, which takes the payment, and the
 * backend, which redeems it and grants the reward. A purchase pays through the registered billing
 * first and then redeems over the transport, so the tests can break either step. What was paid but
 * not redeemed stays unacknowledged at the store, and a refresh of the system picks it up. The
 * recurring check is that each payment is granted once, whichever step was interrupted.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/StoreBilling.h"
#include "platform/kit/systems/StorePurchaseException.h"

namespace KitSystemsTests {
namespace {

using Outcome = MetaKit::StoreBillingClient::Outcome;

class EconomySystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        // The system below is given no billing of its own, so it depends on this entry for its
        // store type.
        MetaKit::StoreBilling::Register(MetaKit::StoreType::Android, _billing);
        _economy = std::make_shared<MetaKit::EconomySystem>(_logger, _backend, MetaKit::StoreType::Android);
        Await(_economy->InitializeAsync());
        // Subscribing notifies at once, so the count is 1 before a test does anything.
        _subscription = _economy->Subscribe([this](MetaKit::EconomySystem&) { ++_notifications; });
    }

    void TearDown() override {
        // The billing registry is static, so an entry left here would be visible to later tests.
        MetaKit::StoreBilling::Clear();
        KitSystemsFixture::TearDown();
    }

    // Reads the backend's inventory directly, so it shows what was really granted and not what a
    // client believes.
    int64_t Owned(const std::string& item) { return _kit->Inventory().Count(Player(), item); }

    // How a finished purchase ended: "ok", "cancelled", "declined" or the backend's status name.
    std::string OutcomeOf(const std::string& id) {
        // The task is first stepped to its end, and only Result() then throws the failure, so all
        // outcomes are sorted in one place. Exceptions of other types, such as the one for an
        // unknown item, pass through and fail the test.
        Engine::Task<MetaKit::Reward> purchase = _economy->PurchaseStoreItemAsync(id);
        StepUntilDone(purchase);
        try {
            purchase.Result();
            return "ok";
        } catch (const Engine::OperationCanceledException&) {
            return "cancelled";
        } catch (const MetaKit::StorePurchaseException&) {
            return "declined";
        } catch (const MetaKit::BackendException& error) {
            return std::string(Backend::ToString(error.Status()));
        }
    }

    std::shared_ptr<MetaKit::EconomySystem> _economy;
    MetaKit::Subscription                   _subscription;
    int                                     _notifications = 0;
};

TEST_F(EconomySystemTest, TheCatalogueCarriesTheStoresPricesAndTheItemsProperties) {
    const std::vector<MetaKit::EconomyStoreItem>& items = _economy->StoreItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Cost.LocalizedProductPrice, "$0.99");
    EXPECT_EQ(items[1].Reward.Items.Get("no_ads").Min, 1);
    EXPECT_EQ(items[1].AdditionalProperties.begin()->first, "order");
    // An item the store has no price for stays in the catalogue with a placeholder and is not
    // dropped.
    EXPECT_EQ(items[2].Cost.LocalizedProductPrice, MetaKit::EconomySystem::MissingPrice);
    EXPECT_EQ(items[3].Cost.LocalizedProductPrice, "50");  // soft currency: the amount
    EXPECT_EQ(_notifications, 1);
}

TEST_F(EconomySystemTest, ARealMoneyPurchaseIsPaidAtTheStoreAndGrantedOnce) {
    const MetaKit::Reward reward = Await(_economy->PurchaseStoreItemAsync("no_ads"));
    EXPECT_EQ(reward.Items.Get("no_ads"), 1);
    EXPECT_EQ(Owned("no_ads"), 1);
    EXPECT_EQ(_billing->PaymentCount(), 1);
    // After the grant the payment is acknowledged, which leaves a later refresh nothing to redeem.
    EXPECT_TRUE(_store->Unacknowledged(Player()).empty());
    // One notification from subscribing and one from the purchase.
    EXPECT_EQ(_notifications, 2);

    // Refreshing finds nothing pending, so nothing is granted again.
    Await(_economy->RefreshAsync());
    Await(_economy->PurchaseStoreItemAsync("gem_1"));
    EXPECT_EQ(Balance("gem"), 100);
    Await(_economy->RefreshAsync());
    EXPECT_EQ(Balance("gem"), 100);
}

TEST_F(EconomySystemTest, AFailedOrCancelledPaymentGrantsNothing) {
    _billing->SetNextPurchaseOutcome(Outcome::Cancel);
    EXPECT_EQ(OutcomeOf("no_ads"), "cancelled");
    _billing->SetNextPurchaseOutcome(Outcome::Decline);
    EXPECT_EQ(OutcomeOf("no_ads"), "declined");
    _billing->SetUnavailable(true);
    // An unreachable store is reported in the same way as a declined payment.
    EXPECT_EQ(OutcomeOf("no_ads"), "declined");
    _billing->SetUnavailable(false);
    EXPECT_EQ(OutcomeOf("unpriced"), "declined");  // the store does not sell it

    EXPECT_EQ(Owned("no_ads"), 0);
    EXPECT_EQ(_billing->PaymentCount(), 0);
    // Still only the notification from subscribing: failed purchases tell nobody.
    EXPECT_EQ(_notifications, 1);
}

TEST_F(EconomySystemTest, APaymentWhoseRedemptionWasCutOffIsGrantedOnceByTheNextRefresh) {
    // The payment goes through; the redemption never reaches the backend.
    _transport->FailNext(1);
    EXPECT_EQ(OutcomeOf("gem_1"), "ConnectionError");
    EXPECT_EQ(Balance("gem"), 0);
    // The payment left at the store is what the refresh below works from.
    EXPECT_EQ(_store->Unacknowledged(Player()).size(), 1u);

    Await(_economy->RefreshAsync());
    EXPECT_EQ(Balance("gem"), 100);
    EXPECT_TRUE(_store->Unacknowledged(Player()).empty());
    Await(_economy->RefreshAsync());
    EXPECT_EQ(Balance("gem"), 100);
}

TEST_F(EconomySystemTest, ARedemptionWhoseAnswerWasLostIsNotGrantedAgain) {
    // The backend grants, but its answer never arrives.
    _transport->SetLoseAnswers(true);
    // The caller sees the same error as when the request never arrived, but here the gems are
    // already on the balance before any refresh.
    EXPECT_EQ(OutcomeOf("gem_1"), "ConnectionError");
    _transport->SetLoseAnswers(false);
    EXPECT_EQ(Balance("gem"), 100);
    // The refresh has to recognise the purchase as granted; a second grant would make the balance
    // 200.
    Await(_economy->RefreshAsync());
    EXPECT_EQ(Balance("gem"), 100);
}

TEST_F(EconomySystemTest, ASoftCurrencyPurchaseNeedsTheCurrency) {
    EXPECT_EQ(OutcomeOf("coin_pack"), "BadRequest");
    // The gems are added on the backend without a client refresh, and the next purchase succeeds,
    // so the backend's balance decides. The price is 50, which leaves 10 of the 60.
    _kit->Currencies().Apply(Player(), {{"gem", 60}});
    EXPECT_EQ(OutcomeOf("coin_pack"), "ok");
    EXPECT_EQ(Balance("gem"), 10);
    EXPECT_EQ(Balance("player_coin"), 10);
    EXPECT_EQ(_billing->PaymentCount(), 0);
}

TEST_F(EconomySystemTest, AnItemOutsideTheCatalogueIsTheCallersMistake) {
    // The task is created outside the expectation, so the exception has to come from awaiting it;
    // one thrown by the call itself would fail the test.
    Engine::Task<MetaKit::Reward> purchase = _economy->PurchaseStoreItemAsync("nope");
    EXPECT_THROW(Await(std::move(purchase)), Engine::ArgumentException);
}

TEST_F(EconomySystemTest, WithoutABillingForItsStoreRealMoneyItemsShowNoPriceAndCannotBeBought) {
    // Undoes the registration from SetUp. The new system still initialises, so a missing billing
    // only costs it prices and real-money purchases.
    MetaKit::StoreBilling::Clear();
    auto economy = std::make_shared<MetaKit::EconomySystem>(_logger, _backend, MetaKit::StoreType::Android);
    Await(economy->InitializeAsync());
    EXPECT_EQ(economy->StoreItems()[0].Cost.LocalizedProductPrice, "???");
    Engine::Task<MetaKit::Reward> purchase = economy->PurchaseStoreItemAsync("gem_1");
    EXPECT_THROW(Await(std::move(purchase)), MetaKit::StorePurchaseException);
}

}  // namespace
}  // namespace KitSystemsTests
