/*
 * Checks that records survive a trip through JSON text and files, that file names resolve to paths
 * inside the data folder or are refused, and that both versions of the file helper report failures
 * as typed exceptions. Each test runs on a fixture that makes a temporary folder and points the
 * engine's persistent data path at its data subfolder, which must happen before a name is
 * resolved. A second subfolder beside it is the place that links and absolute names try to reach.
 * The Save record, its filled sample and its field-by-field comparison are the payload shared by
 * the record and file tests.
 */
#include "foundation/utils/studio/FileUtils.h"
#include "foundation/utils/studio/JsonRecord.h"
#include "foundation/utils/studio/PathResolver.h"
#include "foundation/utils/studio/v2/FileUtils.h"

#include "platform/engine/Application.h"
#include "platform/engine/Color.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "tests/support/TaskSupport.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace StudioFileTests {
namespace {

namespace Files = QuorVella::Scripts::Core::Files;
using Files::JsonRecord;
using Files::PathResolver;
using ::testing::HasSubstr;
using TestSupport::Await;

struct Machine {
    int32_t id = 0;
    int32_t openMoney = 0;
    void    Reflect(Engine::Fields& fields) {
           fields.Field("id", id);
           fields.Field("openMoney", openMoney);
    }
};

struct Save {
    int32_t              money = 7;  // a default the file may leave in place
    int64_t              big = 0;
    double               ratio = 0;
    float                speed = 0;
    bool                 tutorialDone = false;
    std::string          name;
    glm::vec3            spot{0};
    Engine::Color        tint;
    std::vector<Machine> machines;
    std::vector<int32_t> scores;

    // The same calls serve writing and reading. Their order is the order of the keys in the
    // written JSON, which one test compares as exact text, so moving a line or renaming a key
    // breaks that comparison.
    void Reflect(Engine::Fields& fields) {
        fields.Field("money", money);
        fields.Field("big", big);
        fields.Field("ratio", ratio);
        fields.Field("speed", speed);
        fields.Field("tutorialDone", tutorialDone);
        fields.Field("name", name);
        fields.Field("spot", spot);
        fields.Field("tint", tint);
        fields.Field("machines", machines);
        fields.Field("scores", scores);
    }
};

Save Sample() {
    Save save;
    save.money = 120;
    // This is 2^53 + 1, the first whole number a double cannot hold. If the value passed through a
    // double on its way to or from JSON, it would come back as 9007199254740992 and the comparison
    // would fail.
    save.big = 9007199254740993;
    save.ratio = 0.25;
    save.speed = 0.1f;
    save.tutorialDone = true;
    // Letters outside ASCII take more than one byte in UTF-8, so the round trip also covers
    // multi-byte text.
    save.name = "Çağrı's arcade";
    save.spot = {1, 2.5f, -3};
    save.tint = Engine::Color(1, 0.5f, 0, 1);
    save.machines = {{1, 3}, {2, 15}};
    save.scores = {5, 8};
    return save;
}

// Floating-point fields are compared exactly, without a tolerance, so the written digits must be
// enough to restore the same value.
void ExpectSame(const Save& a, const Save& b) {
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.tutorialDone, b.tutorialDone);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.spot, b.spot);
    EXPECT_EQ(a.tint, b.tint);
    // The sizes are asserted, not just expected, because the loop indexes both lists by the length
    // of the first. A failed assertion leaves this function only; the calling test carries on.
    ASSERT_EQ(a.machines.size(), b.machines.size());
    for (size_t i = 0; i < a.machines.size(); ++i) {
        EXPECT_EQ(a.machines[i].id, b.machines[i].id);
        EXPECT_EQ(a.machines[i].openMoney, b.machines[i].openMoney);
    }
    EXPECT_EQ(a.scores, b.scores);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened also gives an
// empty string, so an empty result alone does not prove that the file exists.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream     in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the caller's next line. Text already in the file is replaced.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class StudioFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<TestSupport::TempFolder>("studio-files");
        data = folder->Path() / "data";
        outside = folder->Path() / "outside";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(outside);
        // The data path is static engine state that outlives a test. Setting it here for each test
        // is what lets one test clear it without restoring it.
        Engine::Application::SetPersistentDataPath(data.string());
    }
    void TearDown() override { folder.reset(); }

    std::unique_ptr<TestSupport::TempFolder> folder;
    std::filesystem::path                    data;
    std::filesystem::path                    outside;
};

// ---- JSON records ----

TEST_F(StudioFileTest, RecordsWriteCompactJsonInDeclarationOrder) {
    Save save;
    save.money = 3;
    // 0.1f is slightly more than 0.1 when widened to double. The expected text has plain 0.1, so a
    // float must be written with its own short digits and not those of the widened value.
    save.speed = 0.1f;
    save.name = "A";
    save.machines = {{1, 3}};
    EXPECT_EQ(JsonRecord::ToJson(save),
              R"({"money":3,"big":0,"ratio":0.0,"speed":0.1,"tutorialDone":false,"name":"A",)"
              R"("spot":{"x":0.0,"y":0.0,"z":0.0},"tint":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
              R"("machines":[{"id":1,"openMoney":3}],"scores":[]})");
}

TEST_F(StudioFileTest, RecordsReadBackWhatTheyWrote) {
    const Save original = Sample();
    ExpectSame(JsonRecord::FromJson<Save>(JsonRecord::ToJson(original)), original);
}

TEST_F(StudioFileTest, ReadingLeavesFieldsTheTextDoesNotName) {
    // Three cases in one text: an unknown key is skipped, a null counts as if the key were absent,
    // and money, which is not named, keeps the 7 from its initializer instead of becoming 0.
    const Save save = JsonRecord::FromJson<Save>(R"({"name":"B","extra":1,"big":null})");
    EXPECT_EQ(save.name, "B");
    EXPECT_EQ(save.money, 7);
    EXPECT_EQ(save.big, 0);
}

TEST_F(StudioFileTest, ReadingRefusesBadJsonAndWrongKindsNamingTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 1e999 is beyond the range of a double and counts as invalid JSON. 4294967296 is 2^32, which
    // would silently become 0 if cut to 32 bits, so it must be refused. In the messages, nested
    // fields are joined with dots and [] stands for a list element, without its index.
    const Case cases[] = {
        {R"({"money":)", "is not valid JSON"},
        {R"({"money":1e999})", "is not valid JSON"},
        {R"([1,2])", "does not hold a JSON object"},
        {R"({"money":"lots"})", "field 'money' should be a whole number"},
        {R"({"money":1.5})", "field 'money' should be a whole number"},
        {R"({"money":4294967296})", "field 'money' should be a whole number that fits 32 bits"},
        {R"({"machines":[{"id":true}]})", "field 'machines.[].id' should be a whole number"},
        {R"({"machines":{}})", "field 'machines' should be a list"},
        {R"({"spot":{"x":"left"}})", "field 'spot.x' should be a number"},
        {R"({"tutorialDone":1})", "field 'tutorialDone' should be true or false"},
    };
    for (const Case& each : cases) {
        try {
            JsonRecord::FromJson<Save>(each.text, "save.json");
            // Reached only if the read did not throw. An exception of another type is not caught
            // below and fails the test through the framework.
            ADD_FAILURE() << "no error for " << each.text;
        } catch (const Engine::FormatException& error) {
            EXPECT_THAT(error.what(), HasSubstr("save.json")) << each.text;
            EXPECT_THAT(error.what(), HasSubstr(each.message)) << each.text;
        }
    }
}

// ---- paths ----

TEST_F(StudioFileTest, FullPathsLieInTheDataFolder) {
    EXPECT_EQ(PathResolver::GetFullPath("deneme.json"), (data / "deneme.json").string());
    // The saves folder is not created here, so resolving a name must not depend on its parent
    // folder existing.
    EXPECT_EQ(PathResolver::GetFullPath("saves/slot1.json"), (data / "saves/slot1.json").string());
    EXPECT_EQ(Files::V2::PathResolver::GetFullPath("a.json"), (data / "a.json").string());
}

TEST_F(StudioFileTest, NamesThatLeaveTheDataFolderAreRefused) {
    struct Case {
        std::string name;
        const char* message;
    };
    // In the second name, the first .. cancels saves and the next one climbs out of the data
    // folder, so the name has to be judged after its steps are worked out, not by how it begins.
    const Case cases[] = {
        {"../escape.json", "leads outside the data folder"},
        {"saves/../../escape.json", "leads outside the data folder"},
        {"..", "leads outside the data folder"},
        {(outside / "escape.json").string(), "is an absolute path"},
        {"/etc/passwd", "is an absolute path"},
        {"", "The file name is empty"},
    };
    for (const Case& each : cases) {
        try {
            PathResolver::GetFullPath(each.name);
            ADD_FAILURE() << "no error for '" << each.name << "'";
        } catch (const Engine::ArgumentException& error) {
            EXPECT_THAT(error.what(), HasSubstr(each.message)) << each.name;
        }
    }
    // Both helpers resolve the name in their constructors. That matters most for version 2, which
    // creates its file on construction: the last check shows that nothing was made beside the data
    // folder.
    EXPECT_THROW(Files::FileUtils<Save>("../escape.json"), Engine::ArgumentException);
    EXPECT_THROW(Files::V2::FileUtils<Save>("../escape.json"), Engine::ArgumentException);
    EXPECT_FALSE(std::filesystem::exists(folder->Path() / "escape.json"));
}

TEST_F(StudioFileTest, ALinkThatLeadsOutsideIsRefused) {
    std::filesystem::create_directory_symlink(outside, data / "shortcut");
    // The target of this link does not exist, so the refusal must come from where the link points
    // and cannot rely on opening what it points to.
    std::filesystem::create_symlink(outside / "target.json", data / "link.json");
    for (const char* name : {"shortcut/save.json", "link.json"}) {
        try {
            PathResolver::GetFullPath(name);
            ADD_FAILURE() << "no error for " << name;
        } catch (const Engine::ArgumentException& error) {
            EXPECT_THAT(error.what(), HasSubstr("leads outside the data folder through a link")) << name;
        }
    }
}

TEST_F(StudioFileTest, ALinkPutInPlaceAfterwardsIsNotFollowed) {
    // The helper is built while the name is still free, so its own path check passes. The link
    // appears only afterwards, which leaves the write itself to notice it.
    Files::FileUtils<Save> file("late.json");
    std::filesystem::create_symlink(outside / "stolen.json", data / "late.json");
    EXPECT_FALSE(file.FileExists());
    try {
        Await(file.WriteToFileAsync(Sample()));
        ADD_FAILURE() << "no error";
    } catch (const Engine::IOException& error) {
        EXPECT_THAT(error.what(), HasSubstr("it is a link"));
    }
    // A write that followed the link would have created this file.
    EXPECT_FALSE(std::filesystem::exists(outside / "stolen.json"));
}

TEST_F(StudioFileTest, WithoutADataFolderNothingIsResolved) {
    Engine::Application::SetPersistentDataPath("");
    EXPECT_THROW(PathResolver::GetFullPath("a.json"), Engine::InvalidOperationException);
}

// ---- version 1 ----

TEST_F(StudioFileTest, WritesThenLoadsARecord) {
    Files::FileUtils<Save> file("saves.json");
    EXPECT_FALSE(file.FileExists());
    Await(file.WriteToFileAsync(Sample()));
    EXPECT_TRUE(file.FileExists());
    // The file holds exactly the serialized text, with no byte order mark or closing newline
    // added.
    EXPECT_EQ(ReadText(data / "saves.json"), file.SerializeToJson(Sample()));
    ExpectSame(Await(file.LoadFileAsync()), Sample());
}

TEST_F(StudioFileTest, WriteToFileOverwritesTheWholeFile) {
    Files::FileUtils<Save> file("over.json");
    // Writes 202 characters and then 11. Without truncation, the tail of the first text would
    // remain after the second.
    Await(file.WriteToFile(std::string(200, ' ') + "{}"));
    Await(file.WriteToFile(R"({"money":1})"));
    EXPECT_EQ(ReadText(data / "over.json"), R"({"money":1})");
}

TEST_F(StudioFileTest, FailuresAreCarriedByTheTask) {
    Files::FileUtils<Save> missing("missing.json");
    // The call itself does not throw. The task comes back already completed and the error surfaces
    // when its result is asked for.
    Engine::Task<Save>     load = missing.LoadFileAsync();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_THROW(load.Result(), Engine::IOException);

    WriteText(data / "broken.json", "{not json");
    Files::FileUtils<Save> broken("broken.json");
    try {
        Await(broken.LoadFileAsync());
        ADD_FAILURE() << "no error";
    } catch (const Engine::FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("broken.json"));
    }

    // Building the helper works although the parent folders are absent. The write fails because it
    // does not create them.
    Files::FileUtils<Save> noFolder("absent/folder/file.json");
    EXPECT_THROW(Await(noFolder.WriteToFileAsync(Save{})), Engine::IOException);
}

// ---- version 2 ----

TEST_F(StudioFileTest, V2CreatesTheFileAtOnceAndServesManyLoadsAndWrites) {
    Files::V2::FileUtils<Save> file("v2.json");
    EXPECT_TRUE(file.FileExists());
    // The constructor creates the file but puts nothing in it.
    EXPECT_EQ(ReadText(data / "v2.json"), "");

    Save save = Sample();
    Await(file.WriteToFileAsync(save));
    ExpectSame(Await(file.LoadFileAsync()), save);

    save.money = 5;  // a shorter text: nothing of the longer one may remain
    save.machines.clear();
    save.name.clear();
    Await(file.WriteToFileAsync(save));
    EXPECT_EQ(ReadText(data / "v2.json"), file.SerializeToJson(save));
    ExpectSame(Await(file.LoadFileAsync()), save);
}

TEST_F(StudioFileTest, V2ReadsAFileThatAlreadyExists) {
    WriteText(data / "old.json", R"({"money":44})");
    // Opening must keep the existing content; creating the file afresh here would lose the 44.
    Files::V2::FileUtils<Save> file("old.json");
    EXPECT_EQ(Await(file.LoadFileAsync()).money, 44);
}

TEST_F(StudioFileTest, V2HoldsItsFileAgainstOtherHelpersWhileItLives) {
    {
        Files::V2::FileUtils<Save> holder("held.json");
        Await(holder.WriteToFileAsync(Sample()));
        EXPECT_THROW(Files::V2::FileUtils<Save>("held.json"), Engine::IOException);

        // A version 1 helper can be built while the file is held; it is the load and the write
        // that fail.
        Files::FileUtils<Save> other("held.json");
        try {
            Await(other.LoadFileAsync());
            ADD_FAILURE() << "no error";
        } catch (const Engine::IOException& error) {
            EXPECT_THAT(error.what(), HasSubstr("in use"));
        }
        EXPECT_THROW(Await(other.WriteToFileAsync(Save{})), Engine::IOException);
    }
    // The inner scope has ended the holder's life, so the file is free again. Finding the sample
    // in it also shows that the refused write of a default Save changed nothing.
    Files::FileUtils<Save> after("held.json");
    ExpectSame(Await(after.LoadFileAsync()), Sample());
}

TEST_F(StudioFileTest, V2LoadOfAnEmptyFileFails) {
    Files::V2::FileUtils<Save> file("empty.json");
    // The new file has no characters, and empty text is not JSON, so the load fails instead of
    // returning a default record.
    EXPECT_THROW(Await(file.LoadFileAsync()), Engine::FormatException);
}

}  // namespace
}  // namespace StudioFileTests
