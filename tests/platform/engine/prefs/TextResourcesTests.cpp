/*
 * Checks how text files under a resources root are found, named, refused and cached. The fixture
 * points the static TextResources at a temporary folder, tests write files there, and then load
 * them by a name relative to the root, mostly without extension. Root and cache are shared by the
 * whole process, so SetUp sets the root again for each test, which also empties the cache. Log
 * captures tell a quiet miss from a refused name, since both return no asset.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextResources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Engine::TextResources;

// Each test gets its own folder.
class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("arcade-resources") {}
};

class TextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { TextResources::SetRoot(Root().string()); }

    // One level below the temporary folder, so a test can put files beside the root that must stay
    // out of reach. The folder does not exist until Write creates it.
    fs::path Root() const { return _folder.Path() / "resources"; }

    // Writes `text` to `relative` under the resources root, creating its folders.
    void Write(const std::string& relative, const std::string& text) const {
        WriteFile(Root() / relative, text);
    }

    static void WriteFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given, such as a byte order mark. The temporary stream
        // closes at the end of the statement, so the file is complete before a load follows.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Keeps order and duplicates, since the test of LoadAll checks both.
    static std::vector<std::string> Names(const std::vector<Engine::TextAsset>& assets) {
        std::vector<std::string> names;
        for (const Engine::TextAsset& asset : assets) {
            names.push_back(asset.name);
        }
        return names;
    }

    TempFolder _folder;
};

TEST_F(TextResourcesTest, LoadTriesJsonThenTxtThenTheExactName) {
    // Each file contains its own name, so the loaded text tells which one was picked. An empty
    // expected means that none may be found.
    struct Case {
        std::vector<std::string> files;
        std::string              expected;
    };
    const std::vector<Case> cases = {
        {{"item.json", "item.txt", "item"}, "item.json"},
        {{"item.txt", "item"}, "item.txt"},
        {{"item"}, "item"},
        {{"item.md"}, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A folder per case keeps the files and cached results of one case away from the next.
        const std::string folder = fmt::format("case{}/", i);
        for (const std::string& file : cases[i].files) {
            Write(folder + file, file);
        }
        const auto asset = TextResources::Load(folder + "item");
        if (cases[i].expected.empty()) {
            EXPECT_FALSE(asset.has_value()) << "case " << i;
        } else {
            ASSERT_TRUE(asset.has_value()) << "case " << i;
            EXPECT_EQ(asset->text, cases[i].expected) << "case " << i;
        }
    }
    // A name with its extension works through the last attempt, the exact name, which is how the
    // file that "item" could not reach is found.
    EXPECT_EQ(TextResources::Load("case3/item.md")->text, "item.md");
}

TEST_F(TextResourcesTest, AnAssetIsNamedAfterItsFileWithoutFolderOrExtension) {
    Write("Configs/ResourcesData.json", R"({"machines": 3})");
    // The first three bytes are the UTF-8 byte order mark. It must not appear in the text, or a
    // parser would stumble over it.
    Write("bom.txt", "\xEF\xBB\xBFhello");

    const auto config = TextResources::Load("Configs/ResourcesData");
    const auto bom = TextResources::Load("bom");

    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->name, "ResourcesData");
    EXPECT_EQ(config->text, R"({"machines": 3})");
    ASSERT_TRUE(bom.has_value());
    EXPECT_EQ(bom->text, "hello");
}

TEST_F(TextResourcesTest, AMissingResourceIsNoneWithoutAWarning) {
    Engine::LogCapture log;

    EXPECT_FALSE(TextResources::Load("Nowhere/Nothing").has_value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TextResourcesTest, NamesOutsideTheRootAreRefusedWithAWarning) {
    // Each of these would reach an existing file if it were not refused.
    WriteFile(_folder.Path() / "outside.json", "secret");
    Write("inside.json", "inside");
    // The last name has a NUL inside: a file call that stops there would open inside.json.
    const std::vector<std::string> names = {
        "", (_folder.Path() / "outside").string(), "../outside", "Configs/../../outside", "inside.json\0x"s,
    };
    for (const std::string& name : names) {
        // A capture per name shows that each refusal logs one warning of its own.
        Engine::LogCapture log;
        EXPECT_FALSE(TextResources::Load(name).has_value()) << name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << name;
    }
    Engine::LogCapture log;
    // Folder names pass the same check as file names.
    EXPECT_TRUE(TextResources::LoadAll("..").empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(TextResourcesTest, ASecondLoadIsServedFromTheCacheUntilItIsCleared) {
    Write("remote.json", "first");
    ASSERT_EQ(TextResources::Load("remote")->text, "first");

    // The cache does not look at the file again, so a change on disk stays unseen until
    // ClearCache.
    Write("remote.json", "second");
    EXPECT_EQ(TextResources::Load("remote")->text, "first");

    TextResources::ClearCache();
    EXPECT_EQ(TextResources::Load("remote")->text, "second");
}

TEST_F(TextResourcesTest, ChangingTheRootEmptiesTheCache) {
    Write("remote.json", "old root");
    const fs::path otherRoot = _folder.Path() / "other";
    // Both roots have a file of the same name, so a cache entry that outlived the change would
    // return "old root".
    WriteFile(otherRoot / "remote.json", "new root");
    ASSERT_EQ(TextResources::Load("remote")->text, "old root");

    TextResources::SetRoot(otherRoot.string());

    EXPECT_EQ(TextResources::Load("remote")->text, "new root");
}

TEST_F(TextResourcesTest, TheDefaultRootIsTheContentFoldersResources) {
    TextResources::SetRoot("");
    {
        Engine::LogCapture log;
        // With no root to search, a miss does warn, unlike a missing file under a root that is
        // set.
        EXPECT_FALSE(TextResources::Load("DefaultRemoteConfig").has_value());
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    }
    // Write uses the fixture's root, which is the "resources" folder inside the content path set
    // next.
    Write("DefaultRemoteConfig.json", "{}");

    Engine::Application::SetContentPath(_folder.Path().string());

    EXPECT_EQ(TextResources::Root(), Root().string());
    // The same name failed above and now loads, so the earlier miss was not remembered.
    ASSERT_TRUE(TextResources::Load("DefaultRemoteConfig").has_value());
}

TEST_F(TextResourcesTest, LoadAllReadsTheFolderFilesSortedByName) {
    // Written out of order, so that sorted output cannot come from the order of creation.
    Write("Rewards/b.json", "b");
    Write("Rewards/a.txt", "a");
    Write("Rewards/c", "c");
    Write("Rewards/d.txt", "d text");
    Write("Rewards/d.json", "d json");
    Write("Rewards/.gitkeep", "");
    Write("Rewards/Nested/e.json", "e");
    Write("top.json", "top");

    const std::vector<Engine::TextAsset> rewards = TextResources::LoadAll("Rewards");

    // The hidden .gitkeep and the file in Nested are left out. Unlike Load, which settles on one
    // extension, LoadAll returns both files named d, the .json before the .txt.
    EXPECT_EQ(Names(rewards), (std::vector<std::string>{"a", "b", "c", "d", "d"}));
    ASSERT_EQ(rewards.size(), 5u);
    EXPECT_EQ(rewards[3].text, "d json");
    EXPECT_EQ(rewards[4].text, "d text");
    // At the root too, subfolders are not entered, so nothing from Rewards shows up.
    EXPECT_EQ(Names(TextResources::LoadAll("")), std::vector<std::string>{"top"});
    EXPECT_TRUE(TextResources::LoadAll("Missing").empty());
}

}  // namespace
