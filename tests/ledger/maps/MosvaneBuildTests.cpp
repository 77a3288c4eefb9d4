/*
 * Builds a small layered map from JSON text and checks what comes of it: the containers, tiles and
 * objects in the scene, the index kept in MosvaneBuildData, the layer switches that work on that
 * index, and the export, dump and gizmo output. The fixture writes the prefabs, asset sets and
 * document as content and leaves Build to the test, since several tests change the document or the
 * asset name first. Build outside a MosvaneEditMode scope leaves the containers inactive, while
 * inside one they follow is_enabled; tests that need visible layers to start with open that scope
 * around the build.
 */
#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/maps/assigners/MosvanePavroEntityDataAssigner.h"
#include "ledger/maps/mosvane/Mosvane.h"
#include "ledger/maps/mosvane/MosvaneAsset.h"
#include "ledger/maps/mosvane/MosvaneBuildData.h"
#include "ledger/maps/mosvane/MosvaneData.h"
#include "ledger/maps/mosvane/MosvaneEditMode.h"
#include "ledger/maps/mosvane/MosvaneLayer.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "ledger/maps/mosvane/MosvaneTile.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/kit/backend/JsonFields.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TextShapes.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Transform;
using TembuPavro::Mosvane::Mosvane;
using TembuPavro::Mosvane::MosvaneEditMode;
using TembuPavro::Mosvane::MosvaneObject;
using TembuPavro::Mosvane::MosvaneTile;

// Three columns of 2 and two rows of 3 world units. "base" holds two tiles (written out of column
// order), two keys that are never built and two objects (not in alphabetical order); it nests
// "upper", which nests "deep". "annex" shares the easy id "ground" with "base"; "loose" has none.
const char* const kDocument = R"({
  "width": 3, "depth": 2, "tile_width": 2, "tile_depth": 3, "object_grid_division": 4,
  "tile_set_names": ["maps/test/Tiles"], "object_set_names": ["maps/test/Objects"],
  "layers": [
    {"id": "base", "easy_id": "ground", "is_enabled": true,
     "tiles": {"2,1": {"asset_id": "floor", "f": true}, "0,0": {"asset_id": "floor", "r": 90},
               "3,0": {"asset_id": "floor"}, "01,1": {"asset_id": "floor"}},
     "objects": {"m1": {"asset_id": "machine", "x": 2.5, "y": 4, "r": 180, "f": true,
                        "metadata": {"entity_id": "m1"}},
                 "deco": {"asset_id": "machine", "x": 1, "y": 1}},
     "layers": [
       {"id": "upper", "easy_id": "shop", "is_enabled": false, "tiles": {"1,1": {"asset_id": "floor"}},
        "layers": [{"id": "deep", "easy_id": "shop-inner", "is_enabled": true,
                    "tiles": {"0,1": {"asset_id": "floor"}}}]}]},
    {"id": "annex", "easy_id": "ground", "is_enabled": true, "tiles": {"1,0": {"asset_id": "floor"}}},
    {"id": "loose", "is_enabled": false}
  ]
})";

// None of the coordinates is zero, so a world position that leaves out the map's own placement
// fails the checks.
const glm::vec3 kOrigin(10, 1, 5);

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

template <class Refs>
std::vector<std::string> Paths(const Refs& refs) {
    std::vector<std::string> paths;
    for (const auto& ref : refs) {
        paths.push_back(ref ? ref->gameObject()->HierarchyPath() : "<none>");
    }
    return paths;
}

std::vector<std::string> ObjectPaths(const std::vector<Engine::Ref<GameObject>>& refs) {
    std::vector<std::string> paths;
    for (const auto& ref : refs) {
        paths.push_back(ref ? ref->HierarchyPath() : "<none>");
    }
    return paths;
}

class MosvaneBuildTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteContent("prefabs/Floor.json", R"({"name": "Floor"})");
        WriteContent("prefabs/Machine.json", R"({"name": "Machine", "transform": {"position": [0.25, 0, 0]},
            "children": [{"name": "Model", "components": [{"type": "PavroEntity"}]}]})");
        WriteContent("resources/maps/test/Tiles.json", R"({"type": "MosvaneAssetSet", "fields": {
            "Name": "TileSet", "Assets": [{"Id": "floor", "Template": "Floor"}]}})");
        WriteContent("resources/maps/test/Objects.json", R"({"type": "MosvaneAssetSet", "fields": {
            "Name": "ObjectSet", "Assets": [{"Id": "machine", "Template": "Machine", "DefaultMetaData": [
                {"Key": "entity_id", "Value": "x"}, {"Key": "entity_type", "Value": "t"}]}]}})");
        WriteContent("resources/maps/test/Layered.json", kDocument);
        _root = GameObject::Create("Map");
        _root->transform()->set_position(kOrigin);
        _map = _root->AddComponent<Mosvane>();
        _map->JsonDataAsset.name = "maps/test/Layered";
    }

    // Looks up a path below the map, for tiles and objects as well as layers, and gives null when
    // nothing is there, which the tests use to prove that something was not built.
    GameObject* Container(const std::string& path) const {
        Transform* found = _root->transform()->Find(path);
        return found != nullptr ? found->gameObject() : nullptr;
    }

    // Takes the parents into account, unlike activeSelf, which reads the object's own flag. The
    // path must exist, since the result of the lookup is dereferenced.
    bool Visible(const std::string& path) const { return Container(path)->activeInHierarchy(); }

    GameObject* _root = nullptr;
    Mosvane*    _map = nullptr;
};

TEST_F(MosvaneBuildTest, BuildMakesNestedContainersWithTilesAndObjectsAtTheirPlaces) {
    _map->Build();

    std::vector<std::string> roots;
    for (Transform* child : _root->transform()->children()) {
        roots.push_back(child->gameObject()->name());
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"base", "annex", "loose"}));
    // Every container sits just above the origin, however deep it is nested.
    for (const char* path : {"base", "base/upper", "base/upper/deep", "annex"}) {
        ExpectNear(Container(path)->transform()->position(),
                   kOrigin + glm::vec3(0, Mosvane::ContainerHeight, 0));
    }

    std::vector<std::string> baseChildren;
    for (Transform* child : Container("base")->transform()->children()) {
        baseChildren.push_back(child->gameObject()->name());
    }
    // Tiles column by column, keys outside the rectangle or not written "x,y" left out, then the
    // objects in document order, then the nested layer.
    EXPECT_EQ(baseChildren, (std::vector<std::string>{"0,0", "2,1", "m1", "deco", "upper"}));

    Transform* first = Container("base/0,0")->transform();
    // A tile stands at the centre of its cell, with rows running towards negative z: column 0
    // gives (0 + 0.5) * 2 = 1 and row 0 gives -(0 + 0.5) * 3 = -1.5. The y of 0 shows that the
    // height of the container is not passed on to the tile.
    ExpectNear(first->position(), kOrigin + glm::vec3(1, 0, -1.5f));
    EXPECT_NEAR(first->eulerAngles().y, 90.0f, 1e-3f);
    ExpectNear(first->localScale(), glm::vec3(1, 1, 1));
    Transform* flipped = Container("base/2,1")->transform();
    // The same sum for column 2 and row 1: (2 + 0.5) * 2 = 5 and -(1 + 0.5) * 3 = -4.5. Mirroring
    // by "f" negates the x scale and does not move the tile.
    ExpectNear(flipped->position(), kOrigin + glm::vec3(5, 0, -4.5f));
    ExpectNear(flipped->localScale(), glm::vec3(-1, 1, 1));
    ExpectNear(Container("base/upper/deep/0,1")->transform()->position(), kOrigin + glm::vec3(1, 0, -4.5f));

    // An object stands at origin + (x, 0, -y) whatever the division says; its template keeps its
    // own placement below the wrapper.
    Transform* wrapper = Container("base/m1")->transform();
    ExpectNear(wrapper->position(), kOrigin + glm::vec3(2.5f, 0, -4));
    EXPECT_NEAR(wrapper->eulerAngles().y, 180.0f, 1e-3f);
    ExpectNear(wrapper->localScale(), glm::vec3(-1, 1, 1));
    ASSERT_EQ(wrapper->childCount(), 1);
    EXPECT_EQ(wrapper->GetChild(0)->gameObject()->name(), "Machine(Clone)");
    ExpectNear(wrapper->GetChild(0)->localPosition(), glm::vec3(0.25f, 0, 0));

    // The asset's defaults join each object's metadata; the object's own value wins.
    const auto& objects = _map->Data->Layers[0]->Objects;
    // The document gives m1 its own id, so "x" reaches deco alone; the merge is visible in Data
    // itself, not in a copy made for the build.
    EXPECT_EQ(objects.At("m1")->Metadata.At("entity_id"), "m1");
    EXPECT_EQ(objects.At("m1")->Metadata.At("entity_type"), "t");
    EXPECT_EQ(objects.At("deco")->Metadata.At("entity_id"), "x");
}

TEST_F(MosvaneBuildTest, ModifiersSeeEveryCreatedObjectInBuildOrder) {
    std::vector<std::string> heard;
    _map->PreMapGenerationModifiers.AddListener(
        [&heard](Mosvane* map) { heard.push_back("pre " + std::to_string(map->transform()->childCount())); });
    _map->MapTileModifiers.AddListener([&heard](MosvaneTile& tile, GameObject* created) {
        heard.push_back("tile " + created->transform()->parent()->gameObject()->name() + "/" +
                        created->name() + " " + tile.AssetId);
    });
    _map->MapObjectModifiers.AddListener(
        [&heard](const std::string& id, MosvaneObject& object, GameObject* created) {
            // The wrapper is placed, holds its template and the object has its defaults by now.
            heard.push_back("object " + id + " " + created->name() + " " +
                            std::to_string(created->transform()->childCount()) + " " +
                            object.Metadata.At("entity_type"));
        });
    // By now the root layers are indexed; the count of 3 includes "loose", which has no tile or
    // object to report.
    _map->PostMapGenerationModifiers.AddListener([&heard](Mosvane* map) {
        heard.push_back("post " + std::to_string(map->MosvaneBuildData.RootLayersContainers.Count()));
    });

    _map->Build();

    // A layer reports its tiles, then its objects, and only then do its nested layers follow, so
    // "upper" and "deep" are through before "annex" starts.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"pre 0", "tile base/0,0 floor", "tile base/2,1 floor",
                                        "object m1 m1 1 t", "object deco deco 1 t", "tile upper/1,1 floor",
                                        "tile deep/0,1 floor", "tile annex/1,0 floor", "post 3"}));
}

TEST_F(MosvaneBuildTest, TheIndexDescribesTheLayersByEasyIdNestedLayersFirst) {
    _map->Build();
    const auto& index = _map->MosvaneBuildData;

    EXPECT_EQ(index.RootLayersContainers.Keys(), (std::vector<std::string>{"base", "annex", "loose"}));
    EXPECT_EQ(index.RootLayersContainers.At("annex").Get(), Container("annex"));

    // A layer enters this index after the layers nested in it: "shop-inner", then "shop", then
    // "ground". "annex" joins the existing "ground" entry, and "loose" is filed under the empty
    // id.
    EXPECT_EQ(index.EasyIdLayersIndex.Keys(), (std::vector<std::string>{"shop-inner", "shop", "ground", ""}));
    EXPECT_EQ(ObjectPaths(index.EasyIdLayersIndex.At("ground")),
              (std::vector<std::string>{"Map/base", "Map/annex"}));
    EXPECT_EQ(ObjectPaths(index.EasyIdLayersIndex.At("")), (std::vector<std::string>{"Map/loose"}));

    // The path runs from the layer itself up to its root, by easy ids. These are the ids that
    // EnableLayer switches on when AutoEnableParentLayers is set.
    EXPECT_EQ(index.LayersEasyIdPath.At("shop-inner"),
              (std::vector<std::string>{"shop-inner", "shop", "ground"}));
    EXPECT_EQ(index.LayersEasyIdPath.At("ground"), (std::vector<std::string>{"ground"}));

    // The first layer built with an easy id describes it.
    EXPECT_EQ(_map->ConstructedLayersInfo().Keys(),
              (std::vector<std::string>{"ground", "shop", "shop-inner", ""}));
    // This index is filled parent first, the reverse of EasyIdLayersIndex, and keeps one layer per
    // easy id: the tile of "annex" is not among those of "ground".
    const auto& ground = _map->ConstructedLayersInfo().At("ground");
    EXPECT_EQ(ground.LayerData, _map->Data->Layers[0]);
    EXPECT_EQ(ground.Container.Get(), Container("base")->transform());
    EXPECT_EQ(Paths(ground.Tiles), (std::vector<std::string>{"Map/base/0,0", "Map/base/2,1"}));
    EXPECT_EQ(Paths(ground.Objects), (std::vector<std::string>{"Map/base/m1", "Map/base/deco"}));
}

TEST_F(MosvaneBuildTest, ContainersFollowIsEnabledOnlyWhenBuiltOutsidePlay) {
    _map->Build();
    for (const char* path : {"base", "base/upper", "base/upper/deep", "annex", "loose"}) {
        EXPECT_FALSE(Container(path)->activeSelf()) << path;
    }

    {
        // The scope object turns edit mode on for as long as it lives, so the build has to sit
        // inside the braces; the checks can follow outside.
        const MosvaneEditMode editing;
        _map->Build();
    }
    EXPECT_TRUE(Container("base")->activeSelf());
    EXPECT_FALSE(Container("base/upper")->activeSelf());
    // "deep" has its own flag on although "upper" above it is off: the flags are taken per layer
    // and not derived from the parents.
    EXPECT_TRUE(Container("base/upper/deep")->activeSelf());
    EXPECT_TRUE(Container("annex")->activeSelf());
    EXPECT_FALSE(Container("loose")->activeSelf());
}

TEST_F(MosvaneBuildTest, ARebuildReplacesTheMapAndStartsFromAnEmptyIndex) {
    _map->Build();
    GameObject*                   before = Container("base");
    // A reference reports that its object was destroyed, which the raw pointer cannot; the pointer
    // is not used after the rebuild.
    const Engine::Ref<GameObject> old(before);

    _map->Build();

    EXPECT_FALSE(old);
    EXPECT_EQ(_root->transform()->childCount(), 3);
    const auto& index = _map->MosvaneBuildData;
    // Entries left over from the first build would make this list four long, two of them dead.
    EXPECT_EQ(ObjectPaths(index.EasyIdLayersIndex.At("ground")),
              (std::vector<std::string>{"Map/base", "Map/annex"}));
    EXPECT_TRUE(_map->ConstructedLayersInfo().At("ground").Container);
    EXPECT_EQ(_map->ConstructedLayersInfo().At("ground").LayerData, _map->Data->Layers[0]);
}

TEST_F(MosvaneBuildTest, AMissingSetIsLoggedAndWhatResolvesIsStillBuilt) {
    WriteContent("resources/maps/test/Partial.json",
                 R"({"tile_set_names": ["maps/test/Tiles"], "object_set_names": ["maps/test/Gone"],
                     "width": 2, "depth": 2, "tile_width": 1, "tile_depth": 1,
                     "layers": [{"id": "l", "tiles": {"1,1": {"asset_id": "floor"}},
                                 "objects": {"o": {"asset_id": "machine"}}}]})");
    _map->JsonDataAsset.name = "maps/test/Partial";
    Engine::LogCapture log;

    _map->Build();

    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "MosvaneAssetSet [maps/test/Gone] not found in the Resources folder"));
    EXPECT_NE(Container("l/1,1"), nullptr);
    EXPECT_EQ(Container("l/o"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Mosvane] Object [o] of layer [l]: asset [machine]"));
    // The layer has no easy_id and is therefore filed under the empty one; it is indexed although
    // its object failed.
    EXPECT_TRUE(_map->ConstructedLayersInfo().At("").Objects.empty());
}

TEST_F(MosvaneBuildTest, ARepeatedRootLayerIdIsBuiltButIndexedByItsFirstLayer) {
    WriteContent(
        "resources/maps/test/Twice.json",
        R"({"width": 1, "depth": 1, "tile_width": 1, "tile_depth": 1, "tile_set_names": ["maps/test/Tiles"],
                     "layers": [{"id": "same", "easy_id": "a", "tiles": {"0,0": {"asset_id": "floor"}}},
                                {"id": "same", "easy_id": "b"}]})");
    _map->JsonDataAsset.name = "maps/test/Twice";
    Engine::LogCapture log;

    _map->Build();

    // Both layers get a container; the repeated id costs the second one just its place in
    // RootLayersContainers.
    EXPECT_EQ(_root->transform()->childCount(), 2);
    // Fetched by position, because the two containers share a name and a lookup by path could not
    // tell them apart.
    EXPECT_EQ(_map->MosvaneBuildData.RootLayersContainers.At("same").Get(),
              _map->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(_map->MosvaneBuildData.EasyIdLayersIndex.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Mosvane] Root layer id [same] is repeated"));
}

TEST_F(MosvaneBuildTest, AnUnreadableDocumentThrowsWithTheMapAlreadyEmptied) {
    _map->Build();
    WriteContent("resources/maps/test/Broken.json", R"({"width": )");
    _map->JsonDataAsset = Engine::TextAsset{"maps/test/Broken", {}};

    EXPECT_THROW(_map->Build(), MetaKit::JsonException);
    // The old map is cleared before the text is parsed, so a parse error leaves the map empty. A
    // caller that catches the exception has no map to go back to.
    EXPECT_EQ(_root->transform()->childCount(), 0);
}

TEST_F(MosvaneBuildTest, ATextAssetWithoutAResourceThrowsAndLeavesTheMapAlone) {
    _map->Build();
    _map->JsonDataAsset = Engine::TextAsset{"maps/test/Nowhere", {}};

    EXPECT_THROW(_map->Build(), Engine::InvalidOperationException);
    // A missing resource is noticed before anything is cleared, so the three containers of the
    // first build are still there.
    EXPECT_EQ(_root->transform()->childCount(), 3);
}

TEST_F(MosvaneBuildTest, BuildLogsTheTimeOfEachPhase) {
    Engine::LogCapture log;
    _map->Build();

    std::vector<std::string> timings;
    for (const Engine::LogEntry& entry : log.Entries()) {
        if (entry.message.starts_with("[Mosvane]") && entry.message.find("Time: ") != std::string::npos) {
            const std::string value = entry.message.substr(entry.message.find("Time: ") + 6);
            // "m:ss.fff"; the minutes may take more digits.
            const size_t colon = value.find(':');
            ASSERT_TRUE(colon != std::string::npos && colon > 0) << entry.message;
            // The minutes get as many # signs as they have digits, so "0:00.012" is matched by "#"
            // and ":##.###", and "12:00.012" by "##" and the same rest.
            EXPECT_TRUE(TestSupport::MatchesShape(value.substr(0, colon), std::string(colon, '#')) &&
                        TestSupport::MatchesShape(value.substr(colon), ":##.###"))
                << entry.message;
            // Keeps the text up to and including "Time: " and drops the measured value, which
            // differs from run to run.
            timings.push_back(entry.message.substr(0, entry.message.find("Time: ") + 6));
        }
    }
    EXPECT_EQ(timings,
              (std::vector<std::string>{"[Mosvane] Json Loading Time: ", "[Mosvane] Map LoadAssets() Time: ",
                                        "[Mosvane] Map Modifiers & Building Time: "}));
}

TEST_F(MosvaneBuildTest, TheEncodedIndexSurvivesTheSceneFileAndDecodesAtRunTime) {
    _map->AutoEnableParentLayers = true;
    _map->Build();
    // Encode has to run before the dump: as the checks after loading show, the index itself comes
    // back empty and the encoded form is what the scene carries.
    _map->MosvaneBuildData.Encode();
    WriteContent("scenes/saved.json",
                 std::string(R"({"objects": [)") + Engine::SceneLoader::Dump(_root) + "]}");

    Engine::SceneManager::LoadSceneNow("saved");
    auto* loaded = Engine::FindObjectOfType<Mosvane>(true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->MosvaneBuildData.EasyIdLayersIndex.Count(), 0);
    // The document is not loaded with the scene, so what follows must come from the encoded index.
    EXPECT_EQ(loaded->Data, nullptr);

    loaded->MosvaneBuildData.Decode();

    const auto& index = loaded->MosvaneBuildData;
    EXPECT_EQ(index.RootLayersContainers.Keys(), (std::vector<std::string>{"base", "annex", "loose"}));
    EXPECT_EQ(index.RootLayersContainers.At("base")->HierarchyPath(), "Map/base");
    EXPECT_EQ(index.EasyIdLayersIndex.Keys(), (std::vector<std::string>{"shop-inner", "shop", "ground", ""}));
    EXPECT_EQ(ObjectPaths(index.EasyIdLayersIndex.At("ground")),
              (std::vector<std::string>{"Map/base", "Map/annex"}));
    EXPECT_EQ(index.LayersEasyIdPath.At("shop-inner"),
              (std::vector<std::string>{"shop-inner", "shop", "ground"}));
    const auto& ground = loaded->ConstructedLayersInfo().At("ground");
    // With no document to point into, Decode supplies layer data of its own, here checked for the
    // ids and the enabled flag.
    ASSERT_NE(ground.LayerData, nullptr);
    EXPECT_EQ(ground.LayerData->Id, "base");
    EXPECT_EQ(ground.LayerData->EasyId, "ground");
    EXPECT_TRUE(ground.LayerData->IsEnabled);
    EXPECT_EQ(ground.Container->gameObject()->HierarchyPath(), "Map/base");
    EXPECT_EQ(Paths(ground.Tiles), (std::vector<std::string>{"Map/base/0,0", "Map/base/2,1"}));
    EXPECT_EQ(Paths(ground.Objects), (std::vector<std::string>{"Map/base/m1", "Map/base/deco"}));

    // The run time switches the loaded containers, parents included.
    loaded->EnableLayer("shop-inner");
    // The setting for parents was made before the dump and comes back with the scene; "shop-inner"
    // shows only because "shop" and "ground" were enabled along with it.
    EXPECT_TRUE(index.EasyIdLayersIndex.At("shop-inner")[0]->activeInHierarchy());
    EXPECT_FALSE(index.EasyIdLayersIndex.At("")[0]->activeSelf());
}

TEST_F(MosvaneBuildTest, OnlyEnableLayersSwitchesEveryIndexedContainerByEasyId) {
    _map->Build();

    _map->OnlyEnableLayers({"ground", "nowhere"});
    EXPECT_TRUE(Visible("base"));
    EXPECT_TRUE(Visible("annex"));  // shares the easy id
    EXPECT_FALSE(Container("base/upper")->activeSelf());
    EXPECT_FALSE(Container("loose")->activeSelf());

    // Parents are not enabled on behalf of their children.
    _map->OnlyEnableLayers({"shop-inner", ""});
    EXPECT_TRUE(Container("base/upper/deep")->activeSelf());
    // "deep" is on, but "upper" and "base" were switched off by the same call, as their ids are
    // not in the list.
    EXPECT_FALSE(Visible("base/upper/deep"));
    EXPECT_TRUE(Visible("loose"));  // the layers without an easy id share the empty one

    _map->OnlyEnableLayers({});
    for (const char* path : {"base", "base/upper", "base/upper/deep", "annex", "loose"}) {
        EXPECT_FALSE(Container(path)->activeSelf()) << path;
    }
}

TEST_F(MosvaneBuildTest, EnablingANestedLayerShowsItOnlyWithItsParents) {
    struct Case {
        bool autoEnableParents;
        bool deepVisible;
        bool baseActive;
        bool annexActive;
    };
    // With parents included, the path of "shop-inner" also enables "shop" and "ground", and
    // "annex" comes along because it shares the last of these. Without them just "deep" gets its
    // flag and remains hidden under inactive parents.
    for (const Case& each : {Case{false, false, false, false}, Case{true, true, true, true}}) {
        _map->AutoEnableParentLayers = each.autoEnableParents;
        // The rebuild turns the containers off again, so the second case does not profit from what
        // the first enabled.
        _map->Build();

        _map->EnableLayer("shop-inner");

        EXPECT_TRUE(Container("base/upper/deep")->activeSelf());
        EXPECT_EQ(Visible("base/upper/deep"), each.deepVisible) << each.autoEnableParents;
        EXPECT_EQ(Container("base/upper")->activeSelf(), each.deepVisible) << each.autoEnableParents;
        EXPECT_EQ(Container("base")->activeSelf(), each.baseActive) << each.autoEnableParents;
        // Enabling a parent's easy id enables every layer that shares it.
        EXPECT_EQ(Container("annex")->activeSelf(), each.annexActive) << each.autoEnableParents;
    }
}

TEST_F(MosvaneBuildTest, DisableLayerHidesTheChildrenWithoutTouchingTheirFlags) {
    {
        // Built in edit mode so that "base", "annex" and "deep" start active; otherwise the checks
        // for inactive containers would pass without the call.
        const MosvaneEditMode editing;
        _map->Build();
    }

    _map->DisableLayer("ground");

    EXPECT_FALSE(Container("base")->activeSelf());
    EXPECT_FALSE(Container("annex")->activeSelf());
    // DisableLayer works on the containers with that easy id and leaves nested flags alone, so
    // enabling "ground" again would bring the nested layers back as they were.
    EXPECT_TRUE(Container("base/upper/deep")->activeSelf());
    EXPECT_FALSE(Visible("base/upper/deep"));
}

TEST_F(MosvaneBuildTest, AnUnknownEasyIdIsLoggedAndChangesNothing) {
    {
        const MosvaneEditMode editing;
        _map->Build();
    }
    Engine::LogCapture log;

    _map->EnableLayer("nowhere");
    _map->DisableLayer("nowhere");

    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "MapGrid: EnableLayer(): Layer with easy id [nowhere] not found"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "MapGrid: DisableLayer(): Layer with easy id [nowhere] not found"));
    // The mixed flags from the edit-mode build are the proof: a call that switched everything one
    // way would break one of these.
    EXPECT_TRUE(Container("base")->activeSelf());
    EXPECT_FALSE(Container("base/upper")->activeSelf());
    EXPECT_FALSE(Container("loose")->activeSelf());
}

TEST_F(MosvaneBuildTest, ExportStampsTheDocumentWithTheResolvedSetNames) {
    EXPECT_THROW(_map->GetMapJsonData(), Engine::InvalidOperationException);
    _map->Build();

    const std::string json = _map->GetMapJsonData();

    EXPECT_EQ(_map->Data->Timestamp, 1767225600);
    EXPECT_EQ(_map->Data->FormatVersion, 1);
    // The document names its sets by resource path, "maps/test/Tiles"; export puts the name held
    // in the set itself in its place.
    EXPECT_EQ(_map->Data->TileSetNames, (std::vector<std::string>{"TileSet"}));
    EXPECT_EQ(_map->Data->ObjectSetNames, (std::vector<std::string>{"ObjectSet"}));
    // The stamps and names are written into Data and not just into the text, so an export changes
    // the loaded document.
    EXPECT_EQ(json, _map->Data->ToJson());
    EXPECT_NE(json.find(R"("format_version":1,"timestamp":1767225600,)"), std::string::npos);
}

TEST_F(MosvaneBuildTest, ExportKeepsTheNamesOfAListWhoseSetsDidNotAllResolve) {
    WriteContent(
        "resources/maps/test/Partial.json",
        R"({"tile_set_names": ["maps/test/Tiles"], "object_set_names": ["maps/test/Gone"], "layers": []})");
    _map->JsonDataAsset.name = "maps/test/Partial";
    _map->Build();
    // Started after the build so that Build's own complaint about the missing set cannot satisfy
    // the check for object_set_names.
    Engine::LogCapture log;

    _map->GetMapJsonData();

    EXPECT_EQ(_map->Data->TileSetNames, (std::vector<std::string>{"TileSet"}));
    // Replacing the names here would lose the unresolved one from the exported document, so the
    // list stays as it was read.
    EXPECT_EQ(_map->Data->ObjectSetNames, (std::vector<std::string>{"maps/test/Gone"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "object_set_names"));
}

TEST_F(MosvaneBuildTest, DumpReportsTheDocumentAndTheRootContainers) {
    {
        const MosvaneEditMode editing;
        _map->Build();
    }
    Engine::LogCapture log;

    _map->DumpCurrentSateInfo();

    std::vector<std::string> lines;
    for (const Engine::LogEntry& entry : log.Entries()) {
        lines.push_back(entry.message);
    }
    // The counts cover root layers: "upper" is disabled too, yet the disabled count is 1. The sets
    // appear by their own names, not by the paths in the document.
    EXPECT_EQ(lines, (std::vector<std::string>{"[Mosvane Map] ----------", "Width: 3", "Depth: 2",
                                               "TileWidth: 2", "TileDepth: 3", "TileSets: TileSet",
                                               "ObjectSets: ObjectSet", "MapGridLayers Count: 3",
                                               "Enabled Layers Count: 2", "Disabled Layers Count: 1",
                                               "Enabled Layers: base, annex", "Disabled Layers: loose"}));
}

TEST_F(MosvaneBuildTest, GizmosDrawTheGridTheCornersAndTheRootLayersObjects) {
    _map->Build();

    const auto shapes = _map->GizmoShapes();

    // Lines come first for the columns and then for the rows, so index 3 is the last column
    // boundary, at 3 * 2 = 6, and index 6 the last row boundary, at -(2 * 3) = -6.
    ASSERT_EQ(shapes.lines.size(), 4u + 3u);  // column boundaries 0..3, row boundaries 0..2
    // The shapes are relative to the map: kOrigin does not appear in them, unlike in the positions
    // checked after a build.
    ExpectNear(shapes.lines[3].from, glm::vec3(6, 0, 0));
    ExpectNear(shapes.lines[3].to, glm::vec3(6, 0, -6));
    ExpectNear(shapes.lines[6].from, glm::vec3(0, 0, -6));
    ExpectNear(shapes.lines[6].to, glm::vec3(6, 0, -6));
    ASSERT_EQ(shapes.markers.size(), 4u + 2u);  // only the root layers' objects
    ExpectNear(shapes.markers[1].at, glm::vec3(0, 0, -6));
    EXPECT_EQ(shapes.markers[1].color, Engine::Color::red);
    ExpectNear(shapes.markers[3].at, glm::vec3(6, 0, -6));
    // The older object step, 2 / 4 in whole numbers, is 0.
    ExpectNear(shapes.markers[4].at, glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(shapes.markers[4].radius, 0.5f);
}

TEST_F(MosvaneBuildTest, ModifierBindingsFromTheSceneRunTheAssigners) {
    // The map refers forward to the Assigners object, which the scene lists after it. The second
    // call names a method that does not exist, to show what a bad binding does to the good one
    // beside it.
    WriteContent("scenes/bound.json", R"({"objects": [
        {"name": "Bound", "components": [{"type": "Mosvane", "fields": {
            "JsonDataAsset": "maps/test/Layered",
            "MapObjectModifiers": {"persistentCalls": [
                {"target": {"ref": "Assigners", "component": "MosvanePavroEntityDataAssigner"},
                 "method": "SetupMapGridObjectPavroEntity"},
                {"target": {"ref": "Assigners", "component": "MosvanePavroEntityDataAssigner"},
                 "method": "NoSuchMethod"}]}}}]},
        {"name": "Assigners", "components": [{"type": "MosvanePavroEntityDataAssigner"}]}]})");
    Engine::SceneManager::LoadSceneNow("bound");
    auto* map = Engine::FindObjectOfType<Mosvane>(true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->JsonDataAsset.name, "maps/test/Layered");
    Engine::LogCapture log;

    map->Build();

    // The search includes inactive objects, which is needed since this build ran outside edit mode
    // and left the containers off.
    auto entityOf = [map](const std::string& object) {
        return map->transform()
            ->Find("base/" + object)
            ->gameObject()
            ->GetComponentInChildren<TembuPavro::Core::AbstractPavroEntity>(true);
    };
    EXPECT_EQ(entityOf("m1")->EntityId(), "m1");
    EXPECT_EQ(entityOf("m1")->EntityType(), "t");
    EXPECT_EQ(entityOf("deco")->EntityId(), "x");
    // The unknown method costs a warning and does not stop the build; the valid binding still ran
    // for both objects.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'NoSuchMethod'"));
}

}  // namespace
