/*
 * Checks the map document record from JSON text to linked, cloned trees. Parsing gives plain
 * records; LoadAssets then resolves the named asset sets and fills in ids, asset pointers and back
 * references, so link checks come after that call. Asset tests first write their set and prefab
 * files through the fixture, because LoadAssets looks them up by name. Cloning is checked last on
 * a linked tree, where fresh records still carry references into the old one until the copy is
 * linked too.
 */
#include "ledger/maps/mosvane/MosvaneAssetSet.h"
#include "ledger/maps/mosvane/MosvaneData.h"
#include "ledger/maps/mosvane/MosvaneLayer.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "ledger/maps/mosvane/MosvaneTile.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/kit/backend/JsonFields.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TextShapes.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Mosvane::MosvaneAssetSet;
using TembuPavro::Mosvane::MosvaneData;
using TembuPavro::Mosvane::MosvaneLayer;
using TembuPavro::Mosvane::MosvaneObject;
using TembuPavro::Mosvane::MosvaneTile;

// Every member of the format, written exactly as the writer writes it (member order, no blanks),
// with tables in an order that is not alphabetical.
const char* const kFullDocument =
    R"({"format_version":4,"timestamp":1700000000,"width":12,"depth":8,"tile_width":2,"tile_depth":3,)"
    R"("object_grid_division":5,"default_objects_metadata":{"zone":"a","kind":"b"},)"
    R"("tile_set_names":["maps/Tiles"],"object_set_names":["maps/Props","maps/More"],)"
    R"("layers":[{"id":"root","name":"Ground","easy_id":"g","is_enabled":true,)"
    R"("tiles":{"3,0":{"asset_id":"floor","r":90,"f":true},"0,0":{"asset_id":"wall","r":0,"f":false}},)"
    R"("objects":{"zeta":{"name":"Desk","asset_id":"desk","x":2.5,"y":4.0,"z":-1.25,"r":270,"f":true,)"
    R"("metadata":{"entity_id":"m1","entity_type":"t1"}},"alpha":{"name":"","asset_id":"plant","x":0.0,)"
    R"("y":0.0,"z":0.0,"r":0,"f":false,"metadata":{}}},)"
    R"("layers":[{"id":"child","name":"","easy_id":"c","is_enabled":false,"tiles":{},"objects":{},"layers":[]}]}]})";

class MosvaneDataTest : public TestSupport::EngineFixture {
protected:
    // Pastes `assets` in as raw JSON array text, and `setName` unescaped between quotes, so a
    // quote or backslash in `setName` would break the file. `name` is the path later given to
    // LoadAssets: "maps/Tiles" becomes resources/maps/Tiles.json. It is independent of `setName`,
    // which only fills the Name field.
    void WriteSet(const std::string& name, const std::string& setName, const std::string& assets) {
        WriteContent("resources/" + name + ".json", R"({"type": "MosvaneAssetSet", "fields": {"Name": ")" +
                                                        setName + R"(", "Assets": )" + assets + "}}");
    }
};

TEST_F(MosvaneDataTest, ReadsEveryMemberAndWritesTheSameDocumentBack) {
    MosvaneData data = MosvaneData::Parse(kFullDocument);

    EXPECT_EQ(data.FormatVersion, 4);
    EXPECT_EQ(data.Timestamp, 1700000000);
    EXPECT_EQ(data.Width, 12);
    EXPECT_EQ(data.Depth, 8);
    EXPECT_EQ(data.TileWidth, 2);
    EXPECT_EQ(data.TileDepth, 3);
    EXPECT_EQ(data.DefaultObjectsMetadata.Keys(), (std::vector<std::string>{"zone", "kind"}));
    EXPECT_EQ(data.ObjectSetNames, (std::vector<std::string>{"maps/Props", "maps/More"}));
    ASSERT_EQ(data.Layers.size(), 1u);
    const MosvaneLayer& root = *data.Layers[0];
    EXPECT_EQ(root.Name, "Ground");
    EXPECT_EQ(root.EasyId, "g");
    // "3,0" comes before "0,0" in the text and must stay there: the tables keep document order,
    // and a sorted table would also fail the whole-text comparison at the end.
    EXPECT_EQ(root.Tiles.Keys(), (std::vector<std::string>{"3,0", "0,0"}));
    EXPECT_EQ(root.Tiles.At("3,0")->Rotation, 90);
    EXPECT_TRUE(root.Tiles.At("3,0")->IsFlipped);
    EXPECT_EQ(root.Objects.Keys(), (std::vector<std::string>{"zeta", "alpha"}));
    const MosvaneObject& desk = *root.Objects.At("zeta");
    EXPECT_FLOAT_EQ(desk.X, 2.5f);
    EXPECT_FLOAT_EQ(desk.Z, -1.25f);
    EXPECT_EQ(desk.Rotation, 270);
    EXPECT_EQ(desk.Metadata.At("entity_type"), "t1");
    EXPECT_TRUE(desk.Id.empty());  // ids come from the keys only when the records are linked
    ASSERT_EQ(root.Layers.size(), 1u);
    EXPECT_FALSE(root.Layers[0]->IsEnabled);

    // Compares character by character, so the writer must keep a decimal on whole floats (4.0),
    // write rotations as integers, and emit empty names, tables and layer lists instead of leaving
    // them out.
    EXPECT_EQ(data.ToJson(), kFullDocument);
}

TEST_F(MosvaneDataTest, AbsentKeysReadAsEmptyRatherThanAsANewRecordsValues) {
    // Parsing must not start from a default-constructed record, which has version 3, width 10 and
    // one layer. Here a missing width reads as 0, a missing is_enabled as false, and "{}" gives no
    // layers at all. The unknown member is skipped without an error.
    MosvaneData data = MosvaneData::Parse(R"({"layers":[{"objects":{"o":{}}}], "unknown": [1, 2]})");

    EXPECT_EQ(data.FormatVersion, 0);
    EXPECT_EQ(data.Width, 0);
    EXPECT_EQ(data.TileWidth, 0);
    EXPECT_EQ(data.ObjectGridDivision, 0);
    EXPECT_TRUE(data.TileSetNames.empty());
    ASSERT_EQ(data.Layers.size(), 1u);
    EXPECT_TRUE(data.Layers[0]->Id.empty());
    EXPECT_FALSE(data.Layers[0]->IsEnabled);
    EXPECT_TRUE(data.Layers[0]->Objects.At("o")->Metadata.IsEmpty());

    EXPECT_TRUE(MosvaneData::Parse("{}").Layers.empty());
}

TEST_F(MosvaneDataTest, MalformedTextOrAWrongKindOfValueThrows) {
    // Three different failures share one exception type: text that ends early, a string where a
    // number belongs, and an array where the tiles table belongs. The last shows that nested
    // records are checked as strictly as the top level.
    EXPECT_THROW(MosvaneData::Parse(R"({"width": )"), MetaKit::JsonException);
    EXPECT_THROW(MosvaneData::Parse(R"({"width": "ten"})"), MetaKit::JsonException);
    EXPECT_THROW(MosvaneData::Parse(R"({"layers": [{"tiles": []}]})"), MetaKit::JsonException);
}

TEST_F(MosvaneDataTest, ANewDocumentStartsWithItsValuesAndOneLayerWithAFreshGuid) {
    const MosvaneData data;

    EXPECT_EQ(data.FormatVersion, 3);
    EXPECT_EQ(data.Width, 10);
    EXPECT_EQ(data.Depth, 10);
    EXPECT_EQ(data.TileWidth, 1);
    EXPECT_EQ(data.TileDepth, 1);
    EXPECT_EQ(data.ObjectGridDivision, 5);
    ASSERT_EQ(data.Layers.size(), 1u);
    const MosvaneLayer& layer = *data.Layers[0];
    EXPECT_TRUE(TestSupport::IsGuidText(layer.Id)) << layer.Id;
    // A second new document must get another layer id, so the guid is made per construction and
    // not once for the program.
    EXPECT_NE(MosvaneData().Layers[0]->Id, layer.Id);
    EXPECT_TRUE(layer.Name.empty());
    EXPECT_TRUE(layer.EasyId.empty());
    EXPECT_TRUE(layer.IsEnabled);

    const MosvaneObject object;
    // Only a newly built object gets these two metadata keys; an object parsed without metadata
    // has an empty table.
    EXPECT_EQ(object.Metadata.Keys(), (std::vector<std::string>{"entity_id", "initial_level"}));
    EXPECT_EQ(object.Metadata.At("entity_id"), "");
}

TEST_F(MosvaneDataTest, AllCoordinatesRunColumnByColumn) {
    MosvaneData data;
    data.Width = 2;
    data.Depth = 3;
    // The first number runs over Width and changes slowest, the second over Depth: width 2 and
    // depth 3 give 2 * 3 = 6 keys, with all of column 0 before column 1. A zero width leaves the
    // outer range empty, whatever the depth.
    EXPECT_EQ(data.GetAllCoordinates(), (std::vector<std::string>{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2"}));
    data.Width = 0;
    EXPECT_TRUE(data.GetAllCoordinates().empty());
}

TEST_F(MosvaneDataTest, LoadAssetsResolvesTheSetsAndLinksEveryRecordOfTheTree) {
    // The prefab has to exist before the set is loaded, since a set whose Template names an
    // unknown prefab makes the load throw.
    WriteContent("prefabs/Floor.json", R"({"name": "Floor"})");
    // "shared" is in both lists: the tile sets are searched first.
    WriteSet("maps/Tiles", "TileSet", R"([{"Id": "floor", "Template": "Floor"}, {"Id": "shared"}])");
    // The scale of 2 marks this copy of "shared". The tile set's copy gives no scale and reads as
    // 1, so the scale found after linking tells which list supplied the asset.
    WriteSet("maps/Props", "PropSet", R"([{"Id": "desk"}, {"Id": "shared", "UIScaleX": 2}])");
    MosvaneData data = MosvaneData::Parse(
        R"({"tile_set_names":["maps/Tiles"],"object_set_names":["maps/Props"],"layers":[{"id":"root",)"
        R"("tiles":{"0,0":{"asset_id":"desk"}},"objects":{"d1":{"asset_id":"floor"},"d2":{"asset_id":"none"}},)"
        R"("layers":[{"id":"child","objects":{"s":{"asset_id":"shared"}},"layers":[{"id":"grandchild"}]}]}]})");

    ASSERT_TRUE(data.LoadAssets());

    ASSERT_EQ(data.Assets.TileSets.size(), 1u);
    EXPECT_EQ(data.Assets.TileSets[0]->Name, "TileSet");
    ASSERT_EQ(data.Assets.ObjectSets.size(), 1u);
    const std::shared_ptr<MosvaneLayer> root = data.Layers[0];
    // A tile may use an object set's asset and an object a tile set's.
    EXPECT_EQ(root->Tiles.At("0,0")->Asset->Id, "desk");
    EXPECT_EQ(root->Tiles.At("0,0")->Layer.lock(), root);
    const MosvaneObject& d1 = *root->Objects.At("d1");
    EXPECT_EQ(d1.Id, "d1");
    EXPECT_EQ(d1.ParentLayer.lock(), root);
    ASSERT_NE(d1.Asset, nullptr);
    EXPECT_EQ(d1.Asset->Template->name(), "Floor");
    // An asset id found in no set leaves a null pointer and does not fail the load, unlike a
    // missing set. Code using a linked record has to allow for a null Asset.
    EXPECT_EQ(root->Objects.At("d2")->Asset, nullptr);
    const std::shared_ptr<MosvaneLayer> child = root->Layers[0];
    EXPECT_EQ(child->ParentLayer.lock(), root);
    EXPECT_EQ(child->Layers[0]->ParentLayer.lock(), child);
    EXPECT_EQ(child->Objects.At("s")->ParentLayer.lock(), child);
    EXPECT_FLOAT_EQ(child->Objects.At("s")->Asset->UIScaleX, 1.0f);
    // A top-level layer has no parent, so its reference stays empty even after linking.
    EXPECT_EQ(root->ParentLayer.lock(), nullptr);
}

TEST_F(MosvaneDataTest, LoadAssetsStopsAtTheFirstMissingSetAndKeepsTheSetsLoadedSoFar) {
    WriteSet("maps/Tiles", "TileSet", R"([{"Id": "floor"}])");
    // The missing name sits between two that exist. One loaded tile set therefore proves that
    // loading stops there; skipping the gap would give two. The object set also exists, so its
    // empty list shows that it was not reached.
    MosvaneData data = MosvaneData::Parse(
        R"({"tile_set_names":["maps/Tiles","maps/Gone","maps/Tiles"],"object_set_names":["maps/Tiles"],)"
        R"("layers":[{"id":"root","objects":{"o":{"asset_id":"floor"}}}]})");
    // The capture has to be in place before LoadAssets runs so that it sees the error. It stays
    // alive for the second document below as well.
    Engine::LogCapture log;

    EXPECT_FALSE(data.LoadAssets());

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "MosvaneAssetSet [maps/Gone] not found in the Resources folder"));
    EXPECT_EQ(data.Assets.TileSets.size(), 1u);
    EXPECT_TRUE(data.Assets.ObjectSets.empty());
    EXPECT_TRUE(data.Layers[0]->Objects.At("o")->Id.empty());  // nothing was linked

    // An empty set name is looked up like any other and fails the load; it is not skipped as a
    // blank entry.
    MosvaneData unnamed = MosvaneData::Parse(R"({"object_set_names":[""]})");
    EXPECT_FALSE(unnamed.LoadAssets());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "MosvaneAssetSet [] not found in the Resources folder"));
}

TEST_F(MosvaneDataTest, AnAssetSetNamingAMissingPrefabFailsToLoad) {
    WriteSet("maps/Broken", "Broken", R"([{"Id": "floor", "Template": "NoSuchPrefab"}])");
    MosvaneData data = MosvaneData::Parse(R"({"tile_set_names":["maps/Broken"]})");
    // A set that exists but cannot be built throws out of LoadAssets, while an absent set returns
    // false, so a caller has two failure paths to handle.
    EXPECT_THROW(data.LoadAssets(), Engine::ContentException);
}

TEST_F(MosvaneDataTest, CloneCopiesTheTreeButItsBackReferencesStillNameTheOriginal) {
    WriteSet("maps/Tiles", "TileSet", R"([{"Id": "floor"}])");
    MosvaneData data = MosvaneData::Parse(kFullDocument);
    // The full document names sets that are not written here. Replacing both lists lets LoadAssets
    // succeed; the asset ids that match nothing simply stay unlinked.
    data.TileSetNames = {"maps/Tiles"};
    data.ObjectSetNames.clear();
    ASSERT_TRUE(data.LoadAssets());

    const std::shared_ptr<MosvaneData> copy = data.Clone();

    EXPECT_EQ(copy->ToJson(), data.ToJson());  // no default layer was added
    const std::shared_ptr<MosvaneLayer> root = data.Layers[0];
    const std::shared_ptr<MosvaneLayer> copiedRoot = copy->Layers[0];
    // These compare pointers, not contents: each layer, object and tile must be a separate record,
    // down to the nested layer.
    EXPECT_NE(copiedRoot, root);
    EXPECT_NE(copiedRoot->Layers[0], root->Layers[0]);
    EXPECT_NE(copiedRoot->Objects.At("zeta"), root->Objects.At("zeta"));
    EXPECT_NE(copiedRoot->Tiles.At("0,0"), root->Tiles.At("0,0"));
    // Back references are copied as they stand, so walking up from a copied child leads into the
    // original tree. Until the copy is linked, editing a parent reached this way changes the
    // original.
    EXPECT_EQ(copiedRoot->Layers[0]->ParentLayer.lock(), root);
    EXPECT_EQ(copiedRoot->Objects.At("zeta")->ParentLayer.lock(), root);
    EXPECT_EQ(copiedRoot->Objects.At("zeta")->Id, "zeta");
    // The loaded sets are shared between both documents; only the map's own records are
    // duplicated.
    EXPECT_EQ(copy->Assets.TileSets, data.Assets.TileSets);

    // Changes an object's metadata, the default metadata and a name list in the copy, then reads
    // the original to show that none of these containers is shared.
    copiedRoot->Objects.At("zeta")->Metadata.Set("entity_id", "changed");
    copy->DefaultObjectsMetadata.Set("zone", "changed");
    copy->TileSetNames.push_back("more");
    EXPECT_EQ(root->Objects.At("zeta")->Metadata.At("entity_id"), "m1");
    EXPECT_EQ(data.DefaultObjectsMetadata.At("zone"), "a");
    EXPECT_EQ(data.TileSetNames.size(), 1u);
    // "more" names no existing set, so it must go before the copy is linked or LoadAssets would
    // return false.
    copy->TileSetNames.pop_back();

    // Linking the copy points its records at its own layers.
    ASSERT_TRUE(copy->LoadAssets());
    EXPECT_EQ(copiedRoot->Layers[0]->ParentLayer.lock(), copiedRoot);
}

TEST_F(MosvaneDataTest, AssetSetIndexKeepsTheLastAssetOfAnId) {
    WriteSet("maps/Twice", "Twice",
             R"([{"Id": "a", "UIScaleX": 1}, {"Id": "b"}, {"Id": "a", "UIScaleX": 3}])");
    const auto set = Engine::Resources::Load<MosvaneAssetSet>("maps/Twice");
    ASSERT_NE(set, nullptr);

    set->BuildIndex();

    // The repeated "a" replaces the value but keeps its first position: the keys stay "a", "b",
    // and the scale goes from 1 to 3.
    EXPECT_EQ(set->AssetDictionary.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(set->AssetDictionary.At("a")->UIScaleX, 3.0f);
}

}  // namespace
