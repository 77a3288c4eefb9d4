// The first day played, and the game killed at every commit of the device preferences and at random
// frames; each time the game resumes from what the kill left on the disk, and what it resumes to
// must be what a frame of the killed run really had: the same cash, cash pile, reservations and
// purchases, and as many stars as machines bought.
//
// A kill is taken in process: the data folder is copied at the moment of the kill (the files as the
// process leaves them, which a kill cannot change), and the copy is resumed by a new run. The same
// is checked once through the preferences' own failure injection, which stops the run in its commit.
#include "app/HeadlessRunner.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace AppTests {
namespace {

namespace fs = std::filesystem;

constexpr const char* Cash = "cash_map01";
constexpr int64_t     CashPerBill = 5;

// What a frame holds of the centre's money, as the game keeps it.
struct Figures {
    int64_t cash = 0;      // the wallet's balance
    int64_t pile = 0;      // bills saved on the cash pile
    int64_t reserved = 0;  // cash held by partial payments
    int64_t spent = 0;     // what the machines' levels cost
    int64_t stars = 0;
    int64_t machines = 0;  // levels bought

    int64_t Total() const { return cash + pile * CashPerBill + reserved + spent; }
    bool    operator==(const Figures&) const = default;
};

std::string Describe(const Figures& f) {
    return fmt::format("cash {} + pile {} x {} + reserved {} + spent {} = {}; stars {}, levels {}", f.cash,
                       f.pile, CashPerBill, f.reserved, f.spent, f.Total(), f.stars, f.machines);
}

// The figures of the running game; none before its ledger and save system are up.
std::optional<Figures> Read() {
    MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    if (coordinator == nullptr) {
        return std::nullopt;
    }
    const auto ledger = coordinator->GetSystem<TembuPavro::Core::PavroSystem>();
    const auto saves = coordinator->GetSystem<QuorVella::SaveSystem>();
    if (!ledger || !saves || !ledger->IsInitialized() || !saves->IsInitialized()) {
        return std::nullopt;
    }
    Figures figures;
    figures.cash = ledger->Resources().GetValueOrDefault(Cash, 0);
    for (const auto& [id, costs] : ledger->PartialTransactions()) {
        figures.reserved += costs.GetValueOrDefault(Cash, 0);
    }
    for (const auto& [id, entity] : ledger->PavroEntitiesData()) {
        const auto* instance = ledger->PredefinedEntityInstances().Find(id);
        for (int32_t level = 1; level <= entity->Level; ++level) {
            const TembuPavro::Core::CostTable* cost = nullptr;
            if (instance != nullptr) {
                if (const auto* step = instance->Levels.Find(std::to_string(level)); step && step->Costs) {
                    cost = &*step->Costs;
                }
            }
            if (cost == nullptr && entity->Definition && entity->Definition->Costs &&
                static_cast<size_t>(level) <= entity->Definition->Costs->size()) {
                cost = &(*entity->Definition->Costs)[static_cast<size_t>(level - 1)];
            }
            if (cost != nullptr) {
                figures.spent += cost->GetValueOrDefault(Cash, 0);
            }
            figures.machines += 1;
        }
    }
    const QuorVella::SavedData& map = *saves->MapSavedData();
    figures.pile = map.FindWholeNumber("MoneyOnCase").value_or(0);
    figures.stars = map.FindWholeNumber("GainedStar").value_or(0);
    return figures;
}

// A kill: the data folder as it was, and the figures of the last frame it holds.
struct Kill {
    std::string label;
    fs::path    folder;
    Figures     expected;
};

// Plays the shipped first day once on `folder`. `atCommit` is called after each commit of the
// device preferences made in a frame of the game, with the figures that commit holds; `atFrame` in
// the middle of each frame of the game, with the figures of the last commit (what a kill there
// leaves). `failAt`, when set, is the commit the preferences fail in, as a kill in it would.
class RecordedDay {
public:
    using CommitCall = std::function<void(uint64_t, const Figures&)>;
    using FrameCall = std::function<void(int64_t, const Figures&)>;

    RecordedDay(const TestSupport::TempFolder& folder, CommitCall atCommit, FrameCall atFrame,
                uint64_t failAt = 0)
        : _atCommit(std::move(atCommit)), _atFrame(std::move(atFrame)), _failAt(failAt) {
        _options = ShippedRun(folder, "first_day.json", 200);
        _middle = Engine::Runtime::AddHook(Engine::FramePhase::Tweens, [this] { OnMiddle(); });
        // Added before the game's own end-of-frame hooks, which only write what is in memory.
        // A frame's figures count once the map has been up a second: before, its entities are still
        // being created at their first levels, which no kill can take back.
        _end = Engine::Runtime::AddHook(Engine::FramePhase::EndOfFrame, [this] {
            _mapFrames = Engine::SceneManager::GetActiveScene().name() == "map01" ? _mapFrames + 1 : 0;
            _current = _mapFrames >= 60 ? Read() : std::nullopt;
            _currentFrame = Engine::Time::frameCount();
        });
        _frameCommit =
            Engine::PlayerPrefs::BeforeFrameCommit().Subscribe([this] { _frameCommitting = true; });
    }
    ~RecordedDay() {
        if (_middle != 0) {
            Engine::Runtime::RemoveHook(_middle);
            Engine::Runtime::RemoveHook(_end);
            Engine::PlayerPrefs::BeforeFrameCommit().Unsubscribe(_frameCommit);
        }
    }
    RecordedDay(const RecordedDay&) = delete;
    RecordedDay& operator=(const RecordedDay&) = delete;

    // Plays the day; the kills end with it.
    int Play() {
        Engine::Application::ResetForTests();  // a run is a process of its own: no stop carried over
        const int code = ArcadeCentre::HeadlessRunner(_options).Play();
        Engine::Runtime::RemoveHook(std::exchange(_middle, 0));
        Engine::Runtime::RemoveHook(std::exchange(_end, 0));
        Engine::PlayerPrefs::BeforeFrameCommit().Unsubscribe(std::exchange(_frameCommit, {}));
        if (auto store = std::dynamic_pointer_cast<Engine::SqlitePreferencesStore>(
                Engine::PlayerPrefs::ActiveStore())) {
            store->SetCommitObserver(nullptr);
        }
        Engine::Application::ResetForTests();
        return code;
    }
    const ArcadeCentre::PlayOptions& Options() const { return _options; }
    fs::path                         Data() const { return _options.dataDir; }
    // The figures of the last commit that held any.
    const std::optional<Figures>& Committed() const { return _committed; }
    uint64_t                      Commits() const { return _commits; }
    // The last commit of a frame that held figures.
    uint64_t LastFrameCommit() const { return _lastFrameCommit; }

private:
    void OnMiddle() {
        auto store =
            std::dynamic_pointer_cast<Engine::SqlitePreferencesStore>(Engine::PlayerPrefs::ActiveStore());
        if (store && store.get() != _instrumented) {
            _instrumented = store.get();
            if (_failAt > 0) {
                store->FailAtCommit(_failAt);
            }
            store->SetCommitObserver([this](uint64_t commit) { OnCommit(commit); });
        }
        if (_atFrame && _committed) {
            _atFrame(Engine::Time::frameCount(), *_committed);
        }
    }

    void OnCommit(uint64_t commit) {
        _commits = commit;
        // Only a frame's commit carries the figures read at its end; the ones before the game is up
        // hold none, and the boot's and shutdown's own commits are no frame's.
        if (!std::exchange(_frameCommitting, false) || !_current ||
            _currentFrame != Engine::Time::frameCount()) {
            return;
        }
        _committed = _current;
        _lastFrameCommit = commit;
        if (_atCommit) {
            _atCommit(commit, *_committed);
        }
    }

    ArcadeCentre::PlayOptions             _options;
    CommitCall                            _atCommit;
    FrameCall                             _atFrame;
    uint64_t                              _failAt = 0;
    Engine::Runtime::HookId               _middle = 0;
    Engine::Runtime::HookId               _end = 0;
    const Engine::SqlitePreferencesStore* _instrumented = nullptr;
    std::optional<Figures>                _current;  // read at the end of the frame
    int64_t                               _currentFrame = -1;
    int                                   _mapFrames = 0;  // frames in a row on the map
    Engine::SignalToken                   _frameCommit;
    bool                                  _frameCommitting = false;  // the commit coming is a frame's
    std::optional<Figures>                _committed;
    uint64_t                              _commits = 0;
    uint64_t                              _lastFrameCommit = 0;
};

// Copies the data folder as a kill leaves it.
void CopyData(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Starts the game on the folder a kill left and reads the figures once the map has been up two
// seconds.
std::optional<Figures> Resume(const fs::path& data) {
    ArcadeCentre::PlayOptions options;
    options.dataDir = data.string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.seconds = 30;
    options.seed = 7;
    std::optional<Figures> figures;
    int                    onMap = 0;
    const auto             hook = Engine::Runtime::AddHook(Engine::FramePhase::Tweens, [&] {
        if (Engine::SceneManager::GetActiveScene().name() != "map01" || ++onMap < 120) {
            return;
        }
        if (!figures) {
            figures = Read();
            Engine::Application::Quit(0);
        }
    });
    Engine::Application::ResetForTests();
    ArcadeCentre::HeadlessRunner(options).Play();
    Engine::Runtime::RemoveHook(hook);
    Engine::Application::ResetForTests();
    return figures;
}

void ExpectResumes(const std::vector<Kill>& kills) {
    fmt::print("resuming {} kills\n", kills.size());
    for (const Kill& kill : kills) {
        const std::optional<Figures> resumed = Resume(kill.folder);
        ASSERT_TRUE(resumed.has_value()) << kill.label << ": the game did not come back to map01";
        EXPECT_EQ(resumed->Total(), kill.expected.Total()) << kill.label << ": resumed " << Describe(*resumed)
                                                           << "; the frame had " << Describe(kill.expected);
        EXPECT_EQ(resumed->stars, kill.expected.stars) << kill.label;
        EXPECT_EQ(resumed->machines, kill.expected.machines) << kill.label;
        fs::remove_all(kill.folder);
    }
}

// Every commit of a first day, in shards that each play the day once and resume their share.
constexpr int Shards = 8;

class CrashAtEveryCommitTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashAtEveryCommitTest, EachResumedStateIsOneAFrameHad) {
    const int                     shard = GetParam();
    const TestSupport::TempFolder folder("arcade-crash-commits");
    std::vector<Kill>             kills;
    const auto                    atCommit = [&](uint64_t commit, const Figures& figures) {
        if (static_cast<int>(commit % Shards) != shard) {
            return;
        }
        const fs::path copy = folder.Path() / fmt::format("after-commit-{}", commit);
        CopyData(folder.Path() / "data", copy);
        kills.push_back({fmt::format("killed after commit {}", commit), copy, figures});
    };
    RecordedDay day(folder, atCommit, nullptr);
    ASSERT_EQ(day.Play(), 0);
    ASSERT_GT(day.Commits(), 100u);
    ASSERT_FALSE(kills.empty());
    ExpectResumes(kills);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashAtEveryCommitTest, ::testing::Range(0, Shards));

// Kills at random frames of the day, in the middle of the frame: after the backend's answers of the
// frame, before its commit.
TEST(CrashAtRandomFramesTest, EachResumedStateIsOneAFrameHad) {
    constexpr int                 Kills = 100;
    const TestSupport::TempFolder folder("arcade-crash-frames");
    std::mt19937                  random(20261229u);
    // The day's frames once the map has been up a second (it is by frame 400; the day ends near
    // frame 6,700).
    std::set<int64_t>                      frames;
    std::uniform_int_distribution<int64_t> frame(400, 6600);
    while (static_cast<int>(frames.size()) < Kills) {
        frames.insert(frame(random));
    }
    std::vector<Kill> kills;
    RecordedDay       day(folder, nullptr, [&](int64_t at, const Figures& committed) {
        if (frames.count(at) == 0) {
            return;
        }
        const fs::path copy = folder.Path() / fmt::format("frame-{}", at);
        CopyData(folder.Path() / "data", copy);
        kills.push_back({fmt::format("killed in frame {}", at), copy, committed});
    });
    ASSERT_EQ(day.Play(), 0);
    ASSERT_EQ(static_cast<int>(kills.size()), Kills);
    ExpectResumes(kills);
}

// The preferences' own failure injection: the run stops in its commit, the game shuts down as a
// failed run does (whatever it writes then is lost with the commit), and the next run resumes. The
// commit is the last one of the day's frames, when the night has begun.
TEST(CrashInACommitTest, TheRunResumesToTheCommitBefore) {
    const TestSupport::TempFolder folder("arcade-crash-inject");
    uint64_t                      last = 0;
    {
        RecordedDay day(folder, nullptr, nullptr);
        ASSERT_EQ(day.Play(), 0);
        last = day.LastFrameCommit();
    }
    const TestSupport::TempFolder again("arcade-crash-inject-again");
    RecordedDay                   day(again, nullptr, nullptr, last);
    EXPECT_EQ(day.Play(), ArcadeCentre::kExitFailed) << "the failed commit stops the run";
    ASSERT_TRUE(day.Committed().has_value());
    ExpectResumes({{fmt::format("failed in commit {}", last), day.Data(), *day.Committed()}});
}

// The same in commits spread over the day, most of them while tokens are being exchanged: each run
// stops mid-flow, and every flow it leaves waiting ends with its component, so nothing of it is
// left behind (LeakSanitizer checks the frames when the tests end), and each successor resumes to
// the commit before.
TEST(CrashInACommitTest, RunsStoppedInCommitsAllOverTheDayLeaveNoFlowBehindAndResume) {
    const TestSupport::TempFolder folder("arcade-crash-inject-day");
    uint64_t                      last = 0;
    {
        RecordedDay day(folder, nullptr, nullptr);
        ASSERT_EQ(day.Play(), 0);
        last = day.LastFrameCommit();
    }
    ASSERT_GT(last, 100u);
    std::vector<Kill>                                     kills;
    std::vector<std::unique_ptr<TestSupport::TempFolder>> folders;
    for (uint64_t at = 10; at < last; at += last / 8) {
        folders.push_back(
            std::make_unique<TestSupport::TempFolder>(fmt::format("arcade-crash-inject-{}", at)));
        RecordedDay day(*folders.back(), nullptr, nullptr, at);
        EXPECT_EQ(day.Play(), ArcadeCentre::kExitFailed) << "commit " << at;
        if (day.Committed().has_value()) {
            kills.push_back({fmt::format("failed in commit {}", at), day.Data(), *day.Committed()});
        }
    }
    EXPECT_GE(kills.size(), 6u);
    ExpectResumes(kills);
}

// --- The calendar -------------------------------------------------------------------------------

constexpr int64_t FirstStartMs = 1767225600000;  // a new device's calendar: 2026-01-01

// The shipped game on `data` for `seconds`: the calendar at its first frame, and a copy of the data
// folder as a kill `killAt` seconds in would leave it, with the calendar of the last commit the copy
// holds (none: no kill).
struct ClockRun {
    int64_t startMs = -1;
    int64_t killedCommitMs = -1;
};

ClockRun PlayClock(const fs::path& data, double seconds, double killAt = -1, const fs::path& killCopy = {}) {
    ArcadeCentre::PlayOptions options;
    options.dataDir = data.string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.seconds = seconds;
    options.seed = 7;
    ClockRun                              run;
    int64_t                               committedMs = -1;
    const Engine::SqlitePreferencesStore* instrumented = nullptr;
    const auto                            hook = Engine::Runtime::AddHook(Engine::FramePhase::Tweens, [&] {
        if (run.startMs < 0) {
            run.startMs = Engine::WallClock::UtcNowMs();
        }
        auto store =
            std::dynamic_pointer_cast<Engine::SqlitePreferencesStore>(Engine::PlayerPrefs::ActiveStore());
        if (store && store.get() != instrumented) {
            instrumented = store.get();
            store->SetCommitObserver(
                [&committedMs](uint64_t) { committedMs = Engine::WallClock::UtcNowMs(); });
        }
        if (killAt >= 0 && run.killedCommitMs < 0 && Engine::Time::unscaledTimeAsDouble() >= killAt) {
            run.killedCommitMs = committedMs;
            CopyData(data, killCopy);
        }
    });
    Engine::Application::ResetForTests();
    ArcadeCentre::HeadlessRunner(options).Play();
    Engine::Runtime::RemoveHook(hook);
    if (auto store =
            std::dynamic_pointer_cast<Engine::SqlitePreferencesStore>(Engine::PlayerPrefs::ActiveStore())) {
        store->SetCommitObserver(nullptr);
    }
    Engine::Application::ResetForTests();
    return run;
}

void WriteClockFile(const fs::path& data, int64_t utcMs) {
    std::ofstream(data / "clock.json") << fmt::format(R"({{"utc_ms": {}}})", utcMs) << "\n";
}

// A killed run never writes clock.json: its successor goes on from the calendar of its last commit,
// so what it changes is not stamped before what the killed run saved.
TEST(CrashClockTest, AKilledRunsSuccessorGoesOnFromItsLastCommit) {
    const TestSupport::TempFolder folder("arcade-crash-clock");
    const fs::path                killed = folder.Path() / "killed";
    const ClockRun                first = PlayClock(folder.Path() / "data", 12, 10, killed);
    ASSERT_FALSE(fs::exists(killed / "clock.json")) << "a first run writes the file only when it ends";
    ASSERT_GT(first.killedCommitMs, FirstStartMs + 3'000) << "the boot commits what it sets up";

    const ClockRun resumed = PlayClock(killed, 1);
    EXPECT_GE(resumed.startMs, first.killedCommitMs);
    EXPECT_LE(resumed.startMs, FirstStartMs + 10'100);

    // The same once clock.json exists: the file the killed run left is older than its last commit.
    const fs::path again = folder.Path() / "killed-again";
    const ClockRun second = PlayClock(killed, 12, 10, again);
    ASSERT_TRUE(fs::exists(again / "clock.json"));
    EXPECT_GE(PlayClock(again, 1).startMs, second.killedCommitMs);
}

// A clock set back by hand is the device's clock: it is taken, and the saved documents still never
// go back to an older copy.
TEST(CrashClockTest, AClockSetBackByHandIsTakenAndTheSavesStayTheLaterOnes) {
    const TestSupport::TempFolder folder("arcade-crash-clock-back");
    Engine::Application::ResetForTests();
    const nlohmann::json day = PlayAndReadReport(ShippedRun(folder, "first_day.json", 200));
    Engine::Application::ResetForTests();
    ASSERT_EQ(day["day_state"], "Night");
    const fs::path data = folder.Path() / "data";

    WriteClockFile(data, FirstStartMs);                  // two minutes back
    const int64_t startMs = PlayClock(data, 5).startMs;  // as of its first frame
    EXPECT_GE(startMs, FirstStartMs);
    EXPECT_LT(startMs, FirstStartMs + 100);

    ArcadeCentre::PlayOptions check = ShippedRun(folder, "", 8);
    const nlohmann::json      after = PlayAndReadReport(check);
    Engine::Application::ResetForTests();
    EXPECT_EQ(after["day_state"], day["day_state"]);
    EXPECT_EQ(after["stars"], day["stars"]);
    EXPECT_EQ(after["center_level"], day["center_level"]);
    EXPECT_EQ(after["cash"], day["cash"]);
    EXPECT_EQ(after["devices"], day["devices"]);
}

}  // namespace
}  // namespace AppTests
