/*
 * Writes a mesh, a clip, a controller and a skin as JSON content, loads the skin by its path and
 * checks that the references inside it became loaded objects. Paths are relative to the resources
 * folder and leave out the .json ending.
 */
#include "platform/engine/Resources.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "rewards/PlayerSkinProperties.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using Quorvella::SkinSystem::PlayerSkinProperties;

class RewardRecordsTest : public TestSupport::EngineFixture {};

TEST_F(RewardRecordsTest, ASkinAssetLoadsItsIdMeshAndControllerAndIsSharedByItsUsers) {
    WriteContent("resources/Models/Hero.json",
                 R"({"type": "Mesh", "fields": {"center": [0, 1, 0], "size": [1, 2, 1]}})");
    // The controller's Idle state names this clip as its motion, so the clip has to be on disk
    // before the skin is loaded.
    WriteContent("resources/Clips/Idle.json", R"({"type": "AnimationClip", "fields": {"length": 1}})");
    WriteContent("resources/Controllers/Hero.json", R"({"type": "RuntimeAnimatorController", "fields": {
        "parameters": [{"name": "Velocity", "type": "Float"}],
        "states": [{"name": "Idle", "motion": "Clips/Idle"}]}})");
    WriteContent("resources/Skins/Hero.json",
                 R"({"type": "PlayerSkinProperties", "fields": {"SkinId": "skin_hero",
        "SkinMesh": "Models/Hero", "RuntimeAnimationController": "Controllers/Hero"}})");

    const auto skin = Engine::Resources::Load<PlayerSkinProperties>("Skins/Hero");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->SkinId, "skin_hero");
    // Fatal, because the next line dereferences the mesh.
    ASSERT_NE(skin->SkinMesh, nullptr);
    EXPECT_EQ(skin->SkinMesh->bounds().size(), glm::vec3(1, 2, 1));
    ASSERT_NE(skin->RuntimeAnimationController, nullptr);
    EXPECT_EQ(skin->RuntimeAnimationController->parameters().at(0).name, "Velocity");
    // One asset for every caller: the skin event hands this very object around.
    EXPECT_EQ(Engine::Resources::Load<PlayerSkinProperties>("Skins/Hero"), skin);
    // Compares the object, not its contents: a second mesh with equal bounds would fail here.
    EXPECT_EQ(skin->SkinMesh, Engine::Resources::Load<Engine::Mesh>("Models/Hero"));
}

}  // namespace
}  // namespace RewardsTests
