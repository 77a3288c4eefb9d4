// What a run refuses before it plays, and what fails it once it plays: a data folder another run
// holds, a report aimed at the folder's own files, an input that is no script file, a component
// that cannot start, and texts the report cannot carry as they are.
#include "app/HeadlessRunner.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneLoader.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Throws as it starts, as a component whose scene data it cannot use.
class StartFailure : public Engine::Behaviour {
    ENGINE_COMPONENT("TestStartFailure")
public:
    // The exception's text is what the start test below looks for in the report's failures.
    void Start() override { throw Engine::InvalidOperationException("the target is missing"); }
};
// Registration lets a scene file create the component by its type name, which is how the tests
// below place it.
ENGINE_REGISTER_COMPONENT(StartFailure);

// Instantiates its prefab as it starts, as the pools do.
class StartSpawner : public Engine::Behaviour {
    ENGINE_COMPONENT("TestStartSpawner")
public:
    std::string prefab;
    // Binds the scene's "prefab" entry to the member, which has to be filled before `Start` reads
    // it.
    void        Reflect(Engine::Fields& fields) override { fields.Field("prefab", prefab); }
    void        Start() override {
        // A load that gives nothing is passed over here without an error of its own.
        if (const auto loaded = Engine::Prefab::Load(prefab)) {
                   Engine::Instantiate(*loaded);
        }
    }
};
ENGINE_REGISTER_COMPONENT(StartSpawner);

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // when the function returns. Text already there is replaced.
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as an empty text.
std::string Read(const fs::path& path) {
    std::ifstream     in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using AppTests::Names;
using AppTests::PlayWith;
using AppTests::RunResult;

// A run of a small boot scene of its own, for two seconds.
ArcadeCentre::PlayOptions SmallRun(const TestSupport::TempFolder& folder,
                                   const std::string& boot = R"({"objects": [{"name": "Empty"}]})") {
    // The boot scene is written at once, but the data folder is only named, not created. The lock
    // test therefore makes it itself, and the input test can check that it never came to be.
    Write(folder.Path() / "content" / "scenes" / "boot.json", boot);
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = (folder.Path() / "content").string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.seconds = 2;
    return options;
}

TEST(RunnerDataFolderTest, ASecondRunOnAFolderAnotherRunHoldsIsRefusedAtOnceAndTouchesNothing) {
    TestSupport::TempFolder         folder("arcade-runner-lock");
    const ArcadeCentre::PlayOptions options = SmallRun(folder);
    fs::create_directories(options.dataDir);
    // The other run: the lock taken through a descriptor of its own, as another process would.
    const int other = ::open((fs::path(options.dataDir) / "run.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // `flock` locks belong to the open file description, so the run's own open of the same file
    // conflicts with this one although both are in one process.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    const RunResult refused = PlayWith(options);
    EXPECT_EQ(refused.code, ArcadeCentre::kExitFailed);
    EXPECT_TRUE(Names(refused.report, "is in use by another run")) << refused.report.dump();
    // A refused run still writes its report, with the reason among the failures and no frame
    // played.
    EXPECT_EQ(refused.report["frames"], 0);
    // None of these may exist, which shows the lock is taken before the run creates its files in
    // the folder.
    for (const char* file : {"preferences.db", "clock.json", "device_id", "credentials.key"}) {
        EXPECT_FALSE(fs::exists(fs::path(options.dataDir) / file)) << file;
    }

    // Once the other run has ended the folder plays again, and the lock goes with the run.
    ::close(other);
    const RunResult played = PlayWith(options);
    EXPECT_EQ(played.code, ArcadeCentre::kExitPlayed) << played.errors;
    // Opened without `O_CREAT`, so the lock file must still be there after the run. The lock on it
    // must be free again, even though the process that ran the game lives on.
    const int after = ::open((fs::path(options.dataDir) / "run.lock").c_str(), O_RDWR);
    ASSERT_GE(after, 0);
    EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0);
    ::close(after);
}

TEST(RunnerDataFolderTest, AReportAimedAtOneOfTheDataFoldersFilesIsRefusedAndTheFileKept) {
    TestSupport::TempFolder   folder("arcade-runner-report");
    ArcadeCentre::PlayOptions options = SmallRun(folder);
    const fs::path            data(options.dataDir);
    Write(data / "backend.sqlite", "the account");
    // Both links have harmless-looking names outside the data folder but lead to the account file.
    // The hard link has no target path to resolve, so comparing path texts would not find it.
    fs::create_symlink(data / "backend.sqlite", folder.Path() / "linked.json");
    fs::create_hard_link(data / "backend.sqlite", folder.Path() / "hard.json");
    // Most of these files do not exist yet, so the refusal cannot depend on finding them. The list
    // also covers a path inside the credentials folder and one spelled with an extra ".".
    const std::vector<fs::path> refused = {data / "backend.sqlite",       data / "preferences.db",
                                           data / "preferences.db-wal",   data / "clock.json",
                                           data / "credentials.key",      data / "device_id",
                                           data / "storegames.jsonl",     data / "run.lock",
                                           data / "credentials" / "x",    data / "." / "store.sqlite",
                                           folder.Path() / "linked.json", folder.Path() / "hard.json"};
    for (const fs::path& report : refused) {
        options.reportPath = report.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), ArcadeCentre::kExitBadOptions) << report;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("would overwrite a file of the data folder"),
                  std::string::npos)
            << report;
    }
    // The exit code alone would not show that the file was left as it was; its text does. The
    // missing preferences file shows that the refused runs stopped before opening their storage.
    EXPECT_EQ(Read(data / "backend.sqlite"), "the account");
    EXPECT_FALSE(fs::exists(data / "preferences.db"));

    // A report of its own name in the folder is fine (the play script keeps it there).
    options.reportPath = (data / "report.json").string();
    const RunResult played = PlayWith(options);
    EXPECT_EQ(played.code, ArcadeCentre::kExitPlayed) << played.errors;
    EXPECT_TRUE(played.report.is_object());
}

TEST(RunnerInputTest, AnInputThatIsNoRegularFileIsRefusedBeforeAnythingStarts) {
    TestSupport::TempFolder   folder("arcade-runner-input");
    ArcadeCentre::PlayOptions options = SmallRun(folder);
    const std::string         pipe = (folder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Reading would not do as a test of these: "/dev/zero" has no end, and opening a pipe without
    // a writer blocks. The refusal has to come from the kind of file.
    for (const std::string& input : {std::string("/dev/zero"), pipe, folder.Path().string()}) {
        options.inputPath = input;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), ArcadeCentre::kExitBadOptions) << input;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("is not a regular file"), std::string::npos)
            << input;
    }
    EXPECT_FALSE(fs::exists(options.dataDir));
}

TEST(RunnerStartTest, AComponentThatFailsAsItStartsFailsTheRun) {
    TestSupport::TempFolder         folder("arcade-runner-start");
    // The component sits on a child object, so the expected message can show the full path
    // 'Level/Follower' and not just the object's own name.
    const ArcadeCentre::PlayOptions options = SmallRun(folder, R"({"objects": [{"name": "Level", "children": [
            {"name": "Follower", "components": [{"type": "TestStartFailure"}]}]}]})");
    const RunResult                 result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << result.errors;
    EXPECT_TRUE(
        Names(result.report,
              "a component failed to start: TestStartFailure on 'Level/Follower' (Start): the target is "
              "missing"))
        << result.report["failures"].dump();
}

TEST(RunnerStartTest, APrefabAComponentCannotInstantiateAsItStartsFailsTheRunNamingTheFileAndField) {
    TestSupport::TempFolder         folder("arcade-runner-prefab");
    const ArcadeCentre::PlayOptions options =
        SmallRun(folder, R"({"objects": [{"name": "Pool", "components": [{"type": "TestStartSpawner",
                                                                 "fields": {"prefab": "Bill"}}]}]})");
    // Valid JSON with a number where the name belongs, so the failure comes from checking the
    // field and not from parsing the file.
    Write(folder.Path() / "content" / "prefabs" / "Bill.json", R"({"name": 5})");
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << result.errors;
    // The message leads from the component and its object to the prefab file and the field, so the
    // faulty content can be found from the report alone.
    EXPECT_TRUE(Names(result.report,
                      "TestStartSpawner on 'Pool' (Start): Bill.json: object '/?': field 'name': "
                      "expected a text"))
        << result.report["failures"].dump();
}

TEST(RunnerReportTest, TextsThatAreNotUtf8AndHugeNamesStillLeaveAWholeReport) {
    TestSupport::TempFolder   folder("arcade-runner-utf8");
    ArcadeCentre::PlayOptions options = SmallRun(folder);
    // Neither byte can occur in UTF-8. Each becomes the replacement character U+FFFD, written EF
    // BF BD, so the two bytes turn into the six expected below.
    options.scene = "\xff\xfe";
    const RunResult odd = PlayWith(options);
    EXPECT_EQ(odd.code, ArcadeCentre::kExitFailed);
    ASSERT_TRUE(odd.report.is_object()) << Read(options.reportPath).size();
    EXPECT_TRUE(Names(odd.report, "unknown scene '\xEF\xBF\xBD\xEF\xBF\xBD'"))
        << odd.report["failures"].dump();

    // A name of 400 KB is cut in what the run prints and reports.
    options.scene = std::string(400'000, 'a');
    const RunResult huge = PlayWith(options);
    EXPECT_EQ(huge.code, ArcadeCentre::kExitFailed);
    // The limits lie far below the name's 400,000 bytes, so they hold only if the name is cut both
    // in the printed errors and in the report.
    EXPECT_LT(huge.errors.size(), 1000u);
    ASSERT_TRUE(huge.report.is_object());
    EXPECT_LT(huge.report["failures"].dump().size(), 1000u);
}

}  // namespace
