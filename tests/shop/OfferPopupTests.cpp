// The offer popups on the shipped map01: the timed offer's popup (its ownership rule, its armed
// show, the purchase that ends its offer button) and the single-bundle popup's purchase flow (the
// balances it brings back, two fingers, a refused payment).
#include "centre/ui/Countdown.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/services/InventoryManager.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "shop/IOfferButton.h"
#include "shop/OfferPopup.h"
#include "shop/PopupOffers.h"
#include "shop/ShopReport.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Outcome = MetaKit::StoreBillingClient::Outcome;
using QuorVella::Scripts::Core::UI::IOfferButton;
using QuorVella::Scripts::Core::UI::OfferPopup;
using QuorVella::Scripts::Core::UI::PopupOffers;
using QuorVella::Scripts::Core::UI::ShopRunFigures;
using Quorvella::Systems::Inventory::InventoryManager;

// Stands for the timed offer's HUD button: counts the offers ended.
class TestOfferButton final : public Engine::Behaviour, public IOfferButton {
    ENGINE_COMPONENT("ShopTests.TestOfferButton")

public:
    void TimesUp() override { ++timesUp; }

    int timesUp = 0;
};

// Adds to the shop world the shipped timed offer popup, found in the scene, and helpers that arm
// it, grant items and build a bundle popup by hand.
class OfferWorld : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        popup.Reset(Engine::FindObjectOfType<OfferPopup>(true));
        // A fatal failure in SetUp keeps the test body from running, so the tests use popup
        // without checking it.
        ASSERT_NE(popup.Get(), nullptr);
    }
    // Reads the object's own flag, not whether its parents are active, so a mark inside a hidden
    // popup can still count as shown.
    static bool Shown(const Engine::Ref<Engine::GameObject>& object) { return object->activeSelf(); }
    // Joins each recorded purchase into one string, such as gem_1@OfferPopup, so a single
    // comparison covers the items, the shops, their order and their number.
    static std::vector<std::string> Purchased() {
        std::vector<std::string> items;
        for (const auto& purchase : ShopRunFigures::Current().purchases) {
            items.push_back(purchase.item + "@" + purchase.shop);
        }
        return items;
    }
    bool Offer(const std::string& itemId) {
        // One reading of the clock serves both times, so the offer spans exactly one hour. The
        // result tells whether the popup took the offer and is armed for its next show.
        const DateTime now = DateTime::UtcNow();
        return popup->Init(itemId, now + TimeSpan::FromHours(1), now);
    }
    // `itemId` granted on the server, as only a purchase would, and refreshed.
    void Own(const std::string& itemId) {
        const auto  backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
        auto* const inventory = General::GameManager::Instance()->GetSystem<InventoryManager>();
        // Changes the server's record only; the game's inventory learns of it through the refresh
        // below, which is awaited before the item is looked up.
        Map().Services().Kit()->Inventory().Grant(backend->UserId(), {{itemId, 1}}, false);
        TestSupport::Await(inventory->RefreshInventoryAsync());
        ASSERT_TRUE(inventory->HasItem(itemId)) << itemId;
    }
    // A bundle popup for `itemId` on the gameplay canvas, prepared and hidden.
    PopupOffers* BundlePopup(const std::string& itemId) {
        Engine::RectTransform* const canvas = General::GameAssets::Instance()->GameplayCanvas.Get();
        Engine::GameObject* const    object = Engine::GameObject::Create("BundlePopup");
        // Stays inactive while the component is added and its fields are filled, so the
        // preparation does not start on references that are not set yet.
        object->SetActive(false);
        object->transform()->SetParent(canvas->transform(), false);
        auto* const bundle = object->AddComponent<PopupOffers>();
        bundle->id = itemId;
        bundle->popupRoot.Reset(object);
        const auto part = [object](const char* name) {
            Engine::GameObject* const child = Engine::GameObject::Create(name);
            child->transform()->SetParent(object->transform(), false);
            return child;
        };
        bundle->transactionSuccess.Reset(part("Success"));
        bundle->transactionFailed.Reset(part("Failed"));
        bundle->transactionProgress.Reset(part("Progress"));
        bundle->transactionSuccess->SetActive(false);
        bundle->transactionFailed->SetActive(false);
        bundle->transactionProgress->SetActive(false);
        bundle->noAdsButton.Reset(part("StarterPackButton"));
        Engine::GameObject* const buy = part("BuyButton");
        bundle->buyButton.Reset(buy->AddComponent<Engine::Button>());
        bundle->buyButtonText.Reset(part("Price")->AddComponent<Engine::TextLabel>());
        bundle->buyButtonText->SetText("Price");
        bundle->animationDelayInMilisec = 100;
        object->SetActive(true);  // created: the preparation runs
        // Runs up to 120 frames for the kit's item data. An unknown id never gets any and uses up
        // the wait, so callers check StoreItemData themselves.
        StepUntil([bundle] { return bundle->StoreItemData().has_value(); }, 120);
        object->SetActive(false);
        return bundle;
    }

    Engine::Ref<OfferPopup> popup;
};

TEST_F(OfferWorld, RefusesABundleThatGrantsWhatThePlayerOwns) {
    struct Case {
        const char* owned;  // granted before the row, and kept
        const char* item;
        bool        offered;
    };
    // The order of the rows matters, since what is granted stays owned: no_ads is offered in the
    // first row and refused once owned, and that same grant is why noads_24_hours and starter_pack
    // are refused after it. first_day_rush likewise passes near the top and fails near the end. An
    // id the store does not know is refused as well.
    const Case cases[] = {
        {"", "no_ads", true},
        {"", "first_day_rush", true},
        {"", "no_such_item", false},
        {"no_ads", "no_ads", false},
        {"", "noads_24_hours", false},  // its no-ads energy
        {"", "starter_pack", false},    // gems, coins and the no-ads energy
        {"", "gem_1", true},            // currencies only
        {"", "permanent_robot", true},
        {"robot_helper", "permanent_robot", false},
        {"", "gem_2", true},
        {"gamer_road", "gamer_road", false},
        {"first_day_rush", "first_day_rush", false},
        {"", "player_coin_pack", true},
    };
    for (const Case& c : cases) {
        if (*c.owned != '\0') {
            // A failed ASSERT inside Own returns from Own only; this wrapper ends the test as
            // well.
            ASSERT_NO_FATAL_FAILURE(Own(c.owned));
        }
        EXPECT_EQ(Offer(c.item), c.offered) << c.item << " after " << c.owned;
        EXPECT_EQ(popup->IsInitialized(), c.offered) << c.item;
        if (c.offered) {
            EXPECT_EQ(popup->storeItem->Item().Id, c.item);
            // Disarmed again without a show: the next row starts unarmed.
            popup->TriggerShow();
            Step(3);
            popup->TriggerHide();
            Step(2);
        }
    }
    EXPECT_EQ(OnShow(), "");
}

// A show uses up the arming. When the shop takes the popup's place and then closes, the popup
// comes back unarmed and closes itself instead of presenting the old offer.
TEST_F(OfferWorld, PushedAsideItClosesItselfWhenItsTurnComesBack) {
    ASSERT_TRUE(Offer("gem_1"));
    popup->TriggerShow();
    Step(2);
    EXPECT_EQ(OnShow(), "OfferPopup");
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->storeItem->countdown->gameObject()->activeSelf());
    EXPECT_FALSE(popup->IsInitialized());

    OpenShop();
    EXPECT_EQ(OnShow(), "Store");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    shop->TriggerHide();
    Step(3);
    EXPECT_EQ(OnShow(), "");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The popup has left the queue altogether and is not just hidden.
    EXPECT_EQ(Queue()->Count(), 0);

    // The offer's button arms it again.
    ASSERT_TRUE(Offer("gem_1"));
    popup->TriggerShow();
    Step(2);
    EXPECT_EQ(OnShow(), "OfferPopup");
    EXPECT_TRUE(popup->gameObject()->activeSelf());
}

TEST_F(OfferWorld, BuyingEndsTheOfferShowsTheMarkThenCloses) {
    Engine::GameObject* const holder = Engine::GameObject::Create("OfferButton");
    auto* const               offerButton = holder->AddComponent<TestOfferButton>();
    ASSERT_TRUE(Offer("gem_1"));
    // Set before the purchase, since buying is what calls TimesUp on it.
    popup->SetOfferButton(offerButton);
    popup->TriggerShow();
    Step(2);
    popup->storeItem->OnButtonClicked();
    ASSERT_TRUE(StepUntil([this] { return Shown(popup->transactionSuccess); }));
    EXPECT_EQ(offerButton->timesUp, 1);
    EXPECT_FALSE(Shown(popup->transactionProgress));
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"gem_1@OfferPopup"}));
    EXPECT_EQ(Wallet().GetGemAmount(), 100);
    // Counts the frames from the success mark until the popup closes: 1500 ms at 60 frames a
    // second is 90. The limit of 300 ends the loop if the popup never closes.
    int frames = 0;
    while (popup->gameObject()->activeSelf() && frames < 300) {
        Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 90, 3);  // 1500 ms
    EXPECT_FALSE(Shown(popup->transactionSuccess));
    EXPECT_EQ(OnShow(), "");
    // The popup has let go of the card's signal; a listener left on it would hear the next
    // purchase too.
    EXPECT_EQ(popup->storeItem->whenPurchased.listenerCount(), 0);

    // A refused payment leaves the popup open and the card usable; the offer goes on.
    ASSERT_TRUE(Offer("gem_2"));
    EXPECT_TRUE(popup->storeItem->buyButton->interactable());
    popup->TriggerShow();
    Step(2);
    Billing().SetNextPurchaseOutcome(Outcome::Decline);
    popup->storeItem->OnButtonClicked();
    ASSERT_TRUE(StepUntil([this] { return Shown(popup->transactionFailed); }));
    // Two seconds, longer than the 1500 ms after which the bought offer closed, so a popup still
    // on show has not merely been caught early.
    Step(120);
    EXPECT_EQ(OnShow(), "OfferPopup");
    EXPECT_TRUE(popup->storeItem->buyButton->interactable());
    EXPECT_EQ(offerButton->timesUp, 1);
    EXPECT_EQ(Purchased(), (std::vector<std::string>{"gem_1@OfferPopup"}));
    Engine::Destroy(holder);
}

TEST_F(OfferWorld, ABundleBoughtBringsBackTheBalancesWithoutTouchingCash) {
    struct Case {
        const char* item;
        bool        noAdsButtonGoes;
    };
    for (const Case c : {Case{"starter_pack", false}, Case{"no_ads", true}}) {
        SCOPED_TRACE(c.item);
        // Otherwise the second row would also list the first row's purchase.
        ShopRunFigures::Reset();
        PopupOffers* const bundle = BundlePopup(c.item);
        ASSERT_TRUE(bundle->StoreItemData().has_value());
        EXPECT_EQ(bundle->buyButtonText->text(), c.item == std::string("no_ads") ? "$3.99" : "$1.99");
        ASSERT_EQ(Wallet().GetCash(), 0);
        int                                  highest = 0;
        // Cash is watched two ways: the signal catches a value that comes and goes within a frame,
        // the reading in the wait below one that changed without a signal. The connection is
        // declared after highest and so ends before the variable it writes to.
        const Engine::ScopedSignalConnection watch = Wallet().OnCashAmountChange.SubscribeScoped(
            [&highest](int cash) { highest = std::max(highest, cash); });
        bundle->TriggerShow();
        Step(2);
        ASSERT_EQ(OnShow(), "PopupOffers");
        // Taken before the click, because the wallet keeps the first row's 300 gems into the
        // second.
        const int64_t gems = Wallet().GetGemAmount();
        bundle->OnButtonClicked();
        Step(1);
        EXPECT_FALSE(bundle->buyButton->interactable());
        EXPECT_TRUE(Shown(bundle->transactionProgress));
        // Either mark ends the wait, so a failed purchase shows up in the next check and not as a
        // timeout.
        ASSERT_TRUE(StepUntil([&] {
            highest = std::max(highest, Wallet().GetCash());
            return Shown(bundle->transactionSuccess) || Shown(bundle->transactionFailed);
        }));
        EXPECT_TRUE(Shown(bundle->transactionSuccess));
        EXPECT_EQ(highest, 0);
        EXPECT_EQ(Wallet().GetCash(), 0);
        EXPECT_EQ(OnShow(), "");  // it closed itself
        EXPECT_EQ(Purchased(), (std::vector<std::string>{std::string(c.item) + "@PopupOffers"}));
        EXPECT_EQ(Wallet().GetGemAmount() - gems, c.item == std::string("starter_pack") ? 300 : 0);
        EXPECT_EQ(bundle->noAdsButton->activeSelf(), !c.noAdsButtonGoes);
        // The button comes back only after the result has been shown, and the mark is gone by
        // then.
        ASSERT_TRUE(StepUntil([bundle] { return bundle->buyButton->interactable(); }));
        EXPECT_FALSE(Shown(bundle->transactionSuccess));
        Engine::Destroy(bundle->gameObject());
        Step(1);
    }
}

TEST_F(OfferWorld, TwoFingersBuyNothingAndARefusedPaymentKeepsTheBundleOpen) {
    PopupOffers* const bundle = BundlePopup("starter_pack");
    bundle->TriggerShow();
    Step(2);
    Engine::Input::SimulateTouchBegin(0, glm::vec2(100, 100));
    Engine::Input::SimulateTouchBegin(1, glm::vec2(900, 100));
    Step(1);
    ASSERT_EQ(Engine::Input::touchCount(), 2);
    bundle->OnButtonClicked();
    Step(30);
    EXPECT_TRUE(bundle->buyButton->interactable());
    EXPECT_FALSE(Shown(bundle->transactionProgress));
    // The click is turned away before it gets as far as billing.
    EXPECT_EQ(Billing().PaymentCount(), 0);
    // Both fingers have to be lifted, or the next click would be ignored in the same way.
    Engine::Input::SimulateTouchEnd(0);
    Engine::Input::SimulateTouchEnd(1);
    Step(2);

    Billing().SetNextPurchaseOutcome(Outcome::Decline);
    bundle->OnButtonClicked();
    ASSERT_TRUE(StepUntil([bundle] { return Shown(bundle->transactionFailed); }));
    EXPECT_FALSE(Shown(bundle->transactionProgress));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Exception was thrown with error: "));
    EXPECT_EQ(ShopRunFigures::Current().failures, 1);
    // After a failure the button returns as it does after a success, but the popup stays on show.
    ASSERT_TRUE(StepUntil([bundle] { return bundle->buyButton->interactable(); }));
    EXPECT_FALSE(Shown(bundle->transactionFailed));
    EXPECT_EQ(OnShow(), "PopupOffers");
    EXPECT_TRUE(Purchased().empty());

    // A bundle the kit does not sell: its preparation logs, and a purchase takes the failure path.
    log.Clear();
    PopupOffers* const missing = BundlePopup("no_such_bundle");
    EXPECT_FALSE(missing->StoreItemData().has_value());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "The kit's store has no item 'no_such_bundle'"));
    // This bundle was never shown through the queue; the failure mark's own flag is enough to see
    // the result.
    missing->OnButtonClicked();
    ASSERT_TRUE(StepUntil([missing] { return Shown(missing->transactionFailed); }));
    EXPECT_TRUE(Purchased().empty());
}

}  // namespace
}  // namespace ShopTests
