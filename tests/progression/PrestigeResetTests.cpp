/*
 * Runs the prestige reset on a small centre and checks what starts again and what survives. SetUp
 * writes a scene from the ledger's own entity definitions, loads it and waits for entity data. The
 * tests then prepare levels, cash, device preferences and the map document, start the reset as a
 * task and step frames until it completes. Results are read from several places, the ledger, the
 * wallet, the preferences, the map document and its backend copy, because the reset touches them
 * all.
 */
#include "centre/wallet/CurrencyManager.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "progression/prestige/PrestigeController.h"
#include "tests/progression/ProgressionFixture.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::PrestigeController;

// Ends in the id of the second machine. Paying in and looking up must use the same key, or the
// check after the reset would find nothing for the wrong reason.
constexpr const char* ReservedUpgrade = "ground_payment_label.transaction.Upgrade.pc_map01_02";

// map01 with the wallet and the entity manager over these of the shipped centre's entities: two
// machines (the first starts at level 1), an opened zone, a zone that cannot be bought yet, and
// the permanent robot.
class PrestigeResetTest : public ProgressionFixture {
protected:
    static constexpr const char* Entities[] = {"pc_map01_01", "pc_map01_02", "zone_map01_01", "zone_map01_02",
                                               "permanent_robot"};

    void SetUp() override {
        ProgressionFixture::SetUp();
        std::string objects;
        std::string refs;
        for (const char* id : Entities) {
            // Type and starting level come from the ledger's definitions, so the scene cannot
            // disagree with them. An id the ledger does not know stops the setup and is named in
            // the message.
            const auto* instance = _world->ledger->PredefinedEntityInstances().Find(id);
            ASSERT_NE(instance, nullptr) << id;
            // Doubled braces are literal ones to fmt. Each object starts with a comma because the
            // list follows the PavroManager object, while the references below form an array of
            // their own and need commas only between items.
            objects += fmt::format(
                R"(,{{"name": "{0}", "components": [{{"type": "PavroEntity", "fields": {{"_entityId": "{0}",
                   "_entityType": "{1}", "_initialLevel": {2}}}}}]}})",
                id, instance->EntityType, instance->InitialLevel);
            refs +=
                fmt::format(R"({}{{"ref": "{}", "component": "PavroEntity"}})", refs.empty() ? "" : ",", id);
        }
        WriteContent("scenes/centre.json", fmt::format(R"({{"objects": [
  {{"name": "EventManager", "components": [{{"type": "EventManager"}}]}},
  {{"name": "GameManager", "components": [{{"type": "GameManager", "fields": {{
      "pavroManager": {{"ref": "PavroManager", "component": "PavroManager"}}}}}}]}},
  {{"name": "CurrencyManager", "components": [{{"type": "CurrencyManager"}}]}},
  {{"name": "PavroManager", "components": [{{"type": "PavroManager", "fields": {{"PavroEntities": [{}]}}}}]}}
  {}]}})",
                                                       refs, objects));
        Engine::SceneManager::LoadSceneNow("centre");
        // Entity data arrives some frames after loading. The search returns a single entity, so
        // the wait covers only that one, and the extra frames below give the others time.
        ASSERT_TRUE(StepUntil([] {
            const auto* entity = Engine::FindObjectOfType<TembuPavro::Core::PavroEntity>();
            return entity != nullptr && entity->PavroEntityData() != nullptr;
        }));
        StepFrames(5);
    }

    TembuPavro::Core::PavroSystem& Ledger() const { return *_world->ledger; }

    // Dereferences the lookup unchecked, so the id must be an entity the ledger holds.
    int32_t LevelOf(const std::string& id) const { return (*Ledger().PavroEntitiesData().Find(id))->Level; }

    // The change completes only while frames are stepped. Result is read at the end so that a
    // failed change throws here and not in a later check.
    void SetLevel(const std::string& id, int32_t level) {
        Engine::Task<void> set = Ledger().SetEntityLevelAsync(id, level);
        ASSERT_TRUE(StepUntil([&set] { return set.IsCompleted(); }));
        set.Result();
    }

    // Runs the reset to its end and rethrows what it failed with.
    void Prestige(int32_t level) {
        Engine::Task<void> reset = PrestigeController::IncreasePrestige(level);
        ASSERT_TRUE(StepUntil([&reset] { return reset.IsCompleted(); }));
        reset.Result();
    }

    // A missing key reads as -1, which keeps a counter that was reset to 0 apart from one that was
    // never written.
    static int32_t Saved(QuorVella::SavedData& document, const char* key) { return document.GetInt(key, -1); }
};

TEST_F(PrestigeResetTest, StartsTheCentreAgainAndKeepsItsStarsAndTheRobot) {
    SetLevel("pc_map01_01", 3);
    SetLevel("pc_map01_02", 2);
    SetLevel("zone_map01_01", 1);
    SetLevel("permanent_robot", 2);
    // This zone was never bought, so the reset has nothing to undo on it; its durability entry
    // below relies on that.
    ASSERT_FALSE((*Ledger().PavroEntitiesData().Find("zone_map01_02"))->IsUpgradable);
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    wallet->GrantCash(500);
    // 40 of a 100 upgrade were paid in on its area.
    Ledger().PartiallyConsumeResources(ReservedUpgrade, {{"cash_map01", 40}});
    // The 40 paid in have already left the wallet: 500 - 40 = 460.
    ASSERT_EQ(wallet->GetCash(), 460);
    // One entity that is reset and two that are not. The checks look only at whether the keys
    // exist, so the value 5 does not matter.
    for (const char* id : {"pc_map01_01", "zone_map01_02", "permanent_robot"}) {
        Engine::PlayerPrefs::SetInt(std::string("DeviceDurability") + id, 5);
    }
    QuorVella::SavedData& map = MapDocument();
    // Every value is nonzero, so a cleared counter shows. The two machine counts start equal at 2,
    // and only the current one is expected to drop.
    map.SetData("GainedStar", 126);
    map.SetData("MoneyOnCase", 12);
    map.SetData("CurrentOpenedMachineCountInMap", 2);
    map.SetData("OpenedMachineCountInMap", 2);
    map.SetData("OpenedZoneCountInMap", 1);
    map.SetData("DayCount", 4);

    ASSERT_NO_FATAL_FAILURE(Prestige(1));

    // Machines return to their initial level and not simply to zero, so the first goes from 3 to 1
    // and the second from 2 to 0.
    EXPECT_EQ(LevelOf("pc_map01_01"), 1);
    EXPECT_EQ(LevelOf("pc_map01_02"), 0);
    EXPECT_EQ(LevelOf("zone_map01_01"), 0);
    EXPECT_EQ(LevelOf("permanent_robot"), 2);
    // The reservation is spent, not given back: nothing of the centre's cash is left.
    EXPECT_EQ(Ledger().GetPartialConsumption(ReservedUpgrade), nullptr);
    // A refund of the reservation would leave 40 here.
    EXPECT_EQ(wallet->GetCash(), 0);
    EXPECT_EQ(*Ledger().Resources().Find("cash_map01"), 0);
    // The durability of what was reset goes; the robot's and an unbought zone's stay.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("DeviceDurabilitypc_map01_01"));
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("DeviceDurabilityzone_map01_02"));
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("DeviceDurabilitypermanent_robot"));

    EXPECT_EQ(Saved(map, "PrestigeLevel"), 1);
    EXPECT_EQ(Saved(map, "MoneyOnCase"), 0);
    EXPECT_EQ(Saved(map, "CurrentOpenedMachineCountInMap"), 0);
    EXPECT_EQ(Saved(map, "OpenedZoneCountInMap"), 0);
    EXPECT_EQ(Saved(map, "GainedStar"), 126);
    EXPECT_EQ(Saved(map, "OpenedMachineCountInMap"), 2);
    EXPECT_EQ(Saved(map, "DayCount"), 4);
    // The save in the middle of the reset took the new level to backend storage; the counters
    // cleared after it wait for the next save.
    Engine::Task<QuorVella::SaveDictionary> stored = _saves->GetServerDataAsync("Map_Saved_Data", "map01");
    ASSERT_TRUE(StepUntil([&stored] { return stored.IsCompleted(); }));
    // A separate document, so loading the backend's copy does not overwrite the one on the device
    // that was just checked.
    QuorVella::SavedData backendCopy;
    backendCopy.LoadData(stored.Result());
    EXPECT_EQ(Saved(backendCopy, "PrestigeLevel"), 1);
    EXPECT_EQ(Saved(backendCopy, "MoneyOnCase"), 12);
}

TEST_F(PrestigeResetTest, WithoutTheEntityManagerChangesNothing) {
    Engine::Destroy(Engine::FindObjectOfType<TembuPavro::Core::PavroManager>()->gameObject());
    // Gives the destruction a frame to take effect, so the reset really finds no manager.
    StepFrames(1);
    Engine::Task<void> reset = PrestigeController::IncreasePrestige(1);
    ASSERT_TRUE(StepUntil([&reset] { return reset.IsCompleted(); }));
    // The failure is carried by the task: the call above returns normally and the exception comes
    // out only when the result is read.
    EXPECT_THROW(reset.Result(), Engine::InvalidOperationException);
    std::optional<QuorVella::SaveValue> level;
    // The key is absent altogether, which shows the reset failed before it wrote the new level.
    EXPECT_FALSE(MapDocument().GetData("PrestigeLevel", level));
}

}  // namespace
}  // namespace ProgressionTests
