/*
 * Tests MapGrid from document to scene objects: loading JSON into Data, resolving assets, building
 * one container per layer, switching layers, reporting, exporting and drawing gizmos. Most tests
 * share one document and get a fresh map from the fixture's Grid(), which performs the load and
 * usually the asset lookup that come before Build(). Results are read back from the scene through
 * child names and positions, or from the captured log. Modifier events are followed both with code
 * listeners and with a recorder component that scene bindings call by method name.
 */
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridEvent.h"
#include "ledger/maps/mapgrid/MapGridObjectSet.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/kit/backend/Json.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using TembuPavro::MapTool::IMapGridModifierReceiver;
using TembuPavro::MapTool::MapGrid;
using TembuPavro::MapTool::MapGridAsset;
using TembuPavro::MapTool::MapGridData;
using TembuPavro::MapTool::MapGridObject;
using TembuPavro::MapTool::MapGridTile;

// Takes the three modifier events from scene bindings and writes down what it hears.
class MapGridBuildRecorder : public Engine::Behaviour,
                             public IMapGridModifierReceiver<MapGrid*>,
                             public IMapGridModifierReceiver<MapGridObject&, GameObject*>,
                             public IMapGridModifierReceiver<MapGridTile&, GameObject*> {
    ENGINE_COMPONENT("MapGridBuildRecorder")

public:
    std::vector<std::string> heard;

    // The event's argument types select the overload, and the bound method name is compared here
    // as text. Returning false tells MapGrid that this event has no such method, which it reports
    // as a warning.
    bool OnMapModifier(std::string_view method, MapGrid* grid) override {
        if (method != "OnMap") {
            return false;
        }
        heard.push_back("bound map " + grid->gameObject()->name());
        return true;
    }
    bool OnMapModifier(std::string_view method, MapGridObject& object, GameObject* wrapper) override {
        if (method != "OnObject") {
            return false;
        }
        // Both names are kept because they come from different places: the id from the document
        // and the other from the wrapper in the scene. For the machine the entry reads "bound
        // object machine machine".
        heard.push_back("bound object " + object.ObjectId + " " + wrapper->name());
        return true;
    }
    bool OnMapModifier(std::string_view method, MapGridTile& tile, GameObject* created) override {
        if (method != "OnTile") {
            return false;
        }
        // Id is the asset's id while the created object is named after its grid position, which
        // gives entries such as "bound tile floor 0,0".
        heard.push_back("bound tile " + tile.Id + " " + created->name());
        return true;
    }
};
// Lets a scene file create the recorder from its name in a "type" entry, as the scene binding test
// does.
ENGINE_REGISTER_COMPONENT(MapGridBuildRecorder);

// Width 4 x depth 3 tiles of 2 x 2, five object steps per tile. The ground layer holds tiles that
// are outside the grid or not spelt "x,y" in plain decimal; they are never built.
constexpr const char* kDocument = R"({
  "width": 4, "depth": 3, "tile_width": 2, "tile_depth": 2, "object_grid_division": 5,
  "default_objects_metadata": {"zone": "z1"},
  "tile_set_names": ["maps/Tiles"], "object_set_names": ["maps/Objects"],
  "layers": [
    {"id": "ground", "is_visible": true,
     "tiles": {"3,2": {"id": "floor"}, "1,0": {"id": "floor"}, "0,0": {"id": "floor", "rot": 90, "mr": true},
               "0,2": {"id": "floor"}, "4,0": {"id": "floor"}, "0,3": {"id": "floor"}, "01,1": {"id": "floor"},
               "1, 1": {"id": "floor"}, "-1,0": {"id": "floor"}},
     "objects": [{"x": 2.5, "y": 1, "object_id": "machine", "rot": 180, "mr": true, "metadata": {"entity_id": "m1"}},
                 {"x": 5, "y": 0, "object_id": "crate"}]},
    {"id": "deco", "is_visible": false, "tiles": {"1,1": {"id": "floor"}},
     "objects": [{"x": 0, "y": 0, "object_id": "crate"}]}
  ]
})";

// The tolerance of 0.0001 absorbs float rounding yet stays well below 0.002, the height step
// between layer containers, so a missing or doubled step is still caught.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The object's world rotation is `degrees` about the vertical axis.
void ExpectYaw(const GameObject* object, float degrees) {
    const glm::quat expected = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    // A quaternion and its negative describe the same rotation, so the dot product of equal
    // rotations may be 1 or -1; abs() accepts both. The dot is the cosine of half the angle
    // between them, so a tolerance of 0.0001 lets through a difference of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(object->transform()->rotation(), expected)), 1.0f, 1e-4f) << object->name();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Changes the first occurrence alone. If the text is not found, find() returns npos and
    // replace() throws std::out_of_range, so a case whose pattern no longer matches the document
    // fails instead of testing the unchanged text.
    return text.replace(text.find(from), from.size(), to);
}

std::vector<std::string> ChildNames(const GameObject* object) {
    std::vector<std::string> names;
    // Direct children in sibling order, without grandchildren. The tests compare whole lists, so
    // an extra or misplaced child fails too.
    for (const Engine::Transform* child : object->transform()->children()) {
        names.push_back(child->gameObject()->name());
    }
    return names;
}

class MapGridBuildTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteContent("prefabs/Floor.json", R"({"name": "Floor", "children": [{"name": "Detail"}]})");
        WriteContent("prefabs/Machine.json", R"({"name": "Machine"})");
        WriteContent("resources/maps/Tiles.json",
                     R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Tiles",
            "Objects": [{"Id": "floor", "Template": "Floor"}]}})");
        // The machine covers two tiles by one and has metadata of its own, including an entity_id
        // that the document's object overrides. The crate gives neither size nor metadata and so
        // shows the defaults.
        WriteContent("resources/maps/Objects.json",
                     R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Objects",
            "Objects": [{"Id": "machine", "Template": "Machine", "UIScaleX": 2, "UIScaleY": 1,
                         "MetaData": [{"Key": "entity_type", "Value": "arcade"}, {"Key": "entity_id", "Value": "asset"}]},
                        {"Id": "crate", "Template": "Machine"}]}})");
    }

    // A map root at (10, 0, 20) whose grid holds the document with its assets resolved.
    MapGrid& Grid(const std::string& json = kDocument, bool resolveAssets = true) {
        GameObject* root = GameObject::Create("Map");
        // Away from the origin, so that world positions and positions relative to the map differ
        // and a mix-up of the two shows.
        root->transform()->set_position(glm::vec3(10, 0, 20));
        MapGrid* grid = root->AddComponent<MapGrid>();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(grid->LoadMapGridData(json));
        if (resolveAssets) {
            EXPECT_TRUE(grid->Data.LoadAssets());
        }
        return *grid;
    }

    Engine::LogCapture _log;
};

TEST_F(MapGridBuildTest, BuildPlacesEachLayersTilesAndObjectsOnTheGrid) {
    MapGrid& grid = Grid();
    grid.Build();

    GameObject* ground = grid.LayerContainer("ground");
    GameObject* deco = grid.LayerContainer("deco");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(ChildNames(grid.gameObject()), (std::vector<std::string>{"ground", "deco"}));
    ExpectNear(ground->transform()->localPosition(), glm::vec3(0, 0, 0));
    ExpectNear(deco->transform()->localPosition(), glm::vec3(0, 0.002f, 0));
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_FALSE(deco->activeSelf());

    // Tiles column by column, then the objects in list order; the stray keys are not built.
    EXPECT_EQ(ChildNames(ground), (std::vector<std::string>{"0,0", "0,2", "1,0", "3,2", "machine", "crate"}));
    const GameObject* corner = ground->transform()->GetChild(0)->gameObject();
    // A tile is centred on its cell, and y in the document runs towards negative z. For "0,0" with
    // tiles of 2 by 2 that is 10 + 1 = 11 and 20 - 1 = 19; for "3,2" below it is 10 + 6 + 1 = 17
    // and 20 - 4 - 1 = 15.
    ExpectNear(corner->transform()->position(), glm::vec3(11, 0, 19));
    ExpectYaw(corner, 90);
    // "mr" mirrors the tile by negating its x scale.
    ExpectNear(corner->transform()->localScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(ChildNames(corner),
              (std::vector<std::string>{"Detail"}));  // an instance of the tile's template
    ExpectNear(ground->transform()->GetChild(3)->position(), glm::vec3(17, 0, 15));
    ExpectNear(ground->transform()->GetChild(2)->localScale(), glm::vec3(1, 1, 1));

    // A wrapper stands at the centre of its asset's footprint and holds the template.
    const GameObject* machine = ground->transform()->GetChild(4)->gameObject();
    // One object step is 2 / 5 = 0.4. Position 2.5 gives an x offset of 1, and half of the
    // footprint's width of two tiles adds 2, so x is 13. In z, one step and half a tile are taken
    // off: 20 - 0.4 - 1 = 18.6.
    ExpectNear(machine->transform()->position(), glm::vec3(10 + 0.4f * 2.5f + 2, 0, 20 - 0.4f - 1));
    ExpectYaw(machine, 180);
    ExpectNear(machine->transform()->localScale(), glm::vec3(-1, 1, 1));
    // Unlike a tile, which is itself the renamed instance, an object is a wrapper with the
    // instance below it. Rotation and mirroring are set on the wrapper.
    EXPECT_EQ(ChildNames(machine), (std::vector<std::string>{"Machine(Clone)"}));
    // Without a footprint in its asset the crate counts as one tile by one: 10 + 5 * 0.4 + 1 = 13
    // and 20 - 1 = 19.
    ExpectNear(ground->transform()->GetChild(5)->position(), glm::vec3(13, 0, 19));

    // The second layer's container sits 0.002 higher; its tiles and objects are placed in world
    // space at the map's height all the same.
    EXPECT_EQ(ChildNames(deco), (std::vector<std::string>{"1,1", "crate"}));
    ExpectNear(deco->transform()->GetChild(0)->position(), glm::vec3(13, 0, 17));
    ExpectNear(deco->transform()->GetChild(1)->position(), glm::vec3(11, 0, 19));
}

TEST_F(MapGridBuildTest, ModifiersHearTheBuildInOrderWithTheMergedMetadata) {
    MapGrid&                 grid = Grid();
    std::vector<std::string> heard;
    grid.PreMapGenerationModifiers.AddListener([&heard](MapGrid* map) {
        // A null container for the ground layer shows that this event comes before any of the
        // document's layers is built.
        heard.push_back(std::string("pre ") + (map->LayerContainer("ground") == nullptr ? "empty" : "built"));
    });
    grid.MapTileModifiers.AddListener([&heard](MapGridTile& tile, GameObject* created) {
        heard.push_back("tile " + created->name() + " " + tile.Id);
    });
    grid.MapObjectModifiers.AddListener([&heard](MapGridObject& object, GameObject* wrapper) {
        // For the machine the three values come from three sources: m1 from the object itself,
        // over the asset's "asset", arcade from its asset and z1 from the document's defaults. The
        // crate lacks the first two, which leaves the three blanks in a row in the expected text.
        heard.push_back("object " + wrapper->name() + " " + object.Metadata.GetValueOrDefault("entity_id") +
                        " " + object.Metadata.GetValueOrDefault("entity_type") + " " +
                        object.Metadata.GetValueOrDefault("zone"));
    });
    grid.PostMapGenerationModifiers.AddListener([&heard](MapGrid* map) {
        // Reads the deco layer's state to show that visibility has been applied by the time this
        // event is raised.
        heard.push_back(std::string("post ") +
                        (map->LayerContainer("deco")->activeSelf() ? "shown" : "hidden"));
    });
    grid.Build();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"pre empty", "tile 0,0 floor", "tile 0,2 floor", "tile 1,0 floor",
                                        "tile 3,2 floor", "object machine m1 arcade z1", "object crate   z1",
                                        "tile 1,1 floor", "object crate   z1", "post hidden"}));
    // The asset's metadata stays with the document's object.
    EXPECT_EQ(grid.Data.Layers[0].Objects[0].Metadata.At("entity_type"), "arcade");
}

TEST_F(MapGridBuildTest, SceneBindingsRunBeforeCodeListenersAndTravelWithClones) {
    WriteContent("resources/maps/Grid.json", kDocument);
    WriteContent("scenes/grid.json", R"({"objects": [
      {"name": "Assigners", "components": [{"type": "MapGridBuildRecorder"}]},
      {"name": "Map", "components": [{"type": "MapGrid", "fields": {
        "JsonDataAsset": "maps/Grid",
        "PreMapGenerationModifiers": {"persistentCalls": [
          {"target": {"ref": "Assigners", "component": "MapGridBuildRecorder"}, "method": "OnMap"}]},
        "MapObjectModifiers": {"persistentCalls": [
          {"target": {"ref": "Assigners", "component": "MapGridBuildRecorder"}, "method": "OnObject"},
          {"target": {"ref": "Assigners", "component": "MapGridBuildRecorder"}, "method": "Renamed"}]},
        "MapTileModifiers": {"persistentCalls": [
          {"target": {"ref": "Assigners", "component": "MapGridBuildRecorder"}, "method": "OnTile"}]},
        "PostMapGenerationModifiers": {"persistentCalls": [
          {"target": {"ref": "Assigners", "component": "MapGridBuildRecorder"}, "method": "OnMap"}]}}}]}
    ]})");
    Engine::SceneManager::LoadSceneNow("grid");
    auto* grid = Engine::FindObjectOfType<MapGrid>();
    auto* recorder = Engine::FindObjectOfType<MapGridBuildRecorder>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(grid->JsonDataAsset.text, kDocument);

    grid->PreMapGenerationModifiers.AddListener(
        [recorder](MapGrid*) { recorder->heard.push_back("code map"); });
    ASSERT_TRUE(grid->LoadMapGridData(grid->JsonDataAsset.text));
    ASSERT_TRUE(grid->Data.LoadAssets());
    grid->Build();
    // The count is one bound and one code call before the build, 4 + 1 tiles, 2 + 1 objects and
    // one call after it. The ground layer finishes before deco starts: indices 2 to 5 are its
    // tiles, 6 and 7 its objects, 8 and 9 belong to deco, and 10 is the final event.
    ASSERT_EQ(recorder->heard.size(), 11u);
    EXPECT_EQ(recorder->heard[0], "bound map Map");
    EXPECT_EQ(recorder->heard[1], "code map");
    EXPECT_EQ(recorder->heard[2], "bound tile floor 0,0");
    EXPECT_EQ(recorder->heard[6], "bound object machine machine");
    EXPECT_EQ(recorder->heard[10], "bound map Map");
    // A binding naming a method the target lacks warns once per call and is otherwise skipped.
    EXPECT_EQ(_log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning,
                              "MapGrid: a modifier is bound to 'Renamed' on MapGridBuildRecorder "
                              "'Assigners', which has no such method for this event."));

    GameObject* copy = Engine::Instantiate(grid->gameObject());
    auto*       copied = copy->GetComponent<MapGrid>();
    EXPECT_EQ(copied->JsonDataAsset.text, kDocument);
    // Both object bindings are counted, including the one whose method does not exist: a name is
    // checked when it is called, not when the scene is loaded or cloned.
    EXPECT_EQ(copied->MapObjectModifiers.GetPersistentEventCount(), 2);
}

TEST_F(MapGridBuildTest, ASceneNamingAMissingDocumentDoesNotLoad) {
    WriteContent("scenes/broken.json", R"({"objects": [{"name": "Map", "components": [
        {"type": "MapGrid", "fields": {"JsonDataAsset": "maps/Missing"}}]}]})");
    try {
        Engine::SceneManager::LoadSceneNow("broken");
        // Reached when no exception was thrown. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "the scene loaded";
    } catch (const Engine::ContentException& error) {
        EXPECT_NE(std::string(error.what())
                      .find("MapGrid: no text resource named 'maps/Missing' for JsonDataAsset"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(MapGridBuildTest, ADocumentThatCannotBePlacedIsRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char*                       name;
        std::string                       json;
        bool                              resolveAssets;
        std::function<void(MapGridData&)> spoil;
        std::string                       error;
    };
    const auto              none = [](MapGridData&) {};
    // These documents pass loading and asset lookup, which Grid() checks, so the refusal comes
    // from Build(). Sizes and division must be positive because object steps are a tile's size
    // divided by the division. Layer ids must be unique because containers are looked up and
    // switched by id.
    const std::vector<Case> cases = {
        {"zero division",
         R"({"tile_width": 1, "tile_depth": 1, "object_grid_division": 0, "layers": [{"id": "a"}]})", true,
         none, "MapGrid: Build(): ObjectGridDivision must be greater than 0 (it is 0)"},
        {"negative division", R"({"tile_width": 1, "tile_depth": 1, "object_grid_division": -5})", true, none,
         "MapGrid: Build(): ObjectGridDivision must be greater than 0 (it is -5)"},
        {"zero tile width", R"({"tile_width": 0, "tile_depth": 1, "object_grid_division": 5})", true, none,
         "MapGrid: Build(): TileWidth and TileDepth must be greater than 0 (they are 0 and 1)"},
        {"negative tile depth", R"({"tile_width": 2, "tile_depth": -2, "object_grid_division": 5})", true,
         none, "MapGrid: Build(): TileWidth and TileDepth must be greater than 0 (they are 2 and -2)"},
        {"repeated layer", R"({"tile_width": 1, "tile_depth": 1, "object_grid_division": 5,
                               "layers": [{"id": "a"}, {"id": "b"}, {"id": "a"}]})",
         true, none, "MapGrid: Build(): Layer id [a] is used by more than one layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGrid& grid = Grid(c.json, c.resolveAssets);
        c.spoil(grid.Data);
        bool preRaised = false;
        // The listener refers to a variable of this iteration, so the grid must not be built again
        // after the iteration ends.
        grid.PreMapGenerationModifiers.AddListener([&preRaised](MapGrid*) { preRaised = true; });
        try {
            grid.Build();
            ADD_FAILURE() << "the build went ahead";
        } catch (const Engine::InvalidOperationException& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
        EXPECT_EQ(grid.transform()->childCount(), 0);
        // The checks come before the first event, so modifiers such as the label assigner do not
        // clear anything for a build that will not happen.
        EXPECT_FALSE(preRaised);
    }
    // A tile outside the grid is never built, so it need not resolve.
    MapGrid& grid =
        Grid(R"({"width": 1, "depth": 1, "tile_width": 1, "tile_depth": 1, "object_grid_division": 5,
                             "layers": [{"id": "a", "tiles": {"5,5": {"id": "nowhere"}}}]})",
             false);
    // The grid is one tile by one and holds just "0,0", so "5,5" is left out before its unknown
    // asset could matter. The layer still gets its empty container.
    EXPECT_NO_THROW(grid.Build());
    EXPECT_EQ(grid.LayerContainer("a")->transform()->childCount(), 0);
}

TEST_F(MapGridBuildTest, ATileOrObjectWithoutAUsableAssetIsSkippedWithAWarningAndTheRestIsBuilt) {
    struct Case {
        const char*                       name;
        std::string                       json;
        bool                              resolveAssets;
        std::function<void(MapGridData&)> spoil;
        std::string                       warning;
        // The layer that loses the entry, and so the one whose children are counted: ground has 4
        // + 2 = 6 children in a full build and 5 here, deco has 2 and then 1.
        std::string                       containerWithoutIt;
        int                               childrenLeft;
    };
    const std::vector<Case> cases = {
        // LoadAssets stops at the first asset it cannot find; the build looks the others up again.
        {"unknown tile asset", Replaced(kDocument, R"("0,2": {"id": "floor"})", R"("0,2": {"id": "ghost"})"),
         false, [](MapGridData& d) { EXPECT_FALSE(d.LoadAssets()); },
         "MapGrid: Build(): Tile [0,2] of layer [ground]: asset [ghost] not found; it is skipped", "ground",
         5},
        {"unresolved tile", kDocument, false, [](MapGridData& d) { d.Layers[0].Tiles.At("0,0").Id = "gone"; },
         "MapGrid: Build(): Tile [0,0] of layer [ground]: asset [gone] not found; it is skipped", "ground",
         5},
        {"unknown object asset", kDocument, true,
         [](MapGridData& d) {
             // A resolved asset is used as it stands and not looked up by id again, as the cases
             // without a prefab show. It has to be cleared for the changed id to matter.
             d.Layers[1].Objects[0].Asset = nullptr;
             d.Layers[1].Objects[0].ObjectId = "ghost";
         },
         "MapGrid: Build(): Object [ghost] of layer [deco]: asset [ghost] not found; it is skipped", "deco",
         1},
        {"tile without prefab", kDocument, true,
         [](MapGridData& d) { d.Layers[0].Tiles.At("3,2").Asset = std::make_shared<MapGridAsset>(); },
         "MapGrid: Build(): Tile [3,2] of layer [ground]: asset [floor] has no prefab; it is skipped",
         "ground", 5},
        {"object without prefab", kDocument, true,
         [](MapGridData& d) { d.Layers[0].Objects[1].Asset = std::make_shared<MapGridAsset>(); },
         "MapGrid: Build(): Object [crate] of layer [ground]: asset [crate] has no prefab; it is skipped",
         "ground", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate capture for each case, so a warning from an earlier case cannot satisfy this
        // one.
        Engine::LogCapture log;
        MapGrid&           grid = Grid(c.json, c.resolveAssets);
        // Comes after loading and before Build(), so a case can break data that the loader has
        // already accepted.
        c.spoil(grid.Data);
        ASSERT_NO_THROW(grid.Build());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(ChildNames(grid.gameObject()), (std::vector<std::string>{"ground", "deco"}));
        // The ground layer builds four tiles and two objects, the deco layer one tile and one object.
        EXPECT_EQ(grid.LayerContainer(c.containerWithoutIt)->transform()->childCount(), c.childrenLeft);
        // Objects after the asset LoadAssets stopped at still get the document's defaults.
        EXPECT_EQ(grid.Data.Layers[1].Objects[0].Metadata.GetValueOrDefault("zone", ""), "z1");
    }
}

TEST_F(MapGridBuildTest, AFailedLoadBuildsThePreviousDocument) {
    MapGrid& grid = Grid();
    // The refused document has a layer named "other". It would appear among the children below if
    // a failed load had replaced even part of the earlier data.
    EXPECT_FALSE(
        grid.LoadMapGridData(R"({"tile_set_names": ["maps/Missing"], "layers": [{"id": "other"}]})"));
    ASSERT_TRUE(grid.Data.LoadAssets());
    grid.Build();
    EXPECT_EQ(ChildNames(grid.gameObject()), (std::vector<std::string>{"ground", "deco"}));
}

TEST_F(MapGridBuildTest, LayersSwitchByIdAndUnknownIdsAreLoggedAndIgnored) {
    MapGrid& grid = Grid();
    // Containers come into being in Build(), so before it even a layer that the document names
    // counts as unknown.
    grid.EnableLayer("ground");
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "MapGrid: EnableLayer(): Layer with id [ground] not found"));
    grid.Build();
    GameObject* ground = grid.LayerContainer("ground");
    GameObject* deco = grid.LayerContainer("deco");

    grid.OnlyEnableLayers({"deco", "nowhere"});
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_TRUE(deco->activeSelf());
    // An empty list is a valid request and switches every layer off.
    grid.OnlyEnableLayers({});
    EXPECT_FALSE(deco->activeSelf());

    grid.EnableLayer("ground");
    EXPECT_TRUE(ground->activeSelf());
    grid.DisableLayer("ground");
    EXPECT_FALSE(ground->activeSelf());

    _log.Clear();
    grid.EnableLayer("nowhere");
    // Ids are compared with case, so "Ground" does not reach the layer "ground".
    grid.DisableLayer("Ground");
    ASSERT_EQ(_log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(_log.Entries()[0].message, "MapGrid: EnableLayer(): Layer with id [nowhere] not found");
    EXPECT_EQ(_log.Entries()[1].message, "MapGrid: DisableLayer(): Layer with id [Ground] not found");
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_FALSE(deco->activeSelf());

    // A container destroyed since the build counts as none.
    Engine::DestroyImmediate(deco);
    grid.EnableLayer("deco");
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "MapGrid: EnableLayer(): Layer with id [deco] not found"));
    EXPECT_NO_THROW(grid.OnlyEnableLayers({"deco"}));
}

TEST_F(MapGridBuildTest, TheStateReportListsSizesSetsAndLayers) {
    MapGrid& grid = Grid();
    grid.Build();
    const auto report = [this, &grid] {
        // The log is emptied first so that the lines can be compared, and indexed, from the
        // report's own first line.
        _log.Clear();
        grid.DumpCurrentSateInfo();
        std::vector<std::string> lines;
        for (const Engine::LogEntry& entry : _log.Entries()) {
            lines.push_back(entry.message);
        }
        return lines;
    };
    EXPECT_EQ(report(), (std::vector<std::string>{"[MapGrid Map] ----------", "Width: 4", "Depth: 3",
                                                  "TileWidth: 2", "TileDepth: 2", "TileSets: maps/Tiles",
                                                  "ObjectSets: maps/Objects", "MapGridLayers Count: 2",
                                                  "Enabled Layers Count: 1", "Disabled Layers Count: 1",
                                                  "Enabled Layers: ground", "Disabled Layers: deco"}));
    // The report goes by the containers' current state: deco is listed as enabled although its
    // is_visible in the document is false.
    grid.OnlyEnableLayers({"ground", "deco"});
    const std::vector<std::string> lines = report();
    EXPECT_EQ(lines[10], "Enabled Layers: ground, deco");
    EXPECT_EQ(lines[11], "Disabled Layers: ");
}

TEST_F(MapGridBuildTest, TheExportStampsTheDocumentAndNamesTheLoadedSets) {
    MapGrid& grid = Grid();
    // Replaced on export by the name of the set that is actually loaded, so an outdated list in
    // Data does not reach the file.
    grid.Data.TileSetNames = {"stale"};
    const auto exported = MetaKit::Json::Parse<MapGridData>(grid.GetMapJsonData());
    // The document has neither a timestamp nor a format version, so both values are added by the
    // export.
    EXPECT_EQ(exported.Timestamp, 1767225600);
    EXPECT_EQ(exported.FormatVersion, 1);
    EXPECT_EQ(exported.TileSetNames, (std::vector<std::string>{"maps/Tiles"}));
    EXPECT_EQ(exported.ObjectSetNames, (std::vector<std::string>{"maps/Objects"}));
    EXPECT_EQ(exported.Layers.size(), 2u);
    // Includes the five keys that a build leaves out, such as "4,0" and "01,1": the export keeps
    // the document's entries as they are.
    EXPECT_EQ(exported.Layers[0].Tiles.Count(), 9);
    // The export loads back into a map.
    EXPECT_TRUE(grid.LoadMapGridData(grid.GetMapJsonData()));
}

TEST_F(MapGridBuildTest, TheEditorGizmosOutlineTheGridAndMarkTheObjects) {
    // Assets are left unresolved because the outline and markers need just sizes and positions,
    // and no build is made either.
    MapGrid& grid =
        Grid(R"({"width": 2, "depth": 1, "tile_width": 3, "tile_depth": 2, "object_grid_division": 2,
                             "layers": [{"id": "a", "objects": [{"x": 2, "y": 1}]}]})",
             false);
    const auto gizmos = grid.GizmoShapes();
    // Two columns have three lines along the depth and one row has two across, which makes five.
    // Index 2 is the last of the first group, at x = 2 * 3 = 6, and index 4 the last of the
    // second, at z = -2. The points are relative to the map, without its offset of (10, 0, 20).
    ASSERT_EQ(gizmos.lines.size(), 5u);
    ExpectNear(gizmos.lines[2].from, glm::vec3(6, 0, 0));
    ExpectNear(gizmos.lines[2].to, glm::vec3(6, 0, -2));
    ExpectNear(gizmos.lines[4].from, glm::vec3(0, 0, -2));
    ExpectNear(gizmos.lines[4].to, glm::vec3(6, 0, -2));
    // The single object's marker is the last of the five; the one before it stands at the grid's
    // far corner.
    ASSERT_EQ(gizmos.markers.size(), 5u);
    ExpectNear(gizmos.markers[3].at, glm::vec3(6, 0, -2));
    EXPECT_EQ(gizmos.markers[3].color.b, 1.0f);
    // Whole-number step: 3 / 2 gives 1.
    ExpectNear(gizmos.markers[4].at, glm::vec3(2, 0, -1));
    EXPECT_FLOAT_EQ(gizmos.markers[4].radius, 0.5f);
    // Build() refuses this value, but the gizmos can be asked for without a build, so they have to
    // cope with it: the step counts as 0 and the marker falls on the origin.
    grid.Data.ObjectGridDivision = 0;
    ExpectNear(grid.GizmoShapes().markers[4].at, glm::vec3(0, 0, 0));
}

}  // namespace
