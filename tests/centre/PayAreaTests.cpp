/*
 * Drives the payment areas of a centre map from outside: a test sets a balance, assigns an
 * interaction with a price, calls OnEnter with the player's collider and runs frames until the
 * area is idle. What has been paid is held as a reservation in the ledger under a transaction id,
 * and the tests compare the ledger, the saved preferences and the report with the area's own
 * numbers. The probe types at the top record steps, performances and event payloads. SetUp loads
 * the map and lets the areas finish growing before a price is assigned. The last test needs no
 * scene and checks how an Interactor matches types.
 */
#include "centre/CentreReport.h"
#include "centre/interaction_systems/FreeArea.h"
#include "centre/interaction_systems/IInteractable.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interaction_systems/Interactor.h"
#include "centre/player/Player.h"
#include "foundation/animation/IconData.h"
#include "foundation/events_and_popups/EventManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/centre/CentreFixture.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {

using Quorvella::InteractionSystems::InteractableArea;
using Quorvella::InteractionSystems::InteractionType;
using Quorvella::InteractionSystems::ResourceType;

// A pay area that notes the ledger's reservation after every paid step.
class ProbeArea final : public InteractableArea {
    ENGINE_COMPONENT("CentreTests.ProbeArea")

public:
    std::vector<int64_t> reservations;  // the transaction's reservation after each step

protected:
    // Runs the base step first and reads the ledger afterwards, so the stored number is the
    // reservation as that step left it. One entry is added per call, so the vector's length also
    // checks how many steps ran.
    void SetRemainingData(int addedValue) override {
        InteractableArea::SetRemainingData(addedValue);
        const TembuPavro::Core::CostTable* const held = MetaKit::MetaKitCoordinator::Instance()
                                                            ->GetSystem<TembuPavro::Core::PavroSystem>()
                                                            ->GetPartialConsumption(transactionId());
        // A 0 can mean two things: the transaction has no reservation, or it has one without this
        // currency. Resource types other than Money are looked up as gems.
        reservations.push_back(
            held != nullptr
                ? held->GetValueOrDefault(resourceType == ResourceType::Money ? "cash_map01" : "gem", 0)
                : 0);
    }
};
// AreaObject names this component by its string, so it has to be registered before a map with that
// text is loaded.
ENGINE_REGISTER_COMPONENT(ProbeArea);

// An interaction that counts its performances.
class CountingInteraction final : public Quorvella::InteractionSystems::IInteraction {
public:
    // Buy is the default, and the fixture's own interaction relies on it: the type becomes part of
    // the transaction id that the resume test spells out.
    explicit CountingInteraction(InteractionType type = InteractionType::Buy) : _type(type) {}
    InteractionType interactionType() const override { return _type; }
    // Counts and charges nothing. That is why a completed payment leaves the balance where it
    // started in these tests.
    void            Perform() override { ++performed; }
    int             performed = 0;

private:
    InteractionType _type;
};

// Hears one event of the bus and keeps its payloads.
class Recorder final : public QuorVella::IEventListener {
public:
    // The event name is dropped, so one recorder should listen to one event. The payload is
    // copied, which lets a test look at it after the event is over.
    void OnEvent(std::string_view, const std::any& data) override { payloads.push_back(data); }
    std::vector<std::any> payloads;
};

// A token-like component the player's interactor acts on.
class TokenLike final : public Engine::Behaviour, public Quorvella::InteractionSystems::IInteractable {
    ENGINE_COMPONENT("CentreTests.TokenLike")

public:
    // The base IInteraction is listed beside the concrete type, so a registration for the base can
    // match this component too.
    const Quorvella::InteractionSystems::RuntimeType& InteractionType() const override {
        return Quorvella::InteractionSystems::RuntimeType::Of<
            Quorvella::InteractionSystems::CollectInteraction, Quorvella::InteractionSystems::IInteraction>();
    }
    void Interact() override { ++interactions; }
    int  interactions = 0;
};
ENGINE_REGISTER_COMPONENT(TokenLike);

namespace {

// Holds two objects joined by a comma, which is not a JSON document by itself; it relies on
// LoadMap placing it inside a list. The refs name children by path, such as Pay/Cost, so renaming
// a child means changing its ref as well. The two areas stand 20 units apart with boxes 2 units
// wide, so they don't overlap.
constexpr const char* AreaObject = R"({"name": "Pay", "transform": {"position": [10, 0, 10]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
    {"type": "TriggerHandler"},
    {"type": "CentreTests.ProbeArea", "fields": {
      "costText": {"ref": "Pay/Cost", "component": "TextLabel"},
      "fillImage": {"ref": "Pay/Fill", "component": "Image"},
      "_interactionIcon": {"ref": "Pay/Icon", "component": "Image"},
      "_resourceIcon": {"ref": "Pay/Currency", "component": "Image"},
      "_interactionCorners": [{"ref": "Pay/Corner", "component": "Image"}]}}],
  "children": [{"name": "Cost", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
               {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
               {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
               {"name": "Currency", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
               {"name": "Corner", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "Free", "transform": {"position": [-10, 0, 10]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
    {"type": "TriggerHandler"},
    {"type": "FreeArea", "fields": {"interactCount": 4, "time": 1.0,
      "interactionIcon": {"ref": "Free/Icon", "component": "Image"}}}],
  "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

class PayAreaTest : public CentreFixture {
protected:
    void SetUp() override {
        CentreFixture::SetUp();
        LoadMap(AreaObject);
        // The icon tests compare the areas' sprites with this same set, so it has to be in place
        // before an interaction is assigned.
        General::GameManager::Instance()->IconDatas =
            Engine::Resources::Load<QuorVella::IconData>("UI/Icons/GeneralIcons");
        _area = Engine::GameObject::Find("Pay")->GetComponent<ProbeArea>();
        _free = Engine::GameObject::Find("Free")->GetComponent<Quorvella::InteractionSystems::FreeArea>();
        _collider = Player()->GetComponent<Engine::Collider>();
        // A fatal failure here keeps the test body from running, so the tests can use both areas
        // without checking them again.
        ASSERT_NE(_area, nullptr);
        ASSERT_NE(_free, nullptr);
        SetBalance("cash_map01", 0);
        SetBalance("gem", 0);
        // 40 frames at 60 per second are about 0.67 s, which is longer than the half second an
        // area takes to grow.
        StepFrames(40);  // the areas have grown and switched their colliders on
    }

    // The placement is the same for each call, so repeated prices share one ledger transaction. A
    // reservation left over from an earlier price would therefore count toward the next one.
    void Price(int64_t amount, const std::string& resource = "cash_map01") {
        _area->AssignInteraction(&_interaction, {{resource, amount}}, "pc_test", nullptr);
    }
    // Runs one frame before the first check, so time passes even if the area is already idle. The
    // limit is in unscaled seconds and keeps a stuck area from hanging the run. Reaching it
    // reports nothing; the expectations after the call have to notice.
    void RunUntilIdle(double seconds = 8) {
        const double until = Engine::Time::unscaledTimeAsDouble() + seconds;
        StepFrames(1);
        while (_area->InProgress() && Engine::Time::unscaledTimeAsDouble() < until) {
            StepFrames(1);
        }
    }
    std::string Text() const { return _area->costText->text(); }

    // These pointers belong to the loaded scene. A test that loads the map again has to fetch the
    // ones it goes on using.
    ProbeArea*                               _area = nullptr;
    Quorvella::InteractionSystems::FreeArea* _free = nullptr;
    Engine::Collider*                        _collider = nullptr;
    // The test framework builds a new fixture object for each test, so the count starts at 0
    // without a reset in SetUp.
    CountingInteraction                      _interaction;
};

// One row of the step table: the price and wallet going in, then the step count, the reservation
// after each step and the number of performances expected.
struct StepCase {
    int64_t              price;
    int64_t              cash;
    int                  interactCount;
    std::vector<int64_t> reservations;
    int                  performed;
};

// Each step adds price / interactCount, and the reservation is the whole part of the running sum.
// For a price of 25 in 10 steps that is 2.5 a step: 2.5 gives 2, 5 gives 5, 7.5 gives 7, up to 25.
// The last step lands on the price exactly, so rounding down loses nothing.
TEST_F(PayAreaTest, StepsReserveTheWholePartOfWhatWasPaidUpToThePrice) {
    const std::vector<StepCase> cases = {
        {3, 100, 3, {1, 2, 3}, 1},
        {9, 100, 1, {9}, 1},
        {9, 5, 1, {5}, 0},  // the wallet is smaller than the step
        {10, 100, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {25, 100, 10, {2, 5, 7, 10, 12, 15, 17, 20, 22, 25}, 1},
    };
    for (const StepCase& step : cases) {
        SCOPED_TRACE(step.price);
        // The rows share one fixture and one area, so the counter and the list must be emptied or
        // the previous row's results would be compared again.
        _interaction.performed = 0;
        _area->reservations.clear();
        SetBalance("cash_map01", step.cash);
        Price(step.price);
        // The count is fixed by the assignment, before the player enters. It doesn't simply grow
        // with the price: 3 takes three steps, while 9 is paid in one.
        EXPECT_EQ(_area->interactCount, step.interactCount);
        _area->OnEnter(_collider);
        RunUntilIdle();
        EXPECT_EQ(_area->reservations, step.reservations);
        EXPECT_EQ(_interaction.performed, step.performed);
        _area->OnExit(_collider);
        // The transaction id holds the type and the placement but not the price. Without this
        // settlement the 5 reserved in the third row would count as already paid toward the price
        // of 10 in the fourth.
        if (step.performed == 0) {
            // The unfinished payment stays in the ledger; drop it for the next case.
            _ledger->SettlePartialConsumption(_area->transactionId(), false);
        } else {
            // Completion released the reservation: the wallet holds everything again.
            EXPECT_EQ(_ledger->GetPartialConsumption(_area->transactionId()), nullptr);
            // Net is back at the starting cash because the area only reserves; charging is left to
            // the interaction, and the counting one doesn't charge.
            EXPECT_EQ(Net("cash_map01"), step.cash);
        }
    }
}

// Pays 12 of 25, rebuilds the scene and pays the rest. The steps of 2.5 reserve 2, 5, 7 and 10,
// and then the wallet's 12 caps the fifth step, which would have reached 12.5.
TEST_F(PayAreaTest, APartialPaymentResumesFromTheLedgerAfterTheSceneIsBuiltAgain) {
    SetBalance("cash_map01", 12);
    Price(25);
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_EQ(_area->reservations.back(), 12);
    EXPECT_EQ(Net("cash_map01"), 0);
    const std::string transaction = _area->transactionId();
    // The id is a fixed prefix, the interaction type and the placement. It depends on nothing in
    // the scene, so the rebuilt area finds the same reservation.
    EXPECT_EQ(transaction, "ground_payment_label.transaction.Buy.pc_test");

    // The reservation is in the device preferences, which the ledger reads back when it starts.
    const nlohmann::json saved = nlohmann::json::parse(
        Engine::PlayerPrefs::GetString(TembuPavro::Core::PavroSystem::PartialConsumptionsKey));
    EXPECT_EQ(saved[transaction]["cash_map01"], 12);
    EXPECT_EQ(QuorVella::CentreReportFields()["open_payments"][transaction], 12);

    // The old area and collider go with the old scene, so both are fetched again and given the
    // growing time SetUp gave the first ones. The _free pointer is not renewed and must not be
    // used after this.
    LoadMap(AreaObject);
    _area = Engine::GameObject::Find("Pay")->GetComponent<ProbeArea>();
    _collider = Player()->GetComponent<Engine::Collider>();
    StepFrames(40);
    Price(25);
    // Assigning the price picks up the 12 already reserved: 25 - 12 leaves 13 on the label, and
    // the fill starts at 12/25 = 0.48.
    EXPECT_FLOAT_EQ(_area->RemainingCost(), 13);
    EXPECT_EQ(Text(), "13");
    EXPECT_FLOAT_EQ(_area->fillImage->fillAmount(), 12.0f / 25.0f);
    // The wallet still shows 0, because the 12 stay reserved across the rebuild and are not handed
    // back.
    EXPECT_EQ(Wallet()->GetCash(), 0);

    Wallet()->GrantCash(100);
    _area->OnEnter(_collider);
    RunUntilIdle();
    // The new area's list ends at the full price, not at 13, since the reservation goes on from
    // the 12 paid before.
    EXPECT_EQ(_area->reservations.back(), 25);
    EXPECT_EQ(_interaction.performed, 1);
    EXPECT_EQ(_ledger->GetPartialConsumption(transaction), nullptr);
    EXPECT_EQ(Net("cash_map01"), 112);  // released whole: the purchase itself charges the price
    EXPECT_TRUE(QuorVella::CentreReportFields()["open_payments"].empty());
}

// A gem price on a Buy interaction turns the area into GemAndAds. Standing on it then runs no paid
// step even though the 50 gems would cover the price of 20, so the ledger gets no entry for the
// transaction.
TEST_F(PayAreaTest, AGemPriceHandsTheChoiceOverAndTakesNothing) {
    SetBalance("gem", 50);
    Price(20, "gem");
    EXPECT_EQ(_area->currentResourceType(), ResourceType::GemAndAds);
    EXPECT_EQ(Text(), "FREE");
    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_TRUE(_area->reservations.empty());
    EXPECT_EQ(Net("gem"), 50);
    EXPECT_EQ(_interaction.performed, 0);
    EXPECT_EQ(_ledger->GetPartialConsumption(_area->transactionId()), nullptr);
}

// Uses the overload that takes the type and a single ResourceData. With 2 gems against a price of
// 5 the area switches to Ads, and its total becomes 40 points in place of the 5 gems.
TEST_F(PayAreaTest, AGemRepairWithTooFewGemsBecomesAVideoAreaThatTheRewardPerforms) {
    CountingInteraction repair(InteractionType::Repair);
    SetBalance("gem", 2);
    _area->AssignInteraction(&repair, InteractionType::Repair, ResourceData{"gem", "gem", 5}, "pc_test");
    EXPECT_EQ(_area->currentResourceType(), ResourceType::Ads);
    EXPECT_FLOAT_EQ(_area->TotalCost(), 40);
    int actions = 0;
    // Counts how often the event is raised, apart from whether the repair is performed.
    _area->AdsInteractionAction.Subscribe([&actions]() { ++actions; });

    _area->OnEnter(_collider);
    RunUntilIdle();
    EXPECT_FLOAT_EQ(_area->AdsCost(), 40);  // filled with advertisement points, nothing reserved
    EXPECT_EQ(_ledger->GetPartialConsumption(_area->transactionId()), nullptr);
    EXPECT_EQ(repair.performed, 0);  // the video performs, not the fill

    // The payload is the placement the video was watched for. Another placement must neither
    // perform this repair nor change the gems.
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("pc_other"));
    EXPECT_EQ(repair.performed, 0);
    EXPECT_EQ(Net("gem"), 2);
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("pc_test"));
    EXPECT_EQ(repair.performed, 1);
    // The balance rises from 2 to the price of 5, so the reward makes up the 3 missing gems. The
    // gems stay in the wallet, because the counting interaction doesn't spend them.
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(actions, 2);  // raised whether or not the placement matched

    // With enough gems, or an earlier gem payment, the repair is priced in gems.
    SetBalance("gem", 10);
    // The choice between gems and video is made at assignment, so the new balance counts once the
    // interaction is assigned again. 10 gems cover the 5, and the total returns to the real price.
    _area->AssignInteraction(&repair, InteractionType::Repair, ResourceData{"gem", "gem", 5}, "pc_test");
    EXPECT_EQ(_area->currentResourceType(), ResourceType::Gem);
    EXPECT_FLOAT_EQ(_area->TotalCost(), 5);
}

// The wallet's 10 are reserved toward 25, so the exit has to announce the remaining 15.
TEST_F(PayAreaTest, LeavingAMoneyAreaWithoutCashRaisesTheRemainderExceptOnZones) {
    Recorder recorder;
    QuorVella::EventManager::Instance()->AddListener("InteractableAreaRemaining", &recorder);
    SetBalance("cash_map01", 10);
    Price(25);
    _area->OnEnter(_collider);
    RunUntilIdle();
    _area->OnExit(_collider);
    ASSERT_EQ(recorder.payloads.size(), 1u);
    // The cast must name the exact type the sender put in the payload; a different integer type
    // would throw here.
    EXPECT_EQ(std::any_cast<int32_t>(recorder.payloads[0]), 15);

    // The same visit with money still owed now adds no payload, so the flag alone silences the
    // event.
    _area->isZoneOpener = true;
    _area->OnEnter(_collider);
    _area->OnExit(_collider);
    EXPECT_EQ(recorder.payloads.size(), 1u);
    QuorVella::EventManager::Instance()->RemoveListener("InteractableAreaRemaining", &recorder);
}

// Hiding the area sets its scale to 0 at once, and showing it starts the growth from there with
// the collider off. The player therefore can't trigger an area that is still growing.
TEST_F(PayAreaTest, AShownAreaGrowsInHalfASecondBeforeItsColliderComesBack) {
    Engine::GameObject* const object = _area->gameObject();
    object->SetActive(false);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 0);
    object->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(_area->triggerHandler->collider()->enabled());
    StepFrames(24);  // 0.4 s
    EXPECT_FALSE(_area->triggerHandler->collider()->enabled());
    // 1 + 24 + 8 frames are 33, or 0.55 s, just past the half second. The check before it stood at
    // 25 frames, about 0.42 s.
    StepFrames(8);
    EXPECT_TRUE(_area->triggerHandler->collider()->enabled());
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);
    // The quaternion is given with w first, so this is no rotation: the area has to end upright.
    EXPECT_EQ(object->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

// Reassigns one area again and again, so each case also shows that the previous look is replaced
// completely. ZoneOpen has its own icon but shares Buy's label and colours. Upgrade changes its
// colours with the resource, and its gem price shows the Ads icon, as that price makes the area
// GemAndAds.
TEST_F(PayAreaTest, IconsAndColoursFollowTheInteractionAndTheResource) {
    struct Case {
        InteractionType             interaction;
        const char*                 resource;
        const char*                 icon;
        const char*                 currency;
        InteractableArea::LabelType label;
        Engine::Color               corner;
        Engine::Color               slider;
    };
    const std::vector<Case> cases = {
        {InteractionType::Buy, "cash_map01", "Buy", "Money", InteractableArea::LabelType::Buy,
         Engine::Color(0.63f, 1, 0.53f, 0.8f), Engine::Color(0.35f, 0.77f, 0.25f, 0.8f)},
        {InteractionType::Upgrade, "cash_map01", "Upgrade", "Money", InteractableArea::LabelType::Upgrade,
         Engine::Color(0.33f, 0.79f, 1, 0.8f), Engine::Color(0, 0.57f, 0.84f, 0.8f)},
        {InteractionType::ZoneOpen, "cash_map01", "ZoneOpen", "Money", InteractableArea::LabelType::Buy,
         Engine::Color(0.63f, 1, 0.53f, 0.8f), Engine::Color(0.35f, 0.77f, 0.25f, 0.8f)},
        {InteractionType::Upgrade, "gem", "Upgrade", "Ads", InteractableArea::LabelType::Upgrade,
         Engine::Color(1, 0.87f, 0.45f, 0.8f), Engine::Color(1, 0.74f, 0, 0.8f)},
    };
    const QuorVella::IconData& icons = *General::GameManager::Instance()->IconDatas;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.icon);
        CountingInteraction interaction(entry.interaction);
        _area->AssignInteraction(&interaction, {{entry.resource, 30}}, "pc_test", nullptr);
        EXPECT_EQ(_area->labelType(), entry.label);
        EXPECT_EQ(_area->_interactionIcon->sprite(), icons.GetIcon(entry.icon));
        EXPECT_EQ(_area->_resourceIcon->sprite(), icons.GetIcon(entry.currency));
        EXPECT_EQ(_area->_interactionCorners[0]->color(), entry.corner);
        EXPECT_EQ(_area->fillImage->color(), entry.slider);
        EXPECT_EQ(_area->_interactionIcon->color(), Engine::Color(1, 1, 1, 0.8f));
    }
    CountingInteraction repair(InteractionType::Repair);
    // Repair goes through the other overload and is checked outside the table. It has colours of
    // its own even when it is priced in cash.
    _area->AssignInteraction(&repair, InteractionType::Repair, ResourceData{"cash", "cash_map01", 5},
                             "pc_test");
    EXPECT_EQ(_area->_interactionIcon->sprite(), icons.GetIcon("Repair"));
    EXPECT_EQ(_area->_interactionCorners[0]->color(), Engine::Color(1, 0.21f, 0.4f, 0.8f));
    EXPECT_EQ(_area->fillImage->color(), Engine::Color(1, 0, 0.24f, 0.8f));
    EXPECT_EQ(_area->_interactionIcon->color(), Engine::Color(1, 1, 1, 0.8f));
    EXPECT_EQ(_area->transactionId(), "ground_payment_label.transaction.Repair.pc_test");
    _area->UpdateResourceType(ResourceType::Gem);
    EXPECT_EQ(_area->_resourceIcon->sprite(), icons.GetIcon("Gem"));
    // Casts a number outside the enum on purpose; the area must keep Gem from the call before.
    _area->UpdateResourceType(static_cast<ResourceType>(7));  // not a type: kept
    EXPECT_EQ(_area->currentResourceType(), ResourceType::Gem);
}

// The area's time is 1 s. 54 frames are 0.9 s and perform nothing; 12 more make 1.1 s, and the
// interaction has run exactly once.
TEST_F(PayAreaTest, AFreeAreaPerformsOnceThePlayerStoodOnItForItsTime) {
    CountingInteraction upgrade(InteractionType::Upgrade);
    _free->AssignInteraction(&upgrade);
    EXPECT_EQ(_free->interactionIcon->sprite(),
              General::GameManager::Instance()->IconDatas->GetIcon("Upgrade"));
    EXPECT_EQ(_free->interactionIcon->color(), Engine::Color(1, 1, 1, 0.8f));
    _free->OnEnter(_collider);
    StepFrames(54);  // 0.9 s
    EXPECT_EQ(upgrade.performed, 0);
    StepFrames(12);
    EXPECT_EQ(upgrade.performed, 1);
}

// An interactable that names its interaction class and counts how often it was acted on.
class Interactable final : public Quorvella::InteractionSystems::IInteractable {
public:
    // Keeps the address of the type and not a copy, so the RuntimeType passed in has to outlive
    // this object.
    explicit Interactable(const Quorvella::InteractionSystems::RuntimeType& type) : _type(&type) {}
    const Quorvella::InteractionSystems::RuntimeType& InteractionType() const override { return *_type; }
    void                                              Interact() override { ++interactions; }
    int                                               interactions = 0;

private:
    const Quorvella::InteractionSystems::RuntimeType* _type;
};

// Player() returns the movement controller, and the Player component tested here is added to the
// same object. It brings one registered interaction, which is enough to accept the collect type
// through its base.
TEST_F(PayAreaTest, ThePlayerSendsAnInteractableMetInATriggerThroughItsInteractor) {
    QuorVella::Player* const player = Player()->gameObject()->AddComponent<QuorVella::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->interactor().Count(), 1u);
    Engine::GameObject* const token = Engine::GameObject::Create("Token");
    token->AddComponent<Engine::BoxCollider>();
    auto* const tokenLike = token->AddComponent<TokenLike>();
    player->OnTriggerEnter(token->GetComponent<Engine::Collider>());
    EXPECT_EQ(tokenLike->interactions, 1);
    // Passes the player's own collider, whose object carries no interactable, so the lookup finds
    // nothing and the token's count stays at 1.
    player->OnTriggerEnter(_collider);  // no interactable there: nothing happens
    EXPECT_EQ(tokenLike->interactions, 1);
}

// Registrations are tried in the order they were added, and a base type matches its derived types.
// IInteraction comes first here and therefore takes the upgrade, although a closer registration
// follows it.
TEST(InteractorTest, TheFirstRegisteredTypeThatMatchesWinsAndNonInteractionsAreRefused) {
    using namespace Quorvella::InteractionSystems;
    Interactor       interactor;
    std::vector<int> handled;
    interactor
        .AddInteraction(
            RuntimeType::Of<IInteraction>(),
            [&handled](IInteractable&, Engine::GameObject*) { handled.push_back(1); }, nullptr)
        .AddInteraction(
            RuntimeType::Of<UpgradeInteraction, IInteraction>(),
            [&handled](IInteractable&, Engine::GameObject*) { handled.push_back(2); }, nullptr)
        .AddInteraction(RuntimeType::Of<IInteraction>(), nullptr, nullptr)  // already registered
        .AddInteraction(RuntimeType::Of<std::string>(), nullptr, nullptr);  // not an interaction
    // Four calls leave two registrations: the repeated type and the type that is not an
    // interaction are refused without breaking the call chain.
    EXPECT_EQ(interactor.Count(), 2u);

    Interactable upgrade(RuntimeType::Of<UpgradeInteraction, IInteraction>());
    EXPECT_TRUE(interactor.CheckForInteraction(upgrade, nullptr, nullptr));
    EXPECT_EQ(handled, std::vector<int>{1});
    // Besides running the registered callback, a match also calls Interact on the object itself.
    EXPECT_EQ(upgrade.interactions, 1);

    // A filter that refuses the first registration lets the next one match.
    int asked = 0;
    // The filter is asked once per matching registration. The first answer is 1 > 1, false, and
    // the second is 2 > 1, true, so the second callback runs.
    EXPECT_TRUE(interactor.CheckForInteraction(
        upgrade, nullptr, [&asked](IInteractable&, Engine::GameObject*) { return ++asked > 1; }));
    EXPECT_EQ(handled, (std::vector<int>{1, 2}));
    Interactable other(RuntimeType::Of<std::string>());
    EXPECT_FALSE(interactor.CheckForInteraction(other, nullptr, nullptr));
    EXPECT_EQ(other.interactions, 0);

    // A token's collect interaction is an interaction whose type cannot be asked for.
    Interactable token(RuntimeType::Of<CollectInteraction, IInteraction>());
    // Matching goes by the RuntimeType alone and needs no interaction object, so the throwing
    // interactionType() below doesn't get in its way.
    EXPECT_TRUE(interactor.CheckForInteraction(token, nullptr, nullptr));
    EXPECT_EQ(token.interactions, 1);
    CollectInteraction collect;
    EXPECT_THROW(collect.interactionType(), Engine::NotImplementedException);
}

}  // namespace

}  // namespace CentreTests
