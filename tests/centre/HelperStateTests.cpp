/*
 * Drives the token robots through idle, walking, market and homeward by stepping frames on a
 * loaded map and reading state name, position, stack and selected token. The parameterised cases
 * run once for the permanent and once for the temporary robot, which the fixture hands out through
 * their common base. The last two cases concern the temporary robot alone and what it does when
 * its time runs out. Where a robot has to travel, a case waits for a condition with StepUntil and
 * not for a fixed number of frames.
 */
#include "centre/characters/FSMState.h"
#include "centre/helpers/TemporaryTokenHelperNpc.h"
#include "centre/tokens/TokenExchange.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Rigidbody.h"
#include "progression/boosters/TemporaryTokenHelperBoost.h"
#include "tests/centre/HelperFixture.h"

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Collectables::Token;
using Helpers::TemporaryTokenHelperNpc;
using Helpers::TokenHelper;
using Quorvella::Systems::Pool::PoolType;

// Has to match the exchange position of the token map; arrival is checked against it with a
// tolerance of about half a unit.
constexpr glm::vec3 Market{10, 0, 0};

// Every case runs on both state tables: the permanent robot's and the temporary robot's.
class HelperStateTest : public HelperFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        // The temporary robot is added to the two permanent ones, so each case finds all three on
        // the map whichever one it drives.
        LoadRobotMap(
            R"({"prefab": "Maps/TemporaryRobot", "name": "TemporaryRobot", "transform": {"position": [-10, 0, -8]}})");
    }

    static bool                     IsTemporary() { return GetParam(); }
    static TemporaryTokenHelperNpc* Temporary() {
        // The component sits on a child that is also called "Robot", the name of the permanent
        // robot, so the path through the parent is needed to tell them apart.
        return Engine::GameObject::Find("TemporaryRobot/Robot")->GetComponent<TemporaryTokenHelperNpc>();
    }
    static TokenHelper* Robot() {
        // Both branches are cast to the base because the conditional operator finds no common type
        // for two sibling pointer types.
        return IsTemporary() ? static_cast<TokenHelper*>(Temporary())
                             : static_cast<TokenHelper*>(Permanent());
    }
    static std::string State(const TokenHelper* robot) { return robot->CurrentState()->ToString(); }
    static glm::vec3   Position(const TokenHelper* robot) { return robot->transform()->position(); }
    static int32_t     Stacked(TokenHelper* robot) { return robot->Collector()->GetStorageAmount(); }

    // Steps fixed frames until `done` holds; false when it never did within `seconds`.
    static bool StepUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        // The limit counts sixty frames to the second, so the default 30 seconds are 1800 frames.
        // The condition is tested before stepping, so one that already holds costs no frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) {
                return true;
            }
            StepFrames(1);
        }
        // Tested once more, because the loop ends on a step whose result has not been looked at.
        return done();
    }
    // Floor tokens, registered once their second has passed.
    static void DropRegistered(std::initializer_list<glm::vec3> spots) {
        for (const glm::vec3& spot : spots) {
            Drop(PoolType::RedJeton, spot);
        }
        StepSeconds(1.2f);
    }
};

TEST_P(HelperStateTest, WithoutFloorTokensAWorkingRobotWalksToTheExchangeAndIdlesThere) {
    TokenHelper* const robot = Robot();
    const glm::vec3    start = Position(robot);
    StepSeconds(1.0f);
    EXPECT_EQ(State(robot), "idle");  // not sold: it stays put
    EXPECT_LT(glm::distance(Position(robot), start), 0.01f);

    robot->StartHelper(true);
    StepFrames(2);
    EXPECT_EQ(State(robot), "walking");
    // This holds two frames after the start, with some twenty units still to walk, so it tells
    // where the robot is bound and not that it has arrived.
    EXPECT_TRUE(robot->IsAtMarket());
    ASSERT_TRUE(StepUntil([robot]() { return State(robot) == "idle"; }));
    EXPECT_NEAR(Position(robot).x, Market.x, 0.5f);
    EXPECT_NEAR(Position(robot).z, Market.z, 0.5f);
    // Another second shows that idling at the exchange lasts and is not a passing state between
    // two walks.
    StepSeconds(1.0f);
    EXPECT_EQ(State(robot), "idle");
    EXPECT_TRUE(robot->IsWaiting());
}

TEST_P(HelperStateTest, AFullStackExchangesOnlyAtTheExchangeStandingStillThenTheNextTokenIsFetched) {
    TokenHelper* const robot = Robot();
    // With room for two and three tokens on the floor, the robot has to exchange once and then go
    // out again for the third.
    robot->Collector()->ChangeMaxCapacity(2);
    DropRegistered({{-4, 0.3f, 2}, {-4, 0.3f, -2}, {0, 0.3f, 6}});
    robot->StartHelper(true);

    ASSERT_TRUE(StepUntil([robot]() { return Stacked(robot) == 2; }));
    int32_t held = 2;
    bool    exchangedAway = false;
    // The condition doubles as an observer: it runs before each frame and compares the stack with
    // the last count. Any drop, such as 2 to 1, seen outside the market state or while not waiting
    // sets the flag, which then stays set until it is checked after the loop.
    ASSERT_TRUE(StepUntil([&]() {
        const int32_t now = Stacked(robot);
        if (now < held) {
            exchangedAway = exchangedAway || State(robot) != "market" || !robot->IsWaiting();
        }
        held = now;
        return now == 0;
    }));
    EXPECT_FALSE(exchangedAway);
    EXPECT_NEAR(Position(robot).x, Market.x, 0.5f);
    ASSERT_TRUE(StepUntil([robot]() { return !robot->IsSpending && State(robot) == "walking"; }, 2.0f));
    ASSERT_NE(robot->GetSelectedToken(), nullptr);
    // The choice is linked both ways: the robot knows its token and the token names its robot,
    // which is what keeps other robots off it.
    EXPECT_EQ(robot->GetSelectedToken()->selectedNpc.Get(), robot);
    ASSERT_TRUE(StepUntil([]() { return Registry()->GetTokensCount() == 0; }));
}

TEST_P(HelperStateTest, ATokenOffTheFloorIsTakenAtOnceAndAStrayOneIsPutBackAtHeightTwo) {
    TokenHelper* const robot = Robot();
    // The floor is 60 x 60 around the origin and ends at 30, so this token lies 70 units beyond it
    // on both axes.
    DropRegistered({{100, 0.3f, 100}});
    robot->StartHelper(true);
    StepFrames(2);
    EXPECT_EQ(Stacked(robot), 1);  // nothing walkable within ten units: collected where it lies
    EXPECT_EQ(Registry()->GetTokensCount(), 0);

    // One height below the floor and one well above it; both have to be corrected to the same 2.
    for (const float height : {-3.0f, 8.0f}) {
        Token* const token = Drop(PoolType::RedJeton, {0, height, 4});
        // Kinematic, so that gravity does not move the token from its height while it waits to be
        // registered.
        token->IsKinematic(true);
        StepSeconds(1.2f);
        ASSERT_TRUE(StepUntil([robot, token]() { return robot->GetSelectedToken() == token; })) << height;
        EXPECT_FLOAT_EQ(token->transform()->position().y, 2.0f) << height;
        EXPECT_TRUE(robot->IsTokenSelected);
        ASSERT_TRUE(StepUntil([token]() { return token->IsCollected(); })) << height;
        EXPECT_EQ(robot->GetSelectedToken(), nullptr);  // the taken token released the choice
    }
}

TEST_P(HelperStateTest, TwoRobotsNeverChaseTheSameToken) {
    TokenHelper* const robot = Robot();
    TokenHelper* const other = GamerRoad();
    DropRegistered({{0, 0.3f, 4}});
    robot->StartHelper(true);
    // The first robot needs these frames to claim the sole token before the second one starts
    // looking.
    StepFrames(2);
    ASSERT_NE(robot->GetSelectedToken(), nullptr);
    other->StartHelper(true);
    StepFrames(2);
    EXPECT_FALSE(other->IsTokenSelected);
    EXPECT_EQ(robot->GetSelectedToken()->selectedNpc.Get(), robot);
}

// Bool() yields false and true, where false stands for the permanent robot; the generator puts the
// robot's kind into the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(BothTables, HelperStateTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Temporary" : "Permanent";
                         });

// Reuses the map and the stepping helpers without a parameter. Cases here have to call Temporary()
// directly, since Robot() and IsTemporary() read GetParam(), which aborts in a test that has no
// parameter.
class TemporaryHelperTest : public HelperStateTest {};

TEST_F(TemporaryHelperTest, TimeUpWhileFetchingCarriesTheStackToTheExchangeFirstThenWalksHome) {
    TemporaryTokenHelperNpc* const robot = Temporary();
    const glm::vec3                home = robot->HomePoint();
    EXPECT_EQ(home, glm::vec3(-10, 0, -8));
    // The first token is 4 units from the robot and the second about 19 from the first. The long
    // second walk gives a stretch in which one token is stacked while another is selected.
    DropRegistered({{-6, 0.3f, -8}, {4, 0.3f, 8}});
    robot->StartHelper(true);
    EXPECT_FALSE(robot->helperBoost->gameObject()->activeSelf());  // the offer hides while it works

    ASSERT_TRUE(StepUntil([robot]() { return Stacked(robot) == 1 && robot->IsTokenSelected; }));
    // Called directly in place of waiting for a timer, so the time runs out exactly in the middle
    // of a fetch.
    robot->HelperTimerOnCompleted();
    StepFrames(1);
    EXPECT_TRUE(robot->IsAtMarket());
    ASSERT_TRUE(StepUntil([robot]() { return State(robot) == "homeward"; }));
    EXPECT_EQ(Stacked(robot), 0);  // it emptied its stack before turning home
    EXPECT_NEAR(Position(robot).x, Market.x, 0.6f);
    ASSERT_TRUE(StepUntil([robot]() { return State(robot) == "idle"; }));
    // Compared exactly: the robot has to end on its home point and not merely near it.
    EXPECT_EQ(Position(robot), home);
    EXPECT_FALSE(robot->IsSold());
    EXPECT_FALSE(robot->IsTimesUp());
    EXPECT_TRUE(robot->helperBoost->gameObject()->activeSelf());
    EXPECT_EQ(Registry()->GetTokensCount(), 1);  // the second token waits for the next robot
    // A registered token still lies on the floor, so staying idle shows that the robot no longer
    // looks for work.
    StepSeconds(1.0f);
    EXPECT_EQ(State(robot), "idle");
}

TEST_F(TemporaryHelperTest, TimeUpWithAnEmptyStackAtTheExchangeGoesHomeDirectly) {
    TemporaryTokenHelperNpc* const robot = Temporary();
    robot->StartHelper(true);
    // Idle alone would not do, because a robot is idle before it starts as well; IsAtMarket
    // singles out the idling at the exchange.
    ASSERT_TRUE(StepUntil([robot]() { return State(robot) == "idle" && robot->IsAtMarket(); }));
    robot->HelperTimerOnCompleted();
    StepFrames(1);
    EXPECT_EQ(State(robot), "homeward");
    // The robot counts as sold until it is home, so the end of the sale marks its arrival.
    ASSERT_TRUE(StepUntil([robot]() { return !robot->IsSold(); }));
    EXPECT_EQ(Position(robot), robot->HomePoint());
}

}  // namespace
}  // namespace CentreTests
