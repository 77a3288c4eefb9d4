/*
 * Checks where dropped items come to rest: scattered around a target, exactly on it, or spread on
 * a circle. Each drop is an animation, so a case steps past its duration before reading positions.
 */
#include "centre/core/ItemDropper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "tests/support/EngineFixture.h"

#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Quorvella::Core::ItemDropper;

class ItemDropperTest : public TestSupport::EngineFixture {};

TEST_F(ItemDropperTest, ADropLandsWithinHalfAUnitOfTheTargetAndThenCallsBack) {
    // A fixed seed gives the same scatter on each run.
    Engine::Random::InitState(7);
    int landed = 0;
    for (int i = 0; i < 20; ++i) {
        Engine::GameObject* const bill = Engine::GameObject::Create("Bill");
        ItemDropper::Drop(bill->transform(), glm::vec3(4, 0, -2), 0.4f, true, Tweening::Ease::InQuad, 2, 1,
                          [&landed]() { ++landed; });
        // Thirty frames are half a second at sixty a second, longer than the 0.4 second drop.
        StepFrames(30);
        const glm::vec3 at = bill->transform()->position();
        EXPECT_LE(std::abs(at.x - 4), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(at.z + 2), 0.5f + 1e-5f);
        EXPECT_NEAR(at.y, 0, 1e-5f);
    }
    EXPECT_EQ(landed, 20);
    Engine::GameObject* const exact = Engine::GameObject::Create("Exact");
    // With scatter off the item has to land exactly; the callback is optional and left out.
    ItemDropper::Drop(exact->transform(), glm::vec3(1, 2, 3), 0.2f, false, Tweening::Ease::Linear, 1, 1);
    StepFrames(20);
    EXPECT_EQ(exact->transform()->position(), glm::vec3(1, 2, 3));
}

TEST_F(ItemDropperTest, ACircularSpreadPutsItemIOfNAtWholeDegreeStepsKeepingItsHeight) {
    // Angles run from +x towards +z: 90 degrees at radius 2 around (1, 0, 1) gives x = 1 and z = 1
    // + 2 = 3. Of the first argument just the height 5 survives.
    EXPECT_NEAR(ItemDropper::GetCircularPos(glm::vec3(9, 5, 9), glm::vec3(1, 0, 1), 90, 2).x, 1, 1e-5f);
    EXPECT_NEAR(ItemDropper::GetCircularPos(glm::vec3(9, 5, 9), glm::vec3(1, 0, 1), 90, 2).z, 3, 1e-5f);
    EXPECT_EQ(ItemDropper::GetCircularPos(glm::vec3(9, 5, 9), glm::vec3(1, 0, 1), 90, 2).y, 5);

    std::vector<Engine::Transform*> items;
    for (int i = 0; i < 7; ++i) {
        items.push_back(Engine::GameObject::Create("Item")->transform());
        items.back()->set_position(glm::vec3(0, static_cast<float>(i), 0));
    }
    ItemDropper::DropCircular(items, glm::vec3(10, 0, 0), 3, 0.3f);
    StepFrames(30);
    // Item 6 stands at 6 x 51 = 306 degrees, which leaves 54 degrees to item 0 instead of 51.
    for (int i = 0; i < 7; ++i) {
        // 360 / 7 is 51 in whole degrees: the spread leaves a gap before the first item.
        const glm::vec3 expected = ItemDropper::GetCircularPos(
            glm::vec3(0, static_cast<float>(i), 0), glm::vec3(10, 0, 0), static_cast<float>(51 * i), 3);
        EXPECT_NEAR(glm::distance(items[i]->position(), expected), 0, 1e-4f) << i;
    }
}

}  // namespace
}  // namespace CentreTests
