/*
 * Drives two map managers, one over a layered Mosvane map and one over a MapGrid, against a ledger
 * and an embedded backend. The fixture seeds the server, starts the client through the kit's
 * coordinator and creates two closed zones; a test then builds a map, awaits Initialize and opens
 * zones to unlock progressions. A publication by the ledger makes the manager refresh, which
 * stamps new unlocks, switches layers and saves times to backend storage. Saves are not awaited,
 * so tests step frames before they look at the server. Injected faults and restarts check which of
 * the cached, device and backend times win.
 */
#include "ledger/maps/PavroMapGridMapManager.h"
#include "ledger/maps/PavroMosvaneMapManager.h"

#include "ledger/core/PavroSystem.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mosvane/Mosvane.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/Operations.h"
#include "platform/backend/StorageService.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/ledger/LedgerFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GlobalState.h"
#include "tests/support/SignedInLedger.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace TembuPavro::Core;
using TembuPavro::MapTool::MapGrid;
using TembuPavro::Mosvane::Mosvane;

constexpr const char* MapId = "map01";
constexpr int64_t     Start = 1767225600;  // the fixture's wall clock, in seconds

// Three map progressions (one open from the start, two behind a zone each) and one that is not
// for the map.
constexpr const char* MapLedgerSeed = R"({
  "resources": {"cash_map01": {"resource_type": "cash"}},
  "definitions": {"zone": {"max_levels": 1}},
  "pavro_progressions": {
    "map_start":  {"tags": ["pavro-map-progression"],
                   "additional_properties": {"map_layers_to_unlock": "base"}},
    "map_a":      {"entity_level_requirements": {"zone_a": 1}, "tags": ["pavro-map-progression"],
                   "additional_properties": {"map_layers_to_unlock": "z1", "map_layers_to_lock": "w1"}},
    "map_b":      {"entity_level_requirements": {"zone_b": 1}, "tags": ["pavro-map-progression"],
                   "additional_properties": {"map_layers_to_unlock": "w1"}},
    "shop_offer": {"tags": ["shop"], "additional_properties": {"map_layers_to_unlock": "deco"}}
  }
})";

// The grid document: four empty layers (no "w1", which the progressions name).
constexpr const char* GridDocument = R"({"width": 2, "depth": 2, "tile_width": 1, "tile_depth": 1,
  "object_grid_division": 5,
  "layers": [{"id": "base", "is_visible": true}, {"id": "z1", "is_visible": true},
             {"id": "deco", "is_visible": true}, {"id": " z1", "is_visible": false}]})";

// Hands the systems to the coordinator, which is made by AddComponent and so takes no arguments.
// StartClient sets it before adding the coordinator, and TearDown clears it so that the global
// does not keep the systems alive into the next test.
std::shared_ptr<MetaKit::SystemsContainer> g_container;

// The kit's composition root for these tests: it hands over the systems the fixture built.
class MapTestCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return g_container;
    }
};

// A map scene over the ledger and an embedded backend, with the kit's coordinator holding the
// backend system, the kit's progressions and the ledger. The device preferences and the server
// outlive Restart, which starts a new process on the same device.
class MapManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Backend::KitSeed kit;
        kit.LoadInventory(LedgerTests::KitInventorySeed);
        kit.LoadProgressions(LedgerTests::KitProgressionSeed);
        _world.InstallKit(std::move(kit));
        _world.InstallLedger(Backend::LedgerSeed::Parse(MapLedgerSeed));
        // The server has to be seeded by now, and the zones below can only be created once the
        // ledger client is up.
        StartClient();
        // Both zones exist but are below level 1, so map_a and map_b stay locked until a test
        // calls Open.
        Create({LedgerTests::Creation("zone_a", "zone"), LedgerTests::Creation("zone_b", "zone")});
    }

    void TearDown() override {
        // Pending calls are answered while the world still exists; the process is then torn down
        // before the global lets go of the container.
        SettleCalls();
        TestSupport::RestartProcess();
        g_container.reset();
        TestSupport::EngineFixture::TearDown();
    }

    // The coordinator initialises the systems the world built, as the game's start-up does.
    void StartClient() {
        _world.BuildClient();
        _world.BuildLedger();
        g_container = std::make_shared<MetaKit::SystemsContainer>("map-tests", nullptr, _logger);
        g_container->Add(_backend);
        g_container->Add(_progressions);
        g_container->Add(_ledger);
        auto* coordinator = Engine::GameObject::Create("Coordinator")->AddComponent<MapTestCoordinator>();
        // Initialisation advances as frames are stepped. The limit of 600 turns a start-up that
        // never finishes into the failed assertion below instead of an endless loop.
        for (int frame = 0; frame < 600 && !coordinator->Container()->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        ASSERT_TRUE(_ledger->IsInitialized()) << "the ledger did not initialise";
    }

    // A new process on the same device: the scene and the systems go, preferences and server stay.
    void Restart() {
        SettleCalls();
        TestSupport::RestartProcess();
        StartClient();
        // Clears the start-up traffic too, so Writes counts only what is delivered after the
        // restart.
        _transport->ClearDelivered();
    }

    // Lets the backend answer what is still on its way (saves nobody awaits), so no call is left
    // hanging when the world goes.
    void SettleCalls() {
        // Both switches are turned back first, since a transport left offline or stalled would
        // settle nothing in the frames below.
        _transport->SetOffline(false);
        _transport->SetStalled(false);
        StepFrames(10);
    }

    template <class T>
    static T Await(Engine::Task<T>&& task) {
        return TestSupport::Await(std::move(task));
    }

    void Create(std::vector<EntityCreationData> creations) {
        Await(_ledger->CreateEntitiesAsync(std::move(creations)));
    }
    // Level 1 is what map_a and map_b ask of their zones, so this unlocks the progression that
    // names the zone.
    void Open(const std::string& zone) { Await(_ledger->SetEntityLevelAsync(zone, 1)); }
    // A publication that changes nothing on the map.
    void Publish() { Create({LedgerTests::Creation("zone_" + std::to_string(++_created) + "x", "zone")}); }

    // The layered map as a scene saves it: one container per easy id in the build index, all
    // active; "inner" sits inside "outer".
    PavroMosvaneMapManager* LayeredMap(const std::string& initialLayers = "deco, w1",
                                       bool               autoEnableParents = false) {
        Engine::GameObject* root = Engine::GameObject::Create("Map");
        _mosvane = root->AddComponent<Mosvane>();
        _mosvane->AutoEnableParentLayers = autoEnableParents;
        _containers.clear();
        // outer has to be made in this loop, because inner takes it as its parent below and at()
        // throws for a name that is not there.
        for (const char* easyId : {"base", "z1", "w1", "deco", "outer"}) {
            AddContainer(easyId, root->transform(), {easyId});
        }
        // The path lists the layer itself first and then its parent, the one
        // AutoEnableParentLayers concerns.
        AddContainer("inner", _containers.at("outer")->transform(), {"inner", "outer"});
        // Leaves only the encoded form, so the manager cannot lean on the tables filled here.
        // Encode has to run first, since it reads the tables that ClearTables empties.
        _mosvane->MosvaneBuildData.Encode();
        _mosvane->MosvaneBuildData.ClearTables();

        auto* manager = root->AddComponent<PavroMosvaneMapManager>();
        manager->_mapId = MapId;
        manager->_mosvaneMap = _mosvane;
        manager->_initialMapLayers = initialLayers;
        return manager;
    }

    PavroMapGridMapManager* GridMap(const std::string& initialLayers) {
        Engine::GameObject* root = Engine::GameObject::Create("GridMap");
        // What an earlier build left below the map goes when the map is built anew.
        Engine::GameObject::Create("stale", root->transform());
        _grid = root->AddComponent<MapGrid>();
        // Sets the text directly, so these tests need no resource file;
        // AMapSceneSetsTheManagersFields covers loading it by path.
        _grid->JsonDataAsset.text = GridDocument;
        auto* manager = root->AddComponent<PavroMapGridMapManager>();
        manager->_mapId = MapId;
        manager->_mapGrid = _grid;
        manager->_initialMapLayers = initialLayers;
        return manager;
    }

    // Looks at the container's own switch and ignores its parents, so inner can count as shown
    // while outer is off.
    bool Shown(const std::string& easyId) const { return _containers.at(easyId)->activeSelf(); }
    bool GridShown(const std::string& id) const {
        Engine::GameObject* container = _grid->LayerContainer(id);
        // Records a failure for an unknown id, so an EXPECT_FALSE on the result cannot pass merely
        // because the layer does not exist.
        EXPECT_NE(container, nullptr) << id;
        return container != nullptr && container->activeSelf();
    }

    std::string                Player() const { return _backend->UserId(); }
    std::optional<std::string> StoredTimes() const {
        const auto stored = _server->Storage().Get(Player(), "map_progress", MapId);
        return stored ? std::optional<std::string>(stored->Value) : std::nullopt;
    }
    // Puts the value straight into the server's storage, past the transport, so Writes does not
    // count it.
    void StoreTimes(const std::string& value) {
        _server->Storage().Put(Player(), "map_progress", MapId, value);
    }
    int Writes() const {
        const std::vector<std::string>& delivered = _transport->Delivered();
        return static_cast<int>(
            std::count(delivered.begin(), delivered.end(), Backend::Operations::StorageWrite));
    }
    static int32_t DeviceTime(const std::string& progressionId) {
        return Engine::PlayerPrefs::GetInt("progression_unlock_" + progressionId);
    }
    static void At(int64_t unixSeconds) { Engine::WallClock::SetUtcNowMs(unixSeconds * 1000); }

    // Declared first, so it is constructed before the world and destroyed after it.
    Engine::LogCapture                            _log;
    TestSupport::SignedInLedger                   _world;
    // These are references to the world's own pointers, not copies, so after Restart they lead to
    // whatever BuildClient and BuildLedger have put there. _world must stay declared above them.
    std::shared_ptr<MetaKit::MemoryLogger>&       _logger = _world.logger;
    std::shared_ptr<Backend::BackendServer>&      _server = _world.server;
    std::shared_ptr<Backend::KitServer>&          _kit = _world.kit;
    std::shared_ptr<Backend::LedgerServer>&       _ledgerServer = _world.ledgerServer;
    std::shared_ptr<Backend::InProcessTransport>& _transport = _world.transport;
    std::shared_ptr<MetaKit::BackendSystem>&      _backend = _world.backend;
    std::shared_ptr<MetaKit::ProgressionSystem>&  _progressions = _world.progressions;
    std::shared_ptr<PavroSystem>&                 _ledger = _world.ledger;
    // Set by LayeredMap or GridMap and owned by the engine's scene, so after a Restart they are
    // stale until a map is built again.
    Mosvane*                                      _mosvane = nullptr;
    MapGrid*                                      _grid = nullptr;
    std::map<std::string, Engine::GameObject*>    _containers;
    // Numbers the zones Publish creates, zone_1x, zone_2x and so on, so that none repeats an id
    // the server already has.
    int                                           _created = 0;

private:
    void AddContainer(const std::string& easyId, Engine::Transform* parent, std::vector<std::string> path) {
        Engine::GameObject* container = Engine::GameObject::Create(easyId + "-container", parent);
        _containers[easyId] = container;
        _mosvane->MosvaneBuildData.EasyIdLayersIndex.Add(easyId,
                                                         {Engine::Ref<Engine::GameObject>(container)});
        _mosvane->MosvaneBuildData.LayersEasyIdPath.Add(easyId, std::move(path));
    }
};

// ---- the layered map ----

TEST_F(MapManagerTest, LayeredInitializeShowsTheInitialLayersAndRunsTheFirstRefreshBeforeItCompletes) {
    PavroMosvaneMapManager* manager = LayeredMap("deco, w1");
    Engine::Task<void>      initialize = manager->Initialize();
    // Stepped by hand rather than through Await, so the task itself can be checked; Result throws
    // what Initialize threw.
    TestSupport::StepUntilDone(initialize);
    ASSERT_TRUE(initialize.IsCompleted());
    initialize.Result();

    // The initial layers (trimmed), then map_start's "base".
    EXPECT_TRUE(Shown("deco"));
    EXPECT_TRUE(Shown("w1"));
    EXPECT_TRUE(Shown("base"));
    // The containers start active, so z1 and outer being hidden shows that Initialize switches off
    // what is not listed.
    EXPECT_FALSE(Shown("z1"));
    EXPECT_FALSE(Shown("outer"));
    EXPECT_EQ(_ledger->ObserverCount(), 1);
    // The 3 includes map_a and map_b although they are still locked; shop_offer has another tag
    // and is left out.
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Debug,
                                  "PavroMosvaneMapManager:Refresh() - Found 3 map progressions"));
    EXPECT_TRUE(
        _logger->Contains(MetaKit::LogSeverity::Info, "PavroMosvaneMapManager: Refresh(): Unlocking: base"));
    EXPECT_TRUE(
        _logger->Contains(MetaKit::LogSeverity::Info, "PavroMosvaneMapManager: Refresh(): Locking: "));
    EXPECT_EQ(DeviceTime("map_start"), Start);
}

TEST_F(MapManagerTest, LayeredEmptyInitialLayersShowOnlyLayersWithoutAnEasyId) {
    PavroMosvaneMapManager* manager = LayeredMap("");
    // LayeredMap has already encoded and cleared the tables, so the extra layer goes straight into
    // the encoded list.
    _mosvane->MosvaneBuildData.EasyIdLayersIndexEncoded.push_back(
        {"",
         {Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("unnamed", _mosvane->transform()))}});
    Engine::GameObject* unnamed =
        _mosvane->MosvaneBuildData.EasyIdLayersIndexEncoded.back().Value.front().Get();
    // Switched off first, so that being active afterwards can only come from Initialize.
    unnamed->SetActive(false);
    Await(manager->Initialize());

    EXPECT_TRUE(unnamed->activeSelf());
    EXPECT_FALSE(Shown("deco"));
    EXPECT_TRUE(Shown("base"));  // the first refresh
}

// The zones to open, in order, and whether z1 and w1 should be shown afterwards.
struct UnlockOrderCase {
    const char* name;
    const char* first;
    const char* second;
    bool        z1;
    bool        w1;
};

class MapManagerUnlockOrder : public MapManagerTest, public ::testing::WithParamInterface<UnlockOrderCase> {};

TEST_P(MapManagerUnlockOrder, LayersFollowTheOrderInWhichProgressionsUnlock) {
    const UnlockOrderCase&  c = GetParam();
    PavroMosvaneMapManager* manager = LayeredMap("");
    Await(manager->Initialize());

    // The clock moves before each Open because the stamp taken on unlocking decides the order. In
    // AThenB map_a gets Start + 100 and map_b Start + 200, so map_b's unlock of w1 is applied
    // last; in BThenA map_a's lock is.
    At(Start + 100);
    Open(c.first);
    At(Start + 200);
    Open(c.second);

    EXPECT_EQ(Shown("z1"), c.z1);
    EXPECT_EQ(Shown("w1"), c.w1);
    EXPECT_TRUE(Shown("base"));
}

INSTANTIATE_TEST_SUITE_P(UnlockOrder, MapManagerUnlockOrder,
                         ::testing::Values(
                             // map_a locks w1, map_b (later) unlocks it again.
                             UnlockOrderCase{"AThenB", "zone_a", "zone_b", true, true},
                             // map_b unlocks w1, map_a (later) locks it.
                             UnlockOrderCase{"BThenA", "zone_b", "zone_a", true, false}),
                         [](const ::testing::TestParamInfo<UnlockOrderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MapManagerTest, LockingWinsOverAParentSwitchedOnWithItsChild) {
    PavroMosvaneMapManager* manager = LayeredMap("", true);
    Await(manager->Initialize());

    // Showing inner also switches on outer, its parent, because AutoEnableParentLayers is set; the
    // lock on outer has to win over that.
    manager->SetLayers({"inner"}, {"outer"});

    EXPECT_TRUE(_containers.at("inner")->activeSelf());
    EXPECT_FALSE(Shown("outer"));
}

TEST_F(MapManagerTest, AFreshInstallStampsEachUnlockAndSavesItOnceOwnerOnly) {
    PavroMosvaneMapManager* manager = LayeredMap();
    Await(manager->Initialize());
    // Initialize does not wait for the save, so a few frames let it reach the server.
    StepFrames(5);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(StoredTimes(), R"({"map_start":1767225600})");
    const auto stored = _server->Storage().Get(Player(), "map_progress", MapId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->PermissionRead, 1);
    EXPECT_EQ(stored->PermissionWrite, 1);

    // Nothing new: the times are in the cache.
    Publish();
    StepFrames(5);
    EXPECT_EQ(Writes(), 1);

    At(Start + 30);
    Open("zone_a");
    StepFrames(5);
    EXPECT_EQ(Writes(), 2);
    // The whole table is saved, with the new time, 1767225600 + 30, added to the entry already
    // there.
    EXPECT_EQ(StoredTimes(), R"({"map_start":1767225600,"map_a":1767225630})");
    EXPECT_EQ(DeviceTime("map_a"), Start + 30);
}

TEST_F(MapManagerTest, TheUnlockOrderSurvivesARestartWithoutSavingAgain) {
    Await(LayeredMap("")->Initialize());
    At(Start + 100);
    Open("zone_b");
    At(Start + 200);
    Open("zone_a");
    StepFrames(5);
    ASSERT_FALSE(Shown("w1"));

    Restart();
    At(Start + 5000);
    // w1 starts out shown, so finding it hidden proves that map_a's lock was applied. Had both
    // been stamped anew at Start + 5000, the tie would put map_a before map_b and w1 would stay
    // shown.
    Await(LayeredMap("w1")->Initialize());
    StepFrames(5);

    // map_b (100) still comes before map_a (200), so w1 ends locked.
    EXPECT_FALSE(Shown("w1"));
    EXPECT_TRUE(Shown("z1"));
    EXPECT_EQ(Writes(), 0);
}

TEST_F(MapManagerTest, AFreshDeviceUsesTheBackendTimesAndLeavesTheDeviceKeysAlone) {
    // Opened before there is a manager, so nothing stamps these unlocks and the device has no
    // times.
    Open("zone_a");
    Open("zone_b");
    // Another device unlocked map_b before map_a.
    StoreTimes(R"({"map_start":10,"map_b":20,"map_a":30})");

    Await(LayeredMap("")->Initialize());
    StepFrames(5);

    // map_b at 20 shows w1 and map_a at 30 hides it again, the reverse of what the ledger's order
    // alone would give.
    EXPECT_FALSE(Shown("w1"));
    EXPECT_TRUE(Shown("z1"));
    EXPECT_EQ(Writes(), 0);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("progression_unlock_map_a"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("progression_unlock_map_start"));
}

TEST_F(MapManagerTest, DeviceTimesTheBackendLacksAreSavedOnce) {
    Open("zone_a");
    Engine::PlayerPrefs::SetInt("progression_unlock_map_start", 111);
    Engine::PlayerPrefs::SetInt("progression_unlock_map_a", 222);
    // The map's saved data was deleted, or saved before map_a unlocked.
    StoreTimes(R"({"map_start":111})");

    PavroMosvaneMapManager* manager = LayeredMap();
    Await(manager->Initialize());
    StepFrames(5);
    EXPECT_EQ(StoredTimes(), R"({"map_start":111,"map_a":222})");
    EXPECT_EQ(manager->ServerSavedUnlockedTimes().At("map_a"), 222);

    Publish();
    Publish();
    StepFrames(5);
    // One write in total: after it the cache holds map_a, so the two publications find nothing the
    // backend lacks.
    EXPECT_EQ(Writes(), 1);
}

TEST_F(MapManagerTest, TheTimesOfLockedProgressionsStayInTheSavedObject) {
    // retired is no progression of this ledger at all, yet a save must carry it along rather than
    // write only what the ledger knows.
    StoreTimes(R"({"map_start":10,"retired":20})");
    Await(LayeredMap()->Initialize());
    At(Start + 50);
    Open("zone_a");
    StepFrames(5);
    EXPECT_EQ(StoredTimes(), R"({"map_start":10,"retired":20,"map_a":1767225650})");
}

TEST_F(MapManagerTest, AFailedReadIsRetriedBeforeTheFirstSaveSoTheStoredTimesStay) {
    Open("zone_a");
    StoreTimes(R"({"map_start":40,"map_a":50})");
    // Hits the read in Initialize. The first refresh then runs without the backend's times, and a
    // save at that point would replace 40 and 50 with fresh stamps, so the read is repeated first.
    _transport->FailNext(1);

    Await(LayeredMap("")->Initialize());
    StepFrames(10);

    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error,
                                  "PavroMosvaneMapManager: Error retrieving saved unlock times from backend "
                                  "storage object: ["));
    EXPECT_EQ(StoredTimes(), R"({"map_start":40,"map_a":50})");
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(Shown("z1"));
    EXPECT_FALSE(_logger->Contains(MetaKit::LogSeverity::Warning, "not saved"));
}

TEST_F(MapManagerTest, WhileNoReadSucceedsTheTimesStayOnTheDeviceAndNothingIsSaved) {
    Open("zone_a");
    StoreTimes(R"({"map_start":40})");
    _transport->FailNext(2);  // the read of Initialize and the read before the first save

    PavroMosvaneMapManager* manager = LayeredMap("");
    Await(manager->Initialize());
    StepFrames(10);

    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Warning,
                                  "PavroMosvaneMapManager: The saved unlock times could not be read"));
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(StoredTimes(), R"({"map_start":40})");
    // The unlock is kept on the device, so its moment is not lost while the backend cannot be
    // read.
    EXPECT_EQ(DeviceTime("map_a"), Start);

    // The next publication reads again, and saves what the backend lacks over what it holds.
    Publish();
    StepFrames(10);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(StoredTimes(), R"({"map_start":40,"map_a":1767225600})");
    // The backend's 40 wins over the time this device stamped meanwhile; only map_a, which the
    // backend lacks, is added.
    EXPECT_EQ(manager->ServerSavedUnlockedTimes().At("map_start"), 40);
}

TEST_F(MapManagerTest, AFailedSaveIsWarnedAboutAndSentAgainByTheNextRefresh) {
    Await(LayeredMap()->Initialize());
    StepFrames(5);
    // The first save must be through before FailNext, or the failure would hit it instead of
    // map_a's.
    ASSERT_EQ(Writes(), 1);

    _transport->FailNext(1);
    Open("zone_a");
    StepFrames(5);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Warning,
                                  "PavroMosvaneMapManager: Could not save the unlock times"));
    EXPECT_EQ(StoredTimes(), R"({"map_start":1767225600})");

    Publish();
    StepFrames(5);
    // Both times are equal because the clock is not moved in this test.
    EXPECT_EQ(StoredTimes(), R"({"map_start":1767225600,"map_a":1767225600})");
}

TEST_F(MapManagerTest, AStoredValueThatIsNotATableOfTimesIsNeitherUsedNorOverwritten) {
    StoreTimes(R"({"map_start":"soon"})");
    Await(LayeredMap()->Initialize());
    StepFrames(10);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "Error retrieving saved unlock times"));
    // The manager cannot merge with a value it cannot read, so it must not save over it; the map
    // itself still refreshes.
    EXPECT_EQ(StoredTimes(), R"({"map_start":"soon"})");
    EXPECT_TRUE(Shown("base"));
}

TEST_F(MapManagerTest, DestroyedWhileReadingTheManagerNeverSubscribes) {
    PavroMosvaneMapManager* manager = LayeredMap();
    // Stalling before Initialize holds its read open, so the manager is destroyed in the middle of
    // it. Once the transport moves on, the task must end in a cancellation instead of a
    // subscription to the ledger.
    _transport->SetStalled(true);
    Engine::Task<void> initialize = manager->Initialize();
    Engine::Destroy(manager->gameObject());
    StepFrames(3);
    _transport->SetStalled(false);
    StepFrames(5);

    ASSERT_TRUE(initialize.IsCompleted());
    EXPECT_THROW(initialize.Result(), Engine::OperationCanceledException);
    EXPECT_EQ(_ledger->ObserverCount(), 0);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(MapManagerTest, DestroyingTheManagerEndsItsSubscription) {
    PavroMosvaneMapManager* manager = LayeredMap();
    Await(manager->Initialize());
    ASSERT_EQ(_ledger->ObserverCount(), 1);
    // Destroys the component alone and leaves the map object, unlike the test above, which
    // destroys the whole object.
    Engine::Destroy(manager);
    StepFrames(1);
    EXPECT_EQ(_ledger->ObserverCount(), 0);
}

TEST_F(MapManagerTest, TheNavigationMeshIsUpdatedAfterARefreshWhenAsked) {
    PavroMosvaneMapManager* manager = LayeredMap();
    auto*                   surface = _mosvane->gameObject()->AddComponent<Engine::NavMeshSurface>();
    surface->AddRectangle({0, 0, 0}, {4, 4});
    // Takes the surface's data away, so data at the end can only come from the refresh.
    surface->RemoveData();
    manager->_mapNavMeshSurface = surface;
    manager->_rebuildNavMeshSurfaceOnMapChange = true;

    Await(manager->Initialize());

    EXPECT_TRUE(surface->hasData());
}

// ---- the grid map ----

TEST_F(MapManagerTest, GridInitializeBuildsTheMapShowsTheLayersAsWrittenAndRefreshes) {
    // The blank after the comma belongs to the name here: the grid manager splits without
    // trimming, where the layered one trims. The document has a layer for each spelling, so the
    // two can be told apart.
    PavroMapGridMapManager* manager = GridMap("deco, z1");
    Engine::Task<void>      initialize = manager->Initialize();
    TestSupport::StepUntilDone(initialize);
    ASSERT_TRUE(initialize.IsCompleted());
    initialize.Result();

    EXPECT_EQ(_grid->transform()->childCount(), 4);  // the stale child went
    EXPECT_TRUE(GridShown("deco"));
    EXPECT_TRUE(GridShown(" z1"));  // the part as written, blank included
    // The document marks z1 visible and " z1" not; the manager's list overrides both flags.
    EXPECT_FALSE(GridShown("z1"));
    EXPECT_TRUE(GridShown("base"));  // the first refresh
    EXPECT_EQ(_ledger->ObserverCount(), 1);
    // The grid manager reports to the engine's log, not to the kit's logger that the layered
    // manager uses.
    EXPECT_TRUE(_log.Contains("PavroMapManager:Refresh() - Found 3 map progressions"));
    EXPECT_TRUE(_log.Contains("MapManager: Refresh(): Unlocking: base"));
    EXPECT_TRUE(_log.Contains("MapManager: Refresh(): Locking: "));
}

TEST_F(MapManagerTest, GridDocumentThatFailsItsChecksFailsTheMapsLoad) {
    PavroMapGridMapManager* manager = GridMap("");
    _grid->JsonDataAsset.text = R"({"width": -4, "depth": 2, "tile_width": 1, "tile_depth": 1,
                                    "object_grid_division": 5, "layers": [{"id": "base"}]})";
    Engine::Task<void> initialize = manager->Initialize();
    TestSupport::StepUntilDone(initialize);
    ASSERT_TRUE(initialize.IsCompleted());
    try {
        initialize.Result();
        ADD_FAILURE() << "the map was built";
    } catch (const Engine::ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("width: must be a whole number from 1 to 1000 (it is -4)"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(_ledger->ObserverCount(), 0) << "the manager never reached the ledger";
}

TEST_F(MapManagerTest, GridLayersFollowUnlocksAndUnknownLayersAreLoggedAndSkipped) {
    Await(GridMap("")->Initialize());
    At(Start + 100);
    Open("zone_a");
    StepFrames(5);

    EXPECT_TRUE(GridShown("z1"));
    // The document has no w1. The error is logged and the refresh goes on, and w1 still appears in
    // the list of locked layers.
    EXPECT_TRUE(
        _log.Contains(Engine::LogLevel::Error, "MapGrid: DisableLayer(): Layer with id [w1] not found"));
    // Lists the layers the whole plan unlocks, base included, and not just the change.
    EXPECT_TRUE(_log.Contains("MapManager: Refresh(): Unlocking: base,z1"));
    EXPECT_TRUE(_log.Contains("MapManager: Refresh(): Locking: w1"));
    EXPECT_EQ(StoredTimes(), R"({"map_start":1767225600,"map_a":1767225700})");
}

TEST_F(MapManagerTest, GridFailedReadIsLoggedAndTheManagerGoesOn) {
    StoreTimes(R"({"map_start":40})");
    _transport->FailNext(1);
    Await(GridMap("")->Initialize());
    StepFrames(10);

    EXPECT_TRUE(
        _log.Contains(Engine::LogLevel::Error,
                      "PavroMapManager: Error getting saved unlock times from backend storage object: "));
    EXPECT_TRUE(GridShown("base"));
    // The 40 must survive although the first refresh ran without it, after the failed read.
    EXPECT_EQ(StoredTimes(), R"({"map_start":40})");
}

TEST_F(MapManagerTest, AMapSceneSetsTheManagersFields) {
    // Here the document is a resource, because the scene's JsonDataAsset names it by path.
    WriteContent("resources/maps/test_grid.json", GridDocument);
    WriteContent("scenes/map_test.json", R"({"objects": [
      {"name": "Map", "components": [
        {"type": "Mosvane", "fields": {}},
        {"type": "PavroMosvaneMapManager", "fields": {"_mapId": "map01",
          "_mosvaneMap": {"ref": "Map", "component": "Mosvane"},
          "_mapNavMeshSurface": {"ref": "Map", "component": "NavMeshSurface"},
          "_rebuildNavMeshSurfaceOnMapChange": true, "_initialMapLayers": "a, b"}},
        {"type": "NavMeshSurface", "fields": {}}]},
      {"name": "GridMap", "components": [
        {"type": "MapGrid", "fields": {"JsonDataAsset": "maps/test_grid"}},
        {"type": "PavroMapGridMapManager", "fields": {"_mapId": "map02",
          "_mapGrid": {"ref": "GridMap", "component": "MapGrid"}, "_initialMapLayers": "deco"}}]}
    ]})");
    // In the component list the layered manager stands before the NavMeshSurface it refers to, so
    // a reference must also reach a component that is listed later.
    Engine::SceneManager::LoadSceneNow("map_test", Engine::LoadSceneMode::Additive);

    auto* layered = Engine::FindObjectOfType<PavroMosvaneMapManager>();
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->_mapId, "map01");
    EXPECT_EQ(layered->_mosvaneMap.Get(), Engine::GameObject::Find("Map")->GetComponent<Mosvane>());
    EXPECT_NE(layered->_mapNavMeshSurface.Get(), nullptr);
    EXPECT_TRUE(layered->_rebuildNavMeshSurfaceOnMapChange);
    EXPECT_EQ(layered->_initialMapLayers, "a, b");

    auto* grid = Engine::FindObjectOfType<PavroMapGridMapManager>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->_mapId, "map02");
    Await(grid->Initialize());
    // GridShown reads _grid, which GridMap sets in the other tests.
    _grid = grid->_mapGrid.Get();
    EXPECT_TRUE(GridShown("deco"));
    EXPECT_TRUE(GridShown("base"));
    EXPECT_FALSE(GridShown("z1"));
}

}  // namespace
