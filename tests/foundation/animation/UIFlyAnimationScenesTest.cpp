/*
 * Loads each map scene from the real content and checks that its reward icon pools are wired up
 * and placed correctly. The test goes from the game manager to the pool manager, asks it for the
 * pool of each icon type, and compares size and parent with the FlyingIcons object in the scene.
 * It then launches an icon from a world point and checks that it starts where the main camera
 * shows that point.
 */
#include "foundation/animation/FlyAnimationWorldData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/ObjectPooling.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/ResourceUIPool.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace UIFlyAnimationScenesTests {
namespace {

using QuorVella::FlyAnimationWorldData;
using QuorVella::UIFlyAnimation;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;
using Pooling = QuorVella::Scripts::Optimization::ObjectPooling<Engine::Transform>;

// Drives both the check of each pool and the expected total of icons, so a type added here needs
// its own pool of 20 in every tested map.
const std::vector<PoolType> IconTypes = {PoolType::StarUI,       PoolType::CashUI,
                                         PoolType::GemUI,        PoolType::PlayerCoinUI,
                                         PoolType::EnergyUIIcon, PoolType::CellUIIcon};

// The shipped map scenes, loaded on their own (without the start-up walk, which only the ledger's
// scene side needs).
class UIFlyAnimationScenesTest : public TestSupport::EngineFixture,
                                 public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Must be set before the test body loads a scene, since the maps are found under this
        // path.
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    }
};

TEST_P(UIFlyAnimationScenesTest, EveryRewardIconTypeHasAPoolWhoseIconsLandWhereTheWorldPointShows) {
    // The number is padded to two digits, so 1 loads "map01". What follows is read straight after
    // this call with no frame run in between, so the pools must already be filled when it returns.
    Engine::SceneManager::LoadSceneNow(fmt::format("map{:02}", GetParam()));
    const General::GameManager* const host = General::GameManager::Instance();
    ASSERT_NE(host, nullptr);
    PoolManager* const manager = host->GetSystem<PoolManager>();
    ASSERT_NE(manager, nullptr);
    Engine::GameObject* const flyingIcons = Engine::GameObject::Find("GameplayCanvas/FlyingIcons");
    ASSERT_NE(flyingIcons, nullptr);

    std::vector<const ObjectPools::ResourceUIPool*> seen;
    for (const PoolType type : IconTypes) {
        SCOPED_TRACE(fmt::format("{}", type));
        // The cast gives null both for a missing pool and for one of another class, so the
        // assertion below covers the two cases.
        const auto* const pool = dynamic_cast<ObjectPools::ResourceUIPool*>(manager->GetItem(type));
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), pool), 0) << "each type has its own icons";
        seen.push_back(pool);
        ASSERT_NE(pool->Pool, nullptr);
        EXPECT_EQ(dynamic_cast<const Pooling&>(*pool->Pool).Size(), 20u);
        EXPECT_EQ(pool->parent.Get(), flyingIcons->transform());
    }
    // Six types with 20 icons each make 120. The exact total also rules out stray children, which
    // matters to the search for the launched icon below.
    EXPECT_EQ(flyingIcons->transform()->childCount(), 20 * static_cast<int>(IconTypes.size()));
    EXPECT_NE(manager->AccessPoolWithType<Engine::Transform>(PoolType::GatchaToken), nullptr)
        << "the gacha token pool is still there";

    // The icons' parent sits at the canvas's lower-left corner: an icon launched from a world
    // point starts where the main camera shows that point on the screen.
    const Engine::Camera* const camera = General::GameAssets::Instance()->MainCam.Get();
    ASSERT_NE(camera, nullptr);
    // A quarter of the way across, three quarters of the way up and 10 units from the camera.
    // Being off centre, the point would expose swapped axes: on a 1920 by 1080 screen it shows at
    // (480, 810).
    const glm::vec3 shown = camera->ViewportToWorldPoint(glm::vec3(0.25f, 0.75f, 10));
    UIFlyAnimation  fly;
    fly.DisperseFromWorldCordinateWithScale(
        FlyAnimationWorldData(shown, glm::vec3(1000, 1850, 0), PoolType::GemUI, 1, 2.0f, 1.0f));
    Engine::Transform* launched = nullptr;
    // Icons waiting in the pools are inactive, so an active child is one in flight. If several
    // were active the last would be taken; if none is, launched stays null and the assertion stops
    // the test.
    for (int i = 0; i < flyingIcons->transform()->childCount(); ++i) {
        if (Engine::Transform* const icon = flyingIcons->transform()->GetChild(i);
            icon->gameObject()->activeSelf()) {
            launched = icon;
        }
    }
    ASSERT_NE(launched, nullptr);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(shown);
    // Compares the icon's world position, not its local one, with screen pixels. The small
    // tolerance absorbs rounding on the way from viewport to world and back to screen.
    EXPECT_NEAR(launched->position().x, onScreen.x, 0.01f);
    EXPECT_NEAR(launched->position().y, onScreen.y, 0.01f);
}

// Range leaves out its end, so this runs map01 to map07. The name generator puts the scene name in
// the test name, which tells at once which map failed.
INSTANTIATE_TEST_SUITE_P(Maps, UIFlyAnimationScenesTest, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return fmt::format("map{:02}", info.param);
                         });

}  // namespace
}  // namespace UIFlyAnimationScenesTests
