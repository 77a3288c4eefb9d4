/*
 * Checks the ledger's plain records on their own, without a running ledger. The JSON tests parse a
 * text and look at single members, or write a record and compare the whole text, so a renamed or
 * reordered member fails them. A further test clones a record, and the last one runs a helper on
 * an animator built in code. The tests share no state and can run in any order.
 */
#include "ledger/core/AnimatorExtensions.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroBasicSyncRequest.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"
#include "platform/kit/backend/Json.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using MetaKit::Json;
using namespace TembuPavro::Core;

TEST(PavroRecordsTest, AbsentMembersReadAsEmptyWithoutConstructorDefaults) {
    const PavroState state = Json::Parse<PavroState>(
        R"({"entities": {"pc": {"entity_type": "machine", "level": 2}},
            "pavro_progressions": {"p": {"entity_level_requirements": {"pc": 3}}}})");
    const PavroEntityData& pc = state.Entities.At("pc");
    EXPECT_EQ(pc.Level, 2);
    EXPECT_FALSE(pc.IsUpgradable) << "not upgradable until the ledger recomputes it";
    EXPECT_FALSE(pc.NextLevelProgression);
    EXPECT_FALSE(state.PavroProgressions.At("p").Unlocked);
    // The text has no resources member, yet the table can be asked for its contents: absence reads
    // as an empty table.
    EXPECT_TRUE(state.Resources.IsEmpty());
}

TEST(PavroRecordsTest, DefinitionCostsAreAbsentOrAListPerLevel) {
    const PavroConfig config = Json::Parse<PavroConfig>(
        R"({"definitions": {"free": {"max_levels": 3}, "paid": {"max_levels": 3, "costs": [{"gem": 1}, {"gem": 2}]}},
            "instances": {"pc": {"entity_type": "paid", "levels": {"2": {"cost": {"gem": 9}, "upgrade_time": 5}}}}})");
    // Costs tests false when the member is absent, so callers must check it before they
    // dereference it.
    EXPECT_FALSE(config.Definitions.At("free").Costs);
    ASSERT_TRUE(config.Definitions.At("paid").Costs);
    // The list is kept as given and not padded: two entries although max_levels is 3.
    EXPECT_EQ(config.Definitions.At("paid").Costs->size(), 2u);
    // Levels is keyed by the level number as text, so level 2 is found under "2".
    const PavroEntityConfigInstanceLevel& level = config.Instances.At("pc").Levels.At("2");
    EXPECT_EQ(level.Costs->At("gem"), 9);
    EXPECT_EQ(level.UpgradeTime, 5);
    EXPECT_FALSE(level.Preconditions);
}

TEST(PavroRecordsTest, CopiesOfRecordsHaveTablesOfTheirOwnAndShareTheDefinition) {
    PavroEntityData record;
    record.Definition = std::make_shared<const PavroEntityConfigDefinition>();
    record.AdditionalProperties.Set("k", "v");
    record.NextLevelCost = CostTable{{"gem", 1}};
    PavroEntityData copy = record.Clone();
    copy.AdditionalProperties.Set("k", "changed");
    copy.NextLevelCost->Set("gem", 2);
    EXPECT_EQ(record.AdditionalProperties.At("k"), "v");
    EXPECT_EQ(record.NextLevelCost->At("gem"), 1);
    // The definition is a pointer to const, so neither record can alter the other through it.
    EXPECT_EQ(copy.Definition, record.Definition);
}

TEST(PavroRecordsTest, CreationWritesAnEmptyTableAndARequestWithoutAnIdLeavesItOut) {
    EntityCreationData creation;
    creation.EntityId = "pc";
    creation.EntityType = "machine";
    EXPECT_EQ(Json::Write(creation),
              R"({"entity_id":"pc","entity_type":"machine","initial_level":0,"additional_properties":{}})");
    PavroBasicSyncRequest request;
    request.Resources.Set("gem", -3);
    // A spend travels as a grant with a negative amount, here -3. Lists and tables that are empty
    // are still written.
    EXPECT_EQ(
        Json::Write(request),
        R"({"resources_grants":{"gem":-3},"entity_consumes":[],"entity_level_sets":{},"entity_grants":[]})");
}

class AnimatorExtensionsTest : public TestSupport::EngineFixture {};

TEST_F(AnimatorExtensionsTest, SpeedMakesTheNamedClipLastTheWantedTime) {
    auto clip = Engine::AnimationClip::Create("Chop", 2.0f);
    auto other = Engine::AnimationClip::Create("Idle", 1.0f);
    auto controller = Engine::RuntimeAnimatorController::Create(
        "Farmer", {}, {Engine::AnimatorState("Idle", other), Engine::AnimatorState("Chop", clip)});
    auto* animator = Engine::GameObject::Create("Farmer")->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    // The factor is clip length over wanted time: 2.0 / 0.5 = 4. Picking Idle by mistake would
    // give 1.0 / 0.5 = 2.
    EXPECT_FLOAT_EQ(
        TembuPavro::Utils::AnimatorExtensions::FindSpeedMultiplierForAnimationTime(*animator, "Chop", 0.5f),
        4.0f);

    // The name is matched with its case, so "chop" misses "Chop" and yields the neutral factor 1.
    // The capture starts before the call so that it sees the error.
    Engine::LogCapture log;
    EXPECT_FLOAT_EQ(
        TembuPavro::Utils::AnimatorExtensions::FindSpeedMultiplierForAnimationTime(*animator, "chop", 0.5f),
        1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "FindSpeedMultiplierForAnimationTime: Animation clip [chop] not found"));
}

}  // namespace
