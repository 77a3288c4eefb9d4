// The spend-area popup on the shipped map01: its gem steps, the shop for a player short of gems,
// the rewarded video, and the mode each way leaves the device's pay area in.
#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/interaction_systems/IInteraction.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "progression/DayNightCycle.h"
#include "shop/ShopReport.h"
#include "shop/SpendAreaPopUp.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/TaskSupport.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using Quorvella::InteractionSystems::InteractableArea;
using Quorvella::InteractionSystems::InteractionType;
using Quorvella::InteractionSystems::ResourceType;
using QuorVella::Scripts::Core::UI::ShopRunFigures;
using QuorVella::Scripts::Core::UI::SpendAreaPopUp;
using Payment = ShopRunFigures::SpendAreaPayment;

// Plays the popup against one vending device and reads the results back from the area, the wallet,
// the device's level and the payments in ShopRunFigures. The world's set-up leaves the device at
// level 1 with its upgrade on offer; a test then gives gems, opens the popup, presses a button and
// steps frames until the outcome shows. Most checks depend on that order, since a payment runs
// over several frames and the level follows the purchase. A test with its own price swaps in a
// PricedUpgrade, which counts how often it is performed.
constexpr const char* kVending = "vending_map01_01";

// A purchase as the ledger makes it: the price is charged and the device gains its level.
class PricedUpgrade final : public Quorvella::InteractionSystems::IInteraction {
public:
    PricedUpgrade(std::string entity, int64_t price) : _entity(std::move(entity)), _price(price) {}
    InteractionType interactionType() const override { return InteractionType::Upgrade; }
    void            Perform() override {
        // Counted before anything is charged, so a test can tell that a payment never reached the
        // purchase from one that reached it twice.
        ++performed;
        const auto ledger =
            MetaKit::MetaKitCoordinator::Instance()->GetSystem<TembuPavro::Core::PavroSystem>();
        ledger->ConsumeResources({{"gem", _price}});
        // The entity must already stand in the ledger's data, which SetUp sees to for kVending.
        // The level call is not awaited, so tests step frames before they rely on Level().
        ledger->SetEntityLevelAsync(_entity, (*ledger->PavroEntitiesData().Find(_entity))->Level + 1)
            .Forget();
    }

    int performed = 0;

private:
    std::string _entity;
    int64_t     _price;
};

class SpendAreaWorld : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        popup = General::GameAssets::Instance()->SpendAreaPopUp;
        ASSERT_NE(popup.Get(), nullptr) << "GameAssets holds the scene's spend-area popup";
        for (QuorVella::Machines* each : Engine::FindObjectsOfType<QuorVella::Machines>(true)) {
            if (each->GetEntityId() == kVending) {
                machine.Reset(each);
            }
        }
        ASSERT_NE(machine.Get(), nullptr);
        // Bought, and night: the upgrade to level 2 is offered for 3 gems.
        TestSupport::Await(Ledger()->SetEntityLevelAsync(kVending, 1));
        Step(2);
        // The state is set before the event goes out, so a listener that reads CurrentTimeState
        // already finds night.
        QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
        QuorVella::DayNightCycle::OnNightStart.Invoke();
        Step(2);
        // Later tests build on these two values: a cost of 3 is what makes three steps of one gem,
        // and GemAndAds is the mode each payment has to return to.
        ASSERT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
        ASSERT_EQ(Area()->TotalCost(), 3.0f);
    }
    void TearDown() override {
        // The ads set-up is shared by the whole process; without this reset the unpaid video set
        // by one test would reach the next.
        Sdk::AdsPlatform::Configure({});
        ShopWorld::TearDown();
    }
    InteractableArea* Area() const { return machine->InteractionArea(); }
    int32_t           Level() const { return machine->CurrentLevel(); }
    void              Open() {
                     popup->SetMachinePopUp(machine.Get());
                     Step(2);
                     // A fatal assertion in a helper returns from the helper only, so the calling
                     // test carries on after a failure here.
                     ASSERT_EQ(OnShow(), SpendAreaPopUp::Id);
    }
    // Pays with gems, then steps until `done`, noting every paid step (a drop of the area's
    // remaining cost; the first is paid at the click).
    std::vector<float> PayWithGems(const std::function<bool()>& done) {
        std::vector<float> steps;
        float              remaining = Area()->RemainingCost();
        popup->GemButton();
        // The click can pay at once, before any frame runs. Measured here, that step stays apart
        // from the next: a cost of 3 falling to 2 at the click, then to 1 and 0, is noted as 1, 1,
        // 1.
        if (Area()->RemainingCost() < remaining) {
            steps.push_back(remaining - Area()->RemainingCost());
            remaining = Area()->RemainingCost();
        }
        // After 600 frames the loop gives up without failing, so the caller has to check the
        // outcome. The frame in which `done` turns true is still measured, as the condition is
        // next tested after it.
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            Step(1);
            const float now = Area()->RemainingCost();
            if (now < remaining) {
                steps.push_back(remaining - now);
            }
            // Also taken when the cost has risen, as when the area gets a new offer: a rise is no
            // step but becomes the base for the next drop.
            remaining = now;
        }
        return steps;
    }
    static const std::vector<Payment>& Payments() { return ShopRunFigures::Current().spendAreaPayments; }
    // A gem price of its own on the device's area; the purchase lives as long as the world.
    PricedUpgrade& Price(int64_t price) {
        PricedUpgrade& purchase = purchases.emplace_back(kVending, price);
        // The area keeps a pointer to the purchase and gets the same price the purchase will
        // charge, so what is paid in and what is consumed agree.
        Area()->AssignInteraction(&purchase, {{"gem", price}}, kVending, machine.Get());
        return purchase;
    }

    // A deque, because adding at its end leaves references to earlier elements valid; the area's
    // pointer and the references Price returns outlive later calls.
    std::deque<PricedUpgrade>        purchases;
    Engine::Ref<SpendAreaPopUp>      popup;
    Engine::Ref<QuorVella::Machines> machine;
};

TEST(SpendAreaSteps, ThirdsOfThreeTenthsFromTenElseTheWhole) {
    struct Case {
        float cost, step;
    };
    // Of the costs below ten only 3 is split; 9 is paid whole although it divides by three. From
    // 10 up the step is a tenth, so 250 goes in ten steps of 25.
    for (const Case row :
         {Case{3, 1}, Case{30, 3}, Case{10, 1}, Case{7, 7}, Case{1, 1}, Case{9, 9}, Case{250, 25}}) {
        EXPECT_EQ(SpendAreaPopUp::StepOf(row.cost), row.step) << row.cost;
    }
}

TEST_F(SpendAreaWorld, ThePopupShowsTheLevelBeingPaidFor) {
    TestSupport::Await(Ledger()->SetEntityLevelAsync(kVending, 2));
    Step(2);
    Open();
    EXPECT_EQ(popup->offerHeaderText->text(), "City Snack Bar Lv.3");
    // The icon list counts from 0, so index 2 is the third level's icon, matching the Lv.3 in the
    // header while the device itself is still at level 2.
    EXPECT_EQ(popup->popUpOfferImage->sprite(), machine->DeviceMeshes()->DeviceIconsByLevel.at(2));
    EXPECT_EQ(popup->Machine(), machine.Get());
}

TEST_F(SpendAreaWorld, ThreeGemsArePaidInThreeStepsOfOneAndBuyTheDevice) {
    GrantSyncedGems(5);
    Open();
    // Waits for the level rather than for a remaining cost of 0, since the level changes only once
    // the purchase has gone through.
    const std::vector<float> steps = PayWithGems([this] { return Level() == 2; });
    EXPECT_EQ(steps, (std::vector<float>{1, 1, 1}));
    Step(3);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Wallet().GetGemAmount(), 2);
    EXPECT_EQ(OnShow(), "");
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
    EXPECT_EQ(Payments(), (std::vector<Payment>{{kVending, "Gem", true}}));
}

TEST_F(SpendAreaWorld, APaidVideoBuysTheDeviceAndTheAreaLeavesAdsMode) {
    // Starting from nothing shows that the gems spent below came from the video.
    ASSERT_EQ(Wallet().GetGemAmount(), 0);
    Open();
    popup->AdsButton();
    // Checked before any frame runs: the click itself switches the mode.
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::Ads);
    ASSERT_TRUE(StepUntil([this] { return Level() == 2; }, 600));
    Step(2);
    EXPECT_EQ(Wallet().GetGemAmount(), 0) << "the video's 3 gems pay for the device";
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
    EXPECT_FALSE(popup->AwaitingVideo());
    EXPECT_EQ(Payments(), (std::vector<Payment>{{kVending, "Ads", true}}));
}

TEST_F(SpendAreaWorld, EveryOtherWayOutLeavesTheAreaInGemAndAds) {
    struct Case {
        const char*          what;
        int64_t              price;  // the area's gem price
        int64_t              gems;   // held before
        std::vector<float>   steps;  // paid
        bool                 bought;
        std::string          shown;  // the popup on show afterwards
        std::vector<Payment> recorded;
    };
    // One device through the cases: each a price of its own on its area.
    const std::vector<Case> cases = {
        {"30 with 30: ten steps of 3",
         30,
         30,
         std::vector<float>(10, 3.0f),
         true,
         "",
         {{kVending, "Gem", true}}},
        {"7 with 6: the shop at Gems", 7, 6, {}, false, "Store", {{kVending, "Gem", false}}},
    };
    // The wallet carries over between cases, so each grant is only the difference: 30 - 0 for the
    // first, which spends it all, then 6 - 0 for the second.
    int64_t held = 0;
    int     expectedLevel = Level();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // An entry left from the case before would satisfy the wait on Payments() at once, and no
        // frame would be stepped.
        ShopRunFigures::Current().spendAreaPayments.clear();
        GrantSyncedGems(row.gems - held);
        const PricedUpgrade& purchase = Price(row.price);
        ASSERT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
        Open();
        // Waits for the payment's record, which comes for a refusal too, whereas the level would
        // never change in the second case.
        EXPECT_EQ(PayWithGems([&] { return !Payments().empty(); }), row.steps);
        Step(2);
        EXPECT_EQ(purchase.performed, row.bought ? 1 : 0);
        expectedLevel += row.bought ? 1 : 0;
        EXPECT_EQ(Level(), expectedLevel);
        EXPECT_EQ(OnShow(), row.shown);
        EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
        EXPECT_EQ(Payments(), row.recorded);
        held = Wallet().GetGemAmount();
        EXPECT_EQ(held, row.bought ? 0 : row.gems) << "nothing is taken on the way to the shop";
        // The shop is put away so that the next Open finds the spend-area popup on show.
        if (row.shown == "Store") {
            EXPECT_EQ(shop->TargetCategory(), "Gems");
            shop->TriggerHide();
            Step(3);
        }
    }

    // A step that would be 0 (the gems went elsewhere meanwhile) ends the payment.
    ShopRunFigures::Current().spendAreaPayments.clear();
    // The shop case left 6 gems, so the argument is 3 - 6 = -3, a difference again and not a fresh
    // amount.
    GrantSyncedGems(3 - held);
    const PricedUpgrade& purchase = Price(3);
    Open();
    popup->GemButton();
    // At least one gem must be in before the wallet is emptied, so that the payment is broken off
    // midway and not refused at the start.
    ASSERT_TRUE(StepUntil([this] { return Area()->RemainingCost() < 3; }));
    Wallet().ConsumeGem(Wallet().GetGemAmount());
    ASSERT_TRUE(StepUntil([] { return !Payments().empty(); }, 60)) << "the payment never ended";
    EXPECT_EQ(purchase.performed, 0);
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
    EXPECT_EQ(Payments(), (std::vector<Payment>{{kVending, "Gem", false}}));

    // Closed without a choice: the area waits in GemAndAds for the next stand.
    Open();
    popup->OnUIEvent("Close", "");
    Step(2);
    EXPECT_EQ(OnShow(), "");
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
    // The popup lets go of its device on closing, so each Open has to hand it over again.
    EXPECT_EQ(popup->Machine(), nullptr);

    // A video that pays nothing leaves nothing waiting in Ads.
    ShopRunFigures::Current().spendAreaPayments.clear();
    Sdk::AdsPlatform::Configure({.Reward = Sdk::RewardMoment::None});
    Open();
    popup->AdsButton();
    ASSERT_TRUE(StepUntil([this] { return !popup->AwaitingVideo(); }, 600));
    EXPECT_EQ(Area()->currentResourceType(), ResourceType::GemAndAds);
    // Still the purchase priced at 3 above, so the count covers the broken-off payment, the plain
    // closing and the unpaid video together.
    EXPECT_EQ(purchase.performed, 0);
    EXPECT_EQ(Payments(), (std::vector<Payment>{{kVending, "Ads", false}}));
}

}  // namespace
}  // namespace ShopTests
