/*
 * Checks that timed unlimited passes granted on the server show up as badges in the HUD and that
 * the robot pass also switches the permanent robot on. A test loads the HUD scene, grants passes
 * straight on the kit server, refreshes the client's energies and then compares the badges, the
 * robot's level and the cash in the ledger. The robot entity has to exist before a pass arrives,
 * so the scene loader creates it first. A second fixture raises the robot's price to exercise the
 * refusal.
 */
#include "centre/ui/EnergyCountdown.h"
#include "centre/ui/EnergyManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Image.h"
#include "tests/progression/ProgressionFixture.h"
#include "tests/support/TaskSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ProgressionTests {
namespace {

using QuorVella::EnergyCountdown;
using QuorVella::EnergyManager;

// The HUD with the badge manager, its badge template and the icons of the two pass energies.
const char* const kHudScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "EnergyManager", "components": [{"type": "RectTransform"}, {"type": "EnergyManager", "fields": {
        "energyCountdown": {"ref": "HUD/EnergyManager/BadgeTemplate", "component": "EnergyCountdown"},
        "timerTarget": {"ref": "HUD/EnergyManager/Badges", "component": "RectTransform"},
        "energyDatas": [{"id": "robot_helper_energy", "icon": "UI/Energies/RobotHelper"},
                        {"id": "no_ads_energy", "icon": "UI/Energies/NoAds"}]}}],
     "children": [
       {"name": "Badges", "components": [{"type": "RectTransform"}]},
       {"name": "BadgeTemplate", "active": false, "components": [{"type": "RectTransform"},
          {"type": "EnergyCountdown", "fields": {
             "countdownText": {"ref": "HUD/EnergyManager/BadgeTemplate/Time", "component": "TextLabel"},
             "icon": {"ref": "HUD/EnergyManager/BadgeTemplate/Icon", "component": "Image"}}}],
        "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                     {"name": "Time", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]}]}]})";

// Each test calls LoadHud itself, after the base set-up has started the world; GrantPasses,
// RobotLevel and Badge rely on what it creates.
class EnergyBadgeTest : public ProgressionFixture {
protected:
    void LoadHud() {
        // The robots are created by the map, as its document lists them.
        _world->CreateMapEntities(EnergyManager::PermanentRobotId);
        StepFrames(5);
        WriteContent("scenes/hud.json", kHudScene);
        Engine::SceneManager::LoadSceneNow("hud");
        StepFrames(2);
        _manager = Engine::FindObjectOfType<EnergyManager>();
        ASSERT_NE(_manager, nullptr);
    }

    // Timed unlimited passes granted on the server, as a purchase would grant them, then read.
    void GrantPasses(const std::vector<Backend::EnergyService::ModifierRequest>& passes) {
        // This writes to the server alone, so the client knows nothing of the passes until the
        // refresh below has been awaited. The frames after it let the manager build its badges and
        // the ledger answer.
        _world->kit->Energies().AddModifiers(_world->UserId(), passes, "shop");
        TestSupport::Await(_energies->RefreshAsync());
        StepFrames(5);
    }

    // Reads the entity that LoadHud creates, so it must not be called earlier. Level 0 means the
    // robot is off, level 1 that it is on.
    int32_t RobotLevel() const {
        return _world->ledger->PavroEntitiesData().At(EnergyManager::PermanentRobotId)->Level;
    }
    // A missing balance counts as 0, so a player without this currency needs no special case.
    int64_t Cash() const { return _world->ledger->Resources().GetValueOrDefault("cash_map01", 0); }

    EnergyCountdown* Badge(const std::string& id) const {
        return _manager->energyCountdownList.GetValueOrDefault(id).Get();
    }

    EnergyManager* _manager = nullptr;
};

// Follows one pass of 60 seconds from grant to end. The robot goes from level 0 to 1 and back to
// 0, while the player's cash stays the same.
TEST_F(EnergyBadgeTest, ARobotPassShowsABadgeAndSwitchesTheRobotOnUntilItEnds) {
    LoadHud();
    EXPECT_TRUE(_manager->BadgeIds().empty());
    ASSERT_EQ(RobotLevel(), 0);
    const int64_t cashBefore = Cash();

    GrantPasses({{"robot_helper_energy", "infinite", 0, 60}});
    ASSERT_EQ(_manager->BadgeIds(), (std::vector<std::string>{"robot_helper_energy"}));
    EnergyCountdown* const badge = Badge("robot_helper_energy");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    EXPECT_EQ(badge->EndTime().ToUnixSeconds() - badge->StartTime().ToUnixSeconds(), 60);
    EXPECT_NE(badge->icon->sprite(), nullptr);
    EXPECT_EQ(RobotLevel(), 1);
    EXPECT_EQ(Cash(), cashBefore);  // the grant paid the first level

    // A later refresh restarts the same badge rather than adding one.
    TestSupport::Await(_energies->RefreshAsync());
    EXPECT_EQ(_manager->BadgeIds().size(), 1u);
    // Comparing the pointers shows that the badge object itself was kept; a replacement with the
    // same id would pass the size check above.
    EXPECT_EQ(Badge("robot_helper_energy"), badge);

    // Each of the 62 frames lasts a whole second, which takes the time two seconds past the end of
    // the pass.
    StepFrames(62, 1.0f);
    EXPECT_TRUE(_manager->BadgeIds().empty());
    EXPECT_EQ(RobotLevel(), 0);  // the player owns no "robot_helper"
}

// Two passes for the same energy differ in length, 100 and 1000 seconds, so the badge's span of
// 100 tells which one was used. The third modifier raises a maximum and is not unlimited, so it
// gets no badge.
TEST_F(EnergyBadgeTest, OnlyTheFirstInfinitePassOfAnEnergyCounts) {
    LoadHud();
    GrantPasses({{"no_ads_energy", "infinite", 0, 100},
                 {"no_ads_energy", "infinite", 0, 1000},
                 {"city_center_energy", "add_max_count", 100, 100}});
    ASSERT_EQ(_manager->BadgeIds(), (std::vector<std::string>{"no_ads_energy"}));
    const EnergyCountdown* const badge = Badge("no_ads_energy");
    EXPECT_EQ(badge->EndTime().ToUnixSeconds() - badge->StartTime().ToUnixSeconds(), 100);
    EXPECT_EQ(RobotLevel(), 0);
}

// The real ledger configuration, with the robot's first level dearer than the pass's grant.
std::string SeedWithDearRobot() {
    std::ifstream  file(std::string(ARCADE_CONTENT_DIR) + "/backend/ledger/config.json");
    nlohmann::json seed = nlohmann::json::parse(file);
    // The first level now costs 20, more than the pass grants for it, so the ledger has to refuse
    // the purchase.
    seed["definitions"]["permanent_robot"]["costs"][0] = {{"cash_map01", 20}};
    return seed.dump();
}

class RefusedRobotTest : public EnergyBadgeTest {
protected:
    void SetUp() override {
        // The seed must be set before the base set-up, which starts the ledger from it.
        _ledgerSeed = SeedWithDearRobot();
        EnergyBadgeTest::SetUp();
    }
};

TEST_F(RefusedRobotTest, TheGrantIsTakenBackWhenTheLedgerRefusesTheRobot) {
    LoadHud();
    const int64_t      cashBefore = Cash();
    // The capture starts before the grant, as the error is logged while the pass is being handled.
    Engine::LogCapture log;
    GrantPasses({{"robot_helper_energy", "infinite", 0, 60}});
    // The badge stays although the robot is refused: the pass is still running, and just the
    // robot's part of it failed.
    EXPECT_EQ(_manager->BadgeIds().size(), 1u);
    EXPECT_EQ(RobotLevel(), 0);
    // An unchanged balance shows that the grant did not stay with the player after the refusal.
    EXPECT_EQ(Cash(), cashBefore);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "permanent robot could not be switched on"));
}

}  // namespace
}  // namespace ProgressionTests
