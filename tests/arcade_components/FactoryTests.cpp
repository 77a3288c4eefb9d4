/*
 * Drives a FactoryResourceGenerator together with its output area, display grid and ground input
 * pad, checking counts, saved output, log messages and the order in which change events arrive.
 * The fixture builds the factory from a prefab text, hooks two recorders to it and then
 * initialises it on an entity; tests afterwards take output, pay ore into the pad or let time
 * pass. Saved output has to be in place before the factory is made, and most tests empty the event
 * list after setup so that the later comparison covers one action alone.
 */
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/FactoryResourceGenerator.h"
#include "arcade_components/devices/GroundResourceInputArea.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "tests/arcade_components/DeviceFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Constants;
using TembuPavro::Arcade::DeviceSavedState;
using TembuPavro::Arcade::FactoryResourceGenerator;
using TembuPavro::Arcade::GroundResourceInputArea;
using TembuPavro::Arcade::IInteractionHandler;
using TembuPavro::Arcade::InteractionArea;
using TembuPavro::Arcade::ResourceAmounts;
using TembuPavro::Utils::Grid3D;

// Level 1 names no ingredients, so time alone yields a unit per 0.1 s cycle until 6 are held.
// Level 2 spends 2 ore per unit and stores up to 8, enough for four cycles. Level 0 has no entry
// here and stands for a factory that is not built.
constexpr const char* FactoryConfig = R"({"output_id": "unit", "levels": [
    {"output_amount": 1, "process_time": 0.1, "output_capacity": 6},
    {"ingredients": {"ore": 2}, "output_amount": 1, "process_time": 0.1, "output_capacity": 6,
     "input_storage_capacity": {"ore": 8}}]})";

class FactoryTest : public FrameworkTests::DeviceFixture {
protected:
    // A factory on its entity with a display grid, an output area and an input pad on child
    // objects, wired by its scene fields as a scene would.
    FactoryResourceGenerator* MakeFactory(int32_t level, int64_t savedOutput = -1) {
        // A negative argument leaves the key unwritten, whereas 0 stores an explicit zero. The
        // write comes before Init because the starting count is taken from it.
        if (savedOutput >= 0) {
            DeviceSavedState::SaveCount(OutputKey(), savedOutput);
        }
        // The "ref" names match the child names further down, so renaming a child means changing
        // its reference too. The grid has 2 x 2 x 3 = 12 places, more than the output capacity of
        // 6, so the grid does not limit the counts the tests expect.
        const auto                prefab = Engine::Prefab::FromText("Factory", R"({"name": "Factory",
          "transform": {"position": [4, 0, 2]},
          "components": [{"type": "FactoryResourceGenerator", "fields": {
            "_outputGrid": {"ref": "Grid", "component": "Grid3D"},
            "_outputInteractionArea": {"ref": "Output", "component": "InteractionArea"},
            "_groundResourceInputArea": {"ref": "Pad", "component": "GroundResourceInputArea"}}}],
          "children": [
            {"name": "Grid", "components": [{"type": "Grid3D", "fields": {"_width": 2, "_length": 2, "_height": 3}}]},
            {"name": "Output", "components": [{"type": "InteractionArea"}]},
            {"name": "Pad", "components": [{"type": "GroundResourceInputArea"}]}]})");
        Engine::GameObject* const object = Engine::Instantiate(*prefab);
        auto* const               factory = object->GetComponent<FactoryResourceGenerator>();
        _output = factory->OutputInteractionArea();
        _pad = factory->InputArea();
        // The recorders are attached before Init, so events raised during setup are caught as
        // well. That is what lets a test show that an unbuilt factory raises none.
        factory->set_OnSourceResourcesChange([this] { _events.push_back("source"); });
        factory->set_OnSinkResourcesChange([this] { _events.push_back("pad"); });

        TembuPavro::Core::PavroEntity* const entity = MakeEntity("f1", FactoryConfig, level, "Entity");
        entity->EntityComponents.emplace_back(factory);
        factory->Init(*entity);
        return factory;
    }
    static std::string OutputKey() {
        return std::string(Constants::GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX) + "f1";
    }
    static void SetLevel(FactoryResourceGenerator* factory, int32_t level) {
        // The level is written first because OnEntityUpgraded receives no argument: the new level
        // has to be in the entity's data by the time the factory reacts.
        factory->PavroEntity()->PavroEntityData()->Level = level;
        factory->OnEntityUpgraded();
    }

    // Plain pointers to components on the prefab's child objects. They are null until MakeFactory
    // runs, and a further call would point them at the newer factory.
    InteractionArea*         _output = nullptr;
    GroundResourceInputArea* _pad = nullptr;
    // Holds "source" and "pad" in order of arrival, so comparing the whole vector checks both the
    // number and the sequence of notifications.
    std::vector<std::string> _events;
};

TEST_F(FactoryTest, ABuiltFactoryOpensItsAreasAndShowsItsOutput) {
    // Three units are saved, yet at level 0 the grid stays empty and both areas stay closed. The
    // same three appear once the level becomes 1, so being unbuilt hides the saved output without
    // losing it.
    FactoryResourceGenerator* const unbuilt = MakeFactory(0, 3);
    EXPECT_FALSE(_output->IsInteractable());
    EXPECT_FALSE(_pad->IsInteractable());
    EXPECT_EQ(unbuilt->OutputGrid()->ItemsCount, 0);
    EXPECT_TRUE(_events.empty());
    EXPECT_FALSE(unbuilt->IsFull());

    SetLevel(unbuilt, 1);
    EXPECT_TRUE(_output->IsInteractable());
    EXPECT_EQ(_output->InteractionType(), Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE);
    EXPECT_EQ(_output->InteractionHandler(), static_cast<IInteractionHandler*>(unbuilt));
    EXPECT_TRUE(_pad->IsInteractable());
    EXPECT_EQ(_pad->InteractionType(), Constants::INTERACTION_SPEND_RESOURCES);
    EXPECT_EQ(_pad->InteractionHandler(), static_cast<IInteractionHandler*>(_pad));
    // An upgrade reports the source before the pad, the reverse of the order after a completed
    // cycle.
    EXPECT_EQ(_events, (std::vector<std::string>{"source", "pad"}));
    EXPECT_EQ(unbuilt->OutputGrid()->ItemsCount, 3);
    EXPECT_EQ(unbuilt->SourceTransform(), _output->transform());
    EXPECT_EQ(unbuilt->ResourceSink(), _pad);
}

TEST_F(FactoryTest, ACompletedCycleShowsTheUnitAndRaisesThePadThenTheSource) {
    FactoryResourceGenerator* const factory = MakeFactory(1, 5);
    _events.clear();
    // Starting from 5, one 0.1 s cycle brings the count to the capacity of 6, which is also what
    // makes IsFull true.
    StepFor(0.2f);
    EXPECT_EQ(factory->CurrentOutputCount(), 6);
    EXPECT_EQ(factory->OutputGrid()->ItemsCount, 6);
    EXPECT_EQ(_events, (std::vector<std::string>{"pad", "source"}));
    EXPECT_TRUE(factory->IsFull());
    EXPECT_EQ(factory->AvailableResources().At("unit"), 6);
    // The six units are still stored, but a claimable timed upgrade makes the factory offer
    // nothing, so callers must not treat AvailableResources as the stored count.
    factory->PavroEntity()->PavroEntityData()->IsTimedUpgradeClaimable = true;
    EXPECT_TRUE(factory->AvailableResources().IsEmpty());
}

TEST_F(FactoryTest, TakingPopsTheGridAndWritesTheOutputEvenForAZeroRequest) {
    FactoryResourceGenerator* const factory = MakeFactory(1, 4);
    _events.clear();
    // Taking 3 of 4 hands back three separate items and leaves 1, and the count, the grid and the
    // saved value must all agree on it. No time is stepped in this test, so production cannot blur
    // the numbers.
    const auto items = factory->TakeResources(ResourceAmounts{{"unit", 3}});
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(factory->CurrentOutputCount(), 1);
    EXPECT_EQ(factory->OutputGrid()->ItemsCount, 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey()), 1);
    EXPECT_EQ(_events, std::vector<std::string>{"source"});

    // With the key deleted, reading it back with a default of -1 tells a fresh write of 1 apart
    // from no write at all. A request for zero units must still save and still raise "source".
    Engine::PlayerPrefs::DeleteKey(OutputKey());
    _events.clear();
    EXPECT_TRUE(factory->TakeResources(ResourceAmounts{{"unit", 0}}).empty());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey(), -1), 1);
    EXPECT_EQ(_events, std::vector<std::string>{"source"});

    Engine::LogCapture log;
    _events.clear();
    // An id the factory does not produce takes the other path: an error is logged, no event is
    // raised and the stored unit stays.
    EXPECT_TRUE(factory->TakeResources(ResourceAmounts{{"ore", 1}}).empty());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "[FactoryResourceGenerator] [f1] Tried to take resources but the resource id was "
                     "not found in the dictionary"));
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(factory->CurrentOutputCount(), 1);
}

TEST_F(FactoryTest, ThePadAsksForTheRoomLeftAndForwardsOnlyWantedPaymentsWhole) {
    FactoryResourceGenerator* const factory = MakeFactory(2, 0);
    // The store is empty, so the whole capacity of 8 ore is requested.
    EXPECT_EQ(_pad->RequestedResources().At("ore"), 8);
    EXPECT_FALSE(_pad->ConsumptionResponsibility());
    EXPECT_EQ(_pad->SinkTransform(), _pad->transform());

    struct Case {
        ResourceAmounts payment;
        bool            forwarded;
        int64_t         oreAfter;
    };
    // The cases share one factory, so their order matters and oreAfter is a running total: 0, then
    // 0 + 2 = 2, then 2 + 1 = 3, then 3 + 9 = 12 cut to 8, then still 8. No time passes between
    // them, so no cycle uses up ore.
    const std::vector<Case> cases = {
        {ResourceAmounts{{"gold", 3}}, false, 0},
        {ResourceAmounts{{"ore", 2}}, true, 2},
        {ResourceAmounts{{"gold", 3}, {"ore", 1}}, true, 3},  // whole: gold goes on and is refused there
        {ResourceAmounts{{"ore", 9}}, true, 8},               // the generator keeps what fits
        {ResourceAmounts{{"ore", 1}}, false, 8},              // nothing is wanted once full
    };
    for (const Case& entry : cases) {
        _events.clear();
        // A new capture for each case keeps the gold refusal of one payment from satisfying the
        // check of the next.
        Engine::LogCapture log;
        _pad->AddResources(entry.payment);
        // A forwarded payment raises the pad event twice; one that the pad holds back raises none.
        EXPECT_EQ(_events,
                  entry.forwarded ? (std::vector<std::string>{"pad", "pad"}) : std::vector<std::string>{})
            << entry.payment.Keys().front();
        EXPECT_EQ(factory->InputStorage().At("ore"), entry.oreAfter);
        EXPECT_EQ(factory->CurrentStorageCount(), entry.oreAfter);
        // The warning about gold is expected just when gold travels along with wanted ore. Gold on
        // its own stops at the pad, so the generator never gets to refuse it.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "refused a delivery of 3 gold"),
                  entry.forwarded && entry.payment.ContainsKey("gold"));
    }
    EXPECT_EQ(factory->RequestedResources().At("ore"), 0);
    // One completed cycle spends 2 of the 8 ore, so the request goes from 0 back up to 2.
    StepFor(0.2f);
    EXPECT_EQ(factory->CyclesCompleted(), 1);
    EXPECT_EQ(factory->RequestedResources().At("ore"), 2);
}

TEST_F(FactoryTest, APadWithoutAGeneratorAsksForNothing) {
    // Created bare, without a factory to bind it. The pad must then treat its requests as empty
    // and drop a payment without raising its event.
    auto* const pad = Engine::GameObject::Create("Pad")->AddComponent<GroundResourceInputArea>();
    EXPECT_TRUE(pad->RequestedResources().IsEmpty());
    int raised = 0;
    pad->set_OnSinkResourcesChange([&raised] { ++raised; });
    pad->AddResources(ResourceAmounts{{"ore", 1}});
    EXPECT_EQ(raised, 0);
}

}  // namespace
