/*
 * Checks how a ground payment label turns payments into ledger reservations, and how an entity
 * upgrade label spends them on an upgrade. A payment moves resources out of the balance into a
 * reservation kept under the label's transaction id. Once the cost is covered, the reservation is
 * dropped, the balance is restored and the completion action runs, which for an upgrade label
 * takes the price itself. The fixture puts the test's ledger in a kit container before it makes
 * labels, and can tear the scene down and restart the ledger to show what is stored. Labels are
 * found again by id, so a test that reloads must make them anew with the same id.
 */
#include "tests/ledger/LedgerFixture.h"

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/labels/GroundPaymentLabel.h"
#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "arcade_components/resources/ResourceBubble.h"
#include "ledger/core/Constants.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/ContainerCoordinator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using LedgerTests::Creation;
using MetaKit::LogSeverity;
using TembuPavro::Arcade::GroundPaymentLabel;
using TembuPavro::Arcade::ResourceBubble;
using TembuPavro::Arcade::StandaloneEntityUpgradeLabel;
using TembuPavro::Core::CostTable;
using LabelType = StandaloneEntityUpgradeLabel::LabelType;

// Payment labels in a scene whose kit registry holds the test's ledger.
class PaymentLabelTest : public LedgerTests::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // Runs after the base set-up because the container takes the ledger that the base
        // provides.
        Register();
    }

    void TearDown() override {
        // The slot is static and outlives the fixture, so it is cleared before the base tears
        // down; otherwise the next test would start with this test's container still in it.
        TestSupport::ContainerCoordinator::NextContainer = nullptr;
        LedgerFixture::TearDown();
    }

    // Puts the current ledger in a new container and adds a coordinator to the scene. It is called
    // again after every restart, because the old container holds the old ledger.
    void Register() {
        auto container = std::make_shared<MetaKit::SystemsContainer>("tests", nullptr, _logger);
        container->Add(_ledger);
        // Set before the component is added, so that the container is already in place when the
        // coordinator comes to life.
        TestSupport::ContainerCoordinator::NextContainer = container;
        // The coordinator goes into the same list as the labels, so a reload destroys it with
        // them.
        _objects.emplace_back(Engine::GameObject::Create("Coordinator"));
        _objects.back()->AddComponent<TestSupport::ContainerCoordinator>();
    }

    // The scene goes and the game starts again on the same device: new ledger, new objects.
    void Reload() {
        // The old scene goes first, while the ledger it used is still the current one. Destruction
        // is immediate, so no old label is left to react to the new ledger. A reference can
        // already be null if its object went earlier. Label pointers taken before a reload dangle
        // afterwards, which is why the tests fetch new ones.
        for (const Engine::Ref<Engine::GameObject>& object : _objects) {
            if (object.Get() != nullptr) {
                Engine::DestroyImmediate(object.Get());
            }
        }
        _objects.clear();
        // The coordinator instance is reset between the two ledgers, so that the one made by
        // Register takes its place.
        MetaKit::MetaKitCoordinator::ResetInstanceForTests();
        Restart();
        Register();
    }

    // A label over the given cost whose completion is counted.
    GroundPaymentLabel* PlainLabel(const std::string& id, const CostTable& cost) {
        _objects.emplace_back(Engine::GameObject::Create("Label"));
        auto* label = _objects.back()->AddComponent<GroundPaymentLabel>();
        // Initialize may call the completion before it returns, when a stored reservation already
        // covers the cost. The action here just counts and consumes nothing, so a completed plain
        // label leaves the balance as it was before the payments.
        label->Initialize(id, cost, [this] { ++_completions; });
        return label;
    }

    // An upgrade label as a scene holds it, with a bubble below it when asked for.
    StandaloneEntityUpgradeLabel* UpgradeLabel(const std::string& target, LabelType type = LabelType::Both,
                                               bool withBubble = false) {
        // The field brings its own leading comma, so the JSON stays valid with or without it. The
        // Bubble child is built in both cases; what varies is whether the label refers to it.
        const std::string bubble =
            withBubble
                ? R"(, "_resourceBubble": {"ref": "UpgradeLabel/Bubble", "component": "ResourceBubble"})"
                : "";
        // Doubled braces are literal JSON braces to fmt; {0}, {1} and {2} take the target, the
        // label type as a number and the optional bubble field.
        const std::string text = fmt::format(
            R"({{"objects": [{{"name": "UpgradeLabel", "components": [{{"type": "StandaloneEntityUpgradeLabel",
                "fields": {{"TargetEntityId": "{0}", "_type": {1}{2}}}}}],
                "children": [{{"name": "Bubble", "components": [{{"type": "ResourceBubble"}}]}}]}}]}})",
            target, static_cast<int>(type), bubble);
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            text, "label test", Engine::SceneManager::GetActiveScene().handle());
        _objects.emplace_back(roots.front());
        auto* label = roots.front()->GetComponent<StandaloneEntityUpgradeLabel>();
        // Subscribed before the label is initialised, which is left to the test: a stored
        // reservation can complete the payment inside Initialize, and a later subscription would
        // miss it.
        label->PaymentComplete.Subscribe([this] { ++_upgradesPaid; });
        return label;
    }

    // Gives 0 both for an unknown transaction and for a resource missing from a known one. Tests
    // that need the transaction itself to be gone ask the ledger directly.
    int64_t Reserved(const std::string& transactionId, const std::string& resourceId) const {
        const CostTable* reservation = _ledger->GetPartialConsumption(transactionId);
        return reservation != nullptr ? reservation->GetValueOrDefault(resourceId, 0) : 0;
    }

    // Builds a one-entry table and moves nothing; the label does the ledger work when it receives
    // it.
    static CostTable Pay(const std::string& resourceId, int64_t amount) {
        return CostTable{{resourceId, amount}};
    }

    std::vector<Engine::Ref<Engine::GameObject>> _objects;  // what a reload destroys
    // Both counters carry on over a reload, so they cover the whole test and not just the current
    // scene.
    int                                          _completions = 0;
    int                                          _upgradesPaid = 0;
};

// The tests below rely on the "machine" entity being priced in this resource: 20 from level 1 to
// 2, then 30 from level 2 to 3.
constexpr const char* kCash = "cash_map01";

TEST_F(PaymentLabelTest, APaymentOverSeveralVisitsIsReservedAndSurvivesAReload) {
    _ledger->GrantResources({{kCash, 100}});
    GroundPaymentLabel* label = PlainLabel("pad", {{kCash, 100}});
    // The id is a fixed prefix plus the label's own id. It is the key of the stored reservation,
    // so changing its form would cut labels off from what was already paid.
    EXPECT_EQ(label->TransactionId(), "ground_payment_label.transaction.pad");
    EXPECT_TRUE(label->IsInteractable());
    EXPECT_EQ(label->InteractionType(), "interaction.spend.resources");
    // A payer finds the sink behind the area's handler; the label accounts for the ledger itself.
    auto* sink = dynamic_cast<TembuPavro::Arcade::IResourceSink*>(label->InteractionHandler());
    ASSERT_EQ(sink, label);
    EXPECT_TRUE(sink->ConsumptionResponsibility());
    EXPECT_EQ(sink->SinkTransform(), label->transform());

    label->AddResources(Pay(kCash, 30));
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 70);
    EXPECT_EQ(Reserved("ground_payment_label.transaction.pad", kCash), 30);
    // The 30 reserved no longer counts as balance: 100 - 30 = 70.
    EXPECT_EQ(Net(kCash), 70);

    Reload();
    EXPECT_EQ(Net(kCash), 70) << "the reservation is saved with the ledger";
    label = PlainLabel("pad", {{kCash, 100}});
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 70);
    EXPECT_EQ(Reserved("ground_payment_label.transaction.pad", kCash), 30) << "replayed, not reserved again";
    // Replaying a partial reservation lowers what is asked but does not count as a completion.
    EXPECT_EQ(_completions, 0);

    label->AddResources(Pay(kCash, 70));
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(label->RequestedResources().IsEmpty());
    EXPECT_FALSE(label->IsInteractable());
    EXPECT_EQ(_ledger->GetPartialConsumption("ground_payment_label.transaction.pad"), nullptr);
    EXPECT_EQ(Net(kCash), 100) << "dropped unconsumed: the completion action takes the price";
}

TEST_F(PaymentLabelTest, AStoredReservationThatCoversTheCostCompletesDuringInitializeOnce) {
    _ledger->GrantResources({{kCash, 100}});
    // Reserves the full price before any label exists, as if the game had stopped between the last
    // payment and its completion.
    _ledger->PartiallyConsumeResources("ground_payment_label.transaction.pad", {{kCash, 100}});

    GroundPaymentLabel* label = PlainLabel("pad", {{kCash, 100}});
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(label->RequestedResources().IsEmpty());
    EXPECT_EQ(_ledger->GetPartialConsumption("ground_payment_label.transaction.pad"), nullptr);
    // The balance was 0 while the 100 was reserved; dropping the reservation gives it all back.
    EXPECT_EQ(Net(kCash), 100);

    // Nothing is left to pay, so a later payment completes nothing again.
    label->AddResources(Pay(kCash, 10));
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(Net(kCash), 100);
}

TEST_F(PaymentLabelTest, EachResourceIsReservedSeparatelyAndOnlyAsFarAsAccepted) {
    _ledger->GrantResources({{kCash, 200}, {"gem", 4}, {"player_coin", 5}});
    int                 changes = 0;
    GroundPaymentLabel* label = PlainLabel("pad", {{kCash, 100}, {"gem", 5}});
    label->set_OnSinkResourcesChange([&changes] { ++changes; });

    // Overpaying: only the unpaid 100 is accepted and reserved.
    label->AddResources(Pay(kCash, 130));
    EXPECT_EQ(Reserved(label->TransactionId(), kCash), 100);
    EXPECT_EQ(Net(kCash), 100);
    EXPECT_FALSE(label->RequestedResources().ContainsKey(kCash));
    // An id the label does not ask for is ignored.
    label->AddResources(Pay("player_coin", 5));
    EXPECT_EQ(Net("player_coin"), 5);
    // A payment the balance does not cover is refused by the ledger and counts for nothing.
    label->AddResources(Pay("gem", 5));
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault("gem", 0), 5);
    // The refusal is all or nothing: with 4 gems held and 5 offered, not even the 4 are reserved.
    EXPECT_EQ(Reserved(label->TransactionId(), "gem"), 0);
    EXPECT_EQ(_completions, 0);
    EXPECT_EQ(changes, 3) << "raised after every payment";

    label->AddResources(Pay("gem", 2));
    EXPECT_EQ(Reserved(label->TransactionId(), "gem"), 2);
    EXPECT_EQ(Reserved(label->TransactionId(), kCash), 100) << "one transaction id for both";
    EXPECT_EQ(_completions, 0);
    // Of the first 4 gems, 2 are reserved and 2 are free; 6 more make 8, enough for the missing 3.
    _ledger->GrantResources({{"gem", 6}});
    label->AddResources(Pay("gem", 3));
    EXPECT_EQ(_completions, 1);
    // Both reservations come back in full, 100 + 100 cash and 4 + 6 gems, since the plain label's
    // action takes no price.
    EXPECT_EQ(Net(kCash), 200);
    EXPECT_EQ(Net("gem"), 10);
}

TEST_F(PaymentLabelTest, ShownAgainTheLabelAsksForItsCostLessWhatIsReserved) {
    _ledger->GrantResources({{kCash, 100}});
    GroundPaymentLabel* label = PlainLabel("pad", {{kCash, 100}});
    label->AddResources(Pay(kCash, 30));

    // A new cost resets the unpaid amounts; the reservation stays.
    label->RefreshCost(CostTable{{kCash, 100}});
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 100);
    EXPECT_EQ(Reserved(label->TransactionId(), kCash), 30);

    // Hiding and showing the label makes it work out the unpaid amount again from the cost and the
    // ledger: 100 - 30 = 70.
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 70);
    EXPECT_EQ(Reserved(label->TransactionId(), kCash), 30);
}

TEST_F(PaymentLabelTest, AnUpgradeLabelWithoutAKnownTargetStaysIdle) {
    struct Case {
        std::string target;
        std::string error;
    };
    const Case cases[] = {
        {"", "StandaloneEntityUpgradeLabel: TargetEntityId is null or empty"},
        {"ghost", "StandaloneEntityUpgradeLabel: the ledger holds no entity [ghost]; the label stays idle."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.target);
        StandaloneEntityUpgradeLabel* label = UpgradeLabel(each.target);
        label->Initialize();
        EXPECT_TRUE(_logger->Contains(LogSeverity::Error, each.error));
        EXPECT_FALSE(label->IsInitialized());
        EXPECT_FALSE(label->IsInteractable());
        EXPECT_EQ(label->PavroEntityData(), nullptr);
        // An idle label must not reserve anything, because no completion would ever release it.
        label->AddResources(Pay(kCash, 10));
        EXPECT_TRUE(_ledger->PartialTransactions().IsEmpty());
    }
}

TEST_F(PaymentLabelTest, APaidUpgradeLabelUpgradesItsEntityAndAsksForTheNextLevel) {
    Create({Creation("pc", "machine", 1)});
    _ledger->GrantResources({{kCash, 100}});
    StandaloneEntityUpgradeLabel* label = UpgradeLabel("pc", LabelType::Both, true);
    auto*                         bubble = label->Bubble();

    label->Initialize();
    EXPECT_EQ(label->TransactionId(), "ground_payment_label.transaction.Both.pc");
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 20);
    EXPECT_EQ(bubble->Resources().GetValueOrDefault(kCash, ""), "20");

    label->AddResources(Pay(kCash, 5));
    EXPECT_EQ(bubble->Resources().GetValueOrDefault(kCash, ""), "15");
    EXPECT_EQ(Net(kCash), 95);
    label->AddResources(Pay(kCash, 40));  // more than is unpaid
    EXPECT_EQ(Level("pc"), 2);
    EXPECT_EQ(_upgradesPaid, 1);
    // Of the 40 offered, 15 is accepted, so 5 + 15 = 20 is reserved. That returns to the balance,
    // making 100, and the upgrade then takes 20.
    EXPECT_EQ(Net(kCash), 80) << "the upgrade took its price once, from the restored balance";
    EXPECT_TRUE(_ledger->PartialTransactions().IsEmpty());
    // The upgrade's notification gives the next level's price.
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault(kCash, 0), 30);
    EXPECT_TRUE(label->IsInteractable());
    EXPECT_EQ(bubble->Resources().GetValueOrDefault(kCash, ""), "30");

    // At the last level there is nothing to sell: the label hides.
    label->AddResources(Pay(kCash, 30));
    EXPECT_EQ(Level("pc"), 3);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(PaymentLabelTest, AStoredReservationCompletesAnUpgradeLabelBeforeItFollowsItsEntity) {
    Create({Creation("pc", "machine", 1)});
    _ledger->GrantResources({{kCash, 100}});
    // Exactly the price of the first upgrade, so Initialize has nothing left to ask for and
    // completes at once.
    _ledger->PartiallyConsumeResources("ground_payment_label.transaction.Both.pc", {{kCash, 20}});

    StandaloneEntityUpgradeLabel* label = UpgradeLabel("pc");
    label->Initialize();
    EXPECT_EQ(Level("pc"), 2);
    EXPECT_EQ(_upgradesPaid, 1);
    EXPECT_EQ(Net(kCash), 80);
    // Unlike in the test above, the next price of 30 does not appear: the upgrade happened before
    // the label began to follow its entity, so it missed that notification.
    EXPECT_TRUE(label->RequestedResources().IsEmpty()) << "until the entity's next change";
}

TEST_F(PaymentLabelTest, BuyAndUpgradeLabelsOfOneEntityKeepSeparateReservations) {
    Create({Creation("pc", "machine", 1)});
    _ledger->GrantResources({{kCash, 100}});
    // The label type is part of the transaction id, which keeps two labels on the same entity from
    // sharing or overwriting a reservation.
    StandaloneEntityUpgradeLabel* buy = UpgradeLabel("pc", LabelType::Buy);
    StandaloneEntityUpgradeLabel* upgrade = UpgradeLabel("pc", LabelType::Upgrade);
    buy->Initialize();
    upgrade->Initialize();
    buy->AddResources(Pay(kCash, 5));
    upgrade->AddResources(Pay(kCash, 7));
    EXPECT_EQ(Reserved("ground_payment_label.transaction.Buy.pc", kCash), 5);
    EXPECT_EQ(Reserved("ground_payment_label.transaction.Upgrade.pc", kCash), 7);

    Reload();
    buy = UpgradeLabel("pc", LabelType::Buy);
    upgrade = UpgradeLabel("pc", LabelType::Upgrade);
    buy->Initialize();
    upgrade->Initialize();
    // Each label subtracts its own payment from the price of 20: 20 - 5 = 15 here and 20 - 7 = 13
    // below.
    EXPECT_EQ(buy->RequestedResources().GetValueOrDefault(kCash, 0), 15);
    EXPECT_EQ(upgrade->RequestedResources().GetValueOrDefault(kCash, 0), 13);
}

TEST_F(PaymentLabelTest, AChangeOfTheEntityKeepsWhatThePlayerPaidHalfWay) {
    // The zone can be bought from centre level 3 on, for 2 gems.
    Create({Creation("center", "center", 3), Creation("zone_01", "zone", 0)});
    _ledger->GrantResources({{"gem", 10}});
    StandaloneEntityUpgradeLabel* label = UpgradeLabel("zone_01", LabelType::Buy);
    label->Initialize();
    ASSERT_TRUE(label->gameObject()->activeSelf());
    label->AddResources(Pay("gem", 1));

    // The zone stops being upgradable: hidden, and still owed only the rest.
    Await(_ledger->SetEntityLevelAsync("center", 2));
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // The entity change refreshes the cost of 2, and the 1 gem already reserved must be subtracted
    // again, or the player would be asked for the full price.
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault("gem", 0), 1);
    // Upgradable again: shown, and the player never pays twice.
    Await(_ledger->SetEntityLevelAsync("center", 3));
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->RequestedResources().GetValueOrDefault("gem", 0), 1);
    EXPECT_EQ(Reserved(label->TransactionId(), "gem"), 1);

    label->AddResources(Pay("gem", 1));
    EXPECT_EQ(Level("zone_01"), 1);
    // The 2 reserved gems return to make 10, and the purchase takes 2 once.
    EXPECT_EQ(Net("gem"), 8);
}

TEST_F(PaymentLabelTest, AFailedUpgradeIsLoggedAndLosesNothing) {
    Create({Creation("pc", "machine", 1)});
    _ledger->GrantResources({{kCash, 100}});
    StandaloneEntityUpgradeLabel* label = UpgradeLabel("pc");
    label->Initialize();
    label->AddResources(Pay(kCash, 5));
    // Removes the entity while 5 is reserved for it, so the payment below covers the price of an
    // upgrade that can no longer happen.
    Await(_ledger->ConsumeEntitiesAsync({"pc"}));

    label->AddResources(Pay(kCash, 15));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "StandaloneEntityUpgradeLabel: OnPaymentComplete: Cannot "
                                  "upgrade entity [pc], it does not exist."));
    EXPECT_EQ(_upgradesPaid, 0);
    EXPECT_FALSE(label->IsInteractable());
    // The reservation is dropped even though the upgrade fails, so the 5 and the 15 both return to
    // the balance.
    EXPECT_TRUE(_ledger->PartialTransactions().IsEmpty());
    EXPECT_EQ(Net(kCash), 100);
}

}  // namespace
