/*
 * Plays second seats and vending machines against a real ledger and a scene built from the map's
 * prefabs, with time stepped by hand. The seed text is made first, the fixture starts the ledger
 * from it and loads the scene, and a test then binds scene objects to ledger entities before it
 * uses them. From there a test starts work or changes energy, durability, money or the time of
 * day, and reads the result from the wallet, the token registry, the vending list and the recorded
 * events. Run-wide totals are mostly compared with a reading taken at the start of the test.
 */
#include "centre/CentreReport.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/IService.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "centre/devices/ServiceStatus.h"
#include "centre/devices/VendingMachines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/DayNightCycle.h"
#include "tests/centre/TokenFixture.h"

#include <any>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {
namespace {

using QuorVella::ArcadeMachines;
using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;
using QuorVella::SecondSeatArcadeMachines;
using QuorVella::VendingMachines;
using Quorvella::Systems::Pool::PoolType;

// The real ledger configuration with, already bought: an air-hockey table of green_token_06 and
// its seat, City's two-player machine and its seat, and a vending machine at level 2 that pays 30;
// vending_map01_01 keeps the type's cash prices.
std::string SeatAndVendingSeed() {
    // Parsing throws when the file can't be opened or isn't valid JSON, so a wrong content
    // directory shows up here and not as a missing entity later.
    std::ifstream  file(std::string(ARCADE_CONTENT_DIR) + "/backend/ledger/config.json");
    nlohmann::json seed = nlohmann::json::parse(file);
    // This is a copy by value, so the edits below leave the two-player definition, which
    // pc_map01_07 uses, as it was.
    nlohmann::json hockey = seed["definitions"]["map01_two_player_machine"];
    for (nlohmann::json& level : hockey["config"]["levels"]) {
        // Green tokens let a test tell the air-hockey seat's drops from those of the other pair,
        // which come from the orange pool.
        level[0]["output"]["id"] = "green_token_06";
    }
    seed["definitions"]["map01_airhockey"] = hockey;
    // The levels array counts from 0, so index 1 is level 2, the level at which vending_map01_03
    // starts below.
    seed["definitions"]["map01_vending_machine"]["config"]["levels"][1][0]["output_amount"] = 30;
    nlohmann::json& instances = seed["instances"];
    instances["airhockey_map01_01"] = {{"entity_type", "map01_airhockey"}, {"initial_level", 1}};
    instances["airhockey_map01_01_seat"] = {{"entity_type", "map01_second_seat"},
                                            {"initial_level", 1},
                                            {"extra_properties", {{"follows", "airhockey_map01_01"}}}};
    instances["pc_map01_07"] = {{"entity_type", "map01_two_player_machine"}, {"initial_level", 1}};
    // Only the starting level is set here; whatever else the configuration says about this seat
    // stays, unlike the instances above, which are written whole.
    instances["pc_map01_07_seat"]["initial_level"] = 1;
    instances["vending_map01_03"] = {{"entity_type", "map01_vending_machine"}, {"initial_level", 2}};
    // The shipped vending_map01_01 is upgraded to level 2 for gems; these tests pay its cash price.
    instances["vending_map01_01"].erase("levels");
    return seed.dump();
}

// The token map with green and orange pools, the device queue and the vending list, two
// two-player machines each with a seat spawned apart (as the map builds them) and two vending
// machines, all from the map's prefabs.
class SeatAndVendingTest : public TokenFixture {
protected:
    void SetUp() override {
        // Both members are set ahead of the base SetUp, which brings up the saves and the ledger;
        // set after it, they would come too late for this test.
        _withSaves = true;
        _ledgerSeed = SeatAndVendingSeed();
        TokenFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        CreateMapEntities();
        // The time of day is a static value and not part of the fixture, so it is set here and not
        // taken for granted.
        DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;
        TokenMapOptions options;
        options.poolSize = 20;
        nlohmann::json scene = TokenScene(R"(
  {"prefab": "Maps/TwoPlayerMachine", "name": "Hockey", "transform": {"position": [30, 0, 30]}},
  {"prefab": "Maps/SecondSeat", "name": "HockeySeat", "transform": {"position": [40, 0, 30]}},
  {"prefab": "Maps/TwoPlayerMachine", "name": "Duo", "transform": {"position": [30, 0, 50]}},
  {"prefab": "Maps/SecondSeat", "name": "DuoSeat", "transform": {"position": [40, 0, 50]}},
  {"prefab": "Maps/VendingMachine", "name": "Snacks", "transform": {"position": [60, 0, 30]}},
  {"prefab": "Maps/VendingMachine", "name": "Drinks", "transform": {"position": [60, 0, 50]}},
  {"name": "Queue", "components": [{"type": "DeviceQueue"}]},
  {"name": "ServiceStatus", "components": [{"type": "ServiceStatus"}]})",
                                          options);
        for (nlohmann::json& root : scene["objects"]) {
            if (root.value("name", "") != "GameManager") {
                continue;
            }
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") != "PoolManager") {
                    continue;
                }
                for (const auto& [colour, type] : {std::pair{"Green", 3}, std::pair{"Orange", 5}}) {
                    // On the second pass back() is the green pool added by the first. That does no
                    // harm, because the name, the type and the template reference are all written
                    // anew. The copy is taken before push_back, which may move the array's
                    // elements.
                    nlohmann::json    pool = child["children"].back();  // the purple pool, recoloured
                    const std::string name = std::string(colour) + "JetonPool";
                    pool["name"] = name;
                    pool["components"][0]["fields"]["poolType"] = type;
                    // The copied reference still names the template of the pool it was copied
                    // from, so it has to be pointed at the copy's own.
                    pool["components"][0]["fields"]["poolObject"]["ref"] =
                        "GameManager/PoolManager/" + name + "/Template";
                    child["children"].push_back(pool);
                    // The pool manager's list needs its own entry for the new pool, with the same
                    // number as the pool's poolType.
                    child["components"][0]["fields"]["typeHolder"].push_back(
                        {{"type", type},
                         {"holder",
                          {{"ref", "GameManager/PoolManager/" + name}, {"component", "JetonPool"}}}});
                }
            }
        }
        // The edited scene has to be on disk before the load, and the lookup of ServiceStatus
        // further down needs the objects that the load creates.
        WriteContent("scenes/centre.json", scene.dump());
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        Host()->IsDeviceUnlockingOnDayTime = true;
        Host()->IsDeviceUnlockingOnNight = true;
        General::GameAssets::Instance()->serviceStatus.Reset(
            Engine::GameObject::Find("ServiceStatus")->GetComponent<QuorVella::ServiceStatus>());
        for (const char* event : {"OnArcadeMachineAvailable", "OnVendingMachineAvailable",
                                  "OpenNewVendingMachine", "UpgradeMachine", "NewMachineOpened"}) {
            QuorVella::EventManager::Instance()->AddListener(event, &recorder);
        }
        // Starting from nothing lets the tests compare the wallet with plain amounts, such as 30
        // after one serve.
        SetBalance("cash_map01", 0);
    }

    template <class T>
    T* Bind(const char* object, const std::string& entityId) {
        // The scene gives only the prefab; its ledger identity comes from here. The name must
        // exist in the scene and the id in the ledger. The data is set before Initialize, so the
        // entity starts up already knowing its level and properties.
        Engine::GameObject* const owner = Engine::GameObject::Find(object);
        auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_ledger->PavroEntitiesData().At(entityId));
        entity->Initialize(nullptr, _ledger);
        return owner->GetComponent<T>();
    }
    // The machine and its seat, bound in the map's order (seats after their machines).
    std::pair<ArcadeMachines*, SecondSeatArcadeMachines*> BindPair(const char* machine, const char* seat,
                                                                   const std::string& id) {
        // The seat's id is built from the machine's: airhockey_map01_01 gives
        // airhockey_map01_01_seat, the name used in the seed.
        auto* const main = Bind<ArcadeMachines>(machine, id);
        return {main, Bind<SecondSeatArcadeMachines>(seat, id + "_seat")};
    }
    // Times the seat announced itself since the recorder was last cleared.
    int SeatAnnouncements(const SecondSeatArcadeMachines* seat) const {
        int count = 0;
        // The events and payloads of the recorder run in parallel, one payload for each event, so
        // a test that clears one must clear the other. The pointer form of any_cast gives null for
        // another payload type and doesn't throw. The seat is cast to IService so that both sides
        // compare the same base pointer.
        for (size_t i = 0; i < recorder.events.size(); ++i) {
            const auto* const payload = std::any_cast<QuorVella::IService*>(&recorder.payloads[i]);
            count += recorder.events[i] == "OnArcadeMachineAvailable" && payload != nullptr &&
                             *payload == static_cast<const QuorVella::IService*>(seat)
                         ? 1
                         : 0;
        }
        return count;
    }
    static QuorVella::ServiceStatus* Vending() { return General::GameAssets::Instance()->ServiceStatus(); }
    // Money signs floating under the machine's sign parent (the template stays hidden).
    static int SignsShown(const char* machine) {
        // The signs are direct children of MoneySigns, and counting the active ones leaves out the
        // hidden template.
        Engine::Transform* const parent = Engine::GameObject::Find(machine)->transform()->Find("MoneySigns");
        int                      shown = 0;
        for (int i = 0; i < parent->childCount(); ++i) {
            shown += parent->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }

    EventRecorder recorder;
};

// Each case binds its own pair and drops into its own pool, so the token found at the end can't be
// one left by the other case. For Duo the seat stands at z 50 and its child at 49, which puts the
// landing point, 47.75, 1.25 before the child.
TEST_F(SeatAndVendingTest, ASeatFindsItsMachineAndDropsThatMachinesTokensBesideItself) {
    struct Case {
        const char* machine;
        const char* seat;
        const char* id;
        PoolType    pool;
        glm::vec3   target;  // where the tokens land
    };
    // The seat's Seat child stands at z - 1 facing +z: an air-hockey seat drops on its right (+x),
    // the mirror of the main seat's side; any other seat before itself (against its forward).
    const Case cases[] = {
        {"Hockey", "HockeySeat", "airhockey_map01_01", PoolType::GreenJeton, {40 + 2.25f, 0, 29}},
        {"Duo", "DuoSeat", "pc_map01_07", PoolType::OrangeJeton, {40, 0, 50 - 2.25f}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.id);
        auto [machine, seat] = BindPair(entry.machine, entry.seat, entry.id);
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->MainMachine(), machine);
        EXPECT_EQ(machine->SecondSeat(), seat);
        EXPECT_EQ(seat->DeviceMeshes(), machine->DeviceMeshes());
        machine->GrantEnergy(100);
        // These totals also grow with the other case's play, so the checks below use the
        // difference from here.
        const int32_t      plays = SecondSeatArcadeMachines::PlaysThisRun();
        const int32_t      dropped = ArcadeMachines::TokensDroppedThisRun();
        // Capturing starts before the play, so an error logged at any moment of it is counted.
        Engine::LogCapture log;
        seat->StartWorking(true, false).Forget();
        StepSeconds(1.9f);  // the machine's level 1: 8 s for 4 tokens, one every 2 s
        EXPECT_EQ(ArcadeMachines::TokensDroppedThisRun(), dropped);
        // 1.9 and 6.3 make 8.2 s, just past the end of the 8 s play, so all four tokens are out
        // and the seat is free again.
        StepSeconds(6.3f);
        EXPECT_EQ(ArcadeMachines::TokensDroppedThisRun(), dropped + 4);
        EXPECT_FALSE(seat->IsWorking());
        // The extra time lets the last token come to rest before its position is read; the
        // tolerance of 0.55 leaves room for scatter around the target.
        StepSeconds(1.5f);
        const Collectables::Token* const token = Registry()->GetTokenFromType(entry.pool);
        ASSERT_NE(token, nullptr);
        EXPECT_NEAR(token->transform()->position().x, entry.target.x, 0.55f);
        EXPECT_NEAR(token->transform()->position().z, entry.target.z, 0.55f);
        EXPECT_EQ(SecondSeatArcadeMachines::PlaysThisRun(), plays + 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    }
    EXPECT_EQ(QuorVella::CentreReportFields()["second_seat_plays"], 2);
}

TEST_F(SeatAndVendingTest, ASeatIsAnnouncedOnlyByDayWhileItsMachineWorksAndHasEnergy) {
    auto [machine, seat] = BindPair("Hockey", "HockeySeat", "airhockey_map01_01");
    // These frames let the announcements made while starting up pass, so the count below begins at
    // zero.
    StepFrames(4);
    recorder.events.clear();
    recorder.payloads.clear();
    seat->CheckMachineStatus();
    EXPECT_EQ(SeatAnnouncements(seat), 0) << "the machine has no energy yet";
    EXPECT_FALSE(seat->IsAvailable());

    // Nobody calls CheckMachineStatus on the seat here; the announcement has to come through the
    // machine.
    machine->GrantEnergy(50);  // energy back: the machine asks its seat too
    EXPECT_EQ(SeatAnnouncements(seat), 1);
    EXPECT_TRUE(seat->IsAvailable());

    // Only the state changes, with no night event raised, so the count can stay at 1 only because
    // the check itself reads the time of day.
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    seat->CheckMachineStatus();
    EXPECT_EQ(SeatAnnouncements(seat), 1) << "not at night";
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;

    machine->ReduceDurability(1000, 1000);
    seat->CheckMachineStatus();
    EXPECT_EQ(SeatAnnouncements(seat), 1) << "not while the machine is broken";

    // The device queue hands the seat out but keeps only arcade machines for rich customers.
    auto* const queue = Engine::GameObject::Find("Queue")->GetComponent<Queue::DeviceQueue>();
    machine->Repair();
    StepFrames(2);
    EXPECT_GE(SeatAnnouncements(seat), 2);
    // The Hockey machine is the one known machine: its seat isn't counted, and Duo was never
    // bound. The free services include both the machine and its seat.
    EXPECT_EQ(queue->KnownMachines(), 1u);
    EXPECT_GE(queue->FreeServices(), 2u);
}

TEST_F(SeatAndVendingTest, TheNightDoesNotCutASeatsPlayShortButEndsTheMachines) {
    auto [machine, seat] = BindPair("Duo", "DuoSeat", "pc_map01_07");
    machine->GrantEnergy(100);
    const int32_t dropped = ArcadeMachines::TokensDroppedThisRun();
    seat->StartWorking(true, false).Forget();
    machine->StartWorking(true, false).Forget();
    StepSeconds(2.1f);  // one token each, 2 s into their plays
    ASSERT_EQ(ArcadeMachines::TokensDroppedThisRun(), dropped + 2);
    // The state is changed before the event is raised, so a listener that reads it already finds
    // night.
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    DayNightCycle::OnNightStart.Invoke();
    // The seat has 5.9 s of its 8 s play left, so 13 s is ample. Its tokens at 4, 6 and 8 s make
    // the three expected; had the machine gone on too, there would be six.
    StepSeconds(13);
    EXPECT_FALSE(seat->IsWorking());
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_EQ(ArcadeMachines::TokensDroppedThisRun(), dropped + 2 + 3)
        << "the seat's three further tokens only";
}

TEST_F(SeatAndVendingTest, AServePaysTheLevelsOutputOnceWithThreeMoneySigns200MsApart) {
    auto* const machine = Bind<VendingMachines>("Snacks", "vending_map01_03");  // level 2: 4 s, 30 cash
    ASSERT_EQ(machine->CurrentLevel(), 2);
    StepFrames(2);
    EXPECT_EQ(Vending()->Count(), 1u) << "free by day, it lists itself";
    const int64_t paid = VendingMachines::CashPaidThisRun();
    machine->StartWorking(false, false).Forget();
    // The serve takes 4 s. The checks fall at 3.9 s (nothing yet), 4.05 s (cash and the first
    // sign), 4.25 s and 4.45 s (the second and third signs, due at 4.2 and 4.4). At 4.85 s a
    // fourth sign would have come at 4.6, and at 6.85 s the last one, due to go at 5.9, is gone.
    StepSeconds(3.9f);
    EXPECT_EQ(Wallet()->GetCash(), 0);
    EXPECT_EQ(SignsShown("Snacks"), 0);
    StepSeconds(0.15f);
    EXPECT_EQ(Wallet()->GetCash(), 30);
    EXPECT_EQ(SignsShown("Snacks"), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(SignsShown("Snacks"), 2);
    StepSeconds(0.2f);
    EXPECT_EQ(SignsShown("Snacks"), 3);
    StepSeconds(0.4f);
    EXPECT_EQ(SignsShown("Snacks"), 3);
    StepSeconds(2);
    EXPECT_EQ(SignsShown("Snacks"), 0) << "each sign goes 1.5 s after it came";
    EXPECT_EQ(Wallet()->GetCash(), 30);
    EXPECT_EQ(VendingMachines::CashPaidThisRun(), paid + 30);
    EXPECT_EQ(QuorVella::CentreReportFields()["vending_cash"], paid + 30);
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_EQ(Vending()->Count(), 1u);
}

TEST_F(SeatAndVendingTest, TheVendingListHoldsEachMachineOnceAndHandsOutTheFreeLongest) {
    auto* const snacks = Bind<VendingMachines>("Snacks", "vending_map01_03");
    auto* const drinks = Bind<VendingMachines>("Drinks", "vending_map01_01");  // not bought: never listed
    StepFrames(2);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Snacks listed itself in the frames above, so this second announcement must not add it again.
    // The cast to IService matters, because std::any matches only the exact type that was stored.
    bus->TriggerEvent("OnVendingMachineAvailable", static_cast<QuorVella::IService*>(snacks));
    EXPECT_EQ(Vending()->Count(), 1u);
    // The list takes whatever is announced; staying out while not bought is the machine's own
    // doing, so an announcement made by hand does add it.
    bus->TriggerEvent("OnVendingMachineAvailable", static_cast<QuorVella::IService*>(drinks));
    EXPECT_TRUE(Vending()->CheckAvailableVendingMachines());
    // Despite its name the call gives the machine that has been listed longest, and takes it off
    // the list: snacks, then drinks, then null once nothing is left.
    EXPECT_EQ(Vending()->GetRandomVendingMachine(), snacks);
    EXPECT_EQ(Vending()->GetRandomVendingMachine(), drinks);
    EXPECT_FALSE(Vending()->CheckAvailableVendingMachines());
    EXPECT_EQ(Vending()->GetRandomVendingMachine(), nullptr);
    EXPECT_THROW(Vending()->OnEvent("OnVendingMachineAvailable", std::any(5)), std::bad_any_cast);

    // A destroyed machine is never handed out.
    Vending()->AddAvailableVendingMachine(drinks);
    // Drinks was put back just above, so the list does hold an entry when its object is destroyed;
    // the frame lets the destruction take effect.
    Engine::Destroy(drinks->gameObject());
    StepFrames(1);
    EXPECT_FALSE(Vending()->CheckAvailableVendingMachines());
    EXPECT_EQ(Vending()->GetRandomVendingMachine(), nullptr);
}

TEST_F(SeatAndVendingTest, ABuyCountsTheVendingMachineAndANightUpgradeRaisesUpgradeMachine) {
    auto* const machine = Bind<VendingMachines>("Drinks", "vending_map01_01");
    StepFrames(2);
    ASSERT_TRUE(machine->InteractionArea()->gameObject()->activeSelf()) << "the buy is offered by day";
    EXPECT_EQ(machine->TotalOpenedVendingAllMaps(), 0);
    SetBalance("cash_map01", 40);
    machine->Upgrade();
    StepFrames(2);
    ASSERT_EQ(machine->CurrentLevel(), 1);
    EXPECT_EQ(recorder.Count("OpenNewVendingMachine"), 1);
    // The first purchase goes through Upgrade as well, but raises only the event for a new
    // machine.
    EXPECT_EQ(recorder.Count("UpgradeMachine"), 0);
    // The default of -1 tells a missing entry apart from a stored 0.
    EXPECT_EQ(_saves->PlayerData()->GetInt("OpenedVendingCount", -1), 1);
    EXPECT_EQ(Vending()->Count(), 1u);
    // The banner's rate of a 5 s serve: 60 / (5 / 10) has no whole divisor and reads 0.
    const auto* const banner = machine->transform()
                                   ->Find("NewDevicePopUp")
                                   ->gameObject()
                                   ->GetComponent<QuorVella::Scripts::Core::UI::NewDevicePopUp>();
    EXPECT_EQ(banner->deviceProfit.Get()->text(), "0$/MIN");

    // At night it offers one upgrade; the upgrade past level 1 tells its listeners with the device.
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    DayNightCycle::OnNightStart.Invoke();
    StepFrames(2);
    EXPECT_TRUE(machine->InteractionArea()->gameObject()->activeSelf());
    SetBalance("cash_map01", 120);
    machine->Upgrade();
    StepFrames(2);
    ASSERT_EQ(machine->CurrentLevel(), 2);
    ASSERT_EQ(recorder.Count("UpgradeMachine"), 1);
    // The payload is stored as a Machines pointer, so asking for VendingMachines would give null.
    // Taking the last payload works because no other recorded event follows the upgrade.
    const auto* const payload = std::any_cast<QuorVella::Machines*>(&recorder.payloads.back());
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(*payload, machine);
    // Going from level 1 to 2 opens nothing new, so the saved count stays at 1.
    EXPECT_EQ(_saves->PlayerData()->GetInt("OpenedVendingCount", -1), 1);
    EXPECT_FALSE(machine->InteractionArea()->gameObject()->activeSelf()) << "one upgrade a night";
}

TEST(VendingRate, TheBannerRateNeverDividesByZero) {
    struct Case {
        int32_t processTime;
        int32_t perMinute;
    };
    // The expected values follow whole-number division, 60 / (time / 10): 15 / 10 is 1 and gives
    // 60, 20 / 10 is 2 and gives 30. For 9, 0 and -5 the inner division gives 0, and the rate must
    // then read 0.
    for (const Case entry : {Case{10, 60}, Case{15, 60}, Case{20, 30}, Case{9, 0}, Case{0, 0}, Case{-5, 0}}) {
        EXPECT_EQ(VendingMachines::CashPerMinute(entry.processTime), entry.perMinute) << entry.processTime;
    }
}

}  // namespace
}  // namespace CentreTests
