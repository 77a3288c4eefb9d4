/*
 * Writes data assets as JSON or text into the fixture's content folder and checks how Resources
 * finds, shares and rejects them. LevelTable is the asset type and TableUser a component that
 * refers to one, so the tests can follow an asset from its file, through a scene's field, to the
 * pointer the component holds. Asynchronous loads need a frame step before their result may be
 * read.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class LevelTable : public ScriptableObject {
    ENGINE_ASSET("LevelTable")
public:
    std::vector<int32_t> thresholds;
    std::string          title;
    // The names given here are the keys under "fields" in the JSON. A key left out, as the title
    // or thresholds are in some tests, does not make the load fail.
    void                 Reflect(Fields& fields) override {
        fields.Field("thresholds", thresholds);
        fields.Field("title", title);
    }
};
ENGINE_REGISTER_ASSET(LevelTable);

class TableUser : public Behaviour {
    ENGINE_COMPONENT("TableUser")
public:
    // Shared ownership: several holders can point at the same table. A scene gives the field as a
    // name, which the load turns into this pointer.
    std::shared_ptr<LevelTable> table;
    void                        Reflect(Fields& fields) override { fields.Field("table", table); }
};
ENGINE_REGISTER_COMPONENT(TableUser);

class ResourcesTest : public TestSupport::EngineFixture {};

TEST_F(ResourcesTest, LoadsADataAssetOnceAndSharesIt) {
    WriteContent("resources/Tables/Levels.json",
                 R"({"type": "LevelTable", "fields": {"thresholds": [3, 7, 12], "title": "Centre"}})");
    auto table = Resources::Load<LevelTable>("Tables/Levels");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->thresholds, (std::vector<int32_t>{3, 7, 12}));
    // The asset's name is the last part of its path, without folder or extension.
    EXPECT_EQ(table->name(), "Levels");
    // Compares pointers, so a second load must return the same object and not an equal copy.
    EXPECT_EQ(Resources::Load<LevelTable>("Tables/Levels"), table);
    // An absent resource gives null, whereas one that exists but cannot be read throws, as the
    // malformed cases below show.
    EXPECT_EQ(Resources::LoadAsset("Tables/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadAllAssets("Tables").size(), 1u);
}

TEST_F(ResourcesTest, ComponentsReferToAssetsByName) {
    WriteContent("resources/Levels.json", R"({"type": "LevelTable", "fields": {"title": "A"}})");
    WriteContent("scenes/s.json", R"({"objects": [{"name": "U", "components": [
        {"type": "TableUser", "fields": {"table": "Levels"}}]}]})");
    SceneManager::LoadSceneNow("s");
    auto* user = GameObject::Find("U")->GetComponent<TableUser>();
    ASSERT_NE(user->table, nullptr);
    EXPECT_EQ(user->table->title, "A");

    WriteContent("scenes/t.json", R"({"objects": [{"name": "V", "components": [
        {"type": "TableUser", "fields": {"table": "Nope"}}]}]})");
    try {
        SceneManager::LoadSceneNow("t");
        // Reached only if the load did not throw; without it a silent success would pass.
        FAIL();
    } catch (const ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("field 'TableUser.table': no data asset named 'Nope'"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(ResourcesTest, MalformedAssetsNameTheResource) {
    WriteContent("resources/Bad.json", R"({"type": "LevelTable", "fields": {"thresholds": "many"}})");
    WriteContent("resources/Odd.json", R"({"type": "Unheard"})");
    EXPECT_THROW(Resources::LoadAsset("Bad"), ContentException);
    try {
        Resources::LoadAsset("Odd");
        FAIL();
    } catch (const ContentException& error) {
        EXPECT_STREQ(error.what(), "Odd: unknown data asset type 'Unheard'");
    }
}

TEST_F(ResourcesTest, AsynchronousLoadsCompleteInTheNextFrame) {
    WriteContent("resources/Greeting.txt", "hello");
    WriteContent("resources/Levels.json", R"({"type": "LevelTable"})");
    auto text = Resources::LoadTextAsync("Greeting");
    auto asset = Resources::LoadAssetAsync("Levels");
    // Checked before any frame has run: completion is not delivered inside the call that starts
    // the load.
    EXPECT_FALSE(text.IsCompleted());
    StepFrames(1);
    ASSERT_TRUE(text.IsCompleted());
    ASSERT_TRUE(asset.IsCompleted());
    EXPECT_EQ(text.Result()->text, "hello");
    EXPECT_NE(asset.Result(), nullptr);
}

}  // namespace

namespace {

TEST_F(ResourcesTest, ClonesKeepTheVeryAssetTheirFieldsHold) {
    auto made = std::make_shared<LevelTable>();  // made in code, not loadable by name
    made->title = "in code";
    auto* user = GameObject::Create("U")->AddComponent<TableUser>();
    user->table = made;
    auto* copy = Instantiate(user);
    // The asset has no file, so a clone that looked the table up again by name could not find it.
    // The pointer itself has to be carried over.
    EXPECT_EQ(copy->table, made);
}

}  // namespace
