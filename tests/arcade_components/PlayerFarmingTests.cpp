#include "tests/arcade_components/FrameworkFixture.h"

#include "arcade_components/characters/GenericAnimationEventReceiver.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/farming/IFarmable.h"
#include "arcade_components/player/PlayerFarmingController.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/kit/backend/Json.h"
#include "tests/support/EntityRecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace FrameworkTests {
namespace {

using TembuPavro::Arcade::FarmingEquipment;
using TembuPavro::Arcade::FarmingEquipmentBoostConfigLevel;
using TembuPavro::Arcade::GenericAnimationEventReceiver;
using TembuPavro::Arcade::GenericCharacterMotor;
using TembuPavro::Arcade::GroundResource;
using TembuPavro::Arcade::IFarmable;
using TembuPavro::Arcade::PlayerFarmingController;

// A farmable whose amount, equipment types and required skill the test sets, counting the hits it
// takes. Every whole unit farmed drops as one item, as the real farmables do.
class FakeFarmable final : public Engine::Behaviour, public IFarmable {
    ENGINE_COMPONENT("FrameworkTests.FakeFarmable")

public:
    Engine::Transform*              FarmableTransform() override { return transform(); }
    std::string                     ResourceId() const override { return "wood"; }
    int64_t                         ResourceAmount() const override { return amount; }
    const std::vector<std::string>& EquipmentTypes() const override { return types; }
    int32_t                         RequiredSkillLevel() const override { return requiredSkill; }

    std::vector<Engine::Ref<GroundResource>> Farm(float hit, Engine::Transform* /*farmer*/) override {
        ++hits;
        amounts.push_back(hit);
        const int64_t whole = std::min(amount, static_cast<int64_t>(hit));
        if (whole <= 0) {
            return {};
        }
        amount -= whole;
        auto* const item = Engine::GameObject::Create("Drop")->AddComponent<GroundResource>();
        item->Configure("wood", whole, false, 0);
        return {Engine::Ref<GroundResource>(item)};
    }
    void                   DryRunFarm(float /*amount*/, Engine::Transform* /*farmer*/) override { ++dryHits; }
    Engine::Signal<>&      OnFarmed() override { return _onFarmed; }
    std::function<void()>& OnZeroResourcesLeft() override { return _onZero; }

    int64_t                  amount = 5;
    std::vector<std::string> types{"axe"};
    int32_t                  requiredSkill = 0;
    int                      hits = 0;
    int                      dryHits = 0;
    std::vector<float>       amounts;

private:
    Engine::Signal<>      _onFarmed;
    std::function<void()> _onZero;
};

ENGINE_REGISTER_COMPONENT(FakeFarmable);

// One tool level: 1 unit a swing, 2 swings a second, reach 1.5; the second level reaches 3.
constexpr const char* kToolConfig = R"({"levels": [
    {"num_of_resources_per_action": 1, "num_of_actions_per_sec": 2, "interaction_range": 1.5},
    {"num_of_resources_per_action": 1, "num_of_actions_per_sec": 2, "interaction_range": 3}]})";

// The player as a scene holds it: a body with the motor, the model's animator with the swing (one
// second long, its critical moment at the middle and its end at 0.9) and the event receiver, and
// the farming controller over the tools the test makes.
class PlayerFarmingTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        WriteContent("resources/Clips/Swing.json",
                     R"({"type": "AnimationClip", "fields": {"length": 1.0, "loop": true}})");
        Engine::GameObject* const object = Engine::Instantiate(*Engine::Prefab::FromText("Player", R"({
            "name": "Player", "components": [
              {"type": "Rigidbody", "fields": {"useGravity": false}},
              {"type": "GenericCharacterMotor"},
              {"type": "Animator"},
              {"type": "GenericAnimationEventReceiver"},
              {"type": "PlayerFarmingController"}],
            "children": [{"name": "Model"}]})"));
        std::vector<Engine::AnimationEvent> events = {
            {0.5f, "AnimationEvent", TembuPavro::Constants::FARMING_CRTICAL_MOMENT_ANIMATION_EVENT},
            {0.9f, "AnimationEvent", TembuPavro::Constants::FARMING_END_ANIMATION_EVENT}};
        const auto swing = Engine::AnimationClip::Create("Swing", 1.0f, true, events);
        animator = object->GetComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::RuntimeAnimatorController::Create(
            "Farmer",
            {{"IsMoving", Engine::AnimatorControllerParameterType::Bool},
             {"MovingVelocity", Engine::AnimatorControllerParameterType::Float},
             {"Farm", Engine::AnimatorControllerParameterType::Bool},
             {"FarmSpeed", Engine::AnimatorControllerParameterType::Float, 1.0f}},
            {{"Idle", Engine::AnimationClip::Create("Idle", 1.0f, true)}, {"Farm", swing, 1.0f, "FarmSpeed"}},
            {{"Idle", "Farm", false, 1, 0, true, {{"Farm", Engine::AnimatorConditionMode::If}}},
             {"Farm", "Idle", false, 1, 0, true, {{"Farm", Engine::AnimatorConditionMode::IfNot}}}}));
        motor = object->GetComponent<GenericCharacterMotor>();
        motor->set_CharacterTransform(object->transform()->Find("Model"));
        motor->SetAnimator(animator);
        motor->Initialize(5);
        controller = object->GetComponent<PlayerFarmingController>();
        controller->set_AnimationEventReceiver(object->GetComponent<GenericAnimationEventReceiver>());
        controller->OnFarmed.Subscribe([this] { ++farmed; });
        controller->OnStopFarming.Subscribe([this] { ++stops; });
    }

    // A tool of `type` on an entity at `level`, with the swing clip and the animator's names.
    FarmingEquipment* MakeTool(const std::string& type, int32_t level = 1, int64_t skill = -1) {
        Engine::GameObject* const object =
            Engine::Instantiate(*Engine::Prefab::FromText(type, fmt::format(R"({{
            "name": "{0}", "components": [{{"type": "FarmingEquipment", "fields": {{
              "_animationClip": "Clips/Swing", "_animationTriggerName": "Farm",
              "_animationSpeedMultiplierParameterName": "FarmSpeed"}}}}],
            "children": [{{"name": "Model"}}]}})",
                                                                            type)));
        const auto  record = TestSupport::EntityRecord(type + "_01", kToolConfig, level, type, 2);
        auto* const entity =
            Engine::GameObject::Create(type + "Entity")->AddComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        auto* const tool = object->GetComponent<FarmingEquipment>();
        tool->Init(*entity);
        tool->SetSkillLevel(skill);
        tools.emplace_back(tool);
        return tool;
    }

    // A farmable on the farmables layer at `position`.
    FakeFarmable* MakeFarmable(const glm::vec3& position, int64_t amount = 5,
                               std::vector<std::string> types = {"axe"}) {
        Engine::GameObject* const object = Engine::GameObject::Create("Farmable");
        object->set_layer(TembuPavro::Constants::FARMABLES_LAYER);
        object->transform()->set_position(position);
        object->AddComponent<Engine::SphereCollider>()->set_radius(0.5f);
        auto* const farmable = object->AddComponent<FakeFarmable>();
        farmable->amount = amount;
        farmable->types = std::move(types);
        return farmable;
    }

    void Start() {
        controller->set_Equipments(tools);
        controller->Initialize();
    }

    // The player takes a step and stands still: the motor reports a start, then a stop.
    void StepAndStand() {
        motor->Move(glm::vec3(1, 0, 0));
        motor->Move(glm::vec3(0, 0, 0));
    }

    std::vector<Engine::Ref<FarmingEquipment>> tools;
    GenericCharacterMotor*                     motor = nullptr;
    Engine::Animator*                          animator = nullptr;
    PlayerFarmingController*                   controller = nullptr;
    int                                        farmed = 0;
    int                                        stops = 0;
};

// Two swings a second with a one-second clip: the speed is 2, a loop lasts half a second and one
// hit lands per loop, each of the tool's one unit.
TEST_F(PlayerFarmingTest, StandingNearAFarmableSwingsTheToolAndHitsOncePerCriticalMomentUntilThePlayerMoves) {
    FarmingEquipment* const axe = MakeTool("axe");
    FarmingEquipment* const saw = MakeTool("saw");
    FakeFarmable* const     tree = MakeFarmable({1, 0, 0}, 10);
    Start();
    EXPECT_FALSE(axe->gameObject()->activeSelf());
    EXPECT_FALSE(saw->gameObject()->activeSelf());

    // Without a stop nothing is looked for, however near the farmable is.
    StepFor(1.0f);
    EXPECT_EQ(tree->hits, 0);
    EXPECT_FALSE(controller->IsFarming());

    StepAndStand();
    ASSERT_EQ(controller->FarmablesInRange().size(), 1u);
    StepFor(1.6f);
    EXPECT_TRUE(controller->IsFarming());
    EXPECT_EQ(controller->RunEquipment(), axe);
    EXPECT_TRUE(axe->gameObject()->activeSelf());
    EXPECT_FALSE(saw->gameObject()->activeSelf());
    EXPECT_TRUE(animator->GetBool("Farm"));
    EXPECT_FLOAT_EQ(animator->GetFloat("FarmSpeed"), 2.0f);
    EXPECT_EQ(tree->hits, 3);  // at about 0.25, 0.75 and 1.25 s
    EXPECT_EQ(farmed, 3);
    EXPECT_EQ(tree->amount, 7);
    EXPECT_EQ(controller->FarmedUnits(), 3);
    EXPECT_EQ(tree->amounts, (std::vector<float>{1, 1, 1}));

    // Moving ends the run at once and forgets the farmables.
    motor->Move(glm::vec3(1, 0, 0));
    EXPECT_FALSE(controller->IsFarming());
    EXPECT_FALSE(animator->GetBool("Farm"));
    EXPECT_TRUE(controller->FarmablesInRange().empty());
    const int hits = tree->hits;
    StepFor(1.0f);
    EXPECT_EQ(tree->hits, hits);
}

TEST_F(PlayerFarmingTest, TheToolFollowsTheFarmablesOrderOfTypesAmongUsableTools) {
    struct Case {
        const char*              name;
        std::vector<std::string> farmableTypes;
        int32_t                  sawLevel;
        const char*              expected;  // nullptr: no tool
    };
    const std::vector<Case> cases = {
        {"the farmable's first type wins over the list order", {"saw", "axe"}, 1, "saw"},
        {"an unbuilt tool is passed over", {"saw", "axe"}, 0, "axe"},
        {"a type no tool has finds none", {"pick"}, 1, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        tools.clear();
        FarmingEquipment* const axe = MakeTool("axe");
        FarmingEquipment* const saw = MakeTool("saw", test.sawLevel);
        controller->set_Equipments(tools);
        FakeFarmable* const           farmable = MakeFarmable({1, 0, 0}, 5, test.farmableTypes);
        const FarmingEquipment* const chosen = controller->GetEquipmentForFarmable(*farmable);
        const FarmingEquipment* const expected =
            test.expected == nullptr ? nullptr : (std::string(test.expected) == "axe" ? axe : saw);
        EXPECT_EQ(chosen, expected);
        Engine::DestroyImmediate(farmable->gameObject());
    }
}

TEST_F(PlayerFarmingTest, AFarmableNeedingMoreSkillTakesOneDryHitAndIsLeftAloneUntilThePlayerMoves) {
    MakeTool("axe", 1, 2);
    FakeFarmable* const hard = MakeFarmable({1, 0, 0}, 5);
    hard->requiredSkill = 3;
    FakeFarmable* const easy = MakeFarmable({0, 0, 1}, 5);
    easy->requiredSkill = 2;  // the tool's own skill is enough
    Start();
    StepAndStand();
    StepFor(1.6f);
    EXPECT_EQ(hard->dryHits, 1);
    EXPECT_EQ(hard->hits, 0);
    EXPECT_EQ(easy->hits, 3);
    ASSERT_EQ(controller->ExcludedFarmables().size(), 1u);
    EXPECT_EQ(controller->ExcludedFarmables().front().Get(), hard);

    // Moving clears the exclusions: the next stop tries again.
    StepAndStand();
    EXPECT_TRUE(controller->ExcludedFarmables().empty());
    StepFor(1.0f);
    EXPECT_EQ(hard->dryHits, 2);
}

TEST_F(PlayerFarmingTest, AFarmableWithoutASkillRequirementIsFarmedByAToolWithoutSkill) {
    MakeTool("axe");  // no skill entity: skill -1
    FakeFarmable* const tree = MakeFarmable({1, 0, 0}, 5);
    tree->requiredSkill = 0;
    Start();
    StepAndStand();
    StepFor(1.0f);
    EXPECT_EQ(tree->hits, 2);
    EXPECT_EQ(tree->dryHits, 0);
}

TEST_F(PlayerFarmingTest, WithoutAUsableToolNothingIsFoundAndNothingSwings) {
    MakeTool("axe", 0);
    FakeFarmable* const tree = MakeFarmable({1, 0, 0}, 5);
    Start();
    StepAndStand();
    StepFor(1.0f);
    EXPECT_TRUE(controller->FarmablesInRange().empty());
    EXPECT_FALSE(controller->IsFarming());
    EXPECT_FALSE(animator->GetBool("Farm"));
    EXPECT_EQ(tree->hits + tree->dryHits, 0);
}

// Reach is each tool's own range; a range boost widens only the search around the player.
TEST_F(PlayerFarmingTest, EachFarmableMustLieWithinTheRangeOfItsOwnTool) {
    MakeTool("axe");     // reach 1.5
    MakeTool("saw", 2);  // reach 3
    FakeFarmable* const near = MakeFarmable({1.4f, 0, 0}, 5, {"axe"});
    MakeFarmable({2.5f, 0, 0}, 5, {"axe"});
    FakeFarmable* const sawn = MakeFarmable({0, 0, 2.5f}, 5, {"saw"});
    Start();
    StepAndStand();
    std::vector<const IFarmable*> found;
    for (const auto& entry : controller->FarmablesInRange()) {
        found.push_back(entry.Get());
    }
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), near), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), sawn), found.end());
}

// With farmables of two tools in reach, the first with something to farm sets the run's tool, and
// only the farmables that tool can farm are hit.
TEST_F(PlayerFarmingTest, TheFirstFarmableInQueryOrderFixesTheToolAndTheTargets) {
    FarmingEquipment* const axe = MakeTool("axe");
    FarmingEquipment* const saw = MakeTool("saw");
    FakeFarmable* const     tree = MakeFarmable({1, 0, 0}, 5, {"axe"});
    FakeFarmable* const     log = MakeFarmable({0, 0, 1}, 5, {"saw"});
    Start();
    StepAndStand();
    ASSERT_EQ(controller->FarmablesInRange().size(), 2u);
    const bool treeFirst = controller->FarmablesInRange().front().Get() == tree;
    StepFor(1.0f);
    EXPECT_EQ(controller->RunEquipment(), treeFirst ? axe : saw);
    EXPECT_EQ(tree->hits, treeFirst ? 2 : 0);
    EXPECT_EQ(log->hits, treeFirst ? 0 : 2);
}

// A boost of 1.9 swings a second counts as one more swing; its units per swing are added as they are.
TEST_F(PlayerFarmingTest, ABoostAddsWholeSwingsPerSecondAndItsUnitsPerSwing) {
    MakeTool("axe");
    FakeFarmable* const              tree = MakeFarmable({1, 0, 0}, 50);
    FarmingEquipmentBoostConfigLevel boost;
    boost.NumOfActionsPerSec = 1.9f;
    boost.NumOfResourcesPerAction = 0.5f;
    boost.InteractionRange = 0.25f;
    controller->SetEquipmentBoost("axe", boost);
    boost.InteractionRange = 1.0f;
    controller->SetEquipmentBoost("saw", boost);
    EXPECT_FLOAT_EQ(controller->MaxInteractionRangeBoost(), 1.0f);
    Start();
    StepAndStand();
    StepFor(1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("FarmSpeed"), 3.0f);  // 1 s × (1 + 2)
    ASSERT_EQ(tree->hits, 3);                                // at about 1/6, 1/2 and 5/6 s
    EXPECT_FLOAT_EQ(tree->amounts.front(), 1.5f);
}

// Boost records come as JSON under the members the boost tables use.
TEST_F(PlayerFarmingTest, BoostRecordsReadTheirLevelsByTheirMemberNames) {
    const auto config = MetaKit::Json::Parse<TembuPavro::Arcade::FarmingEquipmentBoostConfig>(R"({"levels": [
        {"num_of_resources_per_action_boost": 0.5, "num_of_actions_per_sec_boost": 1.9,
         "interaction_range_boost": 0.75, "skill_power_percentage": 20},
        {}]})");
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_FLOAT_EQ(config.Levels[0].NumOfResourcesPerAction, 0.5f);
    EXPECT_FLOAT_EQ(config.Levels[0].NumOfActionsPerSec, 1.9f);
    EXPECT_FLOAT_EQ(config.Levels[0].InteractionRange, 0.75f);
    EXPECT_EQ(config.Levels[0].SkillPowerPercentage, 20);
    EXPECT_FLOAT_EQ(config.Levels[1].NumOfActionsPerSec, 0.0f);  // an absent member stays 0
}

// A run keeps the targets of its start. Once they are used up while another farmable in reach has
// grown back, a new run begins on it instead of swinging at the empty one.
TEST_F(PlayerFarmingTest, UsedUpTargetsEndTheRunAndANewOneBeginsOnTheFarmablesThatHaveSomething) {
    MakeTool("axe");
    FakeFarmable* const first = MakeFarmable({1, 0, 0}, 1);
    FakeFarmable* const second = MakeFarmable({0, 0, 1}, 0);  // empty when the run begins
    Start();
    StepAndStand();
    StepFor(0.4f);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(first->amount, 0);
    second->amount = 3;  // grown back meanwhile
    const int stopsBefore = stops;
    StepFor(1.2f);
    EXPECT_GT(stops, stopsBefore);
    EXPECT_EQ(first->hits, 1);
    EXPECT_GE(second->hits, 1);
    EXPECT_TRUE(controller->IsFarming());
}

TEST_F(PlayerFarmingTest, WhenEveryTargetIsEmptyTheSwingStopsAndResumesOnceOneHasSomethingAgain) {
    MakeTool("axe");
    FakeFarmable* const tree = MakeFarmable({1, 0, 0}, 1);
    Start();
    StepAndStand();
    StepFor(0.6f);
    EXPECT_EQ(tree->hits, 1);
    EXPECT_FALSE(controller->IsFarming());
    EXPECT_FALSE(animator->GetBool("Farm"));
    EXPECT_GT(stops, 0);

    tree->amount = 2;  // regrown, still in the last found set
    StepFor(0.6f);
    EXPECT_TRUE(controller->IsFarming());
    EXPECT_EQ(tree->hits, 2);
}

}  // namespace
}  // namespace FrameworkTests
