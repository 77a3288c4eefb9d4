#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/backend/BackendServer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/WallClock.h"
#include "tests/foundation/save_and_scenes/SaveFixture.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace SaveTests {
namespace {

// The game process is killed (SIGKILL) at random moments while it saves, again and again, each
// time over the same preference file and the same backend database. Every new process loads the
// documents and reports what it found; that must parse and must be at least as new as the last
// save the previous process completed (which it recorded durably after each one).
//
// A save's length depends on the disk (every preference and backend write is synced), so the
// moment of the kill is drawn from the length of the saves just seen: a run completes a random
// number of saves and is then killed at a random point of the next one.

constexpr int         Rounds = 20;
constexpr int         MaxSavesBeforeKill = 2;        // whole saves a run may complete before its fatal one
constexpr int         MaxSavesPerRun = 20'000;       // a run is killed long before
constexpr int64_t     FirstRunSeconds = 2208988800;  // 2040-01-01: stamps past what 32 bits hold
constexpr int64_t     RunSpanSeconds = 1'000'000;    // each run's clock starts past the previous one's
constexpr const char* CounterKey = "CrashCounter";

struct Record {
    int64_t counter = 0;
    int64_t stamp = 0;
};

struct Loaded {
    int64_t mapCounter = 0;
    int64_t playerCounter = 0;
    int64_t mapStamp = 0;
    int64_t playerStamp = 0;
};

std::optional<Record> ReadRecord(const std::filesystem::path& path) {
    std::ifstream in(path);
    Record        record;
    if (!(in >> record.counter >> record.stamp)) {
        return std::nullopt;
    }
    return record;
}

// Written to a temporary file, synced and renamed over the record, so the record is always whole.
void WriteRecordDurably(const std::filesystem::path& path, const Record& record) {
    const std::string temporary = path.string() + ".tmp";
    const std::string text = fmt::format("{} {}\n", record.counter, record.stamp);
    const int         file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(file) != 0 || ::close(file) != 0) {
        throw Engine::IOException(fmt::format("Could not write the record file '{}'.", temporary));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        throw Engine::IOException(fmt::format("Could not rename the record file '{}'.", temporary));
    }
}

void WriteLine(int fd, const std::string& line) {
    const std::string              text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

int64_t WholeNumber(const SaveDictionary& data, const char* key) {
    const SaveValue* value = data.Find(key);
    if (value == nullptr) {
        return 0;
    }
    if (const auto* number = std::get_if<int32_t>(value)) {
        return *number;
    }
    if (const auto* wide = std::get_if<int64_t>(value)) {
        return *wide;
    }
    throw Engine::FormatException(fmt::format("'{}' is no whole number.", key));
}

// The game process: loads, reports what it loaded on `reportFd`, then (unless it only checks)
// changes both documents and saves, over and over, recording each completed save.
int RunGame(const std::filesystem::path& folder, int run, int reportFd, bool checkOnly) {
    try {
        Engine::Runtime::Reset();
        Engine::WallClock::SetUtcNowMs((FirstRunSeconds + run * RunSpanSeconds) * 1000);
        Engine::PlayerPrefs::UseStore(
            std::make_shared<Engine::SqlitePreferencesStore>((folder / "prefs.sqlite").string()));
        SaveWorld world(Backend::BackendServer::DatabaseFileIn(folder.string()), "crash-device");
        world.StartClient();
        SaveSystem& save = *world._save;
        RunToEnd(save.InitializeAsync());

        SavedData&   map = *save.MapSavedData();
        SavedData&   player = *save.PlayerData();
        const Loaded loaded{WholeNumber(map.Data(), CounterKey), WholeNumber(player.Data(), CounterKey),
                            WholeNumber(map.Data(), SavedData::SaveDateKey),
                            WholeNumber(player.Data(), SavedData::SaveDateKey)};
        WriteLine(reportFd, fmt::format("loaded {} {} {} {}", loaded.mapCounter, loaded.playerCounter,
                                        loaded.mapStamp, loaded.playerStamp));
        if (checkOnly) {
            return 0;
        }

        int64_t counter = std::max(loaded.mapCounter, loaded.playerCounter);
        for (int i = 0; i < MaxSavesPerRun; ++i) {
            ++counter;
            Engine::WallClock::AdvanceMs(1000 * (1 + i % 3));
            map.SetData(CounterKey, counter);
            world._ledger->GrantResources({{"cash_map01", 1}});
            player.SetData(CounterKey, counter);
            RunToEnd(save.Save(std::nullopt));
            WriteRecordDurably(folder / "record.txt", Record{counter, save.LastSave()});
            WriteLine(reportFd, fmt::format("saved {}", counter));
        }
        return 0;
    } catch (const std::exception& error) {
        WriteLine(reportFd, fmt::format("error {}", error.what()));
        return 2;
    }
}

// Waits up to `timeoutMs` for one line from the child.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    const auto  deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return line + "<timeout>";
        }
        pollfd    ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return line + "<timeout>";
        }
        char       c = 0;
        const auto got = ::read(fd, &c, 1);
        if (got <= 0) {
            return line + "<closed>";
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
}

struct Child {
    pid_t pid = -1;
    int   reportFd = -1;
};

Child StartGame(const std::filesystem::path& folder, int run, bool checkOnly) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int code = RunGame(folder, run, pipeFds[1], checkOnly);
        // No exit handlers, no leak report, no flushing of the parent's buffers.
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        ADD_FAILURE() << "fork failed";
        return {};
    }
    return Child{pid, pipeFds[0]};
}

struct Ended {
    int         status = 0;
    std::string output;  // what the child reported after its first line, such as an error
};

// Ends the child (killing it when `kill`), then collects the rest of what it reported.
Ended EndGame(const Child& child, bool kill) {
    if (kill) {
        ::kill(child.pid, SIGKILL);
    }
    Ended ended;
    ::waitpid(child.pid, &ended.status, 0);
    char    buffer[256];
    ssize_t got = 0;
    while ((got = ::read(child.reportFd, buffer, sizeof buffer)) > 0) {
        ended.output.append(buffer, static_cast<size_t>(got));
    }
    ::close(child.reportFd);
    return ended;
}

class SaveCrashTest : public TestSupport::EngineFixture {};

TEST_F(SaveCrashTest, AKilledSaveNeverLeavesADocumentThatFailsToLoadOrIsOlderThanTheLastCompletedSave) {
    const TestSupport::TempFolder folder("arcade-save-crash", TestSupport::TempFolder::Storage::Disk);
    std::mt19937                  random(20260101u);
    std::uniform_int_distribution savesBeforeKill(0, MaxSavesBeforeKill);
    std::uniform_real_distribution<double> withinSave(0.0, 1.2);
    auto saveLength = std::chrono::microseconds(50'000);  // until one is measured
    int  interrupted = 0;  // runs that had completed a save before they were killed

    for (int run = 0; run <= Rounds; ++run) {
        const bool                  checkOnly = run == Rounds;
        const std::optional<Record> before = ReadRecord(folder.Path() / "record.txt");
        const Child                 child = StartGame(folder.Path(), run, checkOnly);
        ASSERT_GT(child.pid, 0);

        const std::string report = ReadLine(child.reportFd, 20'000);
        Loaded            loaded;
        const int         fields =
            std::sscanf(report.c_str(), "loaded %" SCNd64 " %" SCNd64 " %" SCNd64 " %" SCNd64,
                        &loaded.mapCounter, &loaded.playerCounter, &loaded.mapStamp, &loaded.playerStamp);
        if (fields != 4) {
            const Ended ended = EndGame(child, true);
            FAIL() << "run " << run << " could not load its documents: " << report << ended.output;
        }
        if (before.has_value()) {
            EXPECT_GE(loaded.mapCounter, before->counter) << "run " << run;
            EXPECT_GE(loaded.playerCounter, before->counter) << "run " << run;
            EXPECT_GE(loaded.mapStamp, before->stamp) << "run " << run;
            EXPECT_GE(loaded.playerStamp, before->stamp) << "run " << run;
        } else {
            EXPECT_EQ(run, 0) << "a completed save was recorded before every later run";
        }

        if (checkOnly) {
            const Ended ended = EndGame(child, false);
            EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0)
                << "status " << ended.status << ": " << ended.output;
            break;
        }
        // The length of a save is measured on the ones this run completes.
        auto      last = std::chrono::steady_clock::now();
        const int wanted = savesBeforeKill(random);
        for (int done = 0; done < wanted; ++done) {
            const std::string line = ReadLine(child.reportFd, 20'000);
            if (line.rfind("saved ", 0) != 0) {
                const Ended ended = EndGame(child, true);
                FAIL() << "run " << run << " failed to save: " << line << ended.output;
            }
            const auto now = std::chrono::steady_clock::now();
            saveLength = std::chrono::duration_cast<std::chrono::microseconds>(now - last);
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            static_cast<int64_t>(withinSave(random) * static_cast<double>(saveLength.count()))));
        const Ended ended = EndGame(child, true);
        EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == SIGKILL)
            << "run " << run << " ended on its own (status " << ended.status << "): " << ended.output;
        const std::optional<Record> after = ReadRecord(folder.Path() / "record.txt");
        if (after.has_value() && (!before.has_value() || after->counter > before->counter)) {
            ++interrupted;
        }
    }
    // Most runs get some saves done before the kill; without any the test would prove nothing.
    EXPECT_GT(interrupted, Rounds / 4);
}

}  // namespace
}  // namespace SaveTests
