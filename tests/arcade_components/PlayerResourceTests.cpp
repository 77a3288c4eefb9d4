#include "tests/ledger/LedgerFixture.h"

#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "arcade_components/player/PlayerResourceController.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroHub.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/ContainerCoordinator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::GroundResource;
using TembuPavro::Arcade::IInteractionHandler;
using TembuPavro::Arcade::InteractionArea;
using TembuPavro::Arcade::Interactor;
using TembuPavro::Arcade::IResourceSink;
using TembuPavro::Arcade::IResourceSource;
using TembuPavro::Arcade::PlayerResourceController;
using TembuPavro::Arcade::ResourceAmounts;

constexpr const char* kCash = "cash_map01";
constexpr const char* kGem = "gem";
constexpr float       kStep = 0.05f;

using Entries = std::vector<std::pair<std::string, int64_t>>;

Entries EntriesOf(const ResourceAmounts& amounts) {
    Entries entries;
    for (const auto& [id, amount] : amounts) {
        entries.emplace_back(id, amount);
    }
    return entries;
}

// A sink that asks for what the test sets and records every delivery.
class RecordingSink final : public Engine::Behaviour, public IInteractionHandler, public IResourceSink {
    ENGINE_COMPONENT("FrameworkTests.RecordingSink")

public:
    void Interaction(Interactor* /*interactor*/, const std::string& /*interactionType*/) override {}

    ResourceAmounts RequestedResources() const override { return requested; }
    void AddResources(const ResourceAmounts& resources) override { deliveries.push_back(resources); }
    Engine::Transform* SinkTransform() const override { return transform(); }
    bool               ConsumptionResponsibility() const override { return responsible; }

    ResourceAmounts              requested;
    bool                         responsible = false;
    std::vector<ResourceAmounts> deliveries;
};

ENGINE_REGISTER_COMPONENT(RecordingSink);

// A source offering `offered` units of one resource, handed out as collectable items.
class OfferingSource final : public Engine::Behaviour, public IInteractionHandler, public IResourceSource {
    ENGINE_COMPONENT("FrameworkTests.OfferingSource")

public:
    void Interaction(Interactor* /*interactor*/, const std::string& /*interactionType*/) override {}

    ResourceAmounts AvailableResources() const override { return ResourceAmounts{{resourceId, offered}}; }
    std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) override {
        std::vector<Engine::Ref<GroundResource>> items;
        const int64_t taken = std::min(offered, resources.GetValueOrDefault(resourceId, 0));
        for (int64_t i = 0; i < taken; ++i) {
            Engine::GameObject* const object = Engine::GameObject::Create("Taken");
            object->transform()->set_position(transform()->position());
            object->AddComponent<Engine::SphereCollider>()->set_radius(0.2f);
            auto* const item = object->AddComponent<GroundResource>();
            item->Configure(resourceId, 1, true, 0);
            items.emplace_back(item);
        }
        offered -= taken;
        return items;
    }
    Engine::Transform* SourceTransform() const override { return transform(); }
    bool               IsFull() const override { return false; }

    std::string resourceId = kCash;
    int64_t     offered = 0;
};

ENGINE_REGISTER_COMPONENT(OfferingSource);

// The player's resource controller over the test's signed-in ledger, at the origin, with the
// resources' flying copies in the registry.
class PlayerResourceTest : public LedgerTests::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        Engine::Time::set_fixedDeltaTime(kStep);
        WriteContent("prefabs/Cash.json", R"({"name": "Cash"})");
        WriteContent("prefabs/Gem.json", R"({"name": "Gem"})");
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "cash_map01", "Template": "Cash"}, {"Id": "gem", "Template": "Gem"}]}})");
        TembuPavro::Core::PavroHub::ResetInstanceForTests();
    }

    void TearDown() override {
        TembuPavro::Core::PavroHub::ResetInstanceForTests();
        TestSupport::ContainerCoordinator::NextContainer = nullptr;
        LedgerFixture::TearDown();
    }

    // The kit's registry holds the test's ledger, as the labels look for it there.
    void RegisterLedger() {
        auto container = std::make_shared<MetaKit::SystemsContainer>("tests", nullptr, _logger);
        container->Add(_ledger);
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
    }

    // The player, its controller set from `fields` (JSON members), not yet initialised.
    PlayerResourceController* MakePlayer(const std::string& fields = "") {
        Engine::GameObject* const player = Engine::Instantiate(*Engine::Prefab::FromText(
            "Player", fmt::format(R"({{"name": "Player", "components": [{{"type": "Interactor"}},
                {{"type": "PlayerResourceController", "fields": {{{0}}}}}]}})",
                                  fields)));
        auto* const               controller = player->GetComponent<PlayerResourceController>();
        controller->set_PavroSystem(_ledger);
        controller->OnResourceCollected.Subscribe(
            [this](const std::string& id, int64_t amount) { collected.emplace_back(id, amount); });
        controller->OnResourceFilled.Subscribe([this](const std::string& id) { filled.push_back(id); });
        return controller;
    }

    // A sink's area some way off, the sink asking for `requested`.
    std::pair<InteractionArea*, RecordingSink*> MakeSink(ResourceAmounts requested,
                                                         bool            responsible = false) {
        Engine::GameObject* const object = Engine::GameObject::Create("Sink");
        object->transform()->set_position(glm::vec3(0, 0, 4));
        auto* const sink = object->AddComponent<RecordingSink>();
        sink->requested = std::move(requested);
        sink->responsible = responsible;
        auto* const area = object->AddComponent<InteractionArea>();
        area->Initialize(nullptr, TembuPavro::Constants::INTERACTION_SPEND_RESOURCES, sink);
        return {area, sink};
    }

    // A ground item on the ground-item layer.
    GroundResource* MakeItem(const glm::vec3& position, int64_t amount, bool collectable,
                             const std::string& resourceId = kCash) {
        Engine::GameObject* const object = Engine::GameObject::Create("Item");
        object->transform()->set_position(position);
        object->AddComponent<Engine::SphereCollider>()->set_radius(0.1f);
        auto* const item = object->AddComponent<GroundResource>();
        item->Configure(resourceId, amount, collectable, 0);
        item->OnCollectionBegin.Subscribe([this] { ++begun; });
        item->OnCollectionEnd.Subscribe([this] { ++ended; });
        return item;
    }

    static void Steps(int count) { StepFrames(count, kStep); }

    // What one payment handed to the sink, per resource id (0 when nothing).
    static int64_t Delivered(const RecordingSink& sink, size_t before, const std::string& id) {
        int64_t total = 0;
        for (size_t i = before; i < sink.deliveries.size(); ++i) {
            total += sink.deliveries[i].GetValueOrDefault(id, 0);
        }
        return total;
    }

    std::vector<std::pair<std::string, int64_t>> collected;
    std::vector<std::string>                     filled;
    int                                          begun = 0;
    int                                          ended = 0;
};

// With the defaults and a payment every quarter second, the cap per resource is 2 for six payments,
// then grows by a tenth a payment (whole units count) up to 16 from the 24th on.
TEST_F(PlayerResourceTest, TheCapGrowsAlongAStreakAndAPauseOfMoreThanTwoSecondsStartsOver) {
    _ledger->GrantResources({{kCash, 1000}});
    PlayerResourceController* const controller = MakePlayer();
    auto [area, sink] = MakeSink({{kCash, 500}});
    Steps(50);  // past the first two seconds of the game clock

    std::vector<int64_t> paid;
    for (int i = 0; i < 26; ++i) {
        const size_t before = sink->deliveries.size();
        controller->ResourcePaymentHandler(area);
        paid.push_back(Delivered(*sink, before, kCash));
        Steps(5);
    }
    EXPECT_EQ(paid, (std::vector<int64_t>{2, 2, 2, 2, 2, 2,  3,  3,  3,  4,  4,  5,  5,
                                          6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16}));
    int64_t total = 0;
    for (const int64_t each : paid) {
        total += each;
    }
    // The sink does not spend for itself, so the controller did: once per payment, no more.
    EXPECT_EQ(Net(kCash), 1000 - total);

    // A pause within two seconds keeps the streak; a longer one starts it over.
    Steps(30);
    size_t before = sink->deliveries.size();
    controller->ResourcePaymentHandler(area);
    EXPECT_EQ(Delivered(*sink, before, kCash), 16);
    Steps(42);
    before = sink->deliveries.size();
    controller->ResourcePaymentHandler(area);
    EXPECT_EQ(Delivered(*sink, before, kCash), 2);
    EXPECT_EQ(controller->CurrentPaymentCounter(), 1);
}

// A sink asking for nothing the player has pays nothing and leaves the streak's time as it was, so
// the cap still falls back to 2 once two seconds have passed since the last real payment; the cap
// meanwhile grows on every call.
TEST_F(PlayerResourceTest, AnInteractionThatPaysNothingKeepsTheStreakTimeButGrowsTheCap) {
    _ledger->GrantResources({{kCash, 100}});
    PlayerResourceController* const controller = MakePlayer();
    auto [area, sink] = MakeSink({{kCash, 100}});
    auto [emptyArea, emptySink] = MakeSink({{kGem, 5}});
    Steps(50);
    controller->ResourcePaymentHandler(area);
    controller->ResourcePaymentHandler(area);
    const float paidAt = controller->LastPaymentTime();
    Steps(5);
    controller->ResourcePaymentHandler(emptyArea);
    EXPECT_TRUE(emptySink->deliveries.empty());
    EXPECT_FLOAT_EQ(controller->LastPaymentTime(), paidAt);
    EXPECT_EQ(controller->CurrentPaymentCounter(), 2);
    EXPECT_FLOAT_EQ(controller->CurrentPaymentRate(), 2.2f);
    Steps(40);
    controller->ResourcePaymentHandler(emptyArea);
    EXPECT_EQ(controller->CurrentPaymentCounter(), 0);
    EXPECT_FLOAT_EQ(controller->CurrentPaymentRate(), 2.0f);
    EXPECT_EQ(filled.size(), 2u);
}

TEST_F(PlayerResourceTest, APaymentIsTheSmallestOfBalanceCapAndRequest) {
    struct Case {
        const char* name;
        int32_t     cap;
        int64_t     balance;
        int64_t     requested;
        int64_t     expected;
    };
    const std::vector<Case> cases = {
        {"a request of 1 under a cap of 16", 16, 100, 1, 1},
        {"a balance of 3 under a cap of 5", 5, 3, 10, 3},
        {"the cap under a larger balance and request", 2, 100, 10, 2},
        {"no balance", 2, 0, 10, 0},
        {"no request", 2, 100, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int64_t held = Net(kCash);
        if (held != test.balance) {
            if (held < test.balance) {
                _ledger->GrantResources({{kCash, test.balance - held}});
            } else {
                _ledger->ConsumeResources({{kCash, held - test.balance}});
            }
        }
        PlayerResourceController* const controller =
            MakePlayer(fmt::format(R"("_initialPaymentRate": {0}, "_paymentRateLimit": 16)", test.cap));
        auto [area, sink] = MakeSink({{kCash, test.requested}});
        controller->ResourcePaymentHandler(area);
        EXPECT_EQ(Delivered(*sink, 0, kCash), test.expected);
        EXPECT_EQ(Net(kCash), test.balance - test.expected);
    }
}

// The ledger holds no entry for an id: it is paid nothing, as a zero balance, and the ids beside it
// are paid as usual.
TEST_F(PlayerResourceTest, AnIdWithoutALedgerBalanceIsPaidNothing) {
    _ledger->GrantResources({{kCash, 10}});
    ASSERT_EQ(_ledger->Resources().Find("not_a_resource"), nullptr);
    PlayerResourceController* const controller = MakePlayer();
    auto [area, sink] = MakeSink({{"not_a_resource", 5}, {kCash, 5}});
    EXPECT_NO_THROW(controller->ResourcePaymentHandler(area));
    ASSERT_EQ(sink->deliveries.size(), 1u);
    EXPECT_EQ(EntriesOf(sink->deliveries.front()), (Entries{{kCash, 2}}));
    EXPECT_EQ(Net(kCash), 8);
}

// Both resources go to the sink in the same interaction, one delivery each, and the ledger
// is left to a sink that spends for itself. Their flying copies leave a quarter second apart.
TEST_F(PlayerResourceTest, ASinkAskingForTwoResourcesGetsBothAtOnceWithTheFlightsSpreadOverTheDuration) {
    _ledger->GrantResources({{kCash, 10}, {kGem, 10}});
    PlayerResourceController* const controller = MakePlayer();
    auto [area, sink] = MakeSink({{kCash, 3}, {kGem, 3}}, /*responsible=*/true);
    controller->ResourcePaymentHandler(area);
    ASSERT_EQ(sink->deliveries.size(), 2u);
    EXPECT_EQ(EntriesOf(sink->deliveries[0]), (Entries{{kCash, 2}}));
    EXPECT_EQ(EntriesOf(sink->deliveries[1]), (Entries{{kGem, 2}}));
    EXPECT_EQ(filled, (std::vector<std::string>{kCash, kGem}));
    EXPECT_EQ(Net(kCash), 10);
    EXPECT_EQ(Net(kGem), 10);

    Engine::GameObject* const cash = Engine::GameObject::Find("Cash(Clone)");
    Engine::GameObject* const gem = Engine::GameObject::Find("Gem(Clone)");
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(gem, nullptr);
    Steps(4);  // 0.2 s
    EXPECT_NE(cash->transform()->position(), glm::vec3(0));
    EXPECT_EQ(gem->transform()->position(), glm::vec3(0));
    Steps(2);  // 0.3 s
    EXPECT_NE(gem->transform()->position(), glm::vec3(0));
    Steps(10);  // 0.8 s: the cash copy landed and went
    EXPECT_EQ(Engine::GameObject::Find("Cash(Clone)"), nullptr);
    Steps(2);
    EXPECT_EQ(Engine::GameObject::Find("Gem(Clone)"), nullptr);
}

// A resource without a template in the registry is paid all the same, without a flying copy.
TEST_F(PlayerResourceTest, AResourceWithoutATemplateIsPaidWithoutACopy) {
    WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
        {"Id": "cash_map01"}]}})");
    TembuPavro::Core::PavroHub::ResetInstanceForTests();
    _ledger->GrantResources({{kCash, 10}});
    PlayerResourceController* const controller = MakePlayer();
    auto [area, sink] = MakeSink({{kCash, 3}});
    EXPECT_NO_THROW(controller->ResourcePaymentHandler(area));
    EXPECT_EQ(Delivered(*sink, 0, kCash), 2);
    EXPECT_EQ(Net(kCash), 8);
}

// The pickup loop claims and credits only collectable items, each once, the ledger rising at the
// moment of pickup; the items arrive a second later and go.
TEST_F(PlayerResourceTest, GroundItemsAroundThePlayerAreCreditedOnceAtPickupAndArriveASecondLater) {
    PlayerResourceController* const controller = MakePlayer();
    GroundResource* const           one = MakeItem({0.5f, 0, 0}, 3, true);
    GroundResource* const           two = MakeItem({0, 0, -0.5f}, 2, true, kGem);
    GroundResource* const           late = MakeItem({0, 0, 0.5f}, 4, false);  // still flying: ignored
    MakeItem({3, 0, 0}, 5, true);                                             // out of reach
    // A second collider on the first item does not credit it twice.
    one->gameObject()->AddComponent<Engine::SphereCollider>()->set_radius(0.2f);
    const int64_t cash = Net(kCash);
    controller->Initialize();
    EXPECT_EQ(Net(kCash), cash + 3);
    EXPECT_EQ(Net(kGem), 2);
    EXPECT_EQ(collected, (std::vector<std::pair<std::string, int64_t>>{{kCash, 3}, {kGem, 2}}));
    EXPECT_FALSE(one->IsCollectable);
    EXPECT_FALSE(two->IsCollectable);
    EXPECT_EQ(begun, 2);
    EXPECT_EQ(ended, 0);

    Steps(10);  // 0.5 s: later passes find nothing new
    EXPECT_EQ(Net(kCash), cash + 3);
    EXPECT_EQ(collected.size(), 2u);
    Steps(12);  // past a second: both arrived and went
    EXPECT_EQ(ended, 2);
    int items = 0;
    Engine::Runtime::ForEachObject([&items](Engine::GameObject* object) {
        items += object->name() == "Item" ? 1 : 0;
        return true;
    });
    EXPECT_EQ(items, 2);  // the two left behind

    // Once its landing makes it collectable, the ignored item is picked up too.
    late->IsCollectable = true;
    Steps(6);
    EXPECT_EQ(Net(kCash), cash + 7);
}

// An item of a resource the ledger does not know makes its batch fail; the pickups go on.
TEST_F(PlayerResourceTest, APickupTheLedgerRefusesDoesNotEndThePickups) {
    PlayerResourceController* const controller = MakePlayer();
    MakeItem({0.5f, 0, 0}, 1, true, "not_a_resource");
    const int64_t cash = Net(kCash);
    controller->Initialize();
    EXPECT_TRUE(controller->IsGroundLoopRunning());
    MakeItem({-0.5f, 0, 0}, 2, true);
    Steps(6);
    EXPECT_TRUE(controller->IsGroundLoopRunning());
    EXPECT_EQ(Net(kCash), cash + 2);
}

// In one pass with an item the ledger does not know, the known items are still credited.
TEST_F(PlayerResourceTest, AnUnknownItemInAPickupLosesNotTheKnownOnesBesideIt) {
    PlayerResourceController* const controller = MakePlayer();
    MakeItem({0.5f, 0, 0}, 1, true, "not_a_resource");
    MakeItem({-0.5f, 0, 0}, 3, true);
    const int64_t cash = Net(kCash);
    controller->Initialize();
    EXPECT_EQ(Net(kCash), cash + 3);
    EXPECT_EQ(collected, (std::vector<std::pair<std::string, int64_t>>{{kCash, 3}}));
}

TEST_F(PlayerResourceTest, OnePickupTakesAtMostTwentyFourItemsAndTheNextPassTheRest) {
    PlayerResourceController* const controller = MakePlayer();
    for (int i = 0; i < 25; ++i) {
        MakeItem({0.02f * static_cast<float>(i), 0, 0}, 1, true);
    }
    const int64_t cash = Net(kCash);
    controller->Initialize();
    EXPECT_EQ(Net(kCash), cash + 24);
    Steps(4);  // 0.2 s
    EXPECT_EQ(Net(kCash), cash + 24);
    Steps(2);  // past 0.25 s
    EXPECT_EQ(Net(kCash), cash + 25);
}

// Everything a source offers is taken in one interaction, credited at once, and claimed: the
// pickup loop does not credit the flying items again.
TEST_F(PlayerResourceTest, ASourceGivesEverythingItOffersAndItsItemsAreCreditedOnlyOnce) {
    PlayerResourceController* const controller = MakePlayer();
    controller->Initialize();
    Engine::GameObject* const object = Engine::GameObject::Create("Source");
    object->transform()->set_position(glm::vec3(0.5f, 0, 0));  // its items lie within the pickup range
    auto* const source = object->AddComponent<OfferingSource>();
    source->offered = 4;
    auto* const area = object->AddComponent<InteractionArea>();
    area->Initialize(nullptr, TembuPavro::Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE,
                     source);
    const int64_t cash = Net(kCash);

    controller->ResourceCollectionHandler(area);
    EXPECT_EQ(source->offered, 0);
    EXPECT_EQ(Net(kCash), cash + 4);
    EXPECT_EQ(collected, (std::vector<std::pair<std::string, int64_t>>{{kCash, 4}}));
    Steps(30);
    EXPECT_EQ(Net(kCash), cash + 4);

    // An empty source, or an area whose handler is no source, gives nothing.
    controller->ResourceCollectionHandler(area);
    auto [sinkArea, sink] = MakeSink({{kCash, 1}});
    controller->ResourceCollectionHandler(sinkArea);
    EXPECT_EQ(collected.size(), 1u);
}

// Initialize hands the interactor's two interaction types to the controller.
TEST_F(PlayerResourceTest, TheInteractorsCollectAndSpendInteractionsReachTheHandlers) {
    _ledger->GrantResources({{kCash, 10}});
    PlayerResourceController* const controller = MakePlayer();
    controller->Initialize();
    auto* const interactor = controller->GetComponent<Interactor>();
    auto [area, sink] = MakeSink({{kCash, 5}});
    interactor->Interact(area, TembuPavro::Constants::INTERACTION_SPEND_RESOURCES);
    EXPECT_EQ(Delivered(*sink, 0, kCash), 2);
    controller->Initialize();  // a second call does not pay twice
    interactor->Interact(area, TembuPavro::Constants::INTERACTION_SPEND_RESOURCES);
    EXPECT_EQ(Delivered(*sink, 0, kCash), 4);
    Engine::DestroyImmediate(controller);
    interactor->Interact(area, TembuPavro::Constants::INTERACTION_SPEND_RESOURCES);
    EXPECT_EQ(Delivered(*sink, 0, kCash), 4);
}

// A label selling the next level of a machine (20 cash) over two visits: what the first paid stays
// reserved in the ledger while the player is away, the second completes it and the machine rises.
TEST_F(PlayerResourceTest, AnUpgradeLabelPaidOverTwoVisitsHoldsItsReservationAndUpgradesItsEntity) {
    RegisterLedger();
    _ledger->GrantResources({{kCash, 100}});
    Create({LedgerTests::Creation("machine_01", "machine", 1)});
    const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
        R"({"objects": [{"name": "UpgradeLabel", "components": [{"type": "StandaloneEntityUpgradeLabel",
            "fields": {"TargetEntityId": "machine_01", "_type": 2}}]}]})",
        "label test", Engine::SceneManager::GetActiveScene().handle());
    auto* const label = roots.front()->GetComponent<TembuPavro::Arcade::StandaloneEntityUpgradeLabel>();
    label->Initialize();
    ASSERT_EQ(label->Unpaid().GetValueOrDefault(kCash, 0), 20);
    PlayerResourceController* const controller = MakePlayer();
    const auto                      reserved = [&] {
        const TembuPavro::Core::CostTable* const reservation =
            _ledger->GetPartialConsumption(label->TransactionId());
        return reservation != nullptr ? reservation->GetValueOrDefault(kCash, 0) : 0;
    };

    for (int i = 0; i < 3; ++i) {
        controller->ResourcePaymentHandler(label);
        Steps(5);
    }
    EXPECT_EQ(reserved(), 6);
    EXPECT_EQ(Net(kCash), 94);
    EXPECT_EQ(Level("machine_01"), 1);

    Steps(60);  // the walk between the visits: the streak ends, the reservation stays
    EXPECT_EQ(reserved(), 6);
    int payments = 0;
    while (Level("machine_01") == 1 && payments < 20) {
        controller->ResourcePaymentHandler(label);
        Steps(5);
        ++payments;
    }
    EXPECT_EQ(payments, 7);  // 2 a payment for six, then the 3 that were left
    EXPECT_EQ(Level("machine_01"), 2);
    EXPECT_EQ(Net(kCash), 80);  // the upgrade's price, once
    EXPECT_EQ(_ledger->GetPartialConsumption(label->TransactionId()), nullptr);
}

}  // namespace
