/*
 * Runs arcade machines inside a small loaded scene and checks their whole life: buying, upgrading,
 * wear, breaking, repair, energy, token drops, seated customers and analytics. The fixture writes
 * the scene as JSON, loads it, then binds a machine object to a ledger entity, which gives it a
 * level and a status. From there a test sets durability, energy, balance or time of day directly,
 * steps frames, and compares the machine with the host's broken list, PlayerPrefs, the event
 * recorder and the run-wide counters. Those counters and some day state are static, so tests
 * compare differences or set the state themselves.
 */
#include "centre/CentreReport.h"
#include "centre/characters/NpcConfig.h"
#include "centre/customers/CenterCustomer.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/CenterExp.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergySystemManager.h"
#include "tests/centre/TokenFixture.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {

using Quorvella::InteractionSystems::InteractableArea;
using Quorvella::InteractionSystems::InteractionType;
using Status = QuorVella::ArcadeMachines::ArcadeMachineStatus;

// An arcade machine whose time of day and energy use the test sets, with its protected steps in
// reach.
class TestArcade final : public QuorVella::ArcadeMachines {
    // The scene JSON names this component by this exact string, both as a component type and in
    // the entity's EntityComponents reference. Renaming one without the other leaves the machine
    // unresolved when the scene loads.
    ENGINE_COMPONENT("CentreTests.TestArcade")

public:
    // Zero counts as a set value here, so a test can ask for a machine that uses nothing. The
    // default of -1 falls through to the base calculation.
    float ConsumptionForEachSec() const override {
        return consumption >= 0 ? consumption : QuorVella::ArcadeMachines::ConsumptionForEachSec();
    }
    // Writes the field alone: status, pins and the broken list stay as they were until
    // CheckMachineStatus runs, so tests that want a break call it afterwards.
    void SetDurability(float durability) { _currentDurability = durability; }

    // Read through IsOnDay. Changing it does nothing by itself; the machine notices at its next
    // status check or when a day or night hook fires. It is separate from
    // DayNightCycle::CurrentTimeState, which the analytics tests set on its own.
    bool  night = false;
    float consumption = -1.0f;  // below 0: the energy settings' use

protected:
    bool IsOnDay() const override { return !night; }
};
ENGINE_REGISTER_COMPONENT(TestArcade);

namespace {

// Builds the JSON of one complete machine: the root with its entity and TestArcade, then the
// children that the fields point at. Each reference is a path starting with the machine's own
// name, so two machines in one scene need different names to keep their parts apart.
std::string MachineObject(const std::string& name, const std::string& position = "[30, 0, 30]") {
    // Left open on purpose: the string stops inside the quoted path, and each use below finishes
    // it. For MachineA, ref plus the PayArea piece reads {"ref": "MachineA/PayArea", "component":
    // "InteractableArea"}. A piece that points at the root itself begins with the closing quote.
    const std::string ref = R"({"ref": ")" + name;
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + position + R"(}, "components": [
      {"type": "PavroEntity", "fields": {"EntityComponents": [)" +
           ref + R"(", "component": "CentreTests.TestArcade"}]}},
      {"type": "CentreTests.TestArcade", "fields": {
        "pavroEntity": )" +
           ref + R"(", "component": "PavroEntity"},
        "deviceMeshes": "Devices/ArcadeMachineMeshData",
        "interactionArea": )" +
           ref + R"(/PayArea", "component": "InteractableArea"},
        "boxCollider": )" +
           ref + R"(/Model", "component": "BoxCollider"},
        "meshRenderer": )" +
           ref + R"(/Model", "component": "MeshRenderer"},
        "meshFilter": )" +
           ref + R"(/Model", "component": "MeshFilter"},
        "seatPosition": )" +
           ref + R"(/Seat", "component": "Transform"},
        "newDevicePopup": )" +
           ref + R"(/NewDevicePopUp", "component": "NewDevicePopUp"},
        "repairPin": )" +
           ref + R"(/RepairPin"},
        "noEnergyPin": )" +
           ref + R"(/NoEnergyPin"},
        "brokenEffect": )" +
           ref + R"(/BrokenEffect"},
        "warnings": )" +
           ref + R"(/Warnings", "component": "Transform"},
        "bigSmoke": )" +
           ref + R"(/Smoke"}}}],
    "children": [{"name": "Model", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "enabled": false}},
                                                  {"type": "MeshFilter"}, {"type": "MeshRenderer"}]},
                 {"prefab": "Areas/PayArea", "name": "PayArea", "active": false, "transform": {"position": [0, 0.02, 2.2]}},
                 {"name": "Seat", "transform": {"position": [0, 0, -1.2], "rotation": [0, 90, 0]}},
                 {"prefab": "UI/NewDevicePopUp", "name": "NewDevicePopUp"},
                 {"name": "RepairPin", "active": false},
                 {"name": "NoEnergyPin", "active": false},
                 {"name": "BrokenEffect", "active": false},
                 {"name": "Warnings", "transform": {"rotation": [0, 45, 0]}},
                 {"name": "Smoke", "active": false}]})";
}

// Fixture for the machine tests: a token map with two unbound machines, an empty wallet and a
// recorder on the machine events. A machine has no level or status worth testing until Bind has
// run on it.
class MachineTest : public TokenFixture {
protected:
    void SetUp() override {
        // The base SetUp reads this flag, so it has to be set first. The saves are then asserted
        // because the banner and progress tests read and write them.
        _withSaves = true;
        TokenFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        CreateMapEntities();
        LoadScene();
        // Every test starts with an empty wallet, so a purchase goes through only after the test
        // has set a balance, and the amount it sets is the whole of what can be spent.
        SetBalance("cash_map01", 0);
    }

    // The token map with a green pool as well and the energy manager among the host's systems.
    void LoadScene() {
        // Can be called again in the middle of a test, which then acts as a restart: objects and
        // host state are built anew, while PlayerPrefs carry over unless the test deletes them.
        // Machines have to be bound again, and pointers from before the call must not be used.
        TokenMapOptions options;
        // Must cover the tokens of the rich-customer test, which drops 16 in one play and 2 more
        // afterwards, 18 in all.
        options.poolSize = 20;
        nlohmann::json scene =
            TokenScene(MachineObject("MachineA") + ",\n" + MachineObject("MachineB", "[40, 0, 30]"), options);
        for (nlohmann::json& root : scene["objects"]) {
            if (root.value("name", "") != "GameManager") {
                continue;
            }
            // The energy manager needs two entries: this reference, through which the host lists
            // it as a system, and the child object added below, which the reference path names.
            // Energy() finds it through the host.
            root["components"][0]["fields"]["systemRefs"].push_back(
                {{"ref", "GameManager/EnergySystemManager"}, {"component", "EnergySystemManager"}});
            // Added before the loop over the children starts, since growing a JSON array while
            // iterating over it would invalidate the iterators.
            root["children"].push_back(
                {{"name", "EnergySystemManager"}, {"components", {{{"type", "EnergySystemManager"}}}}});
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") != "PoolManager") {
                    continue;
                }
                nlohmann::json green = child["children"].back();  // the purple pool, recoloured
                // The copy still carries the purple pool's name, type and template path, so all
                // three are replaced. With the old path left in, the green pool would point at the
                // purple template.
                green["name"] = "GreenJetonPool";
                green["components"][0]["fields"]["poolType"] = 3;
                green["components"][0]["fields"]["poolObject"]["ref"] =
                    "GameManager/PoolManager/GreenJetonPool/Template";
                child["children"].push_back(green);
                // The pool manager finds a pool through this type list and not through its
                // children, so the new pool is entered here too. The type has to equal the
                // poolType set above, 3 in both places.
                child["components"][0]["fields"]["typeHolder"].push_back(
                    {{"type", 3},
                     {"holder",
                      {{"ref", "GameManager/PoolManager/GreenJetonPool"}, {"component", "JetonPool"}}}});
            }
        }
        WriteContent("scenes/centre.json", scene.dump());
        Engine::SceneManager::LoadSceneNow("centre");
        // One frame runs before the singletons below are fetched and changed, so the scene's
        // start-up has happened by then.
        StepFrames(1);
        General::GameManager* const host = General::GameManager::Instance();
        // With both flags on, an unbought machine is offered by day and by night. Tests of the
        // offer rule switch one off afterwards.
        host->IsDeviceUnlockingOnDayTime = true;
        host->IsDeviceUnlockingOnNight = true;
        QuorVella::EventManager::Instance()->AddListener("OnArcadeMachineInit", &recorder);
        QuorVella::EventManager::Instance()->AddListener("NewArcadeMachineBuy", &recorder);
        QuorVella::EventManager::Instance()->AddListener("MachineUpgraded", &recorder);
        QuorVella::EventManager::Instance()->AddListener("OnArcadeMachineAvailable", &recorder);
        QuorVella::EventManager::Instance()->AddListener("GainCenterLevelExp", &recorder);
    }

    // Ties a scene object to a ledger entity the way the game's map would: the data goes in first,
    // then Initialize passes the ledger on to the entity's components. The machine's level and
    // first status can be read as soon as this returns. In the test data pc_map01_01 is already
    // owned at level 1, while pc_map01_02 and pc_map01_03 are still to be bought.
    TestArcade* Bind(const char* object, const std::string& entityId) {
        Engine::GameObject* const owner = Engine::GameObject::Find(object);
        auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_ledger->PavroEntitiesData().At(entityId));
        entity->Initialize(nullptr, _ledger);
        return owner->GetComponent<TestArcade>();
    }
    static InteractableArea* Area(TestArcade* machine) { return machine->InteractionArea(); }
    // Reads the child's own flag, not whether its parents are active too. The child must exist,
    // because the result of Find is used directly.
    static bool              Shown(TestArcade* machine, const char* child) {
                     return machine->transform()->Find(child)->gameObject()->activeSelf();
    }
    static General::GameManager* Host() { return General::GameManager::Instance(); }
    // Plays a visit to a pay area: the player's collider enters, frames run until the payment
    // stops being in progress or the time limit is reached, then the collider leaves. The limit
    // keeps a payment that never finishes from hanging the test; the assertions after the call
    // then show what was not paid.
    void                         PayOn(InteractableArea* area, double seconds = 8) {
                                area->OnEnter(Player()->GetComponent<Engine::Collider>());
                                const double until = Engine::Time::unscaledTimeAsDouble() + seconds;
                                // The progress flag is first read after a frame has run, so the
                                // area has had a chance to start taking money.
                                StepFrames(1);
                                while (area->InProgress() && Engine::Time::unscaledTimeAsDouble() < until) {
                                    StepFrames(1);
        }
                                area->OnExit(Player()->GetComponent<Engine::Collider>());
    }
    // Turns seconds into frames of 0.05 s. The added 0.5 rounds to the nearest frame: 5.1 * 20 can
    // come out a hair under 102 in floating point, and plain truncation would then lose a frame.
    static void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds * 20 + 0.5), 0.05f); }
    // Steps 0.05 s frames until `done` holds, for at most `seconds`.
    template <class Done>
    static bool StepUntilTrue(Done done, double seconds) {
        // The condition is tested before every frame, so one that already holds costs no time. A
        // limit of 20 s allows 400 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 20) && !done(); ++frame) {
            StepFrames(1, 0.05f);
        }
        // Evaluated once more, so a condition that becomes true on the very last frame still
        // counts as met.
        return done();
    }
    static QuorVella::EnergySystemManager* Energy() {
        return Host()->GetSystem<QuorVella::EnergySystemManager>();
    }

    // Registered by address in LoadScene, so it is a member and lives as long as the test. It
    // collects the names and payloads of the five machine events.
    EventRecorder recorder;
};

// Each case wears a fresh level 1 machine, confirms that wear alone changes nothing outside it,
// then runs the check and looks at every effect of a break. A machine breaks at zero or below, but
// the broken model needs a value below zero: 0.1 - 0.2 is negative and shows it, 0.2 - 0.2 is
// exactly 0 and keeps the normal model.
TEST_F(MachineTest, AWornMachineBreaksAtTheNextStatusCheckIntoTheSceneHostsBrokenList) {
    struct Case {
        const char* name;
        float       durability;
        float       minDamage;
        float       maxDamage;
        bool        brokenMesh;  // the broken model shows only below zero
    };
    const Case cases[] = {
        {"0.1 worn by 0.2", 0.1f, 0.2f, 0.2f, true},
        {"exactly 0", 0.2f, 0.2f, 0.2f, false},
        {"a bad customer's wear", 0.0f, 0.0f, 0.0f, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case needs a machine and a host without the previous break, since BrokenDeviceCount
        // is compared with 0 and 1 and not with an earlier reading.
        LoadScene();
        TestArcade* const machine = Bind("MachineA", "pc_map01_01");
        ASSERT_EQ(machine->CurrentLevel(), 1);
        EXPECT_FLOAT_EQ(machine->MaxDurability(), 50.0f);
        EXPECT_FLOAT_EQ(machine->CurrentDurability(), 50.0f);
        EXPECT_EQ(machine->CurrentStatus(), Status::None);
        if (std::string(entry.name) == "a bad customer's wear") {
            // This case derives its damage from the current value: 50 less something between 51
            // and 52 leaves between -2 and -1, so the machine breaks whatever the random draw
            // gives.
            const float durability = machine->CurrentDurability();
            machine->ReduceDurability(durability + 1, durability + 2);
            EXPECT_GE(machine->CurrentDurability(), -2.0f);
            EXPECT_LE(machine->CurrentDurability(), -1.0f);
        } else {
            machine->SetDurability(entry.durability);
            machine->ReduceDurability(entry.minDamage, entry.maxDamage);
        }
        EXPECT_EQ(Host()->BrokenDeviceCount, 0);  // nothing breaks before the check
        // The counter is static and keeps growing across cases and tests, so it is compared with
        // its earlier value.
        const int32_t broken = QuorVella::ArcadeMachines::MachinesBrokenThisRun();
        machine->CheckMachineStatus();
        EXPECT_EQ(machine->CurrentStatus(), Status::Repair);
        EXPECT_FALSE(machine->CheckDurability());
        EXPECT_EQ(Host()->BrokenDeviceCount, 1);
        EXPECT_EQ(Host()->BrokenDevicesRepairCosts, std::vector<float>{5.0f});
        EXPECT_EQ(QuorVella::ArcadeMachines::MachinesBrokenThisRun(), broken + 1);
        EXPECT_FALSE(machine->CanUseEnergy());
        EXPECT_TRUE(Shown(machine, "RepairPin"));
        EXPECT_TRUE(Shown(machine, "BrokenEffect"));
        ASSERT_TRUE(Area(machine)->gameObject()->activeSelf());
        EXPECT_EQ(Area(machine)->interactionType(), InteractionType::Repair);
        EXPECT_FLOAT_EQ(Area(machine)->TotalCost(), 5);
        // The time of the break is stored under a key ending in the entity id. The default of 0
        // makes a missing key fail the check.
        EXPECT_GT(Engine::PlayerPrefs::GetInt("DeviceBrokenTimepc_map01_01", 0), 0);

        // A second check does not record it twice.
        machine->CheckMachineStatus();
        EXPECT_EQ(Host()->BrokenDeviceCount, 1);

        StepFrames(60);  // the model change ends
        const auto* const filter =
            machine->transform()->Find("Model")->gameObject()->GetComponent<Engine::MeshFilter>();
        const auto& meshes = machine->DeviceMeshes();
        EXPECT_EQ(filter->sharedMesh(),
                  entry.brokenMesh ? meshes->deviceBrokenMeshesByLevel[0] : meshes->deviceMeshesByLevel[0]);
        // Durability is saved in PlayerPrefs under the entity id. Without this the next case would
        // bind the same id and load the broken value instead of starting at 50.
        Engine::PlayerPrefs::DeleteAll();
    }
}

// Follows one break across a restart. The host's list starts empty in the new scene and is filled
// again from the machine's saved durability, so the count must come back to exactly one, neither
// lost nor doubled.
TEST_F(MachineTest, TheBrokenListHoldsOneEntryPerBrokenMachineThroughRestartAndRepair) {
    TestArcade* machine = Bind("MachineA", "pc_map01_01");
    machine->SetDurability(0.1f);
    machine->ReduceDurability(1, 1);
    machine->CheckMachineStatus();
    ASSERT_EQ(Host()->BrokenDeviceCount, 1);

    // The next scene start finds it broken again from its saved durability and records it once.
    LoadScene();
    EXPECT_EQ(Host()->BrokenDeviceCount, 0);
    machine = Bind("MachineA", "pc_map01_01");
    StepFrames(10);  // the set-up's own check waits for the binding
    EXPECT_EQ(machine->CurrentStatus(), Status::Repair);
    // The value saved before the restart: 0.1 - 1 = -0.9. Negative durability is kept as it is and
    // not raised to zero.
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), -0.9f);
    EXPECT_EQ(Host()->BrokenDeviceCount, 1);
    EXPECT_EQ(Host()->BrokenDevicesRepairCosts, std::vector<float>{5.0f});
    EXPECT_FLOAT_EQ(Host()->GetSmallestRepairValue(), 5.0f);

    const int32_t repairs = QuorVella::ArcadeMachines::RepairsThisRun();
    // The wallet is at 0 here and the repair still succeeds: Repair() itself takes no money. The
    // price is charged by the pay area, which the next test covers.
    machine->Repair();
    EXPECT_EQ(Host()->BrokenDeviceCount, 0);
    EXPECT_TRUE(Host()->BrokenDevicesRepairCosts.empty());
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 50.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("DeviceDurabilitypc_map01_01", 0), 50.0f);
    EXPECT_EQ(machine->CurrentStatus(), Status::None);
    EXPECT_FALSE(Shown(machine, "RepairPin"));
    EXPECT_FALSE(Shown(machine, "BrokenEffect"));
    EXPECT_EQ(QuorVella::ArcadeMachines::RepairsThisRun(), repairs + 1);

    // A repair of a machine that is not broken leaves the list alone.
    machine->Repair();
    EXPECT_EQ(Host()->BrokenDeviceCount, 0);
    EXPECT_EQ(QuorVella::ArcadeMachines::RepairsThisRun(), repairs + 1);
}

// The paid route to a repair. The area takes 5 of the 20 in the wallet, leaving 15, and then
// triggers the same repair that other tests call directly. No partial transaction may stay open in
// the ledger once the price is fully paid.
TEST_F(MachineTest, ARepairPaidOnThePayAreaTakesItsPrice) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    machine->SetDurability(0);
    machine->CheckMachineStatus();
    ASSERT_EQ(machine->CurrentStatus(), Status::Repair);
    // The area has to finish growing before the player steps on it, so these frames come before
    // PayOn.
    StepFrames(40);  // the area grows in
    SetBalance("cash_map01", 20);
    PayOn(Area(machine));
    EXPECT_EQ(Net("cash_map01"), 15);
    EXPECT_TRUE(_ledger->PartialTransactions().Count() == 0);
    EXPECT_EQ(machine->CurrentStatus(), Status::None);
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 50.0f);
    EXPECT_EQ(Host()->BrokenDeviceCount, 0);
    EXPECT_FALSE(Area(machine)->gameObject()->activeSelf());
    EXPECT_EQ(QuorVella::CentreReportFields()["repairs"], QuorVella::ArcadeMachines::RepairsThisRun());
}

// Walks one machine through the order of the status rules. The wallet is empty at first, yet the
// buy and upgrade offers appear, so an offer does not depend on being able to pay for it.
TEST_F(MachineTest, TheStatusFollowsLevelUpgradabilityTimeOfDayAndWear) {
    TestArcade* const bought = Bind("MachineA", "pc_map01_01");
    TestArcade* const fresh = Bind("MachineB", "pc_map01_02");
    EXPECT_EQ(fresh->CurrentStatus(), Status::Buy);
    EXPECT_EQ(Area(fresh)->interactionType(), InteractionType::Buy);
    EXPECT_EQ(bought->CurrentStatus(), Status::None);
    EXPECT_FALSE(Area(bought)->gameObject()->activeSelf());

    // With unlocking by day switched off, an unbought machine offers nothing during the day and
    // its area is hidden again. The change takes effect at the next check, not when the flag is
    // set.
    Host()->IsDeviceUnlockingOnDayTime = false;
    fresh->CheckMachineStatus();
    EXPECT_EQ(fresh->CurrentStatus(), Status::None);
    EXPECT_FALSE(Area(fresh)->gameObject()->activeSelf());

    bought->night = true;
    bought->CheckMachineStatus();
    EXPECT_EQ(bought->CurrentStatus(), Status::Upgrade);
    ASSERT_TRUE(Area(bought)->gameObject()->activeSelf());
    EXPECT_EQ(Area(bought)->interactionType(), InteractionType::Upgrade);

    // Bought or upgraded this night: no further offer.
    SetBalance("cash_map01", 100);
    bought->Upgrade();
    EXPECT_EQ(bought->CurrentLevel(), 2);
    EXPECT_EQ(bought->CurrentStatus(), Status::None);
    EXPECT_FALSE(Area(bought)->gameObject()->activeSelf());

    // It is still night and the machine has already been upgraded, which alone would give no
    // offer. Wear outranks both, so the status becomes Repair.
    bought->SetDurability(-1);
    bought->CheckMachineStatus();
    EXPECT_EQ(bought->CurrentStatus(), Status::Repair);
}

// Upgrade() serves as purchase and as upgrade: from level 0 it raises the buy event, from level 1
// the upgrade event, never both for one call. Durability is refilled only when the ledger accepts
// the payment.
TEST_F(MachineTest, ABuyRaisesTheMachinesEventsAndARefusedUpgradeKeepsTheWear) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_02");
    recorder.events.clear();
    SetBalance("cash_map01", 25);
    machine->Upgrade();
    ASSERT_EQ(machine->CurrentLevel(), 1);
    ASSERT_EQ(recorder.Count("OnArcadeMachineInit"), 1);
    const auto init = std::find(recorder.events.begin(), recorder.events.end(), "OnArcadeMachineInit");
    // The payload is the customers served per minute in whole numbers, 60 / 7 = 8, the same as
    // CustomersPerMinute(7). The cast throws if the event carries a type other than int32_t.
    EXPECT_EQ(std::any_cast<int32_t>(recorder.payloads[static_cast<size_t>(init - recorder.events.begin())]),
              60 / 7);
    EXPECT_EQ(recorder.Count("NewArcadeMachineBuy"), 1);
    EXPECT_EQ(recorder.Count("MachineUpgraded"), 0);
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 50.0f);
    // The level's stars rise from the machine, and the energy manager tops up the new user.
    ASSERT_EQ(recorder.Count("GainCenterLevelExp"), 1);
    const auto stars = std::find(recorder.events.begin(), recorder.events.end(), "GainCenterLevelExp");
    const auto exp = std::any_cast<QuorVella::CenterExp>(
        recorder.payloads[static_cast<size_t>(stars - recorder.events.begin())]);
    EXPECT_EQ(exp.starAmount, 1);
    EXPECT_EQ(exp.starPos, glm::vec3(30, 0, 30));
    // MachineA has just been bought and MachineB was never bound, so there is exactly one user.
    EXPECT_EQ(Energy()->UserCount(), 1);

    // Without the price the ledger refuses: the machine keeps its wear and its level.
    machine->SetDurability(10);
    {
        Engine::LogCapture log;
        machine->Upgrade();
        StepFrames(1);
        EXPECT_TRUE(log.Contains("not enough resources"));
    }
    EXPECT_EQ(machine->CurrentLevel(), 1);
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 10.0f);

    SetBalance("cash_map01", 60);
    machine->Upgrade();
    EXPECT_EQ(machine->CurrentLevel(), 2);
    // Level 2 raises the maximum from 50 to 60, and the accepted upgrade fills the machine up to
    // the new maximum.
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 60.0f);
    EXPECT_EQ(recorder.Count("MachineUpgraded"), 1);
    EXPECT_EQ(recorder.Count("NewArcadeMachineBuy"), 1);
}

// The stat event changes the maximum at once, 50 plus 10 percent = 55, but leaves the current
// value at 50 until something resets it.
TEST_F(MachineTest, TheAbilityStatRaisesTheDurabilityAtTheNextReset) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    Stat              stat;
    stat.DeviceDurabilityPercent = 10;
    QuorVella::EventManager::Instance()->TriggerEvent("PlayerAbilityStatChanges", stat);
    EXPECT_FLOAT_EQ(machine->MaxDurability(), 55.0f);
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 50.0f);
    // The machine is not broken, so this repair touches neither the broken list nor the repair
    // counter, yet it still refills the durability. That makes it a plain way to trigger the
    // reset.
    machine->Repair();
    EXPECT_FLOAT_EQ(machine->CurrentDurability(), 55.0f);
}

// The highest level shown for a machine type is kept in the map's save, so a second machine of the
// same type at that level stays quiet.
TEST_F(MachineTest, TheBannerShowsOncePerTypeAndLevelInAMap) {
    TestArcade* const first = Bind("MachineA", "pc_map01_02");
    TestArcade* const second = Bind("MachineB", "pc_map01_03");
    auto* const       banner = first->transform()->Find("NewDevicePopUp")->gameObject();
    auto* const       other = second->transform()->Find("NewDevicePopUp")->gameObject();
    // Both banners are switched off first, so an active one afterwards can only have been opened
    // by the purchase.
    banner->SetActive(false);
    other->SetActive(false);
    SetBalance("cash_map01", 1000);
    first->Upgrade();
    ASSERT_EQ(first->CurrentLevel(), 1);
    EXPECT_TRUE(banner->activeSelf());
    const auto* const popup = banner->GetComponent<QuorVella::Scripts::Core::UI::NewDevicePopUp>();
    EXPECT_EQ(popup->deviceName.Get()->text(), "City Arcade Lv.1");
    EXPECT_EQ(popup->deviceProfit.Get()->text(), "60/MIN");  // 60 / (7 / 4), whole numbers
    // The default of -1 tells a missing entry from a saved level.
    EXPECT_EQ(_saves->MapSavedData()->GetInt("DeviceMaxLevelArcadeMachine", -1), 1);

    second->Upgrade();
    ASSERT_EQ(second->CurrentLevel(), 1);
    EXPECT_FALSE(other->activeSelf());  // the type was seen at this level in this map
}

// Two whole-number divisions in a row: seconds per token is processTime / outputAmount, then 60 is
// divided by that. 5 / 3 gives 1 and so 60 a minute. 1 / 2 gives 0, and an amount of 0 cannot
// divide at all; both must return 0. Negative input is passed through: -6 / 2 = -3 gives -20.
TEST_F(MachineTest, TheBannerRateNeverDividesByZero) {
    struct Case {
        int32_t processTime;
        int32_t outputAmount;
        int32_t perMinute;
    };
    const Case cases[] = {{7, 1, 8}, {6, 2, 20}, {5, 3, 60}, {0, 2, 0}, {7, 0, 0}, {1, 2, 0}, {-6, 2, -20}};
    for (const Case& entry : cases) {
        EXPECT_EQ(QuorVella::ArcadeMachines::TokensPerMinute(entry.processTime, entry.outputAmount),
                  entry.perMinute)
            << entry.processTime << " / " << entry.outputAmount;
    }
    EXPECT_EQ(QuorVella::ArcadeMachines::CustomersPerMinute(7), 8);
    EXPECT_EQ(QuorVella::ArcadeMachines::CustomersPerMinute(0), 0);
}

// The colour comes from the whole id: a lower-case colour name, then _token_, then two digits.
// Numbers 01, 03, 05 and 07 are accepted here, while 00, 08 and the single digit 1 fall back to
// red, as do unknown and empty ids. A rich customer gets purple whatever the id says.
TEST_F(MachineTest, TheTokenColourFollowsTheOutputId) {
    using Quorvella::Systems::Pool::PoolType;
    struct Case {
        const char* id;
        bool        rich;
        PoolType    pool;
    };
    const Case cases[] = {
        {"green_token_01", false, PoolType::GreenJeton}, {"green_token_07", false, PoolType::GreenJeton},
        {"blue_token_03", false, PoolType::BlueJeton},   {"orange_token_05", false, PoolType::OrangeJeton},
        {"orange_token_08", false, PoolType::RedJeton},  {"blue_token_00", false, PoolType::RedJeton},
        {"green_token_1", false, PoolType::RedJeton},    {"Green_token_01", false, PoolType::RedJeton},
        {"token_arcade", false, PoolType::RedJeton},     {"", false, PoolType::RedJeton},
        {"green_token_01", true, PoolType::PurpleJeton}, {"token_arcade", true, PoolType::PurpleJeton},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(QuorVella::ArcadeMachines::PoolForToken(entry.id, entry.rich), entry.pool)
            << entry.id << (entry.rich ? " (rich)" : "");
    }
}

// Tokens land 2.25 units from a reference point. Normally that is the machine, opposite its
// forward: 30 - 2.25 = 27.75 on z. For ids beginning with airhockey it is the seat, opposite its
// right: 28.8 + 2.25 = 31.05. Having airhockey later in the id does not count, and without a seat
// the machine's own rule applies.
TEST_F(MachineTest, TokensLandBeforeTheMachineOrBesideTheSeatForAirHockey) {
    TestArcade* const        machine = Bind("MachineA", "pc_map01_01");
    const Engine::Transform& own = *machine->transform();
    // The seat's local z of -1.2 puts it at 30 - 1.2 = 28.8. Its turn of 90 degrees about y makes
    // its right point to -z, which is why the expected target lies on the +z side.
    const Engine::Transform* seat = machine->SeatPosition();  // at (30, 0, 28.8), turned to face +x
    ASSERT_NE(seat, nullptr);
    struct Case {
        const char* id;
        bool        withSeat;
        glm::vec3   target;
    };
    const Case cases[] = {
        {"pc_map01_01", true, {30, 0, 30 - 2.25f}},            // against the machine's forward (+z)
        {"airhockey_map01_01", true, {30, 0, 28.8f + 2.25f}},  // against the seat's right (-z)
        {"airhockey_map01_01", false, {30, 0, 30 - 2.25f}},
        {"map01_airhockey", true, {30, 0, 30 - 2.25f}},
    };
    for (const Case& entry : cases) {
        const glm::vec3 target =
            QuorVella::ArcadeMachines::DropTarget(entry.id, own, entry.withSeat ? seat : nullptr);
        EXPECT_NEAR(target.x, entry.target.x, 1e-4) << entry.id;
        EXPECT_NEAR(target.y, entry.target.y, 1e-4) << entry.id;
        EXPECT_NEAR(target.z, entry.target.z, 1e-4) << entry.id;
    }
}

// The tokens fall at 1.75, 3.5, 5.25 and 7 s. The steps add up to 1.7, 1.8, 6.9 and 7.2 s, so each
// check sits just before or just after a drop: none, one, three, then four with the play over.
TEST_F(MachineTest, APlayDropsATokenEveryPlayTimeShareAndWearsTheMachineEvenWhenCancelled) {
    // Level 1: a play of 7 s drops its 4 tokens one every 7 / 4 s.
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    machine->GrantEnergy(100);
    const int32_t dropped = QuorVella::ArcadeMachines::TokensDroppedThisRun();
    // A fixed seed makes draws from Engine::Random repeat from run to run. The checks below still
    // use ranges and not exact values.
    Engine::Random::InitState(1);
    // The play runs on across frames, so the task is let go here and the test drives it by
    // stepping time.
    machine->StartWorking(true, false).Forget();
    StepSeconds(1.7);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped);
    StepSeconds(0.1);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 1);
    StepSeconds(5.1);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 3);
    EXPECT_TRUE(machine->IsWorking());
    StepSeconds(0.3);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 4);
    EXPECT_FALSE(machine->IsWorking());
    // Green tokens of the machine's output id, landed around the point before it.
    StepSeconds(1.5);
    EXPECT_EQ(Registry()->GetTokensCount(), 4);
    const Collectables::Token* const token =
        Registry()->GetTokenFromType(Quorvella::Systems::Pool::PoolType::GreenJeton);
    ASSERT_NE(token, nullptr);
    // Tokens scatter around the drop target, so the position is checked with a tolerance of 0.55
    // and not exactly.
    EXPECT_NEAR(token->transform()->position().x, 30.0f, 0.55f);
    EXPECT_NEAR(token->transform()->position().z, 30.0f - 2.25f, 0.55f);
    // One play costs between 0.2 and 2 durability, which leaves 48 to 49.8 of the 50.
    EXPECT_LE(machine->CurrentDurability(), 50.0f - 0.2f);
    EXPECT_GE(machine->CurrentDurability(), 50.0f - 2.0f);

    // Cancelled during its second wait: quiet, one token, and the wear still applies.
    const float        before = machine->CurrentDurability();
    Engine::LogCapture log;
    machine->StartWorking(true, false).Forget();
    // Two seconds is past the first drop at 1.75 s and before the second at 3.5 s, so the
    // cancelled play adds exactly one token to the earlier four.
    StepSeconds(2);
    machine->CancelCts();
    StepSeconds(1);
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 5);
    EXPECT_LT(machine->CurrentDurability(), before);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(QuorVella::CentreReportFields()["tokens_dropped"], dropped + 5);
}

// A rich play follows its own timetable: one token at the start and one each second after it, so
// the sixteenth falls at 15 s and 15.5 s is enough. No energy is granted in this test, so
// StartWorking does not itself ask for any.
TEST_F(MachineTest, ARichCustomerGetsSixteenTokensTheFirstAtOnceAndTheNextAfterACancel) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    const int32_t     dropped = QuorVella::ArcadeMachines::TokensDroppedThisRun();
    machine->StartWorking(true, true).Forget();
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 1);
    StepSeconds(15.5);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 16);
    EXPECT_FALSE(machine->IsWorking());
    StepSeconds(1.5);
    EXPECT_EQ(Registry()->GetTokensCount(), 16);
    EXPECT_NE(Registry()->GetTokenFromType(Quorvella::Systems::Pool::PoolType::PurpleJeton), nullptr);

    // A cancel during the one-second wait lets the next token fall, then the drop stops.
    machine->StartWorking(true, true).Forget();
    StepSeconds(0.5);
    machine->CancelCts();
    StepSeconds(3);
    // The sixteen from the full play, one at the start of the second play and one at the end of
    // the wait that was cancelled: 18. An ordinary play differs here, as its cancelled wait drops
    // nothing.
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 18);
    EXPECT_FALSE(machine->IsWorking());
}

// Takes the store through empty, filled, drained and filled again. What matters is the change
// between empty and not empty: the pin, the material and the available event follow that change
// and not every grant or spend.
TEST_F(MachineTest, TheMachinesOwnEnergyStoreShutsItDownAndBringsItBack) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    // Never filled: empty, in the unpowered look, not available.
    EXPECT_FALSE(machine->HasEnergy());
    EXPECT_FALSE(machine->IsAvailable());
    EXPECT_TRUE(Shown(machine, "NoEnergyPin"));
    const auto* const renderer =
        machine->transform()->Find("Model")->gameObject()->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), machine->DeviceMeshes()->BrokenMaterial);

    // Grants of zero or less are ignored, so neither may bring the machine out of its empty state.
    machine->GrantEnergy(0);
    machine->GrantEnergy(-3);
    EXPECT_FALSE(machine->HasEnergy());
    machine->SpendEnergy(1);  // ignored while empty
    EXPECT_FLOAT_EQ(machine->CurrentEnergyAmount(), 0);

    recorder.events.clear();
    machine->GrantEnergy(4);
    EXPECT_TRUE(machine->IsAvailable());
    EXPECT_FALSE(Shown(machine, "NoEnergyPin"));
    EXPECT_EQ(renderer->sharedMaterial(), machine->DeviceMeshes()->DefaultMaterial);
    EXPECT_EQ(recorder.Count("OnArcadeMachineAvailable"), 1);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("DeviceEnergypc_map01_01", -1), 4);
    // Now holds 5, which the spend further down relies on to reach exactly zero.
    machine->GrantEnergy(1);
    EXPECT_EQ(recorder.Count("OnArcadeMachineAvailable"), 1);  // it was not empty

    // Spending to exactly 0 shuts it down once, and a running play with it.
    machine->consumption = 2.5f;
    machine->StartWorking(true, false).Forget();
    // The argument is seconds, not an amount: 2 s at 2.5 per second takes all 5.
    machine->SpendEnergy(2);
    EXPECT_FLOAT_EQ(machine->CurrentEnergyAmount(), 0);
    EXPECT_TRUE(Shown(machine, "NoEnergyPin"));
    EXPECT_EQ(renderer->sharedMaterial(), machine->DeviceMeshes()->BrokenMaterial);
    // The shutdown cancels the running play, and the play needs a moment of frame time to wind up
    // before IsWorking turns false.
    StepFrames(2);
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_FALSE(machine->IsAvailable());
    // The pin is hidden by hand so that a second shutdown would give itself away by showing it
    // again.
    Engine::GameObject::Find("MachineA/NoEnergyPin")->SetActive(false);
    machine->SpendEnergy(2);
    EXPECT_FALSE(Shown(machine, "NoEnergyPin"));  // not shut down a second time

    // Filled again by day, it serves again.
    machine->GrantEnergy(3);
    EXPECT_TRUE(machine->IsAvailable());
}

// A customer of the queue takes the real machine, sits and plays; when the machine's own energy
// runs dry under him, its no-energy state takes him off the seat and he walks home angry.
TEST_F(MachineTest, AMachineRunningDryUnderASeatedCustomerSendsHimHomeAngry) {
    // The entrance serves as the customer's starting point, the end of the queue and his home, so
    // an angry walk home leads back here. The floor has to be built before he is activated, as his
    // agent walks on it.
    constexpr glm::vec3           entrance{30, 0, 45};
    Engine::NavMeshSurface* const floor =
        Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
    floor->AddRectangle({30, 0, 30}, {40, 40});
    floor->BuildNavMesh();
    Engine::GameObject* const queue = Engine::GameObject::Create("Queue");
    queue->transform()->set_position({30, 0, 36});  // the head of the line, before the machine
    queue->AddComponent<Queue::DeviceQueue>()->AssignCustomerLimitPos(entrance);
    // Static state that an earlier test may have left at night, so it is set here and not assumed.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    EventRecorder moods;
    QuorVella::EventManager::Instance()->AddListener("WhenCustomerHappy", &moods);
    QuorVella::EventManager::Instance()->AddListener("WhenCustomerAngry", &moods);
    auto config = std::make_shared<AI::NpcConfig>();
    config->homePoint = entrance;
    config->speed = 6;
    Engine::GameObject* const body = Engine::GameObject::Create("Customer");
    // The body stays inactive while its components and configuration are put in place, so they
    // first become active with npcConfig already set.
    body->SetActive(false);
    body->transform()->set_position(entrance);
    body->AddComponent<Engine::NavMeshAgent>();
    auto* const customer = body->AddComponent<Customers::CenterCustomer>();
    customer->npcConfig = config;
    body->SetActive(true);
    customer->SetHomePoint(entrance);
    customer->StartAction();

    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    machine->GrantEnergy(50);  // available: it announces itself to the queue
    // The queue hands the machine over, he walks to it and sits. That takes an unknown number of
    // frames, so the test waits for the result with a limit of 20 s.
    ASSERT_TRUE(StepUntilTrue([&] { return machine->GetActiveCustomer() == customer; }, 20));
    ASSERT_TRUE(customer->IsPlaying);
    EXPECT_EQ(moods.Count("WhenCustomerHappy"), 1);

    // A level's own use is 0 without the energy settings, and spending would then take nothing. At
    // 1 per second, spending as many seconds as there is energy drains it to exactly zero.
    machine->consumption = 1;
    machine->SpendEnergy(machine->CurrentEnergyAmount());
    EXPECT_FALSE(machine->HasEnergy());
    // The seat is freed within the SpendEnergy call, before any frame runs. His mood and his walk
    // home need the time stepped below.
    EXPECT_EQ(machine->GetActiveCustomer(), nullptr);
    StepSeconds(2.5);
    EXPECT_EQ(moods.Count("WhenCustomerAngry"), 1);
    EXPECT_FALSE(customer->IsPlaying);
    EXPECT_TRUE(customer->CanReturnHomeForWalk || customer->CanReturnHome);
    EXPECT_FALSE(machine->IsWorking());
    // The event manager was given the address of a local recorder that ends with this function, so
    // both registrations are taken back here.
    QuorVella::EventManager::Instance()->RemoveListener("WhenCustomerHappy", &moods);
    QuorVella::EventManager::Instance()->RemoveListener("WhenCustomerAngry", &moods);
}

// Covers the two hooks of the day cycle. Night cuts a play short, clears the bought-or-upgraded
// mark and offers an upgrade; day withdraws the offer and hides the area.
TEST_F(MachineTest, TheNightEndsARunningDropAndOffersOneUpgradeTheDayTakesBack) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    TestArcade* const fresh = Bind("MachineB", "pc_map01_02");
    SetBalance("cash_map01", 25);
    fresh->Upgrade();
    // A purchase sets the same mark as an upgrade, which would block a further offer until the
    // night start clears it.
    ASSERT_TRUE(fresh->IsUpgraded());
    machine->GrantEnergy(100);
    const int32_t dropped = QuorVella::ArcadeMachines::TokensDroppedThisRun();
    machine->StartWorking(true, false).Forget();
    StepSeconds(1.8);  // the first token of four, 1.75 s into the play
    ASSERT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 1);

    Engine::LogCapture log;
    // The flags change before the hook fires, because the machine works out its status inside the
    // hook and asks IsOnDay while doing so.
    machine->night = true;
    fresh->night = true;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    // Long enough for the remaining three tokens, due by 7 s, to fall if the play had not been
    // cut.
    StepSeconds(10);
    EXPECT_EQ(QuorVella::ArcadeMachines::TokensDroppedThisRun(), dropped + 1);
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_LT(machine->CurrentDurability(), 50.0f);  // the cut play still wore it
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    // Bought by day, it may be upgraded this night: the night start cleared the mark.
    EXPECT_FALSE(fresh->IsUpgraded());
    EXPECT_EQ(fresh->CurrentStatus(), Status::Upgrade);
    EXPECT_EQ(machine->CurrentStatus(), Status::Upgrade);

    machine->night = false;
    fresh->night = false;
    QuorVella::DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(fresh->CurrentStatus(), Status::None);
    EXPECT_FALSE(Area(fresh)->gameObject()->activeSelf());
    // A disabled machine hears neither hook.
    machine->set_enabled(false);
    // If the machine still listened, night would give it the Upgrade status it got earlier.
    // Staying at None shows that disabling it took it off the hook.
    machine->night = true;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    EXPECT_EQ(machine->CurrentStatus(), Status::None);
}

// A machine counts as an energy user from level 1 on, and binding an unbought one adds none.
// Breaking stops its use and repair allows it again, each time telling the subscribers.
TEST_F(MachineTest, BoughtMachinesJoinTheEnergyManagerAndUseTheirLevelsShare) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    Bind("MachineB", "pc_map01_02");  // not bought: not a user
    EXPECT_EQ(Energy()->UserCount(), 1);
    int changes = 0;
    machine->OnCanUseEnergyStateUpdate().Subscribe([&changes](QuorVella::IEnergyUser*) { ++changes; });
    machine->SetDurability(0);
    machine->CheckMachineStatus();
    EXPECT_FALSE(machine->CanUseEnergy());
    EXPECT_EQ(changes, 1);
    machine->Repair();
    EXPECT_TRUE(machine->CanUseEnergy());
    // A lower bound, since a repair may announce the state more than once; the test needs at least
    // one notice after the break.
    EXPECT_GE(changes, 2);
    // Without the energy settings (no remote configuration here) a level uses nothing.
    EXPECT_FLOAT_EQ(machine->ConsumptionForEachSec(), 0.0f);
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

// Uses the real map prefabs in place of the hand-written machine JSON, so it checks that their
// references are filled in. The component is fetched as the plain ArcadeMachines type, because the
// prefabs do not carry TestArcade.
TEST_F(MachineTest, TheMapsMachinePrefabsOfferTheirBuyAndShowTheirBanner) {
    LoadMap(R"({"prefab": "Maps/ArcadeMachine", "name": "Arcade", "transform": {"position": [10, 0, 10]}},
               {"prefab": "Maps/RacingMachine", "name": "Racing", "transform": {"position": [20, 0, 10]}},
               {"prefab": "Maps/TwoPlayerMachine", "name": "Duo", "transform": {"position": [30, 0, 10]}})");
    // Has to be on before the entities are initialized below, since a machine takes its first
    // status during that step and would otherwise make no offer by day.
    Host()->IsDeviceUnlockingOnDayTime = true;
    for (const auto& [object, id] : {std::pair{"Arcade", "pc_map01_02"}, std::pair{"Racing", "pc_map01_04"},
                                     std::pair{"Duo", "pc_map01_07"}}) {
        Engine::GameObject* const owner = Engine::GameObject::Find(object);
        ASSERT_NE(owner, nullptr) << object;
        auto* const entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_ledger->PavroEntitiesData().At(id));
        entity->Initialize(nullptr, _ledger);
        auto* const machine = owner->GetComponent<QuorVella::ArcadeMachines>();
        ASSERT_NE(machine, nullptr) << object;
        EXPECT_TRUE(machine->IsInitialized()) << object;
        EXPECT_NE(machine->DeviceMeshes(), nullptr) << object;
        EXPECT_NE(machine->SeatPosition(), nullptr) << object;
    }
    auto* const arcade = Engine::GameObject::Find("Arcade")->GetComponent<QuorVella::ArcadeMachines>();
    EXPECT_EQ(arcade->CurrentStatus(), Status::Buy);
    // Stricter than the area's own flag: its parents in the prefab must be active as well for the
    // player to reach it.
    ASSERT_TRUE(arcade->InteractionArea()->gameObject()->activeInHierarchy());
    SetBalance("cash_map01", 25);
    arcade->Upgrade();
    EXPECT_EQ(arcade->CurrentLevel(), 1);
    auto* const banner = arcade->transform()->Find("NewDevicePopUp")->gameObject();
    EXPECT_TRUE(banner->activeSelf());
    // The banner must follow this machine's transform, a reference that is set inside the prefab.
    EXPECT_EQ(banner->GetComponent<QuorVella::Scripts::Core::UI::NewDevicePopUp>()->targetTra.Get(),
              arcade->transform());
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

// The machine's reports, over the analytics catalogue and the live-ops service.
class MachineAnalyticsTest : public MachineTest {
protected:
    void SetUp() override {
        // Like the saves flag, this is read during the base set-up and has to come before it.
        _withAnalytics = true;
        MachineTest::SetUp();
    }
    // Steps until the sent reports have arrived, then returns those with the given name. Earlier
    // reports are included, so a later call can show that nothing new was added.
    std::vector<TestSupport::SentAnalytics> Arrived(const char* name) const {
        _analytics->StepUntilArrived();
        return _analytics->LiveOps(name);
    }
};

// Unlocks and upgrades are counted apart and also reported as a sum. With 4 unlocks and 3 upgrades
// saved, the purchase makes 5 + 3 = 8, and the upgrade after it makes 5 + 4 = 9. The
// deviceUnlocked report carries the sum as progressCount, while unlockProgression gives both
// figures.
TEST_F(MachineAnalyticsTest, AFifthUnlockWithThreeSavedUpgradesCountsEightAndTheNextUpgradeNine) {
    // Stored as int32_t explicitly, so the saved value has a fixed type that does not depend on
    // how the literal is read.
    _saves->PlayerData()->SetData("UnlockProgressData", int32_t{4});
    _saves->PlayerData()->SetData("UpgradeProgressData", int32_t{3});
    QuorVella::DayNightCycle::DayCounter = 2;
    Engine::WallClock::SetUtcNowMs(1767225601234);
    TestArcade* const machine = Bind("MachineA", "pc_map01_02");
    SetBalance("cash_map01", 25);
    machine->Upgrade();
    ASSERT_EQ(machine->CurrentLevel(), 1);

    const auto unlocked = Arrived("deviceUnlocked");
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].properties, (Properties{{"deviceId", "pc_map01_02"},
                                                  {"dayState", "Day"},
                                                  {"progressCount", "8"},
                                                  {"numberOfDay", "2"},
                                                  {"prestigeLevel", "0"},
                                                  {"mapId", "map01"}}));
    const auto progression = Arrived("unlockProgression");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].properties, (Properties{{"progressCount", "5"},
                                                     {"totalProgressCount", "8"},
                                                     {"timeStamp", "1767225601234"},
                                                     {"numberOfDay", "2"},
                                                     {"prestigeLevel", "0"},
                                                     {"mapId", "map01"}}));
    // The prestige level is read only: a map without one keeps none.
    std::optional<QuorVella::SaveValue> prestige;
    // The report showed prestige level 0 for a map that has none. Building it must not write that
    // default back into the save.
    EXPECT_FALSE(_saves->MapSavedData()->GetData("PrestigeLevel", prestige));

    // The upgrade counts one more of both, with the new level; a prestiged map says so.
    _saves->MapSavedData()->SetData("PrestigeLevel", int32_t{1});
    // The machine's own night flag stays false, yet the report says Night: the dayState text comes
    // from this static and not from IsOnDay.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    SetBalance("cash_map01", 60);
    machine->Upgrade();
    ASSERT_EQ(machine->CurrentLevel(), 2);
    const auto upgraded = Arrived("deviceUpgrade");
    ASSERT_EQ(upgraded.size(), 1u);
    EXPECT_EQ(upgraded[0].properties, (Properties{{"deviceId", "pc_map01_02"},
                                                  {"deviceLevel", "2"},
                                                  {"totalProgressCount", "9"},
                                                  {"dayState", "Night"},
                                                  {"numberOfDay", "2"},
                                                  {"prestigeLevel", "1"},
                                                  {"mapId", "map01"}}));
    const auto upgradeProgression = Arrived("upgradeProgression");
    ASSERT_EQ(upgradeProgression.size(), 1u);
    // Checks the upgrade count alone, 3 + 1 = 4, next to the sum of 9.
    EXPECT_EQ(upgradeProgression[0].properties[0],
              (std::pair<std::string, std::string>{"progressCount", "4"}));
    EXPECT_EQ(upgradeProgression[0].properties[1],
              (std::pair<std::string, std::string>{"totalProgressCount", "9"}));
    EXPECT_EQ(Arrived("deviceUnlocked").size(), 1u);
}

// The break time is stored when the machine breaks and sent again with the repair, so the two
// reports can be matched. These stamps are in whole seconds, 1767225605000 ms / 1000 = 1767225605,
// unlike the progression stamp above, which stays in milliseconds.
TEST_F(MachineAnalyticsTest, ABreakReportsItsTimeAndOnlyARecordedBreakReportsItsRepair) {
    Engine::WallClock::SetUtcNowMs(1767225605000);
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    SetBalance("cash_map01", 30);
    machine->SetDurability(0);
    machine->CheckMachineStatus();
    ASSERT_EQ(machine->CurrentStatus(), Status::Repair);
    const auto broken = Arrived("deviceBroken");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].properties, (Properties{{"deviceId", "pc_map01_01"},
                                                {"deviceLevel", "1"},
                                                {"moneyInWallet", "30"},
                                                {"deviceBrokenTimeStamp", "1767225605"}}));

    // One minute later, so the repair report has to show two different times: the stored one for
    // the break and the current one for the repair.
    Engine::WallClock::SetUtcNowMs(1767225665000);
    machine->Repair();
    machine->Repair();  // not broken any more: no second report
    const auto repaired = Arrived("deviceRepair");
    ASSERT_EQ(repaired.size(), 1u);
    // The wallet still holds 30, because calling Repair() directly charges nothing.
    EXPECT_EQ(repaired[0].properties, (Properties{{"deviceId", "pc_map01_01"},
                                                  {"deviceLevel", "1"},
                                                  {"deviceBrokenTimeStamp", "1767225605"},
                                                  {"deviceRepairTimeStamp", "1767225665"},
                                                  {"moneyInWallet", "30"},
                                                  {"dayState", "Day"}}));
}

// With 4 in store and 2.5 used per second, the first second leaves 1.5 and sends nothing. The next
// asks for more than is left and empties the store, which sends the one report. The third finds it
// empty and is ignored.
TEST_F(MachineAnalyticsTest, RunningOutOfEnergyReportsTheShutdownOnce) {
    TestArcade* const machine = Bind("MachineA", "pc_map01_01");
    QuorVella::DayNightCycle::DayCounter = 3;
    Engine::WallClock::SetUtcNowMs(1767225609876);
    machine->GrantEnergy(4);
    machine->consumption = 2.5f;
    machine->SpendEnergy(1);
    EXPECT_TRUE(Arrived("deviceShutDown").empty());
    machine->SpendEnergy(1);
    machine->SpendEnergy(1);  // ignored while empty
    const auto shutDown = Arrived("deviceShutDown");
    ASSERT_EQ(shutDown.size(), 1u);
    EXPECT_EQ(shutDown[0].properties, (Properties{{"deviceId", "pc_map01_01"},
                                                  {"mapId", "map01"},
                                                  {"numberOfDay", "3"},
                                                  {"timestamp", "1767225609876"}}));
}

}  // namespace
}  // namespace CentreTests
