/*
 * Checks the shipped map content twice: as JSON read straight from the content folder, and as
 * scenes running in a booted game. Free helpers turn a map's document and the ledger seed into
 * small comparable values, and both halves measure against those. Tests of the running game save a
 * map id in the preferences, boot, then step frames until the fixture's handler has recorded the
 * manager's announcement. The refusal tests write a damaged copy of a scene before they boot. The
 * last fixture lifts one object out of the boot scene and drives its cloud animation alone.
 */
#include "foundation/animation/CameraSystem.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/InAppReviewPopUp.h"
#include "foundation/events_and_popups/LevelUpPopUp.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/CloudAnimation.h"
#include "foundation/save_and_scenes/CloudAnimationController.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/InventoryManager.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "platform/backend/StorageService.h"
#include "platform/backend/ledger/LedgerStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/VirtualCamera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "services/AdMediationSystem.h"
#include "tests/foundation/startup/StartupFixture.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using QuorVella::SceneSystem;
using TembuPavro::Core::PavroEntity;
using TembuPavro::Core::PavroManager;
using TembuPavro::MapTool::MapGrid;

// Reads the file through ARCADE_CONTENT_DIR directly, so it does not depend on the engine's
// content path. The check is an EXPECT because an ASSERT cannot be used in a function that returns
// a value. For a file that cannot be opened the path is reported first, and then parsing the empty
// text throws and ends the test.
nlohmann::json ReadContentJson(const std::string& relativePath) {
    std::ifstream in(std::filesystem::path(ARCADE_CONTENT_DIR) / relativePath);
    EXPECT_TRUE(in.good()) << relativePath;
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The number is cast without a range check; callers pass 1 to MapCount.
std::string MapIdOf(int map) {
    return SceneSystem::GetMapIdFromMapsEnum(static_cast<SceneSystem::Maps>(map));
}

// Gives each parameterised case the map id as its suffix, so a failure reads .../map01 instead of
// a bare index. GoogleTest needs these suffixes to be unique and made of letters, digits and
// underscores.
std::string MapTestName(const ::testing::TestParamInfo<int>& info) {
    return MapIdOf(info.param);
}

// What a map's grid document places: its layers in order and its entity objects.
struct PlacedEntity {
    // The ledger's instance id, the key that ties a placed object to the seed and to its record at
    // run time.
    std::string id;
    std::string layer;
    // Level 0 means not bought yet: the scene test expects such an entity to keep its model
    // hidden.
    int32_t     initialLevel = 0;
};

// Holds plain copies of the values, so it stays usable after the JSON it was read from is gone.
struct MapDocument {
    std::vector<std::string>  layers;
    std::vector<std::string>  visibleLayers;  // the layers a build leaves switched on
    std::vector<PlacedEntity> entities;

    // Returns the first entity with the id, or nullptr when there is none. The pointer aims into
    // the entities vector, so it is good only while this document lives and that vector is
    // unchanged.
    const PlacedEntity* Find(const std::string& id) const {
        const auto found = std::find_if(entities.begin(), entities.end(),
                                        [&id](const PlacedEntity& entity) { return entity.id == id; });
        return found == entities.end() ? nullptr : &*found;
    }
    // A set folds duplicates together, so comparing Ids cannot reveal an entity placed twice; the
    // document test checks that separately.
    std::set<std::string> Ids() const {
        std::set<std::string> ids;
        for (const PlacedEntity& entity : entities) {
            ids.insert(entity.id);
        }
        return ids;
    }
};

// Flattens the layers and their objects into one list, each entity remembering the layer it was
// found in. A document without "layers", or a layer without "id", throws, while the other keys
// fall back to defaults.
MapDocument ReadMapDocument(const std::string& mapId) {
    const nlohmann::json document = ReadContentJson("resources/Maps/" + mapId + ".json");
    MapDocument          read;
    for (const nlohmann::json& layer : document.at("layers")) {
        const std::string layerId = layer.at("id").get<std::string>();
        read.layers.push_back(layerId);
        // A layer that does not carry the flag counts as hidden.
        if (layer.value("is_visible", false)) {
            read.visibleLayers.push_back(layerId);
        }
        for (const nlohmann::json& object : layer.value("objects", nlohmann::json::array())) {
            const nlohmann::json metadata = object.value("metadata", nlohmann::json::object());
            const std::string    id = metadata.value("entity_id", std::string());
            // Objects without an entity id are skipped, since there is no ledger instance to
            // compare them with.
            if (!id.empty()) {
                // The document writes the level as a string, so it goes through stoi: "2" becomes
                // 2, a missing one becomes 0, and text that is not a number throws. The seed holds
                // its level as a number.
                read.entities.push_back(
                    {id, layerId, std::stoi(metadata.value("initial_level", std::string("0")))});
            }
        }
    }
    return read;
}

// The map-layer progressions of the ledger seed that belong to a map (tagged with its id).
std::vector<nlohmann::json> MapProgressions(const nlohmann::json& seed, const std::string& mapId) {
    std::vector<nlohmann::json> found;
    // A json object iterates in key order, so the result is sorted by progression id. The document
    // test relies on this when it compares the closed layers, in order, with the manager's initial
    // list.
    for (const auto& [id, progression] : seed.at("pavro_progressions").items()) {
        // A progression without tags belongs to no map.
        const std::vector<std::string> tags = progression.value("tags", std::vector<std::string>{});
        if (std::find(tags.begin(), tags.end(), mapId) != tags.end()) {
            found.push_back(progression);
        }
    }
    return found;
}

// Cuts at commas and keeps any spaces. "a,b" gives two parts, an empty text gives none, "a,,b"
// gives an empty middle part, and a comma at the very end adds nothing.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream        in(text);
    for (std::string part; std::getline(in, part, ',');) {
        parts.push_back(part);
    }
    return parts;
}

// The scene's map manager settings, as the scene file holds them.
nlohmann::json MapManagerFields(const std::string& mapId) {
    const nlohmann::json scene = ReadContentJson("scenes/" + mapId + ".json");
    // Looks at the root objects only, not at their children, and takes the first matching
    // component.
    for (const nlohmann::json& object : scene.at("objects")) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            if (component.at("type") == "PavroMapGridMapManager") {
                return component.at("fields");
            }
        }
    }
    // A non-fatal failure plus an empty object: the caller goes on, and its first at() on the
    // result then throws.
    ADD_FAILURE() << mapId << " has no PavroMapGridMapManager";
    return nlohmann::json::object();
}

// ---- the content: build list, documents and the ledger seed --------------------------------------

// The game's own scenes and map documents, read from the content folder.
class MapScenesTest : public TestSupport::EngineFixture {
protected:
    // Engine calls that ask for content by name, such as the build list, prefabs and map texts,
    // need this path, so it is set before any test body runs.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    }

    // Collects from the fixture's construction onwards, so counts taken at the end of a test
    // include what was logged during set-up.
    Engine::LogCapture log;
};

// Every field a scene or prefab of the shipped content gives is one its object reads: a misspelt
// field would be warned about and otherwise ignored.
TEST_F(MapScenesTest, EveryShippedSceneAndPrefabNamesOnlyFieldsItsObjectsRead) {
    Engine::LogCapture          log;
    const std::filesystem::path content(ARCADE_CONTENT_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "scenes")) {
        // build.json and samples.json are lists of scene names, not scenes.
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem != "build" && stem != "samples") {
            std::ifstream     in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Scenes are fed in as text found by walking the folder, not by build number, so a
            // scene that is not in the build list is checked as well.
            Engine::SceneLoader::LoadSceneText(text.str(), entry.path().filename().string(),
                                               Engine::SceneManager::GetActiveScene().handle());
            // Clears the runtime after each file, so that no scene is loaded among the objects of
            // the one before.
            Engine::Runtime::Reset();
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "prefabs")) {
        if (entry.path().extension() == ".json") {
            // Prefabs are asked for by their path below the prefabs folder without the extension:
            // a/b.json there becomes a/b.
            const std::string name =
                std::filesystem::relative(entry.path(), content / "prefabs").replace_extension().string();
            const auto prefab = Engine::Prefab::Load(name);
            // Fatal, because the next statement dereferences the prefab.
            ASSERT_NE(prefab, nullptr) << name;
            Engine::Instantiate(*prefab);
            Engine::Runtime::Reset();
        }
    }
    // The log is read once, after every file has been loaded, and the matches are joined into one
    // text. Comparing that with an empty string makes a failure print all the unknown fields
    // together.
    std::string unknown;
    for (const Engine::LogEntry& each : log.Entries()) {
        if (each.message.find("unknown field") != std::string::npos) {
            unknown += each.message + "\n";
        }
    }
    EXPECT_EQ(unknown, "");
}

TEST_F(MapScenesTest, BuildListHasTheBootSceneThenEachMapAtItsNumber) {
    // One boot scene at index 0 and then one scene per map, which makes a map's number its build
    // index. LoadMap and the buildIndex check of the scene test depend on that, so inserting a
    // scene before the maps would shift them all.
    ASSERT_EQ(Engine::SceneManager::sceneCountInBuildSettings(), 1 + SceneSystem::MapCount);
    EXPECT_EQ(Engine::SceneManager::GetSceneNameByBuildIndex(0), "boot");
    for (int map = 1; map <= SceneSystem::MapCount; ++map) {
        EXPECT_EQ(Engine::SceneManager::GetSceneNameByBuildIndex(map), MapIdOf(map));
    }
}

// The parameter is the map number, so each map's content passes or fails as a case of its own.
class EachMapDocumentTest : public MapScenesTest, public ::testing::WithParamInterface<int> {};

// Compares three sources that have to agree: the map document, the ledger seed and the scene's map
// manager settings. Only after that does it hand the same document to the real builder.
TEST_P(EachMapDocumentTest, PlacesOnlySeedInstancesOfItsMapAtTheirSeedLevelsAndDevicesInsideTheirZone) {
    const std::string    mapId = MapIdOf(GetParam());
    const nlohmann::json seed = ReadContentJson("backend/ledger/config.json");
    const nlohmann::json instances = seed.at("instances");
    const MapDocument    document = ReadMapDocument(mapId);
    ASSERT_FALSE(document.entities.empty());

    std::set<std::string> seen;
    for (const PlacedEntity& entity : document.entities) {
        SCOPED_TRACE(entity.id);
        // insert reports false in second when the id was already there.
        EXPECT_TRUE(seen.insert(entity.id).second) << "placed twice";
        // Fatal, since the lookup on the next line throws for an unknown id.
        ASSERT_TRUE(instances.contains(entity.id)) << "not an instance of the ledger seed";
        const nlohmann::json& instance = instances.at(entity.id);
        EXPECT_EQ(entity.initialLevel, instance.value("initial_level", 0));
        // rfind with position 0 matches only at the start, so this is a prefix test. Permanent
        // robots carry no map id and may stand in any map; other ids must contain the map's, as
        // pc_map01_04 contains _map01.
        const bool global = entity.id.rfind("permanent_robot", 0) == 0;
        EXPECT_TRUE(global || entity.id.find("_" + mapId) != std::string::npos) << "of another map";

        // A level that needs zone K open puts the device inside zone K's layer; the rest stand in
        // the base layer.
        std::string          zoneLayer = "base";
        const nlohmann::json levels = instance.value("levels", nlohmann::json::object());
        for (const auto& [level, step] : levels.items()) {
            const nlohmann::json needs = step.value("preconditions", nlohmann::json::object())
                                             .value("entity_level_requirements", nlohmann::json::object());
            for (const auto& [required, minimum] : needs.items()) {
                // For map01 the prefix is "zone_map01_". A requirement on zone_map01_01 leaves
                // "01" after it, which gives the layer map01_zone_01. Requirements on anything
                // else, such as the centre level, do not match and leave the device where it was.
                // If several levels name zones, the last one visited decides.
                const std::string zonePrefix = "zone_" + mapId + "_";
                if (required.rfind(zonePrefix, 0) == 0) {
                    zoneLayer = mapId + "_zone_" + required.substr(zonePrefix.size());
                }
            }
        }
        // Comes after the loop so that it overrides whatever layer the seat's own level
        // requirements gave.
        if (entity.id == "pc_" + mapId + "_07_seat") {
            zoneLayer = mapId + "_zone_03";  // the second seat stands with its machine
        }
        EXPECT_EQ(entity.layer, zoneLayer);
    }
    // Upgrades such as opening a zone can require the centre's level, so the document has to place
    // the entity that holds it.
    EXPECT_TRUE(document.Find("center_level_" + mapId) != nullptr);

    // Every layer the map's progressions switch is in the document; the initial layers are the
    // base and the closed zones, which the document also shows after a build.
    const std::vector<nlohmann::json> progressions = MapProgressions(seed, mapId);
    ASSERT_FALSE(progressions.empty());
    // Gathers the layers that opening a zone takes away, in progression order, for the comparison
    // with the initial layers below.
    std::vector<std::string> closed;
    for (const nlohmann::json& progression : progressions) {
        const std::vector<std::string> tags = progression.at("tags").get<std::vector<std::string>>();
        // MapProgressions matched on the map id alone, so this second tag is checked here.
        EXPECT_NE(std::find(tags.begin(), tags.end(), "pavro-map-progression"), tags.end());
        const nlohmann::json properties = progression.at("additional_properties");
        // Both lists are comma-separated strings. The keys must be present, but an empty list
        // splits into nothing and passes.
        for (const char* key : {"map_layers_to_unlock", "map_layers_to_lock"}) {
            for (const std::string& layer : Split(properties.at(key).get<std::string>())) {
                EXPECT_NE(std::find(document.layers.begin(), document.layers.end(), layer),
                          document.layers.end())
                    << layer;
            }
        }
        for (const std::string& layer : Split(properties.at("map_layers_to_lock").get<std::string>())) {
            closed.push_back(layer);
        }
        // The zone the progression waits for is placed (in the base layer, so it can be opened).
        for (const auto& [zone, level] : progression.at("entity_level_requirements").items()) {
            const PlacedEntity* placed = document.Find(zone);
            // Fatal, because the layer is read through the pointer on the next line.
            ASSERT_NE(placed, nullptr) << zone;
            EXPECT_EQ(placed->layer, "base");
        }
    }
    // Every map manager applies every unlocked map progression, so no layer of this map may be
    // one that another map's progressions switch: opening a zone elsewhere must not open it here.
    for (int number = 1; number <= SceneSystem::MapCount; ++number) {
        const std::string other = SceneSystem::GetMapIdFromMapsEnum(static_cast<SceneSystem::Maps>(number));
        // The map's own progressions are meant to name its layers, as checked above, so only the
        // others are compared.
        if (other == mapId) {
            continue;
        }
        for (const nlohmann::json& progression : MapProgressions(seed, other)) {
            const nlohmann::json properties = progression.at("additional_properties");
            for (const char* key : {"map_layers_to_unlock", "map_layers_to_lock"}) {
                for (const std::string& layer : Split(properties.at(key).get<std::string>())) {
                    EXPECT_EQ(std::find(document.layers.begin(), document.layers.end(), layer),
                              document.layers.end())
                        << layer << " of " << other;
                }
            }
        }
    }
    // Base first, then the closed zones in progression order. The manager's list is compared in
    // exactly this order, so reordering _initialMapLayers in a scene fails the test even with the
    // same names in it.
    std::vector<std::string> initial = {"base"};
    initial.insert(initial.end(), closed.begin(), closed.end());
    const nlohmann::json manager = MapManagerFields(mapId);
    EXPECT_EQ(manager.at("_mapId"), mapId);
    EXPECT_EQ(Split(manager.at("_initialMapLayers").get<std::string>()), initial);
    // The document lists its layers in an order of its own, so both sides are sorted and only
    // membership counts here.
    std::sort(initial.begin(), initial.end());
    std::vector<std::string> visible = document.visibleLayers;
    std::sort(visible.begin(), visible.end());
    EXPECT_EQ(visible, initial);

    // The builder reads the document, resolves every asset against the sets and finds it valid.
    const std::optional<Engine::TextAsset> text = Engine::Resources::LoadText("Maps/" + mapId);
    ASSERT_TRUE(text.has_value());
    auto* grid = Engine::GameObject::Create("Map")->AddComponent<MapGrid>();
    // LoadAssets and Validate work on the data filled in by this call, hence the fatal check and
    // the order of the three.
    ASSERT_TRUE(grid->LoadMapGridData(text->text));
    EXPECT_TRUE(grid->Data.LoadAssets());
    EXPECT_TRUE(grid->Data.Validate());
    // Counts everything logged since the fixture was made, so one warning fails the case even when
    // the three calls above returned true.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0u);
}

// Range leaves out its end value, so the + 1 is what brings the last map in.
INSTANTIATE_TEST_SUITE_P(Maps, EachMapDocumentTest, ::testing::Range(1, SceneSystem::MapCount + 1),
                         MapTestName);

// The reverse of the per-map test: that one shows that whatever is placed exists in the seed, this
// one that the seed holds nothing for map01 which the document forgot.
TEST_F(MapScenesTest, TheFirstCentrePlacesEveryInstanceOfItsMapAndBothPermanentRobots) {
    const nlohmann::json  seed = ReadContentJson("backend/ledger/config.json");
    std::set<std::string> expected;
    for (const auto& [id, instance] : seed.at("instances").items()) {
        // Matches ids such as pc_map01_04, zone_map01_01 and center_level_map01, plus the robots
        // that belong to no single map.
        if (id.find("_map01") != std::string::npos || id.rfind("permanent_robot", 0) == 0) {
            expected.insert(id);
        }
    }
    // A fixed count keeps the comparison below from passing on two sets that shrank together. It
    // has to be raised when the seed gains an instance for this map.
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ(ReadMapDocument("map01").Ids(), expected);
}

// ---- the map scenes on a device ---------------------------------------------------------------

// A device that boots into a map: the real boot scene and backend, the saved map chosen through
// the last active scene. Every announcement of a prepared scene is recorded.
class MapSceneBootTest : public StartupTests::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // A device signed in to its store-games service, so the boot logs nothing but the map.
        Sdk::StoreGamesPlatform::SetSignInResult(Sdk::SignInStatus::Success);
        // Subscribed before any test calls Boot, so the first announcement cannot be missed. The
        // handler captures this fixture, which is why TearDown has to remove it.
        _announcement =
            TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Subscribe([this](PavroManager& manager) {
                _announced.emplace_back(&manager);
                // Taken at the moment of the announcement, so it shows whether the entities were
                // already complete then and not some frames later.
                _announcedEntityCounts.push_back(manager.PavroEntities.size());
            });
    }

    void TearDown() override {
        // The signal is static and outlives the fixture, so the handler goes first, before the
        // base class takes the game down.
        TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.Unsubscribe(_announcement);
        StartupFixture::TearDown();
    }

    // Boots with `mapId` as the saved map and steps until that map announces itself ready.
    PavroManager* BootInto(const std::string& mapId) {
        // Has to be written before Boot, because the boot reads it to choose the map.
        Engine::PlayerPrefs::SetString(SceneSystem::LastActiveSceneKey, mapId);
        // Null goes back to the test, which stops on its own ASSERT_NE.
        if (Boot() == nullptr) {
            return nullptr;
        }
        return StepUntilAnnounced(1);
    }

    // Steps until `count` scenes have announced themselves; the last one's manager.
    PavroManager* StepUntilAnnounced(size_t count) {
        // The count is a total since the fixture began, not a number of further announcements: a
        // test that loads a second map passes 2. The frame limit ends the wait when a map never
        // gets ready.
        for (int frame = 0; frame < 1200 && _announced.size() < count; ++frame) {
            StepFrames(1);
        }
        // Demands the exact number. If more scenes have announced themselves than asked for, the
        // loop does not run, this fails and the result is null.
        EXPECT_EQ(_announced.size(), count) << "the map did not announce itself ready";
        return _announced.size() == count ? _announced.back().Get() : nullptr;
    }

    void LoadMap(int map) {
        // Uses the map number directly as the build index.
        const auto loading = Engine::SceneManager::LoadSceneAsync(map, Engine::LoadSceneMode::Single);
        for (int frame = 0; frame < 10 && !loading->isDone(); ++frame) {
            StepFrames(1);
        }
        // A fatal failure leaves only this helper, not the test that called it. Being done does
        // not mean success, so failed() is checked as well.
        ASSERT_TRUE(loading->isDone());
        EXPECT_FALSE(loading->failed());
    }

    // The scene object of the manager's entity with that id, or none.
    static Engine::Ref<Engine::GameObject> EntityObject(const PavroManager& manager, const std::string& id) {
        for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& entry : manager.PavroEntities) {
            // An entry reads as null once its object has been destroyed, so that is tested before
            // the id.
            if (entry.Get() != nullptr && entry->EntityId() == id) {
                return Engine::Ref<Engine::GameObject>(entry->gameObject());
            }
        }
        // An empty reference, whose Get() is null; callers assert on that.
        return {};
    }

    // Goes through the coordinator, so it can be used only after Boot has succeeded.
    std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() const {
        return Coordinator()->GetSystem<TembuPavro::Core::PavroSystem>();
    }

    static MapGrid& Grid() {
        // Looked up again on every call, because loading a map replaces the Map object and a kept
        // pointer would refer to the old grid.
        MapGrid* const grid = Engine::GameObject::Find("Map")->GetComponent<MapGrid>();
        EXPECT_NE(grid, nullptr);
        return *grid;
    }

    static bool LayerShown(const std::string& layer) {
        const Engine::GameObject* const container = Grid().LayerContainer(layer);
        EXPECT_NE(container, nullptr) << layer;
        // Reads the container's own switch, not whether its parents are active. An unknown layer
        // fails the test and counts as not shown.
        return container != nullptr && container->activeSelf();
    }

    // Joins the warnings, errors and exceptions into one text, so that comparing it with "" prints
    // the messages themselves on failure. Entries of other levels are left out.
    std::string Problems() const {
        std::string problems;
        for (const Engine::LogEntry& entry : _log.Entries()) {
            // The shipped configuration sets no ad-mediation key, and start-up says so.
            if (entry.message == QuorVella::AdMediationSystem::NoKeyWarning) {
                continue;
            }
            if (entry.level == Engine::LogLevel::Warning || entry.level == Engine::LogLevel::Error ||
                entry.level == Engine::LogLevel::Exception) {
                problems += entry.message + "\n";
            }
        }
        return problems;
    }

    // A reference turns null when its scene is unloaded, but the entry stays and still counts
    // towards StepUntilAnnounced.
    std::vector<Engine::Ref<PavroManager>> _announced;
    std::vector<size_t>                    _announcedEntityCounts;
    Engine::SignalToken                    _announcement;
};

class EachMapSceneTest : public MapSceneBootTest, public ::testing::WithParamInterface<int> {};

// Runs one boot per map. First come the checks on the freshly announced scene, then the next map
// is loaded, and the references gathered on the way show whether anything survived.
TEST_P(EachMapSceneTest, LoadsAsOnADeviceBindsEveryPlacedEntityAndUnloadsCleanly) {
    const auto        map = static_cast<SceneSystem::Maps>(GetParam());
    const std::string id = SceneSystem::GetMapIdFromMapsEnum(map);
    std::string       centre = SceneSystem::GetSceneNameFromMapsEnum(map);
    // The scene's display name may contain spaces while the root object's name has none, so they
    // are stripped before it is used as an object name.
    centre.erase(std::remove(centre.begin(), centre.end(), ' '), centre.end());
    const MapDocument document = ReadMapDocument(id);

    PavroManager* const manager = BootInto(id);
    ASSERT_NE(manager, nullptr);
    const Engine::Scene scene = Engine::SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), id);
    EXPECT_EQ(scene.buildIndex(), GetParam());
    // The manager must live in the map's own scene, otherwise it would outlast the unload tested
    // below.
    EXPECT_EQ(manager->gameObject()->scene(), scene);

    // The bus first, then the scene-systems host and the rest; the floor and camera stay last.
    std::vector<std::string>                     roots;
    // References to the roots, and later to the entities, kept for the check after the unload.
    std::vector<Engine::Ref<Engine::GameObject>> sceneObjects;
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        roots.push_back(root->name());
        sceneObjects.emplace_back(root);
    }
    // Compares names and order at once, so adding, renaming or moving a root object in a map scene
    // means changing this list.
    EXPECT_EQ(roots, (std::vector<std::string>{"EventManager", "GameManager", "AchievementManager",
                                               "GameplayCanvas", "GameAssets", "PavroManager", "Map",
                                               "DayNightCycle", "DayNightSwitch", "NewMapArea",
                                               "ReachedMaxMapData", centre, "Player", "CameraRig"}));
    ASSERT_NE(QuorVella::EventManager::Instance(), nullptr);
    EXPECT_EQ(QuorVella::EventManager::Instance()->gameObject()->scene(), scene);
    ASSERT_NE(General::GameManager::Instance(), nullptr);
    EXPECT_EQ(General::GameManager::Instance()->pavroManager.Get(), manager);
    // The scene's own systems, in the host's order, each initialised (the inventory once its
    // starting skin is granted, a few frames on).
    const General::GameManager& host = *General::GameManager::Instance();
    // The list converts each concrete pointer to the common interface, so one loop can check them
    // all. A system that the host does not have shows up as null.
    for (const auto* system : std::initializer_list<const QuorVella::ISceneSystem*>{
             host.GetSystem<Quorvella::Systems::Sound::SoundManager>(),
             host.GetSystem<QuorVella::Systems::Haptic::HapticSystem>(),
             host.GetSystem<Quorvella::Systems::Pool::PoolManager>(),
             host.GetSystem<Quorvella::Systems::Inventory::InventoryManager>(),
             host.GetSystem<QuorVella::UIManager>(), host.GetSystem<QuorVella::CameraSystem>()}) {
        ASSERT_NE(system, nullptr);
        // Each system gets up to 120 frames, and one that is already initialised costs none. After
        // the wait the result is checked again, with the system's name in the message.
        for (int frame = 0; frame < 120 && !system->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        EXPECT_TRUE(system->IsInitialized()) << system->SystemName();
    }
    ASSERT_NE(General::GameAssets::Instance(), nullptr);
    // Both sides must be the very same component, not merely two equal cameras.
    EXPECT_EQ(General::GameAssets::Instance()->MainCam.Get(),
              Engine::GameObject::FindWithTag("MainCamera")->GetComponent<Engine::Camera>());
    // The main rig camera follows the player; the stock popups wait, hidden, on the gameplay canvas.
    const QuorVella::CameraSystem* const cameras = host.GetSystem<QuorVella::CameraSystem>();
    ASSERT_NE(cameras->mainRigCamera.Get(), nullptr);
    EXPECT_EQ(cameras->mainRigCamera->Follow(), Engine::GameObject::FindWithTag("Player")->transform());
    EXPECT_FALSE(cameras->tempRigCameras.empty());
    const Engine::GameObject* const canvas = Engine::GameObject::Find("GameplayCanvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* popup : {"InAppReviewPopUp", "LevelUpPopUp", "SagaMapPopup"}) {
        const Engine::Transform* const placed = canvas->transform()->Find(popup);
        ASSERT_NE(placed, nullptr) << popup;
        EXPECT_FALSE(placed->gameObject()->activeSelf()) << popup;
    }
    // Finding the object by name does not prove that its component was created, so that is checked
    // for these two popups.
    ASSERT_NE(canvas->transform()
                  ->Find("InAppReviewPopUp")
                  ->GetComponent<QuorVella::Scripts::Core::UI::InAppReviewPopUp>(),
              nullptr);
    ASSERT_NE(
        canvas->transform()->Find("LevelUpPopUp")->GetComponent<QuorVella::Scripts::Core::UI::LevelUpPopUp>(),
        nullptr);

    // Announced once, with every entity the document places bound to its ledger record, in the
    // layer the document gives and with its model shown only once it is bought.
    EXPECT_EQ(_announcedEntityCounts, std::vector<size_t>{document.entities.size()});
    std::set<std::string> bound;
    for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& entry : manager->PavroEntities) {
        // The manager's list holds the abstract base, and the checks below need the concrete
        // entity. Any other type makes the cast null and ends the test.
        const auto* const entity = dynamic_cast<const PavroEntity*>(entry.Get());
        ASSERT_NE(entity, nullptr);
        SCOPED_TRACE(entity->EntityId());
        const PlacedEntity* const placed = document.Find(entity->EntityId());
        ASSERT_NE(placed, nullptr);
        bound.insert(entity->EntityId());
        ASSERT_NE(entity->PavroEntityData(), nullptr);
        EXPECT_EQ(entity->PavroEntityData()->EntityType, entity->EntityType());
        EXPECT_FALSE(entity->EntityType().empty());
        EXPECT_EQ(entity->PavroEntityData()->Level, placed->initialLevel);
        // An entity hangs two levels below its layer's container: its parent is a holder, and the
        // holder's parent bears the layer's name.
        EXPECT_EQ(entity->transform()->parent()->parent()->gameObject()->name(), placed->layer);
        ASSERT_GT(entity->transform()->childCount(), 0);
        // The first child is the model. At level 0 it must be off, and from level 1 on it must be
        // on.
        EXPECT_EQ(entity->transform()->GetChild(0)->gameObject()->activeSelf(), placed->initialLevel > 0);
        sceneObjects.emplace_back(entity->gameObject());
    }
    // The loop proved that each bound entity is in the document; equality adds that no placed
    // entity was left unbound.
    EXPECT_EQ(bound, document.Ids());
    ASSERT_NE(General::GameManager::Instance(), nullptr);
    EXPECT_TRUE(General::GameManager::Instance()->IsMapLoaded());

    // Before any zone opens: the base and the closed zones.
    for (const std::string& layer : document.layers) {
        // With zone 1 of map01 as the example, map01_zone_01_closed is shown and map01_zone_01 is
        // not.
        EXPECT_EQ(LayerShown(layer), layer == "base" || layer.ends_with("_closed")) << layer;
    }
    StepFrames(3);

    // Loading the next map in single mode takes everything of this one away, and the records the
    // scene created reach the backend with the unload's synchronisation.
    const std::string player = UserOf(*Coordinator());
    // Picks the following map and wraps at the end: 1 gives 2, and the last map gives MapCount %
    // MapCount + 1, which is 1.
    LoadMap(GetParam() % SceneSystem::MapCount + 1);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName(id).isLoaded());
    StepFrames(5);
    for (const Engine::Ref<Engine::GameObject>& object : sceneObjects) {
        // A reference reads as null once its object is destroyed, so anything else here is an
        // object that outlived its scene.
        EXPECT_EQ(object.Get(), nullptr);
    }
    std::set<std::string> stored;
    for (const auto& record : _ledger->Store().Entities(player)) {
        stored.insert(record.EntityId);
    }
    // Only asks that this map's entities are among the stored ones; the store may hold further
    // records.
    for (const std::string& entity : document.Ids()) {
        EXPECT_TRUE(stored.contains(entity)) << entity << " did not reach the backend";
    }
    EXPECT_EQ(Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Maps, EachMapSceneTest, ::testing::Range(1, SceneSystem::MapCount + 1), MapTestName);

// A map scene that lacks what every centre needs is refused as it loads: the error names the map
// and the component, nothing of the scene starts and the map never announces itself ready.
struct RefusedScene {
    // Becomes the test's suffix, so it may hold only letters, digits and underscores.
    const char* name;
    int         map;
    // Edits the parsed scene in place, and receives the name of the centre's root object because
    // that differs from map to map.
    void (*spoil)(nlohmann::json& scene, const std::string& centre);
    const char* problem;  // what the error says after "The map mapNN cannot be played: "
};

// Returns a reference into the scene, so changes made through it alter the scene itself. It throws
// when the name is unknown; otherwise a renamed root would let a case run on an undamaged scene.
nlohmann::json& RootNamed(nlohmann::json& scene, const std::string& name) {
    for (nlohmann::json& root : scene.at("objects")) {
        if (root.at("name") == name) {
            return root;
        }
    }
    throw std::runtime_error("the scene has no root " + name);
}

// Searches direct children only, and throws for the same reason as RootNamed.
nlohmann::json& ChildNamed(nlohmann::json& object, const std::string& name) {
    for (nlohmann::json& child : object.at("children")) {
        if (child.at("name") == name) {
            return child;
        }
    }
    throw std::runtime_error(object.at("name").get<std::string>() + " has no child " + name);
}

// Takes away the component but leaves the object of the same name standing, so the refusal has to
// come from a count of components and not from a name.
void RemoveExchange(nlohmann::json& scene, const std::string& centre) {
    nlohmann::json& components = ChildNamed(RootNamed(scene, centre), "TokenExchange").at("components");
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const nlohmann::json& c) { return c.at("type") == "TokenExchange"; }),
                     components.end());
}

// Removes both the registry's object and the host's entry for it in systemRefs, so the host is not
// left pointing at an object that is gone.
void RemoveRegistry(nlohmann::json& scene, const std::string&) {
    nlohmann::json& host = RootNamed(scene, "GameManager");
    nlohmann::json& children = host.at("children");
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const nlohmann::json& c) { return c.at("name") == "TokenManager"; }),
                   children.end());
    // Expects the component that holds systemRefs to be the first one on the GameManager object.
    nlohmann::json& refs = host.at("components").at(0).at("fields").at("systemRefs");
    refs.erase(std::remove_if(refs.begin(), refs.end(),
                              [](const nlohmann::json& r) { return r.at("component") == "TokenManager"; }),
               refs.end());
}

void DoubleExchange(nlohmann::json& scene, const std::string& centre) {
    nlohmann::json& root = RootNamed(scene, centre);
    // A copy, not a reference: it is renamed without touching the original, and appending to the
    // children could move the element a reference aims at.
    nlohmann::json  second = ChildNamed(root, "TokenExchange");
    second["name"] = "SecondTokenExchange";
    root.at("children").push_back(std::move(second));
}

class RefusedMapSceneTest : public MapSceneBootTest, public ::testing::WithParamInterface<RefusedScene> {};

// Boots by hand and not through BootInto, because that helper waits for an announcement and
// records a failure when none comes.
TEST_P(RefusedMapSceneTest, IsRefusedAsItLoadsWithAnErrorNamingTheMapAndTheComponent) {
    const RefusedScene& scene = GetParam();
    const auto          map = static_cast<SceneSystem::Maps>(scene.map);
    const std::string   id = SceneSystem::GetMapIdFromMapsEnum(map);
    std::string         centre = SceneSystem::GetSceneNameFromMapsEnum(map);
    centre.erase(std::remove(centre.begin(), centre.end(), ' '), centre.end());
    nlohmann::json spoilt = ReadContentJson("scenes/" + id + ".json");
    scene.spoil(spoilt, centre);
    // The damaged scene has to be in place before Boot, which leads on to loading it.
    WriteContent("scenes/" + id + ".json", spoilt.dump());

    std::vector<std::string>             refusals;
    // Declared after the vector, so it is disconnected before the vector is destroyed and the
    // handler cannot write to a dead one.
    const Engine::ScopedSignalConnection refused = SceneSystem::OnMapRefused.SubscribeScoped(
        [&refusals](const std::string& error) { refusals.push_back(error); });
    Engine::PlayerPrefs::SetString(SceneSystem::LastActiveSceneKey, id);
    ASSERT_NE(Boot(), nullptr);
    // That something does not happen cannot be waited for, so a fixed number of frames gives the
    // map time to load and, wrongly, to announce itself.
    StepFrames(600);

    // For the case NoExchange this reads "The map map03 cannot be played: its scene has no
    // TokenExchange (...)."
    const std::string expected = fmt::format("The map {} cannot be played: {}.", id, scene.problem);
    // Comparing whole lists also shows that the refusal was signalled exactly once.
    EXPECT_EQ(refusals, std::vector<std::string>{expected});
    EXPECT_TRUE(_log.Contains(expected)) << Problems();
    EXPECT_TRUE(_announced.empty()) << "the refused map announced itself ready";
    const Engine::Scene loaded = Engine::SceneManager::GetSceneByName(id);
    // A refused scene stays loaded, with every root switched off, so there are roots to look at.
    ASSERT_TRUE(loaded.isLoaded());
    for (const Engine::GameObject* root : loaded.GetRootGameObjects()) {
        EXPECT_FALSE(root->activeSelf()) << root->name() << " of the refused scene is on";
    }
}

// The cases are spread over maps 3, 5 and 1, so the check is not tied to one scene, and they cover
// both a missing component and a doubled one.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RefusedMapSceneTest,
    ::testing::Values(
        RefusedScene{"NoExchange", 3, &RemoveExchange,
                     "its scene has no TokenExchange (the token exchange; a map scene holds exactly one)"},
        RefusedScene{"NoRegistry", 5, &RemoveRegistry,
                     "its scene has no TokenManager (the token registry; a map scene holds exactly one)"},
        RefusedScene{"TwoExchanges", 1, &DoubleExchange,
                     "its scene has 2 TokenExchange components (the token exchange; a map scene holds "
                     "exactly one)"}),
    [](const ::testing::TestParamInfo<RefusedScene>& info) { return std::string(info.param.name); });

TEST_F(MapSceneBootTest, OpeningAZoneShowsItsLayerHidesItsWallAndTheMapKeepsItOpenOnItsNextLoad) {
    PavroManager* const manager = BootInto("map01");
    ASSERT_NE(manager, nullptr);
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    ASSERT_NE(ledger, nullptr);
    // Held as references from before the upgrade, so the later checks look at the same objects and
    // show that opening a zone switches them without building the map again.
    const Engine::Ref<Engine::GameObject> racing = EntityObject(*manager, "pc_map01_04");
    const Engine::Ref<Engine::GameObject> zone = EntityObject(*manager, "zone_map01_01");
    ASSERT_NE(racing.Get(), nullptr);
    ASSERT_NE(zone.Get(), nullptr);
    // The machine stands in the layer of zone 1, which is still off, so it is inactive in the
    // hierarchy. The zone itself stands in the base layer and is active, with only its model
    // hidden.
    EXPECT_FALSE(racing->activeInHierarchy());
    EXPECT_TRUE(zone->activeInHierarchy());
    EXPECT_FALSE(zone->transform()->GetChild(0)->gameObject()->activeSelf());

    // Zone 1 waits for centre level 2 and costs 100 of the map's cash.
    Await(ledger->SetEntityLevelAsync("center_level_map01", 2));
    // Grants exactly the price, so the balance of 0 checked below shows that the upgrade took all
    // of it.
    ledger->GrantResources({{"cash_map01", 100}});
    Await(ledger->UpgradeEntityAsync("zone_map01_01"));
    StepFrames(2);

    EXPECT_TRUE(LayerShown("map01_zone_01"));
    EXPECT_FALSE(LayerShown("map01_zone_01_closed"));
    // Zones 2 and 3 are checked too, to show that opening one zone leaves its neighbours closed.
    EXPECT_FALSE(LayerShown("map01_zone_02"));
    EXPECT_TRUE(LayerShown("map01_zone_02_closed"));
    EXPECT_TRUE(LayerShown("map01_zone_03_closed"));
    EXPECT_TRUE(racing->activeInHierarchy());
    EXPECT_TRUE(zone->transform()->GetChild(0)->gameObject()->activeSelf())
        << "the open zone shows its model";
    EXPECT_EQ(ledger->Resources().At("cash_map01"), 0);

    // The map stamps when the zone opened, under its own id.
    StepFrames(5);
    // Read from the server's storage, so it also proves that the time left the device. The record
    // is kept per player, with the map id as its key.
    const auto times = _server->Storage().Get(UserOf(*Coordinator()), "map_progress", "map01");
    ASSERT_TRUE(times.has_value());
    // The key has "layer" in the middle and so differs from the layer's own id, map01_zone_01.
    EXPECT_TRUE(nlohmann::json::parse(times->Value).contains("map01_layer_zone_01")) << times->Value;

    // The map is built anew when it loads again, and the open zone is applied on its first refresh.
    LoadMap(1);
    // Two, because the announcement of the first load is still counted.
    ASSERT_NE(StepUntilAnnounced(2), nullptr);
    EXPECT_TRUE(LayerShown("map01_zone_01"));
    EXPECT_FALSE(LayerShown("map01_zone_01_closed"));
    EXPECT_FALSE(LayerShown("map01_zone_02"));
    EXPECT_TRUE(LayerShown("map01_zone_02_closed"));
    EXPECT_EQ(Problems(), "");
}

// ---- the boot scene's cloud transition --------------------------------------------------------

// The boot scene's cloud transition, loaded on its own so the rest of the boot scene stays out.
class BootTransitionTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const nlohmann::json boot = ReadContentJson("scenes/boot.json");
        for (const auto& object : boot.at("objects")) {
            if (object.at("name") == "CloudTransition") {
                // Wraps the one object in a scene of its own; the inner braces make "objects" an
                // array with a single element.
                WriteContent("scenes/transition.json", nlohmann::json{{"objects", {object}}}.dump());
            }
        }
        // The scene is loaded when this call returns, so the controller can be looked up at once.
        // When there is none it stays null and the test stops on its first check.
        Engine::SceneManager::LoadSceneNow("transition");
        controller = Engine::FindObjectOfType<QuorVella::CloudAnimationController>();
    }

    static std::array<glm::vec3, 4> Corners(const Engine::Component* component) {
        return component->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    }

    // Whether the rectangle of `inner` overlaps the one of `outer` (corners bottom-left first,
    // top-right third).
    static bool Overlaps(const std::array<glm::vec3, 4>& inner, const std::array<glm::vec3, 4>& outer) {
        // Uses only two opposite corners, so it holds for rectangles that are not rotated. The
        // comparisons are strict: with a screen from 0 to 100, a cloud starting at x = 100 merely
        // touches the edge and does not overlap.
        return inner[0].x < outer[2].x && inner[2].x > outer[0].x && inner[0].y < outer[2].y &&
               inner[2].y > outer[0].y;
    }

    QuorVella::CloudAnimationController* controller = nullptr;
    Engine::LogCapture                   log;
};

TEST_F(BootTransitionTest, StartsCoveringWithoutCatchingInputAndItsFirstOpeningClearsTheScreen) {
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->_background.Get(), nullptr);
    ASSERT_NE(controller->_gameIcon.Get(), nullptr);
    // The controller's own rectangle stands for the screen, and is measured once before anything
    // moves.
    const std::array<glm::vec3, 4> screen = Corners(controller);

    // Every direction once; at start each cloud lies on the screen and none of the transition's
    // pictures catches input, so the boot scene's own screens stay usable under it.
    std::set<int> directions;
    for (const auto& cloud : controller->StartAnimationList) {
        ASSERT_NE(cloud.Get(), nullptr);
        directions.insert(static_cast<int>(cloud->MoveTo()));
        EXPECT_TRUE(Overlaps(Corners(cloud.Get()), screen)) << cloud->gameObject()->name();
        EXPECT_FALSE(cloud->GetComponent<Engine::Image>()->raycastTarget()) << cloud->gameObject()->name();
    }
    // All eight directions must occur among the clouds; the set compares them as plain numbers,
    // whatever their order in the list.
    EXPECT_EQ(directions, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(controller->_background->raycastTarget());
    EXPECT_FALSE(controller->_gameIcon->raycastTarget());
    // Fully opaque at the start, so the transition covers what lies behind it until the opening
    // fades it to 0.
    EXPECT_FLOAT_EQ(controller->_background->color().a, 1.0f);

    Engine::Task<void> opening = controller->StartAnimation();
    // The task advances only as frames are stepped, and the limit keeps an opening that never
    // finishes from hanging the test.
    for (int frame = 0; frame < 180 && !opening.IsCompleted(); ++frame) {
        StepFrames(1);
    }
    ASSERT_TRUE(opening.IsCompleted());
    opening.Result();
    // Further frames after the task has completed, so that the clouds are measured where they come
    // to rest.
    StepFrames(60);
    for (const auto& cloud : controller->StartAnimationList) {
        EXPECT_FALSE(Overlaps(Corners(cloud.Get()), screen))
            << cloud->gameObject()->name() << " is still on screen";
    }
    EXPECT_FLOAT_EQ(controller->_background->color().a, 0.0f);
    EXPECT_FALSE(controller->_background->raycastTarget());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

}  // namespace
