/*
 * Checks how a map document is read from JSON, written back, tied to its sets and assets,
 * validated, cloned and measured. The fixtures first write small prefabs and resource sets as
 * content, and documents then reach those sets by name. Loading has two stages: LoadMapGridData
 * parses the text and loads the named sets, and LoadAssets afterwards ties tiles and objects to
 * entries in them. Validation works instead on a document built in memory, spoiled one way per
 * table row. Failures are observed through a false result together with the captured log, which
 * the tables clear between cases.
 */
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridData.h"
#include "ledger/maps/mapgrid/MapGridObjectSet.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/backend/Json.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::LogLevel;
using TembuPavro::MapTool::MapGrid;
using TembuPavro::MapTool::MapGridAsset;
using TembuPavro::MapTool::MapGridData;
using TembuPavro::MapTool::MapGridLayer;
using TembuPavro::MapTool::MapGridObjectSet;

// Two layers over one tile set and one object set; "shared" is an id both sets hold.
constexpr const char* kDocument = R"({
  "format_version": 1, "timestamp": 5, "width": 4, "depth": 3, "tile_width": 2, "tile_depth": 2,
  "default_objects_metadata": {"zone": "z1", "entity_id": "from_defaults"},
  "tile_set_names": ["maps/Tiles"], "object_set_names": ["maps/Objects"],
  "layers": [
    {"id": "ground", "name": "Ground", "is_visible": true,
     "tiles": {"0,0": {"id": "floor", "rot": 90, "mr": true}, "3,2": {"id": "shared"}},
     "objects": [{"x": 2.5, "y": 1, "name": "Cabinet", "object_id": "machine", "rot": 180, "mr": true,
                  "metadata": {"entity_id": "m1"}},
                 {"x": 0, "y": 0, "name": "Plain", "object_id": "shared"}]},
    {"id": "deco", "name": "Deco", "is_visible": false, "tiles": {}, "objects": []}
  ],
  "object_grid_division": 5,
  "editor_only": {"ignored": true}
})";

// Names join the content together: a document's "maps/Tiles" is resources/maps/Tiles.json, and a
// Template of "Floor" is prefabs/Floor.json. Renaming one of these files means changing the
// documents and sets that mention it.
class MapGridDataTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteContent("prefabs/Floor.json", R"({"name": "Floor"})");
        WriteContent("prefabs/Machine.json", R"({"name": "Machine"})");
        WriteContent("resources/maps/FloorImage.json", R"({"type": "Sprite", "fields": {}})");
        // Both entries use the Floor prefab, which has no components, so neither can supply a tile
        // size when the detection test searches this set first.
        WriteContent("resources/maps/Tiles.json",
                     R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Tiles",
            "Objects": [{"Id": "floor", "Template": "Floor", "Image": "maps/FloorImage"},
                        {"Id": "shared", "Template": "Floor", "Image": "maps/FloorImage"}]}})");
        // "machine" gives UIScaleX but no UIScaleY, which lets a later test see the value a
        // left-out scale takes. These entries have no Image; loading and LoadAssets accept that,
        // and only Validate demands one.
        WriteContent("resources/maps/Objects.json",
                     R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Objects",
            "Objects": [{"Id": "machine", "Template": "Machine", "UIScaleX": 2,
                         "MetaData": [{"Key": "entity_type", "Value": "arcade"}]},
                        {"Id": "shared", "Template": "Machine"}]}})");
    }

    // A grid whose Data holds the document with its sets loaded.
    MapGrid& LoadedGrid(const std::string& json = kDocument) {
        // Each call makes a new game object, so a test can hold several grids at once without one
        // load touching another's Data.
        MapGrid* grid = Engine::GameObject::Create("Map")->AddComponent<MapGrid>();
        // EXPECT is used because the ASSERT macros return without a value and can't compile in a
        // function that returns a reference.
        EXPECT_TRUE(grid->LoadMapGridData(json));
        return *grid;
    }

    // Entries add up over a test, including those from LoadedGrid, so a check on one step's
    // messages needs a Clear before that step.
    Engine::LogCapture _log;
};

TEST_F(MapGridDataTest, ANewDocumentHasItsDefaultsAndOneLayer) {
    const MapGridData data;
    // A new document starts at version 2, while kDocument says 1, so the later tests can tell a
    // value that was read or copied from this default.
    EXPECT_EQ(data.FormatVersion, 2);
    EXPECT_EQ(data.Timestamp, 0);
    EXPECT_EQ(data.Width, 10);
    EXPECT_EQ(data.Depth, 10);
    EXPECT_EQ(data.TileWidth, 1);
    EXPECT_EQ(data.TileDepth, 1);
    EXPECT_EQ(data.ObjectGridDivision, 5);
    ASSERT_EQ(data.Layers.size(), 1u);
    EXPECT_EQ(data.Layers[0].Id, "1");
    EXPECT_EQ(data.Layers[0].Name, "");
    EXPECT_TRUE(data.Layers[0].IsVisible);
    EXPECT_TRUE(data.Layers[0].Tiles.IsEmpty());
    EXPECT_TRUE(data.Layers[0].Objects.empty());
}

TEST_F(MapGridDataTest, ReadingAppliesNoDefaultsOfANewDocument) {
    // Members missing from the text come out as zero, false or empty, not as the 10 by 10 grid of
    // a new document. Such a document still parses, although its zero sizes would not pass
    // Validate.
    const auto data = MetaKit::Json::Parse<MapGridData>(R"({"layers": [{"id": "a"}]})");
    EXPECT_EQ(data.FormatVersion, 0);
    EXPECT_EQ(data.Width, 0);
    EXPECT_EQ(data.TileWidth, 0);
    EXPECT_EQ(data.ObjectGridDivision, 0);
    ASSERT_EQ(data.Layers.size(), 1u);
    EXPECT_FALSE(data.Layers[0].IsVisible);
    EXPECT_TRUE(data.DefaultObjectsMetadata.IsEmpty());
    // A new document has one layer, but parsing "{}" gives none, so the starting layer isn't
    // carried into a parsed document.
    EXPECT_TRUE(MetaKit::Json::Parse<MapGridData>("{}").Layers.empty());
}

TEST_F(MapGridDataTest, ADocumentRoundTripsThroughItsJson) {
    const auto        data = MetaKit::Json::Parse<MapGridData>(kDocument);
    const std::string written = MetaKit::Json::Write(data);
    // Comparing the text of two writes shows that writing is stable, but a member lost in the
    // first write would be lost in both. The searches below cover that gap.
    EXPECT_EQ(MetaKit::Json::Write(MetaKit::Json::Parse<MapGridData>(written)), written);
    // Members under their wire names, in order, and the unknown key dropped.
    EXPECT_EQ(written.rfind(R"({"format_version":1,"timestamp":5,"width":4,"depth":3,"tile_width":2,)", 0),
              0u);
    EXPECT_NE(written.find(R"("0,0":{"id":"floor","rot":90,"mr":true})"), std::string::npos);
    // The input has "y": 1 and the output 1.0, so this coordinate is written as a fraction even
    // when whole, while rot stays an integer.
    EXPECT_NE(written.find(R"({"x":2.5,"y":1.0,"name":"Cabinet","object_id":"machine","rot":180,"mr":true,)"
                           R"("metadata":{"entity_id":"m1"}})"),
              std::string::npos);
    EXPECT_EQ(written.find("editor_only"), std::string::npos);
    // The closing brace in the pattern proves this is the last member written, although
    // editor_only follows it in the input.
    EXPECT_NE(written.find(R"("object_grid_division":5})"), std::string::npos);
}

TEST_F(MapGridDataTest, LoadingADocumentLoadsItsSetsInOrder) {
    MapGrid& grid = LoadedGrid();
    ASSERT_EQ(grid.Data.TileSets.size(), 1u);
    ASSERT_EQ(grid.Data.ObjectSets.size(), 1u);
    EXPECT_EQ(grid.Data.TileSets[0]->Name, "maps/Tiles");
    EXPECT_EQ(grid.Data.ObjectSets[0]->Name, "maps/Objects");
    EXPECT_EQ(grid.Data.Width, 4);
    EXPECT_EQ(grid.Data.Layers.size(), 2u);
    EXPECT_EQ(_log.Count(LogLevel::Error), 0u);
}

TEST_F(MapGridDataTest, AFailedLoadLogsAndKeepsThePreviousDocument) {
    // The file exists and names the right type, but Objects is a number where a list is needed.
    // That separates a set that can't be read from one that can't be found.
    WriteContent("resources/maps/Broken.json", R"({"type": "MapGridObjectSet", "fields": {"Objects": 3}})");
    struct Case {
        std::string json;
        std::string error;
    };
    // Expected texts that end in a colon stop before the parser's own detail, so its wording can
    // change freely. A null set name is reported as an empty one, hence the "[]".
    const std::vector<Case> cases = {
        {"{\"width\": ", "Error Parsing Map Grid Data Json : "},
        {R"({"width": "ten"})", "Error Parsing Map Grid Data Json : width: "},
        {R"({"tile_set_names": ["maps/Tiles", "maps/Nope"]})",
         "Tile Set [maps/Nope] not found in the Resources folder"},
        {R"({"tile_set_names": [null]})", "Tile Set [] not found in the Resources folder"},
        {R"({"object_set_names": ["maps/Gone"]})",
         "Object Set [maps/Gone] not found in the Resources folder"},
        {R"({"tile_set_names": ["maps/Broken"]})", "Tile Set [maps/Broken] could not be read: "},
    };
    // One grid serves all the cases, so damage done to Data by one failed load would also show in
    // the cases after it.
    MapGrid& grid = LoadedGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this, a message left by an earlier case could satisfy the check below.
        _log.Clear();
        EXPECT_FALSE(grid.LoadMapGridData(c.json));
        EXPECT_TRUE(_log.Contains(LogLevel::Error, c.error));
        EXPECT_EQ(grid.Data.Width, 4);
        // The case with maps/Nope finds maps/Tiles before it fails, so this also guards against a
        // partly loaded list of sets replacing the old one.
        EXPECT_EQ(grid.Data.TileSets.size(), 1u);
    }
}

TEST_F(MapGridDataTest, LoadAssetsResolvesEveryTileAndObjectAndMergesTheDefaults) {
    MapGrid& grid = LoadedGrid();
    // Loading has filled only the sets so far; this call sets the Asset pointers and merges the
    // metadata. It is an ASSERT because the lines below follow those pointers.
    ASSERT_TRUE(grid.Data.LoadAssets());
    const MapGridLayer& ground = grid.Data.Layers[0];
    EXPECT_EQ(ground.Tiles.At("0,0").Asset->Id, "floor");
    EXPECT_EQ(ground.Objects[0].Asset->Id, "machine");
    EXPECT_FLOAT_EQ(ground.Objects[0].Asset->UIScaleX, 2.0f);
    // Objects.json gives this entry no UIScaleY, so 1 is the default.
    EXPECT_FLOAT_EQ(ground.Objects[0].Asset->UIScaleY, 1.0f);
    // The tile sets are searched before the object sets.
    EXPECT_EQ(ground.Tiles.At("3,2").Asset.get(), grid.Data.TileSets[0]->GetById("shared"));
    // Even an object takes the tile set's entry when both kinds of set hold the id, so "shared"
    // resolves here to the Floor template and not to Machine.
    EXPECT_EQ(ground.Objects[1].Asset.get(), grid.Data.TileSets[0]->GetById("shared"));
    EXPECT_EQ(grid.Data.GetMapGridAsset("nothing"), nullptr);
    // An object keeps its own value; keys only the defaults have are added after its own.
    const auto& metadata = ground.Objects[0].Metadata;
    EXPECT_EQ(metadata.At("entity_id"), "m1");
    EXPECT_EQ(metadata.At("zone"), "z1");
    // The defaults list zone before entity_id, so this order shows that the object's own keys keep
    // their place and missing ones go to the end.
    EXPECT_EQ(metadata.Keys(), (std::vector<std::string>{"entity_id", "zone"}));
    EXPECT_EQ(ground.Objects[1].Metadata.At("entity_id"), "from_defaults");
}

TEST_F(MapGridDataTest, LoadAssetsStopsAtTheFirstMissingSetOrAsset) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Both documents load without error, since an unknown asset id is noticed only by LoadAssets.
    // In the second, layer g has nothing to resolve and passes, so the message must name h.
    const std::vector<Case> cases = {
        {R"({"tile_set_names": ["maps/Tiles"], "layers": [{"id": "g", "tiles": {"0,0": {"id": "ghost"}}}]})",
         "MapGridData: Non existing tile asset [ghost] referenced in layer [g]"},
        {R"({"object_set_names": ["maps/Objects"], "layers": [{"id": "g"}, {"id": "h", "objects": [{"object_id": "ghost"}]}]})",
         "MapGridData: Non existing object asset [ghost] referenced in layer [h]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        _log.Clear();
        MapGrid& grid = LoadedGrid(c.json);
        EXPECT_FALSE(grid.Data.LoadAssets());
        EXPECT_TRUE(_log.Contains(LogLevel::Error, c.error));
    }
    // A set that is gone by the time the assets are resolved fails the same way as at load.
    MapGrid& grid = LoadedGrid();
    // ObjectSets still holds the set loaded earlier, so a failure here shows that LoadAssets goes
    // back to the names and doesn't rely on the sets already held.
    grid.Data.ObjectSetNames = {"maps/Vanished"};
    _log.Clear();
    EXPECT_FALSE(grid.Data.LoadAssets());
    EXPECT_TRUE(
        _log.Contains(LogLevel::Error, "Object Set [maps/Vanished] not found in the Resources folder"));
}

// A valid document built in code, for the validation table.
MapGridData ValidDocument() {
    // The defaults already supply positive sizes and a layer with Id "1", so only the sets have to
    // be added.
    MapGridData data;
    auto        tiles = std::make_shared<MapGridObjectSet>();
    tiles->Name = "tiles";
    MapGridAsset floor;
    floor.Id = "floor";
    floor.Template = Engine::Prefab::FromText("Floor", R"({"name": "Floor"})");
    floor.Image = Engine::Sprite::Create("floor", Engine::Rect{0, 0, 10, 10});
    tiles->Objects.push_back(floor);
    auto objects = std::make_shared<MapGridObjectSet>();
    objects->Name = "objects";
    // push_back copies the asset, so spoiling it in one set leaves the other intact. The same Id
    // in a tile set and an object set is accepted by Validate.
    objects->Objects.push_back(floor);
    data.TileSets.push_back(tiles);
    data.ObjectSets.push_back(objects);
    // These differ from the sets' own Name values on purpose: messages show Name in brackets and
    // build the resources/ path from the entry here, so a mix-up of the two would be seen.
    data.TileSetNames = {"Maps/Tiles"};
    data.ObjectSetNames = {"Maps/Objects"};
    return data;
}

TEST_F(MapGridDataTest, ValidateReportsTheFirstProblem) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a row can change
        // only the document it is given.
        void (*spoil)(MapGridData&);
        std::string error;
    };
    const std::vector<Case> cases = {
        {"width", [](MapGridData& d) { d.Width = 0; }, "MapGridData: Width and Depth must be greater than 0"},
        {"depth", [](MapGridData& d) { d.Depth = -2; },
         "MapGridData: Width and Depth must be greater than 0"},
        {"tile width", [](MapGridData& d) { d.TileWidth = 0; },
         "MapGridData: TileWidth and TileDepth must be greater than 0"},
        {"tile depth", [](MapGridData& d) { d.TileDepth = -1; },
         "MapGridData: TileWidth and TileDepth must be greater than 0"},
        {"division", [](MapGridData& d) { d.ObjectGridDivision = 0; },
         "MapGridData: ObjectGridDivision must be greater than 0"},
        {"layers", [](MapGridData& d) { d.Layers.clear(); },
         "MapGridData: MapGridLayers must have at least 1 layer"},
        {"tile set", [](MapGridData& d) { d.TileSets.push_back(nullptr); },
         "MapGridData: One of the TileSets is null"},
        {"tile id", [](MapGridData& d) { d.TileSets[0]->Objects[0].Id.clear(); },
         "MapGridData: One of the tiles in [tiles] tile set (resources/Maps/Tiles.json) has an empty Id"},
        {"tile prefab", [](MapGridData& d) { d.TileSets[0]->Objects[0].Template = nullptr; },
         "MapGridData: One of the tiles in [tiles] tile set (resources/Maps/Tiles.json) has a null prefab"},
        {"tile image", [](MapGridData& d) { d.TileSets[0]->Objects[0].Image = nullptr; },
         "MapGridData: One of the tiles in [tiles] tile set (resources/Maps/Tiles.json) has a null image"},
        {"object set", [](MapGridData& d) { d.ObjectSets.insert(d.ObjectSets.begin(), nullptr); },
         "MapGridData: One of the ObjectSets is null"},
        {"object id", [](MapGridData& d) { d.ObjectSets[0]->Objects[0].Id.clear(); },
         "MapGridData: One of the objects in [objects] object set (resources/Maps/Objects.json) has an empty "
         "Id"},
        {"object prefab", [](MapGridData& d) { d.ObjectSets[0]->Objects[0].Template = nullptr; },
         "MapGridData: One of the objects in [objects] object set (resources/Maps/Objects.json) has a null "
         "prefab"},
        {"object image", [](MapGridData& d) { d.ObjectSets[0]->Objects[0].Image = nullptr; },
         "MapGridData: One of the objects in [objects] object set (resources/Maps/Objects.json) has a null "
         "image"},
        {"layer id", [](MapGridData& d) { d.Layers.push_back(MapGridLayer{}); },
         "MapGridData: One of the layers has an empty Id"},
        {"order",
         [](MapGridData& d) {
             // This row breaks two things at once. The width error must win over the empty layer
             // Id, which fixes that sizes are checked before layers.
             d.Layers[0].Id.clear();
             d.Width = 0;
         },
         "MapGridData: Width and Depth must be greater than 0"},
    };
    // Proves the starting document passes without an error, so that each failure below comes from
    // its row's change alone.
    ASSERT_TRUE(ValidDocument().Validate());
    EXPECT_EQ(_log.Count(LogLevel::Error), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.Clear();
        MapGridData data = ValidDocument();
        c.spoil(data);
        EXPECT_FALSE(data.Validate());
        // Exactly one error means Validate stops at the first problem. It is an ASSERT because
        // back() on an empty list would be undefined.
        ASSERT_EQ(_log.Count(LogLevel::Error), 1u);
        // The whole text is compared with the newest entry of any level, so Validate must not log
        // anything after its error.
        EXPECT_EQ(_log.Entries().back().message, c.error);
    }
}

TEST_F(MapGridDataTest, CloneCopiesSizesNamesSetsAndLayersButNotTheDefaultMetadata) {
    MapGrid&          grid = LoadedGrid();
    const MapGridData copy = grid.Data.Clone();
    // Version 1 can only have come from the source, since a new document would have 2.
    EXPECT_EQ(copy.FormatVersion, 1);
    EXPECT_EQ(copy.Timestamp, 5);
    EXPECT_EQ(copy.Width, 4);
    EXPECT_EQ(copy.Depth, 3);
    EXPECT_EQ(copy.TileWidth, 2);
    EXPECT_EQ(copy.TileDepth, 2);
    EXPECT_EQ(copy.ObjectGridDivision, 5);
    EXPECT_EQ(copy.TileSetNames, grid.Data.TileSetNames);
    // The sets are held by shared pointers, and comparing those compares addresses: the copy
    // refers to the same set objects, so a change inside a set shows through both documents.
    EXPECT_EQ(copy.ObjectSets, grid.Data.ObjectSets);
    ASSERT_EQ(copy.Layers.size(), 2u);
    EXPECT_EQ(copy.Layers[0].Objects[0].Metadata.At("entity_id"), "m1");
    // The source has two defaults, zone and entity_id. The copy has none, so running LoadAssets on
    // it would have nothing to merge into its objects.
    EXPECT_TRUE(copy.DefaultObjectsMetadata.IsEmpty());
    // The copy's layers are its own.
    grid.Data.Layers[0].Name = "changed";
    EXPECT_EQ(copy.Layers[0].Name, "Ground");
}

// Adds templates with a measurable mesh in three arrangements: no renderer at all, one on the
// root, and one on a child only.
class MapGridEditingTest : public MapGridDataTest {
protected:
    void SetUp() override {
        MapGridDataTest::SetUp();
        // The size is in x, y, z order; the tests use x as width and z as depth, and the height of
        // 1 plays no part. The fractions are chosen to expose rounding.
        WriteContent("resources/maps/Slab.json", R"({"type": "Mesh", "fields": {"size": [2.6, 1, 3.2]}})");
        WriteContent("prefabs/SlabTile.json", R"({"name": "SlabTile", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "maps/Slab"}}, {"type": "MeshRenderer"}]})");
        WriteContent("prefabs/Booth.json", R"({"name": "Booth", "children": [{"name": "Body",
            "components": [{"type": "MeshFilter", "fields": {"mesh": "maps/Slab"}}, {"type": "MeshRenderer"}]}]})");
        // "bare" must stay ahead of "slab", so that the search has to pass a template without a
        // renderer inside this set too.
        WriteContent("resources/maps/Slabs.json", R"({"type": "MapGridObjectSet", "fields": {"Name": "slabs",
            "Objects": [{"Id": "bare", "Template": "Floor"}, {"Id": "slab", "Template": "SlabTile"},
                        {"Id": "booth", "Template": "Booth"}]}})");
    }
};

TEST_F(MapGridEditingTest, TheTileSizeComesFromTheFirstTileTemplateWithAMeshRenderer) {
    MapGrid&     grid = LoadedGrid(R"({"tile_set_names": ["maps/Tiles", "maps/Slabs"]})");
    // Counted after LoadedGrid, which itself creates a game object, so that only objects left
    // behind by the detection would change the number.
    const size_t objects = Engine::AllGameObjects().size();
    grid.Data.AutoSetTileSize();
    // The fraction is dropped, not rounded: 2.6 becomes 2, where rounding would give 3. Likewise
    // 3.2 becomes 3.
    EXPECT_EQ(grid.Data.TileWidth, 2);
    EXPECT_EQ(grid.Data.TileDepth, 3);
    // The log keeps the unshortened sizes and names the set by its Name, "slabs", not by its
    // resource name "maps/Slabs".
    EXPECT_TRUE(
        _log.Contains(LogLevel::Info, "Tile size detected: [2.6 x 3.2] From tile set: slabs - SlabTile"));
    EXPECT_EQ(Engine::AllGameObjects().size(), objects);  // the inspected copies are gone

    // A document without set names loads successfully, so the lack of tile sets is reported only
    // when the size is asked for.
    MapGrid& empty = LoadedGrid("{}");
    empty.Data.AutoSetTileSize();
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "No tile sets found!"));
}

TEST_F(MapGridEditingTest, ObjectFootprintsComeFromTheTemplatesMeshRendererInTiles) {
    MapGrid& grid = LoadedGrid(R"({"tile_width": 2, "tile_depth": 4, "object_set_names": ["maps/Slabs"]})");
    grid.Data.AutoSetObjectsUIScale();
    const auto& assets = grid.Data.ObjectSets[0]->Objects;
    EXPECT_FLOAT_EQ(assets[0].UIScaleX, 1.0f);  // no renderer: left as it was
    // Mesh width over tile width: 2.6 / 2 = 1.3. Unlike the tile size, a footprint keeps its
    // fraction.
    EXPECT_FLOAT_EQ(assets[1].UIScaleX, 1.3f);
    // The mesh's depth goes into the Y scale: 3.2 / 4 = 0.8. Using different tile width and depth
    // would reveal swapped axes.
    EXPECT_FLOAT_EQ(assets[1].UIScaleY, 0.8f);
    EXPECT_FLOAT_EQ(assets[2].UIScaleX, 1.3f);  // found below the template's root

    // One zero is enough to be refused, even with a valid depth, since footprints are found by
    // dividing by both sizes.
    MapGrid& unsized =
        LoadedGrid(R"({"tile_width": 0, "tile_depth": 4, "object_set_names": ["maps/Slabs"]})");
    unsized.Data.AutoSetObjectsUIScale();
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Cell ( Tile ) size not set!"));
}

}  // namespace
