/*
 * Checks a farming tool bound to a ledger entity, and the shake a model plays when its farmable is
 * hit. The tool tests put an entity into a seeded ledger, load a scene object carrying the tool
 * from JSON text, hand it the entity's data and initialise it; level changes then go through the
 * ledger and must show at the tool. An entity has to exist before the object that uses it is
 * bound, and a skill entity before the tool that follows it. The shake test needs no ledger: a
 * small farmable raises the farm signal and frames are stepped by hand.
 */
#include "tests/arcade_components/FrameworkFixture.h"

#include "arcade_components/farming/FarmingEquipment.h"
#include "arcade_components/farming/IFarmable.h"
#include "arcade_components/farming/OnFarmedBasicAnimation.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "tests/support/SignedInLedger.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace FrameworkTests {
namespace {

using TembuPavro::Arcade::FarmingEquipment;
using TembuPavro::Core::PavroEntity;

// The uneven blanks in `resource_ids` and the fraction 1.9 exercise trimming and truncation.
// `broken_axe` has text where a number belongs, next to a `resource_ids` that is readable by
// itself.
constexpr const char* kEquipmentSeed = R"({
  "resources": {"wood": {"resource_type": "item"}},
  "definitions": {
    "axe":   {"config": {"sub_type": "axe", "equipment_rarity": "common", "resource_ids": " wood , stone",
                         "levels": [{"num_of_resources_per_action": 1.9, "num_of_actions_per_sec": 2,
                                     "interaction_range": 1.5},
                                    {"num_of_resources_per_action": 3, "num_of_actions_per_sec": 4,
                                     "interaction_range": 2}]},
              "max_levels": 2},
    "skill": {"max_levels": 5},
    "broken_axe": {"config": {"resource_ids": "wood", "levels": [{"num_of_actions_per_sec": "fast"}]},
                   "max_levels": 1}
  }
})";

// A tool on an entity of the ledger: the ledger is signed in to an embedded backend seeded with an
// axe type of two levels and a skill type; entities are created in the ledger and bound by hand.
class FarmingEquipmentTest : public FrameworkFixture {
protected:
    // The base sets up the engine first, and the ledger pointer is copied last, after the seed is
    // installed and the sign-in is done.
    void SetUp() override {
        FrameworkFixture::SetUp();
        _world = std::make_unique<TestSupport::SignedInLedger>();
        _world->InstallLedger(Backend::LedgerSeed::Parse(kEquipmentSeed));
        _world->SignIn();
        _ledger = _world->ledger;
    }

    // Runs in the reverse order of SetUp: the ledger reference is dropped before the world that
    // supplied it, and both before the engine is torn down.
    void TearDown() override {
        _ledger.reset();
        _world.reset();
        FrameworkFixture::TearDown();
    }

    // Waits for the ledger to finish, so the entity can be looked up by id as soon as this
    // returns.
    void Create(const std::string& id, const std::string& type, int32_t level) {
        TembuPavro::Core::EntityCreationData creation;
        creation.EntityId = id;
        creation.EntityType = type;
        creation.InitialLevel = level;
        TestSupport::Await(_ledger->CreateEntitiesAsync({creation}));
    }

    void SetLevel(const std::string& id, int32_t level) {
        TestSupport::Await(_ledger->SetEntityLevelAsync(id, level));
    }

    // An axe entity `axe_01` at `level` carrying the tool (with a model child), following `skill`.
    FarmingEquipment* MakeTool(int32_t level, const std::string& skill = "",
                               const std::string& type = "axe") {
        // The entity id is fixed, so call this once per test. The entity must be in the ledger
        // before `At` reads its data below.
        Create("axe_01", type, level);
        // Doubled braces come out of fmt as single ones; `{0}` is the one placeholder and takes
        // the skill id. The entity lists the tool in `EntityComponents`, the link through which
        // its set-up and level reports reach the tool.
        const std::string text = fmt::format(
            R"({{"objects": [{{"name": "Axe", "components": [
                {{"type": "FarmingEquipment", "fields": {{"_skillEntity": "{0}",
                  "_animationTriggerName": "Chop", "_animationSpeedMultiplierParameterName": "ChopSpeed"}}}},
                {{"type": "PavroEntity", "fields": {{"_entityId": "axe_01", "_disableFirstChildWhenLevel0": false,
                  "EntityComponents": [{{"ref": "Axe", "component": "FarmingEquipment"}}]}}}}],
              "children": [{{"name": "Model"}}]}}]}})",
            skill);
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            text, "equipment test", Engine::SceneManager::GetActiveScene().handle());
        _entity = roots.front()->GetComponent<PavroEntity>();
        // The data is handed over before Initialize, so the tool finds its level and configuration
        // while it is being set up.
        _entity->SetData(_ledger->PavroEntitiesData().At("axe_01"));
        _entity->Initialize(nullptr, _ledger);
        return roots.front()->GetComponent<FarmingEquipment>();
    }

    std::unique_ptr<TestSupport::SignedInLedger>   _world;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _ledger;
    // Borrowed from the loaded scene, not owned; null until MakeTool has run.
    PavroEntity*                                   _entity = nullptr;
};

TEST_F(FarmingEquipmentTest, ALevelGivesItsRateReachAndWholeAmountAndTheToolHidesItself) {
    FarmingEquipment* const tool = MakeTool(1);

    ASSERT_TRUE(tool->Usable());
    const auto* const level = tool->CurrentLevelConfig();
    ASSERT_NE(level, nullptr);
    // The interval is the inverse of the rate: 2 actions per second give 1 / 2 = 0.5 s, and the 4
    // of level 2 give 0.25 s further down.
    EXPECT_FLOAT_EQ(level->ActionInterval(), 0.5f);
    EXPECT_EQ(level->NumOfResourcesPerActionInt(), 1);  // 1.9 truncated
    EXPECT_FLOAT_EQ(level->InteractionRange, 1.5f);
    EXPECT_EQ(tool->Type(), "axe");
    // The text is split at commas and trimmed. `stone` is kept although the seed's resources hold
    // just `wood`, so the ids are not filtered against the ledger.
    EXPECT_EQ(tool->Resources(), (std::vector<std::string>{"wood", "stone"}));
    EXPECT_EQ(tool->AnimationTriggerName(), "Chop");
    EXPECT_FALSE(tool->gameObject()->activeSelf());

    // A farmer shows it again; every upgrade report hides it, and the new level is read at once.
    tool->gameObject()->SetActive(true);
    SetLevel("axe_01", 2);
    // The object was made active just before, so the flag left by the first hiding cannot satisfy
    // this check.
    EXPECT_FALSE(tool->gameObject()->activeSelf());
    // The record is asked for again, because `level` above was fetched while the tool was at level
    // 1.
    EXPECT_FLOAT_EQ(tool->CurrentLevelConfig()->ActionInterval(), 0.25f);
    EXPECT_EQ(tool->CurrentLevelConfig()->NumOfResourcesPerActionInt(), 3);
}

TEST_F(FarmingEquipmentTest, AToolAtLevelZeroIsUnusableWithoutConfigurationAndStaysHidden) {
    FarmingEquipment* const tool = MakeTool(0);

    // The axe type does have a configuration with two levels and two resources, yet at level 0
    // none of it is exposed, and asking for the level record gives null. Callers have to check for
    // that.
    EXPECT_FALSE(tool->Usable());
    EXPECT_EQ(tool->CurrentLevelConfig(), nullptr);
    EXPECT_FALSE(tool->Config().has_value());
    EXPECT_TRUE(tool->Resources().empty());
    EXPECT_FALSE(tool->gameObject()->activeSelf());
}

TEST_F(FarmingEquipmentTest, AnUnreadableConfigurationIsLoggedAndLeavesTheToolWithoutALevelRecord) {
    // Capturing starts before MakeTool, because the configuration is read and the errors are
    // logged while the tool is being bound.
    const Engine::LogCapture log;
    FarmingEquipment* const  tool = MakeTool(1, "", "broken_axe");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "FarmingEquipment [axe_01]: the configuration cannot be read"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "num_of_actions_per_sec"));
    // One bad member discards the whole configuration: `resource_ids` could have been read, but
    // the resource list stays empty too, so no half-read state is left.
    EXPECT_FALSE(tool->Config().has_value());
    EXPECT_EQ(tool->CurrentLevelConfig(), nullptr);
    EXPECT_TRUE(tool->Resources().empty());
    EXPECT_FALSE(tool->gameObject()->activeSelf());
}

TEST_F(FarmingEquipmentTest, TheSkillLevelFollowsItsEntityUntilCleanup) {
    // Created before the tool, which looks its skill entity up while it is being bound.
    Create("skill_01", "skill", 2);
    FarmingEquipment* const tool = MakeTool(1, "skill_01");
    EXPECT_EQ(tool->SkillLevel(), 2);

    SetLevel("skill_01", 3);
    EXPECT_EQ(tool->SkillLevel(), 3);

    // Cleanup ends the subscription but does not reset the value: the ledger goes on to 4 while
    // the tool keeps the 3 it last heard.
    _entity->Cleanup();
    SetLevel("skill_01", 4);
    EXPECT_EQ(tool->SkillLevel(), 3);
}

TEST_F(FarmingEquipmentTest, ASkillEntityTheLedgerLacksLeavesMinusOneAndSubscribesNothing) {
    FarmingEquipment* const tool = MakeTool(1, "skill_missing");
    // -1 differs from 0, which is a level an existing entity can have.
    EXPECT_EQ(tool->SkillLevel(), -1);

    // Created later, its changes do not reach the tool.
    Create("skill_missing", "skill", 1);
    SetLevel("skill_missing", 4);
    EXPECT_EQ(tool->SkillLevel(), -1);
}

TEST_F(FarmingEquipmentTest, ShowingTheToolShowsItsModel) {
    FarmingEquipment* const   tool = MakeTool(1);
    Engine::GameObject* const model = tool->transform()->GetChild(0)->gameObject();
    // `activeSelf` is the model's own flag, so the final check needs the tool to switch the model
    // on, not merely its parent to become active.
    model->SetActive(false);

    tool->gameObject()->SetActive(true);
    EXPECT_TRUE(model->activeSelf());
}

// A farmable that only counts its farm actions, for the shake.
class CountingFarmable final : public Engine::Behaviour, public TembuPavro::Arcade::IFarmable {
    ENGINE_COMPONENT("CountingFarmable")

public:
    Engine::Transform*              FarmableTransform() override { return transform(); }
    std::string                     ResourceId() const override { return "wood"; }
    int64_t                         ResourceAmount() const override { return 1; }
    const std::vector<std::string>& EquipmentTypes() const override { return types; }
    int32_t                         RequiredSkillLevel() const override { return 0; }
    // Both arguments are ignored and nothing is handed out; raising the signal is the whole
    // effect, and it is what the shake reacts to.
    std::vector<Engine::Ref<TembuPavro::Arcade::GroundResource>> Farm(float, Engine::Transform*) override {
        _onFarmed.Invoke();
        return {};
    }
    void                   DryRunFarm(float, Engine::Transform*) override {}
    Engine::Signal<>&      OnFarmed() override { return _onFarmed; }
    std::function<void()>& OnZeroResourcesLeft() override { return _onZero; }

    // EquipmentTypes returns this by reference, so the list has to live as long as the farmable.
    std::vector<std::string> types;  // none

private:
    Engine::Signal<>      _onFarmed;
    std::function<void()> _onZero;
};
ENGINE_REGISTER_COMPONENT(CountingFarmable);

using FarmedAnimationTest = FrameworkFixture;

TEST_F(FarmedAnimationTest, EachFarmActionRestartsTheShakeFromTheRestingScale) {
    Engine::GameObject* const tree = Engine::GameObject::Create("Tree");
    // Tree and model have different scales, 2 and 1, so a shake that took its resting scale from
    // the farmable's object would end at the wrong size.
    tree->transform()->set_localScale(glm::vec3(2.0f));
    auto* const farmable = tree->AddComponent<CountingFarmable>();
    // On a child, the farmable is found on the parent.
    Engine::GameObject* const model = Engine::GameObject::Create("Model", tree->transform());
    model->transform()->set_localScale(glm::vec3(1.0f));
    auto* const shake = model->AddComponent<TembuPavro::Arcade::OnFarmedBasicAnimation>();
    ASSERT_EQ(shake->Farmable(), farmable);

    // Two steps are 0.06 s, too short for a shake to finish, so the second and third hits arrive
    // while the model is off its resting scale.
    for (int hit = 0; hit < 3; ++hit) {
        farmable->Farm(1.0f, nullptr);
        Steps(2);
        EXPECT_NE(model->transform()->localScale(), glm::vec3(1.0f)) << "hit " << hit;
    }
    // The last shake springs back to the resting scale, not to one caught mid-punch.
    StepFor(0.3f);
    // StepFor(0.3) ran 10 steps of 0.03 s, enough for the last shake to end. The value is kept for
    // the exact comparison after the component is destroyed.
    const glm::vec3 rest = model->transform()->localScale();
    EXPECT_NEAR(rest.x, 1.0f, 1e-4f);
    EXPECT_NEAR(rest.y, 1.0f, 1e-4f);

    // Gone, it no longer listens.
    Engine::DestroyImmediate(shake);
    // The signal is still raised, now without the shake. A subscription left behind would call
    // into a destroyed component or move the scale again.
    farmable->Farm(1.0f, nullptr);
    Steps(2);
    EXPECT_EQ(model->transform()->localScale(), rest);
}

}  // namespace
}  // namespace FrameworkTests
