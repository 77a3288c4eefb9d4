/*
 * Checks how the two permanent robots take level, speed and carrying capacity from their ledger
 * records and JSON configuration. The fixture creates the records, loads the map and empties the
 * cash balance; a case then binds a robot to its record and drives it by direct calls, ledger
 * writes or published rewards. Results are read from places that have to agree: the ledger level,
 * the balances, and the live robot's agent, collector and mesh. Upgrades finish over frames, so
 * cases that buy a level step two frames before reading it.
 */
#include "centre/helpers/HelperData.h"
#include "centre/helpers/PermanentTokenHelperNpc.h"
#include "centre/helpers/PermanentTokenNpcLevels.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "tests/centre/HelperFixture.h"
#include "tests/support/TaskSupport.h"

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Helpers::HelperData;
using Helpers::PermanentTokenHelperNpc;

constexpr const char* PermanentId = "permanent_robot";
constexpr const char* GamerRoadId = "permanent_robot_gamer_road";

class HelperLevelTest : public HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        // The records have to exist before a case calls Bind, which looks them up by id.
        CreateRobotEntities();
        LoadRobotMap();
        // From a balance of 0, a grant that is spent in full ends at 0 again, so any surplus or
        // debt shows up in Net.
        SetBalance("cash_map01", 0);
    }

    // The event names no robot, so both robots of the map can hear it; that is what lets a case
    // check that the permanent one ignores the road.
    void Reward(QuorVella::GamerRoadRewardType type, int32_t amount) {
        QuorVella::GamerRoadItemData reward;
        reward.rewardType = type;
        reward.rewardAmount = amount;
        QuorVella::EventManager::Instance()->TriggerEvent("GamerRoadReward", reward);
    }
};

TEST(HelperDataTest, WholeNumbersParseAndFractionalOrWrongKindsAreRefusedNamingTheRobot) {
    // The second level gives neither id nor capacity: a missing capacity reads as 0 and is not an
    // error.
    const HelperData data = HelperData::Parse(
        R"({"max_level": 2, "levels": [{"id": "a", "speed": 3, "capacity": 10}, {"speed": 4}]})", "r");
    ASSERT_EQ(data.levelData.size(), 2u);
    EXPECT_EQ(data.maxLevel, 2);
    EXPECT_EQ(data.levelData[0].helperName, "a");
    EXPECT_EQ(data.levelData[0].speed, 3);
    EXPECT_EQ(data.levelData[0].capacity, 10);
    EXPECT_EQ(data.levelData[1].capacity, 0);
    // An empty text yields a configuration without levels, whereas the malformed text "not json"
    // below is refused.
    EXPECT_TRUE(HelperData::Parse("", "r").levelData.empty());

    // Refused in turn: a fractional speed, a capacity given as text, levels as an object, an array
    // at the root, and text that is not JSON.
    for (const char* bad : {R"({"levels": [{"speed": 3.5}]})", R"({"levels": [{"capacity": "ten"}]})",
                            R"({"levels": {"speed": 3}})", "[1]", "not json"}) {
        // Caught by hand because the message matters too: it has to carry the robot's name.
        // ADD_FAILURE does not end the test, so the remaining texts are still tried.
        try {
            HelperData::Parse(bad, "robot_x");
            ADD_FAILURE() << "parsed " << bad;
        } catch (const Engine::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find("robot_x"), std::string::npos) << error.what();
        }
    }
}

TEST_F(HelperLevelTest, TheSeedConfiguresALevelForEveryLookOfBothRobots) {
    for (const auto& [robot, id] :
         {std::pair{Permanent(), PermanentId}, std::pair{GamerRoad(), GamerRoadId}}) {
        // Looks, configured levels and the ledger's MaxLevels have to be equal in number. Level 1
        // uses levelList[0], so a shorter list would leave the top levels without a look or
        // without figures.
        const HelperData data =
            HelperData::Parse(_ledger->PavroEntitiesData().At(id)->Definition->Config, id);
        EXPECT_EQ(data.levelData.size(), robot->levelList.size()) << id;
        EXPECT_EQ(static_cast<int32_t>(data.levelData.size()),
                  _ledger->PavroEntitiesData().At(id)->Definition->MaxLevels)
            << id;
    }
}

TEST_F(HelperLevelTest, APermanentRobotAtLevelZeroRestsHiddenUntilItsUpgradeIsPaidByTheGrant) {
    PermanentTokenHelperNpc* const robot = Permanent();
    Bind(robot, PermanentId);
    EXPECT_EQ(robot->CurrentLevel(), 0);
    EXPECT_FALSE(robot->IsSold());
    EXPECT_FALSE(ModelShown(robot));

    // What the inventory's "robot_helper" news does: the first level is bought with granted cash.
    robot->ControlHelperOwned();
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(PermanentId), 1);
    // The grant covers exactly the price: 0 plus grant minus price is 0.
    EXPECT_EQ(Net("cash_map01"), 0);
    EXPECT_TRUE(robot->IsSold());
    EXPECT_TRUE(ModelShown(robot));
    EXPECT_EQ(robot->level, 1);
    EXPECT_FLOAT_EQ(Speed(robot), 3.0f);
    EXPECT_EQ(Capacity(robot), 10);
    EXPECT_EQ(robot->meshFilter->sharedMesh(), robot->levelList[0]->HelperMesh);

    // Owned again: the robot has its one working level and nothing more is bought.
    robot->ControlHelperOwned();
    robot->Upgrade();
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(PermanentId), 1);
    EXPECT_EQ(Net("cash_map01"), 0);

    // The level taken away (a pass that ended) stops it and hides it.
    TestSupport::Await(_ledger->SetEntityLevelAsync(PermanentId, 0));
    // No frames are stepped first: the robot has to have stopped by the time the awaited ledger
    // call returns.
    EXPECT_FALSE(robot->IsSold());
    EXPECT_FALSE(ModelShown(robot));
}

TEST_F(HelperLevelTest, ARefusedUpgradeTakesTheGrantedCashBackAndSaysSo) {
    PermanentTokenHelperNpc* const robot = GamerRoad();
    // Set before Bind, so the robot starts at a level the ledger refuses to raise.
    TestSupport::Await(_ledger->SetEntityLevelAsync(GamerRoadId, 10));
    Bind(robot, GamerRoadId);
    // A balance other than zero tells a grant taken back (7 + grant - grant = 7) from a balance
    // that was merely cleared.
    SetBalance("cash_map01", 7);
    Engine::LogCapture log;
    robot->Upgrade();
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(GamerRoadId), 10);
    EXPECT_EQ(Net("cash_map01"), 7);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "permanent_robot_gamer_road could not be upgraded"));
}

TEST_F(HelperLevelTest, ALevelBeyondTheConfigurationHidesTheRobotWithAClearError) {
    PermanentTokenHelperNpc* const robot = Permanent();
    Bind(robot, PermanentId);
    // Level 2 has to show the model first; otherwise the hidden model below would prove nothing
    // about level 4.
    robot->SetLevel(2);
    ASSERT_TRUE(ModelShown(robot));
    robot->levelList.push_back(robot->levelList.back());  // a fourth look, with three levels configured
    Engine::LogCapture log;
    robot->SetLevel(4);
    EXPECT_FALSE(ModelShown(robot));
    // The refused level is not recorded: the robot keeps 2 although its model is hidden.
    EXPECT_EQ(robot->level, 2);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "cannot take level 4: its configuration holds 3 levels"));
}

TEST_F(HelperLevelTest, GamerRoadRewardsStartTheRobotAndAddCapacityAndSpeedThatOutlastLevelChanges) {
    PermanentTokenHelperNpc* const robot = GamerRoad();
    PermanentTokenHelperNpc* const permanent = Permanent();
    Bind(robot, GamerRoadId);
    Bind(permanent, PermanentId);

    Reward(QuorVella::GamerRoadRewardType::HelperRobot, 1);
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(GamerRoadId), 1);
    EXPECT_TRUE(robot->IsSold());
    EXPECT_EQ(Net("robot_helper_2"), 1);     // the first level brings the road's helper resource
    EXPECT_EQ(LedgerLevel(PermanentId), 0);  // the permanent robot ignores the road

    // Stack rewards are added to the level's own capacity: 10 + 2 + 2 = 14.
    Reward(QuorVella::GamerRoadRewardType::HelperRobotStackCapacity, 2);
    Reward(QuorVella::GamerRoadRewardType::HelperRobotStackCapacity, 2);
    EXPECT_EQ(Capacity(robot), 10 + 4);
    // Speed rewards are percentages that compound: 3 x 1.1 x 1.1 = 3.63, not the 3.6 a plain sum
    // would give.
    Reward(QuorVella::GamerRoadRewardType::HelperRobotSpeed, 10);
    Reward(QuorVella::GamerRoadRewardType::HelperRobotSpeed, 10);
    EXPECT_NEAR(Speed(robot), 3.0f * 1.1f * 1.1f, 1e-4f);
    EXPECT_EQ(Capacity(permanent), 10);

    // The next level recomputes from its own figures: capacity + 4, speed x 1.1 once.
    Reward(QuorVella::GamerRoadRewardType::HelperRobot, 1);
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(GamerRoadId), 2);
    EXPECT_EQ(Capacity(robot), 12 + 4);
    EXPECT_NEAR(Speed(robot), 3.0f * 1.1f, 1e-4f);
    // Still 1: the helper resource comes with the first level and is not granted again by the
    // second.
    EXPECT_EQ(Net("robot_helper_2"), 1);
    EXPECT_EQ(Net("cash_map01"), 0);
}

TEST_F(HelperLevelTest, APassThatEndedWithoutTheItemSetsTheLevelToZeroAtTheNextStart) {
    // The record already stands at level 1 when the robot is bound, and the case grants no item,
    // so the reset has to come from the check made at the robot's start.
    TestSupport::Await(_ledger->SetEntityLevelAsync(PermanentId, 1));
    PermanentTokenHelperNpc* const robot = Permanent();
    Bind(robot, PermanentId);
    StepFrames(2);
    EXPECT_EQ(LedgerLevel(PermanentId), 0);
    EXPECT_FALSE(robot->IsSold());
    EXPECT_FALSE(ModelShown(robot));

    // The gamer-road robot's level needs no item.
    TestSupport::Await(_ledger->SetEntityLevelAsync(GamerRoadId, 3));
    Bind(GamerRoad(), GamerRoadId);
    EXPECT_EQ(LedgerLevel(GamerRoadId), 3);
    EXPECT_TRUE(GamerRoad()->IsSold());
    // 14 is level 3's own capacity, after 10 and 12 for the levels below. No reward is published
    // in this case, so it is not the 10 + 4 of the rewards case.
    EXPECT_EQ(Capacity(GamerRoad()), 14);
}

}  // namespace
}  // namespace CentreTests
