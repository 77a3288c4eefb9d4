/*
 * Tests the machine base class through a small device bound to a real ledger and saves. A map is
 * loaded from JSON, Bind ties a device to a ledger entity, and PayOn lets the player stand on the
 * pay area until the purchase ends; the level change then shows in counters, events, achievement
 * progress, mesh and offered price. Other tests call single steps of the base through public
 * forwarders. Binding already runs the status check, so whatever that check reads has to be set
 * before Bind.
 */
#include "centre/CentreReport.h"
#include "centre/devices/Machines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/physics/Collider.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "tests/centre/CentreFixture.h"
#include "tests/support/TaskSupport.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {

using Quorvella::InteractionSystems::InteractableArea;

// A device over the base: its status check offers the buy while it is not bought and the upgrade
// at night, and its play waits a second.
class TestDevice final : public QuorVella::Machines {
    ENGINE_COMPONENT("CentreTests.TestDevice")

public:
    void CheckMachineStatus() override {
        ++statusChecks;
        if (CurrentLevel() == 0) {
            ApplyBuyableRule();
            return;
        }
        // Hidden first, because UpgradeSituation is called by day too and shows the area again
        // only at night; by day it simply stays hidden.
        ShowInteractionArea(false);
        UpgradeSituation();
    }
    // These forwarders open protected parts of the base, so a test can run one step without
    // playing through the events that lead to it.
    void SetDurability(float durability) { _currentDurability = durability; }
    void Refresh() { MachineMeshRefresh(); }
    void ChangeMesh() { PlayMeshChange(); }
    void OfferBuy() { BuySituation(); }
    void OfferUpgrade() { UpgradeSituation(); }

    bool night = false;
    int  statusChecks = 0;
    int  banners = 0;
    int  plays = 0;

protected:
    // The flag replaces the day and night cycle. Changing it raises no event, so a test has to
    // call the status check itself afterwards.
    bool               IsOnDay() const override { return !night; }
    void               CheckNewDevicePopup() override { ++banners; }
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        ++plays;
        // Waiting on the token of cts lets RemoveCustomerFromDevice end the play before its second
        // is over.
        Engine::Task<void> wait = Engine::Delay(1000, cts->Token());
        co_await wait;
    }
};
ENGINE_REGISTER_COMPONENT(TestDevice);

namespace {

// Counts calls and ignores the payload. Registered by address, so it has to stay alive for as long
// as it is registered.
class Listener final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view, const std::any&) override { ++count; }
    int  count = 0;
};

// Builds the JSON of one device with its model and pay area. The name also goes into the
// references, so "DeviceA" yields "DeviceA/PayArea" and two devices in one map stay apart; it is
// inserted as it stands and must need no escaping. Collider and pay area start switched off, so a
// test that finds them on knows the device did it.
std::string DeviceObject(const std::string& name) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [30, 0, 30]}, "components": [
      {"type": "PavroEntity", "fields": {"EntityComponents": [{"ref": ")" +
           name + R"(", "component": "CentreTests.TestDevice"}]}},
      {"type": "CentreTests.TestDevice", "fields": {
        "pavroEntity": {"ref": ")" +
           name + R"(", "component": "PavroEntity"},
        "deviceMeshes": "Devices/ArcadeMachineMeshData",
        "interactionArea": {"ref": ")" +
           name + R"(/PayArea", "component": "InteractableArea"},
        "boxCollider": {"ref": ")" +
           name + R"(/Model", "component": "BoxCollider"},
        "meshRenderer": {"ref": ")" +
           name + R"(/Model", "component": "MeshRenderer"},
        "meshFilter": {"ref": ")" +
           name + R"(/Model", "component": "MeshFilter"}}}],
    "children": [{"name": "Model", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "enabled": false}},
                                                  {"type": "MeshFilter"}, {"type": "MeshRenderer"}]},
                 {"prefab": "Areas/PayArea", "name": "PayArea", "active": false, "transform": {"position": [0, 0.02, 2.2]}}]})";
}

class DeviceTest : public CentreFixture {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which prepares the saves used below.
        _withSaves = true;
        CentreFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        CreateMapEntities();
        LoadMap(DeviceObject("DeviceA") + ",\n" + DeviceObject("DeviceB") +
                R"(, {"name": "Entities", "components": [{"type": "PavroManager"}]})");
        General::GameManager* const host = General::GameManager::Instance();
        // Both flags on, so an entity not yet bought can be offered at any hour. The test of the
        // flags sets its own values after loading its map.
        host->IsDeviceUnlockingOnDayTime = true;
        host->IsDeviceUnlockingOnNight = true;
        SetBalance("cash_map01", 0);
    }

    // Ties a loaded device to a ledger entity and returns it. The data must be set before
    // Initialize, which passes the binding on to the device through the entity's component list.
    // The object has to be in the loaded map and the id in the ledger.
    TestDevice* Bind(const char* object, const std::string& entityId) {
        Engine::GameObject* const owner = Engine::GameObject::Find(object);
        auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_ledger->PavroEntitiesData().At(entityId));
        entity->Initialize(nullptr, _ledger);
        return owner->GetComponent<TestDevice>();
    }
    InteractableArea* Area(TestDevice* device) const { return device->InteractionArea(); }
    // Reads a saved counter from the player's or the map's document. An absent or empty value
    // gives -1, which keeps "never written" apart from a written 0; a value of another type makes
    // std::get throw.
    int32_t           Counter(bool player, const char* key) const {
                  QuorVella::SavedData* const         document = player ? _saves->PlayerData() : _saves->MapSavedData();
                  std::optional<QuorVella::SaveValue> value;
                  return document->GetData(key, value) && value ? std::get<int32_t>(*value) : -1;
    }
    // Pays by standing on the area: enter, step while the payment is in progress, exit. One frame
    // is stepped before the first look at InProgress, so that the payment can start. The limit
    // ends the loop if it never finishes; that is no failure here, so the caller has to check the
    // level or the balance.
    void PayOn(InteractableArea* area, double seconds = 6) {
        area->OnEnter(Player()->GetComponent<Engine::Collider>());
        const double until = Engine::Time::unscaledTimeAsDouble() + seconds;
        StepFrames(1);
        while (area->InProgress() && Engine::Time::unscaledTimeAsDouble() < until) {
            StepFrames(1);
        }
        area->OnExit(Player()->GetComponent<Engine::Collider>());
    }
};

TEST_F(DeviceTest, AFirstBuyThroughThePayAreaCountsOnceAndAnUpgradeCountsAsUpgrade) {
    Listener opened;
    QuorVella::EventManager::Instance()->AddListener("NewMachineOpened", &opened);
    TestDevice* const device = Bind("DeviceA", "pc_map01_02");
    // The run counters are static and may already hold purchases from other tests in the same
    // process, so the starting values are kept and only the difference is checked.
    const int32_t     bought = QuorVella::Machines::DevicesBoughtThisRun();
    const int32_t     upgraded = QuorVella::Machines::DevicesUpgradedThisRun();
    ASSERT_TRUE(device->IsInitialized());
    EXPECT_EQ(device->CurrentLevel(), 0);
    EXPECT_EQ(device->MaxLevel(), 5);
    EXPECT_EQ(device->MachinesData.levelData.size(), 5u);
    ASSERT_TRUE(Area(device)->gameObject()->activeSelf());  // buyable by day: offered
    EXPECT_FLOAT_EQ(Area(device)->TotalCost(), 25);
    StepFrames(40);

    SetBalance("cash_map01", 100);
    PayOn(Area(device));
    EXPECT_EQ(device->CurrentLevel(), 1);
    EXPECT_EQ(Net("cash_map01"), 75);  // the price once: the reservation was released first
    EXPECT_EQ(opened.count, 1);
    EXPECT_TRUE(device->IsUpgraded());
    EXPECT_EQ(device->banners, 1);
    EXPECT_EQ(Counter(true, "OpenedMachineCount"), 1);
    EXPECT_EQ(Counter(false, "OpenedMachineCountInMap"), 1);
    EXPECT_EQ(Counter(false, "CurrentOpenedMachineCountInMap"), 1);
    EXPECT_EQ(Counter(true, "UnlockProgressData"), 1);
    EXPECT_EQ(Counter(true, "UpgradeProgressData"), 0);  // read as absent: written 0 first
    // Still absent: a first buy does not touch the upgrade count, not even with a 0.
    EXPECT_EQ(Counter(true, "UpgradedMachineCount"), -1);
    EXPECT_EQ(QuorVella::Machines::DevicesBoughtThisRun(), bought + 1);
    EXPECT_TRUE(device->gameObject()
                    ->transform()
                    ->Find("Model")
                    ->gameObject()
                    ->GetComponent<Engine::Collider>()
                    ->enabled());
    EXPECT_FALSE(Area(device)->gameObject()->activeSelf());  // bought by day: nothing offered

    device->night = true;
    // Called by hand because setting the flag alone does not make the device look at the time.
    device->CheckMachineStatus();
    ASSERT_TRUE(Area(device)->gameObject()->activeSelf());
    EXPECT_EQ(Area(device)->interactionType(), Quorvella::InteractionSystems::InteractionType::Upgrade);
    EXPECT_FLOAT_EQ(Area(device)->TotalCost(), 60);
    StepFrames(40);
    PayOn(Area(device));
    EXPECT_EQ(device->CurrentLevel(), 2);
    // The upgrade costs 60 of the 75 left after the buy.
    EXPECT_EQ(Net("cash_map01"), 15);
    // The event belongs to the first buy; an upgrade leaves the count at 1.
    EXPECT_EQ(opened.count, 1);
    EXPECT_EQ(Counter(true, "UpgradedMachineCount"), 1);
    EXPECT_EQ(Counter(true, "UpgradeProgressData"), 1);
    EXPECT_EQ(Counter(true, "UnlockProgressData"), 1);
    EXPECT_EQ(QuorVella::Machines::DevicesUpgradedThisRun(), upgraded + 1);

    const nlohmann::json report = QuorVella::CentreReportFields();
    // The report has to agree with the static counters, so it too is compared with the starting
    // value plus one.
    EXPECT_EQ(report["devices_bought"], bought + 1);
    EXPECT_EQ(report["devices_upgraded"], upgraded + 1);
    // The listener lives in this function, so it is taken off before the function ends.
    QuorVella::EventManager::Instance()->RemoveListener("NewMachineOpened", &opened);
}

// Keeps the reports in the order they come in, so comparing the whole vector checks order and
// amounts together and also reveals an extra report.
class ProgressRecorder final : public Interfaces::IAchievementProgressionHandler {
public:
    void UpdateProgression(AchievementProgressionType type, int64_t amount) override {
        reports.emplace_back(type, amount);
    }
    std::vector<std::pair<AchievementProgressionType, int64_t>> reports;
};

// A buy, an upgrade and the last level report their kinds to the bridge in the device's order,
// with what the pay area took in each run, and pay the level's gamer-road coins as stars while the
// HUD's gamer road button is active.
TEST_F(DeviceTest, ABuyAnUpgradeAndTheLastLevelReportTheirProgressAndPayGamerRoadStars) {
    using Type = AchievementProgressionType;
    auto* const bridge = Engine::GameObject::Create("Bridge")->AddComponent<Managers::AchievementManager>();
    ProgressRecorder recorder;
    bridge->AddHandler(recorder);
    EventRecorder stars;
    QuorVella::EventManager::Instance()->AddListener(
        QuorVella::GamerRoadLevelManager::GainGamerRoadLevelExpEvent, &stars);
    Engine::GameObject* const button = Engine::GameObject::Create("GamerRoadButton");
    // The device looks the button up here, and its active state decides whether stars are paid.
    General::GameAssets::Instance()->gamerRoadButton = Engine::Ref<Engine::GameObject>(button);

    TestDevice* const device = Bind("DeviceA", "pc_map01_02");
    StepFrames(40);
    SetBalance("cash_map01", 100);
    PayOn(Area(device));
    ASSERT_EQ(device->CurrentLevel(), 1);
    EXPECT_EQ(recorder.reports,
              (std::vector<std::pair<Type, int64_t>>{{Type::NewDevice, 1}, {Type::SpendMoney, 25}}));
    ASSERT_EQ(stars.payloads.size(), 1u);
    // The cast must name exactly the shared pointer type that was sent; any other type would throw
    // std::bad_any_cast.
    const auto exp =
        std::any_cast<std::shared_ptr<QuorVella::GamerRoadLevelManager::GamerRoadExp>>(stars.payloads[0]);
    // Level data starts at index 0 for level 1, so the coins for reaching level 1 stand in
    // levelData[0].
    EXPECT_EQ(exp->GamerRoadTokenAmount, device->MachinesData.levelData[0][0].gamerCoinAmount);
    EXPECT_EQ(exp->GamerRoadTokenPos, device->transform()->position());

    recorder.reports.clear();
    button->SetActive(false);  // no stars while the button is hidden
    device->night = true;
    device->CheckMachineStatus();
    StepFrames(40);
    PayOn(Area(device));
    ASSERT_EQ(device->CurrentLevel(), 2);
    EXPECT_EQ(recorder.reports,
              (std::vector<std::pair<Type, int64_t>>{{Type::UpgradeDevice, 1}, {Type::SpendMoney, 60}}));
    // Still the one from the buy: the upgrade sent no stars while the button was hidden.
    EXPECT_EQ(stars.payloads.size(), 1u);

    recorder.reports.clear();
    // The level is set in the ledger without the pay area, so no money is reported. The jump from
    // 2 to 5 counts as a single upgrade, followed by the report of the last level.
    TestSupport::Await(_ledger->SetEntityLevelAsync("pc_map01_02", device->MaxLevel()));
    StepFrames(2);
    ASSERT_EQ(device->CurrentLevel(), device->MaxLevel());
    EXPECT_EQ(recorder.reports,
              (std::vector<std::pair<Type, int64_t>>{{Type::UpgradeDevice, 1}, {Type::MaxDeviceLevel, 1}}));
    bridge->RemoveHandler(recorder);
    QuorVella::EventManager::Instance()->RemoveListener(
        QuorVella::GamerRoadLevelManager::GainGamerRoadLevelExpEvent, &stars);
}

TEST_F(DeviceTest, ARefusedPurchaseChargesNothingAndOffersTheSamePriceAgain) {
    // The racing machine waits for its zone: the ledger refuses to upgrade it.
    TestDevice* const device = Bind("DeviceA", "pc_map01_04");
    // The offer is put up directly, so that a payment can run to its end against an entity the
    // ledger will not upgrade.
    device->OfferBuy();
    StepFrames(40);
    SetBalance("cash_map01", 100);
    // Read before paying, since the payment lowers the remaining cost and the refusal has to bring
    // it back to this value.
    const float        price = Area(device)->TotalCost();
    Engine::LogCapture log;
    PayOn(Area(device));
    EXPECT_EQ(device->CurrentLevel(), 0);
    EXPECT_TRUE(Area(device)->LastPurchaseRefused());
    EXPECT_TRUE(log.Contains("not upgradable"));
    EXPECT_EQ(Net("cash_map01"), 100);
    // No partial payment may stay behind under the area's transaction, or the money would remain
    // reserved although nothing was bought.
    EXPECT_EQ(_ledger->GetPartialConsumption(Area(device)->transactionId()), nullptr);
    EXPECT_FLOAT_EQ(Area(device)->RemainingCost(), price);
    EXPECT_FLOAT_EQ(Area(device)->fillImage->fillAmount(), 0);
}

TEST_F(DeviceTest, OnlyDevicesEndingIn4OrNamedVendingHandThemselvesToTheirArea) {
    struct Case {
        const char* entityId;
        bool        onBuy;
        bool        onUpgrade;
    };
    for (const Case& entry : {Case{"pc_map01_04", true, false}, Case{"vending_map01_01", true, true},
                              Case{"pc_map01_02", false, false}}) {
        SCOPED_TRACE(entry.entityId);
        // A fresh map for each case, so the area holds no machine from the one before.
        LoadMap(DeviceObject("DeviceA"));
        TestDevice* const device = Bind("DeviceA", entry.entityId);
        device->OfferBuy();
        EXPECT_EQ(Area(device)->Machine() == device, entry.onBuy);
        device->night = true;
        device->OfferUpgrade();
        // For pc_map01_04 the buy offer has just set the machine, so a false here means that the
        // upgrade offer cleared it again.
        EXPECT_EQ(Area(device)->Machine() == device, entry.onUpgrade);
    }
}

TEST_F(DeviceTest, ANotBoughtDeviceIsBuyableByDayOrNightAsTheTwoFlagsSay) {
    struct Case {
        bool day;
        bool byDay;
        bool byNight;
        bool shown;
    };
    // The rule is the flag of the current time of day. In each case the other flag has the
    // opposite value, so reading the wrong one fails: by day with byDay off and byNight on,
    // nothing is shown.
    for (const Case& entry : {Case{true, true, false, true}, Case{true, false, true, false},
                              Case{false, false, true, true}, Case{false, true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << entry.day << entry.byDay << entry.byNight);
        LoadMap(DeviceObject("DeviceA"));
        General::GameManager* const host = General::GameManager::Instance();
        host->IsDeviceUnlockingOnDayTime = entry.byDay;
        host->IsDeviceUnlockingOnNight = entry.byNight;
        Engine::GameObject* const owner = Engine::GameObject::Find("DeviceA");
        // Set before Bind, because the binding itself applies the rule and shows or hides model
        // and area.
        owner->GetComponent<TestDevice>()->night = !entry.day;
        TestDevice* const device = Bind("DeviceA", "pc_map01_02");
        EXPECT_EQ(owner->transform()->Find("Model")->gameObject()->activeSelf(), entry.shown);
        EXPECT_EQ(Area(device)->gameObject()->activeSelf(), entry.shown);
    }
}

TEST_F(DeviceTest, TheModelShowsTheLevelsMeshInTheLookOfItsState) {
    TestDevice* const                device = Bind("DeviceA", "pc_map01_02");  // level 0, upgradable
    const QuorVella::DeviceMeshData& looks = *device->DeviceMeshes();
    Engine::GameObject* const        model = device->gameObject()->transform()->Find("Model")->gameObject();
    auto* const                      filter = model->GetComponent<Engine::MeshFilter>();
    auto* const                      renderer = model->GetComponent<Engine::MeshRenderer>();
    struct Case {
        int32_t                                  level;
        float                                    durability;
        // Mesh and material are held by reference to the entries in looks, so looks has to outlive
        // the cases.
        const std::shared_ptr<Engine::Mesh>&     mesh;
        const std::shared_ptr<Engine::Material>& material;
    };
    // Level n shows the mesh at n - 1, so level 3 takes index 2, while level 0 borrows the first
    // level's mesh as a preview. A durability of -1 means broken. At level 0 the transparent look
    // wins over the broken one, and only the mesh tells the two apart.
    const std::vector<Case> cases = {
        {0, 1, looks.deviceMeshesByLevel[0], looks.TransparentMaterial},
        {0, -1, looks.deviceBrokenMeshesByLevel[0], looks.TransparentMaterial},
        {3, 1, looks.deviceMeshesByLevel[2], looks.DefaultMaterial},
        {3, -1, looks.deviceBrokenMeshesByLevel[2], looks.BrokenMaterial},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.level << " " << entry.durability);
        // Set anew for each case, since the ledger keeps the level of the one before. Refresh
        // follows without a frame in between, so the level has to be in place when this call
        // returns.
        _ledger->SetEntityLevelAsync("pc_map01_02", entry.level).Forget();
        device->SetDurability(entry.durability);
        device->Refresh();
        EXPECT_EQ(filter->sharedMesh(), entry.mesh);
        EXPECT_EQ(renderer->sharedMaterial(), entry.material);
    }
    // Not bought and not buyable: broken looks broken, not ghostly.
    TestDevice* const waiting = Bind("DeviceB", "pc_map01_04");
    waiting->SetDurability(-1);
    waiting->Refresh();
    EXPECT_EQ(Engine::GameObject::Find("DeviceB")
                  ->transform()
                  ->Find("Model")
                  ->gameObject()
                  ->GetComponent<Engine::MeshRenderer>()
                  ->sharedMaterial(),
              looks.BrokenMaterial);
}

TEST_F(DeviceTest, AMeshChangeAskedWhileOnePlaysRunsOnceMoreAfterItsEnd) {
    TestDevice* const        device = Bind("DeviceA", "pc_map01_02");
    Engine::Transform* const model = device->gameObject()->transform()->Find("Model");
    // A known starting scale, so that a smaller value below can come only from the running change.
    model->set_localScale(glm::vec3(1));
    device->ChangeMesh();
    StepFrames(12);
    EXPECT_TRUE(device->MeshChangePlaying());
    EXPECT_LT(model->localScale().x, 1.0f);
    // Asking during a run does not restart it; the request is remembered and played once the run
    // has ended.
    device->ChangeMesh();
    EXPECT_TRUE(device->MeshChangePending());
    StepFrames(24);  // the first run ended at 0.5 s and the second began
    EXPECT_FALSE(device->MeshChangePending());
    EXPECT_TRUE(device->MeshChangePlaying());
    // At sixty frames a second, 12 + 24 + 32 = 68 frames make about 1.13 s, which is past both
    // runs of half a second.
    StepFrames(32);
    EXPECT_FALSE(device->MeshChangePlaying());
    // Two runs in a row must end at the original scale and rotation; a second run starting from a
    // half-shrunk model would leave it too small.
    EXPECT_NEAR(model->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(model->localEulerAngles().y, 0.0f, 1e-2);
    device->ChangeMesh();  // the same sequence plays again
    StepFrames(3);
    EXPECT_TRUE(device->MeshChangePlaying());
}

TEST_F(DeviceTest, ALevelWithoutConfigurationIsRefusedAtBindingNamingTheEntity) {
    auto record =
        std::make_shared<TembuPavro::Core::PavroEntityData>(*_ledger->PavroEntitiesData().At("pc_map01_03"));
    // The definition is copied as well as the record: the record holds it by pointer, and changing
    // it in place would alter the ledger's own data for the device that binds at the end.
    auto definition = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>(*record->Definition);
    // Two levels are configured but five are claimed below, so level 3 is the first one missing
    // and the one the message has to name.
    definition->Config = R"({"levels": [[{"device_name": "One"}], [{"device_name": "Two"}]]})";
    definition->MaxLevels = 5;
    record->Definition = definition;
    Engine::GameObject* const owner = Engine::GameObject::Find("DeviceA");
    auto* const               entity = owner->GetComponent<TembuPavro::Core::PavroEntity>();
    entity->SetData(record);
    TestDevice* const device = owner->GetComponent<TestDevice>();
    try {
        // Called on the device itself rather than through the entity, so the exception is met at
        // its source.
        device->Init(*entity);
        FAIL() << "the binding was accepted";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("pc_map01_03"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("level 3"), std::string::npos) << error.what();
    }
    // A refused binding must leave the device unbound, not half set up.
    EXPECT_FALSE(device->IsInitialized());
    // Another device binds as usual.
    EXPECT_TRUE(Bind("DeviceB", "pc_map01_02")->IsInitialized());
}

TEST_F(DeviceTest, APlayEndsWithAStatusCheckAndACancelledPlayEndsQuietly) {
    TestDevice* const device = Bind("DeviceA", "pc_map01_01");
    EXPECT_TRUE(device->IsAvailable());
    const int checks = device->statusChecks;
    device->StartWorking(true, false).Forget();
    // Busy at once, without a frame: StartWorking has already run up to the wait inside Work.
    EXPECT_FALSE(device->IsAvailable());
    // Seventy frames are a little more than the one second a play lasts.
    StepFrames(70);
    EXPECT_TRUE(device->IsAvailable());
    EXPECT_EQ(device->statusChecks, checks + 1);

    // Begins after the first play, so it holds only what the cancelled one logs.
    Engine::LogCapture log;
    device->StartWorking(true, false).Forget();
    StepFrames(5);
    // Cancels the token that Work waits on, so two frames are enough for the device to be free
    // again, long before the second is over.
    device->RemoveCustomerFromDevice();
    StepFrames(2);
    EXPECT_TRUE(device->IsAvailable());
    // Both plays did begin, which rules out that the second is quiet because it never ran.
    EXPECT_EQ(device->plays, 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(DeviceTest, TheReportListsTheBoundDevicesWithTheirLevels) {
    Bind("DeviceA", "pc_map01_01");
    Bind("DeviceB", "vending_map01_01");
    auto* const manager =
        Engine::GameObject::Find("Entities")->GetComponent<TembuPavro::Core::PavroManager>();
    for (const char* name : {"DeviceA", "DeviceB"}) {
        // Bind does not enter the entity in the manager's list, so it is added by hand; the report
        // finds the devices through this list.
        manager->PavroEntities.emplace_back(
            Engine::GameObject::Find(name)->GetComponent<TembuPavro::Core::PavroEntity>());
    }
    // The report reaches the manager through the game manager, so this has to be set before the
    // report is made.
    General::GameManager::Instance()->pavroManager.Reset(manager);
    const nlohmann::json report = QuorVella::CentreReportFields();
    // nlohmann reads a list of string and value pairs as an object. The vending machine at level 0
    // shows that devices not yet bought are listed too.
    EXPECT_EQ(report["devices"], (nlohmann::json{{"pc_map01_01", 1}, {"vending_map01_01", 0}}));
}

}  // namespace

}  // namespace CentreTests
