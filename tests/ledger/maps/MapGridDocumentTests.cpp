/*
 * Runs MapGrid documents through loading and building, both ones that must be refused and ones
 * that must be accepted. Each test writes a document as a content file, loads a one-object scene
 * whose MapGrid points at that file, and calls LoadDocumentForBuild on the component. A refused
 * document shows up as a ContentException whose text is checked, while missing tiles and objects
 * surface only later, as warnings from Build.
 */
#include "ledger/maps/mapgrid/MapGrid.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::MapTool::MapGrid;

// A good document's sizes; each case spoils one part.
constexpr const char* kSizes =
    R"("width": 2, "depth": 2, "tile_width": 1, "tile_depth": 1, "object_grid_division": 5)";

class MapGridDocumentTest : public TestSupport::EngineFixture {
protected:
    // A map whose JsonDataAsset is the resource maps/<name> holding `document`.
    MapGrid& Map(const std::string& name, const std::string& document) {
        // The file is written first because the scene loaded next refers to it: the name "Good"
        // gives the file resources/maps/Good.json and the field value maps/Good, without the
        // resources folder or the extension.
        WriteContent("resources/maps/" + name + ".json", document);
        const std::vector<Engine::GameObject*> roots = Engine::SceneLoader::LoadSceneText(
            R"({"objects": [{"name": "Map", "components": [{"type": "MapGrid", "fields": {"JsonDataAsset": "maps/)" +
                name + R"("}}]}]})",
            "map document test", Engine::SceneManager::GetActiveScene().handle());
        return *roots.front()->GetComponent<MapGrid>();
    }
};

TEST_F(MapGridDocumentTest, EachBadDocumentFailsTheLoadNamingTheFileAndTheEntry) {
    // Far longer than the 64 characters an error quotes, so the last case can tell a shortened
    // value from a full one.
    const std::string longName(300, 'x');
    struct Case {
        const char* name;
        std::string document;
        std::string error;
    };
    // The width cases lie on both sides of the range 1 to 1000: -3 is below it, and 2147483647
    // fits a 32-bit int, so only the range check can refuse it. An empty object is reported for
    // its width although the other fields are missing too, and a null layer list gets the same
    // message as an empty one. LongSetName has valid sizes and layers; it fails because the test
    // writes no tile set of that name.
    const std::vector<Case> cases = {
        {"Empty", "", "it is empty"},
        {"Blank", "  \n", "it is empty"},
        {"NotAnObject", "[1, 2]", "it is not a JSON object"},
        {"EmptyObject", "{}", "width: is missing"},
        {"NegativeWidth",
         R"({"width": -3, "depth": 2, "tile_width": 1, "tile_depth": 1, "object_grid_division": 5,
                              "layers": [{"id": "a"}]})",
         "width: must be a whole number from 1 to 1000 (it is -3)"},
        {"HugeWidth", R"({"width": 2147483647, "depth": 2, "tile_width": 1, "tile_depth": 1,
                          "object_grid_division": 5, "layers": [{"id": "a"}]})",
         "width: must be a whole number from 1 to 1000 (it is 2147483647)"},
        {"TextDepth", std::string(R"({"width": 2, "depth": "two", "tile_width": 1, "tile_depth": 1,
                                      "object_grid_division": 5, "layers": [{"id": "a"}]})"),
         R"(depth: must be a whole number from 1 to 1000 (it is "two"))"},
        {"NullLayers", std::string("{") + kSizes + R"(, "layers": null})",
         "layers: must be a list of at least one layer"},
        {"NoLayers", std::string("{") + kSizes + R"(, "layers": []})",
         "layers: must be a list of at least one layer"},
        {"LayerWithoutId", std::string("{") + kSizes + R"(, "layers": [{"name": "a"}]})",
         R"(layers[0]: must be an object with a non-empty "id")"},
        {"UnknownVersion",
         std::string(R"({"format_version": 7, )") + kSizes + R"(, "layers": [{"id": "a"}]})",
         "format_version: must be a whole number from 1 to 2 (it is 7)"},
        {"LongSetName",
         std::string("{") + kSizes + R"(, "tile_set_names": [")" + longName +
             R"("], "layers": [{"id": "a"}]})",
         "Tile Set [" + std::string(64, 'x') + "...] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the file name, which ties each message to its own document.
        MapGrid& map = Map(c.name, c.document);
        try {
            map.LoadDocumentForBuild();
            // A non-fatal failure, so the checks on Data below and the remaining cases still run.
            ADD_FAILURE() << "the document was accepted";
        } catch (const Engine::ContentException& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("the map document [resources/maps/" + std::string(c.name) + ".json]"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
            EXPECT_EQ(text.find(longName), std::string::npos) << "a long value is cut short";
        }
        // A refused document must leave Data as a new MapGrid has it: one layer with the id 1. A
        // loader that filled Data before it had finished checking would fail here.
        EXPECT_EQ(map.Data.Layers.size(), 1u) << "Data is the new document still";
        EXPECT_EQ(map.Data.Layers.front().Id, "1");
    }
}

TEST_F(MapGridDocumentTest, AGoodDocumentLoadsWithItsVersionOrWithout) {
    for (const std::string& version :
         {std::string(), std::string(R"("format_version": 1, )"), std::string(R"("format_version": 2, )")}) {
        // Each round rewrites the same Good.json and loads a further map from it; the empty
        // version string leaves the field out altogether.
        MapGrid& map = Map("Good", "{" + version + kSizes + R"(, "layers": [{"id": "a"}, {"id": "b"}]})");
        ASSERT_NO_THROW(map.LoadDocumentForBuild()) << version;
        EXPECT_EQ(map.Data.Layers.size(), 2u);
        EXPECT_EQ(map.Data.Width, 2);
    }
}

TEST_F(MapGridDocumentTest, AMissingTileOrObjectIsSkippedWithAWarningNamingTheDocumentsFile) {
    WriteContent("prefabs/Floor.json", R"({"name": "Floor"})");
    WriteContent("resources/maps/Tiles.json", R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Tiles",
        "Objects": [{"Id": "floor", "Template": "Floor"}]}})");
    // Of the three entries only floor is in the set; ghost and phantom resolve to nothing, which
    // the load itself must tolerate.
    MapGrid& map = Map("Ghosts", std::string("{") + kSizes + R"(, "tile_set_names": ["maps/Tiles"],
        "layers": [{"id": "ground", "tiles": {"0,0": {"id": "floor"}, "1,0": {"id": "ghost"}},
                    "objects": [{"x": 0, "y": 0, "object_id": "phantom"}]}]})");
    ASSERT_NO_THROW(map.LoadDocumentForBuild());
    // The capture starts after the load, so the warnings found below come from Build.
    Engine::LogCapture log;
    ASSERT_NO_THROW(map.Build());
    for (const std::string& warning :
         {std::string("Tile [1,0] of layer [ground]: asset [ghost] not found; it is skipped (map document "
                      "[resources/maps/Ghosts.json])"),
          std::string("Object [phantom] of layer [ground]: asset [phantom] not found; it is skipped (map "
                      "document [resources/maps/Ghosts.json])")}) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, warning)) << warning;
    }
    EXPECT_EQ(map.LayerContainer("ground")->transform()->childCount(), 1) << "the floor tile alone is built";
}

}  // namespace
