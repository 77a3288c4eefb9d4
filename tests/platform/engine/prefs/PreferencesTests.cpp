/*
 * Checks saved preferences on three levels: the PlayerPrefs calls over a memory store and a SQLite
 * store, the facade's choice of store, and the SQLite file with its commits and syncs. PlayerPrefs
 * holds one active store for the whole process, so a test installs its store with UseStore, calls
 * the facade, and hands back nullptr at the end to release it. Tests of committed data open a
 * second connection on the same file, or close and reopen it, since the writing store also sees
 * its own pending writes. Commits and syncs are counted as differences from a baseline taken
 * inside the test.
 */
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferencesBatch.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SqlitePreferencesStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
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
using Engine::PlayerPrefs;

// Each test gets its own folder.
class TempFolder : public TestSupport::TempFolder {
public:
    TempFolder() : TestSupport::TempFolder("arcade-prefs") {}
};

// --- The PlayerPrefs contract, run over each store ---------------------------------------------

enum class StoreType { Memory, Sqlite };

// The result also becomes the last part of a test's name, where GoogleTest accepts just letters,
// digits and underscores.
const char* StoreName(StoreType type) {
    return type == StoreType::Memory ? "Memory" : "Sqlite";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreType. Failure messages then show "Sqlite" and not a raw enum value.
void PrintTo(StoreType type, std::ostream* out) {
    *out << StoreName(type);
}

// The tests below speak to PlayerPrefs alone and never ask which store is active, so both stores
// are held to the same behaviour.
class PlayerPrefsContract : public ::testing::TestWithParam<StoreType> {
protected:
    // Installs a new, empty store for each test, so no key is left over from the one before.
    void SetUp() override {
        if (GetParam() == StoreType::Memory) {
            PlayerPrefs::UseStore(std::make_shared<Engine::MemoryPreferencesStore>());
        } else {
            const std::string path = (_folder.Path() / "prefs.db").string();
            PlayerPrefs::UseStore(std::make_shared<Engine::SqlitePreferencesStore>(path));
        }
    }
    // Closes the file before the folder goes.
    void TearDown() override { PlayerPrefs::UseStore(nullptr); }

    // Destroyed with the fixture, after TearDown has run, which is why the store can be let go
    // first.
    TempFolder _folder;
};

// The second argument of the suite gives names such as
// Stores/PlayerPrefsContract.DeleteKeyRemovesOnlyThatKey/Sqlite.
INSTANTIATE_TEST_SUITE_P(Stores, PlayerPrefsContract, ::testing::Values(StoreType::Memory, StoreType::Sqlite),
                         [](const auto& info) { return std::string(StoreName(info.param)); });

TEST_P(PlayerPrefsContract, EachKindReadsBackWhatWasLastWritten) {
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const int32_t highest = std::numeric_limits<int32_t>::max();
    // The default passed to the read, 7, is not among these values, so a lost write cannot pass
    // for a good one. The two limits would show a store that narrows or changes the sign of a
    // number.
    for (const int32_t value : {0, -1, 42, lowest, highest}) {
        PlayerPrefs::SetInt("coins", value);
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), value);
    }
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("token", "abc");
    // The second write to the same key must replace "abc" without a delete in between.
    PlayerPrefs::SetString("token", "def");

    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("token"), "def");
    EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
    // Save may push data to disk but must not change what is read, on either store.
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetString("token"), "def");
}

TEST_P(PlayerPrefsContract, AnAbsentKeyReadsAsTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    // Read once without and once with a default: 0 is what the call falls back to by itself, -5
    // what the caller asked for.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -5), -5);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
}

// Kinds are never converted. The string "12" does not read as the number 12, and the int 5 does
// not read as 5.0f. Each default differs from the stored value, so a conversion would show up.
TEST_P(PlayerPrefsContract, ReadingAKeyAsAnotherKindReturnsTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.0f);
    PlayerPrefs::SetString("string", "12");

    EXPECT_EQ(PlayerPrefs::GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("float", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("float", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("string", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", 4.5f), 4.5f);
    // The mismatched reads left the values alone.
    EXPECT_EQ(PlayerPrefs::GetInt("int"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("string"), "12");
}

TEST_P(PlayerPrefsContract, WritingAnotherKindReplacesTheValue) {
    PlayerPrefs::SetString("flag", "yes");
    // A key holds one value of one kind. The int pushes the string out, so the string read falls
    // back to "gone" and the key is listed once, not once per kind.
    PlayerPrefs::SetInt("flag", 1);

    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("flag", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::ActiveStore()->Keys(), std::vector<std::string>{"flag"});
}

TEST_P(PlayerPrefsContract, DeleteKeyRemovesOnlyThatKey) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);

    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was never set must pass quietly.
    PlayerPrefs::DeleteKey("never-set");

    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_P(PlayerPrefsContract, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.0f);
    PlayerPrefs::SetString("c", "3");

    PlayerPrefs::DeleteAll();

    EXPECT_TRUE(PlayerPrefs::ActiveStore()->Keys().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // A write after DeleteAll shows that the store was emptied and not closed.
    PlayerPrefs::SetString("c", "again");
    EXPECT_EQ(PlayerPrefs::GetString("c"), "again");
}

TEST_P(PlayerPrefsContract, KeysAndTextsAreKeptByteForByte) {
    // Quotes and SQL in a key must reach the store as data; a NUL must not cut a key or a text short.
    const std::vector<std::string> keys = {
        "plain", "it's", "\"quoted\"", "x'); DROP TABLE preferences; --", "ключ", "键🎮", "",
        "a\0b"s, "a",    "Plain",
    };
    // The s suffix keeps the NUL inside the std::string; a plain literal would be cut there before
    // it reached the store. The last text is 1 << 20, or 1,048,576, characters long, to catch a
    // limit on size.
    const std::vector<std::string> texts = {
        "", "Ünïcödé ✓ 日本語 🎰", "line one\nline two\ttab", "nul\0inside"s, std::string(1 << 20, 'z'),
    };
    // Writes all keys before reading one. If "a\0b" were cut to "a", or "Plain" folded into
    // "plain", the later write would overwrite the earlier one and the loop below would find the
    // wrong text.
    for (size_t i = 0; i < keys.size(); ++i) {
        // The index at the end makes each value unique although the texts repeat: key 7 gets
        // texts[7 % 5], which is texts[2], followed by "7".
        PlayerPrefs::SetString(keys[i], texts[i % texts.size()] + std::to_string(i));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString(keys[i], "absent"), texts[i % texts.size()] + std::to_string(i))
            << "key #" << i;
    }
    // Overwrites one key again and again, this time with the bare texts, so a NUL or a line break
    // also has to survive a replacement.
    for (size_t i = 0; i < texts.size(); ++i) {
        PlayerPrefs::SetString("text", texts[i]);
        EXPECT_EQ(PlayerPrefs::GetString("text", "absent"), texts[i]) << "text #" << i;
    }
    // Takes the extra key away again, so that the list compared below holds just the entries of
    // keys.
    PlayerPrefs::DeleteKey("text");

    std::vector<std::string> sorted = keys;
    // std::string orders by unsigned byte, so "Plain" comes before "plain", "a" before "a\0b", and
    // the UTF-8 keys after the ASCII ones. Keys() has to return exactly this order, in both
    // stores.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(PlayerPrefs::ActiveStore()->Keys(), sorted);
}

TEST_P(PlayerPrefsContract, FloatsRoundTripBitForBit) {
    // Covers values that a detour through decimal text or a REAL column could alter: rounded
    // fractions, the sign of zero, the smallest denormal, the infinities and NaN.
    const std::vector<float> values = {
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        123456.789f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    for (const float value : values) {
        PlayerPrefs::SetFloat("value", value);
        const float read = PlayerPrefs::GetFloat("value", 99.0f);
        // Compares bits because == would mislead in both directions: NaN is unequal to itself, and
        // -0.0f equals 0.0f.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value)) << value;
    }
}

// --- The facade's choice of store ------------------------------------------------------------

TEST(PlayerPrefs, WithoutAChosenStoreValuesLiveInMemory) {
    // Drops whatever store was active before, so the facade has to supply its own.
    PlayerPrefs::UseStore(nullptr);

    PlayerPrefs::SetInt("early", 3);

    // The cast yields null for a store of another type, so this checks which store the facade
    // made, not just that there is one.
    EXPECT_NE(dynamic_cast<Engine::MemoryPreferencesStore*>(PlayerPrefs::ActiveStore().get()), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 3);
    // Asking for no store a second time starts over with an empty one; "early" is gone.
    PlayerPrefs::UseStore(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
}

// Values belong to a store and are not carried along when the active one changes. The first store
// is kept alive here by its shared_ptr and still has "who" when it is made active again.
TEST(PlayerPrefs, CallsGoToTheActiveStore) {
    const auto first = std::make_shared<Engine::MemoryPreferencesStore>();
    const auto second = std::make_shared<Engine::MemoryPreferencesStore>();

    PlayerPrefs::UseStore(first);
    PlayerPrefs::SetString("who", "first");
    PlayerPrefs::UseStore(second);

    EXPECT_FALSE(PlayerPrefs::HasKey("who"));
    EXPECT_TRUE(first->HasKey("who"));
    PlayerPrefs::UseStore(first);
    EXPECT_EQ(PlayerPrefs::GetString("who"), "first");
    PlayerPrefs::UseStore(nullptr);
}

// A stored number the game relies on, read back held to its range with a warning naming the key;
// nothing is written back.
TEST(PlayerPrefs, ReadingWithinARangeHoldsAStoredValueToItAndNamesTheKey) {
    PlayerPrefs::UseStore(nullptr);
    // An empty warning marks a case where the log must stay quiet; otherwise exactly one warning
    // is expected.
    struct IntCase {
        std::optional<int32_t> stored;
        int32_t                read;
        const char*            warning;
    };
    for (const IntCase& c : std::vector<IntCase>{
             {std::nullopt, 3, ""},
             {2, 2, ""},
             {-1, 0, "The saved \"count\" of -1 is outside 0 to 5; 0 is used."},
             {std::numeric_limits<int32_t>::max(), 5,
              "The saved \"count\" of 2147483647 is outside 0 to 5; 5 is used."},
         }) {
        // A new capture per case, so the count below covers this case alone.
        const Engine::LogCapture log;
        // Clears the previous case's number; without a stored value the read must return the
        // default 3, with no warning.
        PlayerPrefs::DeleteKey("count");
        if (c.stored) {
            PlayerPrefs::SetInt("count", *c.stored);
        }
        // The range is 0 to 5 with a default of 3. A stored -1 moves to the nearer end, 0, and
        // 2147483647 to 5; neither falls back to the default.
        EXPECT_EQ(PlayerPrefs::GetIntWithin("count", 3, 0, 5), c.read) << c.read;
        // The plain read still finds -1 after the ranged read returned 0, which shows that the
        // stored number was left as it was.
        EXPECT_EQ(PlayerPrefs::GetInt("count", 3), c.stored.value_or(3));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), *c.warning != '\0' ? 1u : 0u);
        if (*c.warning != '\0') {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
        }
    }
    struct FloatCase {
        float       stored;
        float       read;
        const char* warning;
    };
    // A finite value outside 0 to 100 moves to the nearer end, as -4 does to 0. Infinity and NaN
    // give the default 1 instead, so infinity does not end up as 100.
    for (const FloatCase& c : std::vector<FloatCase>{
             {2.5f, 2.5f, ""},
             {-4.0f, 0.0f, "The saved \"energy\" of -4 is outside 0 to 100; 0 is used."},
             {std::numeric_limits<float>::infinity(), 1.0f,
              "The saved \"energy\" of inf is no finite number; 1 is used."},
             {std::numeric_limits<float>::quiet_NaN(), 1.0f,
              "The saved \"energy\" of nan is no finite number"},
         }) {
        const Engine::LogCapture log;
        PlayerPrefs::SetFloat("energy", c.stored);
        EXPECT_EQ(PlayerPrefs::GetFloatWithin("energy", 1.0f, 0.0f, 100.0f), c.read) << c.stored;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), *c.warning != '\0' ? 1u : 0u);
        if (*c.warning != '\0') {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning)) << c.stored;
        }
    }
    PlayerPrefs::UseStore(nullptr);
}

// --- The SQLite file ----------------------------------------------------------------------------

class SqlitePreferencesStoreTest : public ::testing::Test {
protected:
    // The "data" folder is not created here; the store has to make it when it opens the file.
    std::string FilePath() const { return (_folder.Path() / "data" / "prefs.db").string(); }

    // A test that hands its store to PlayerPrefs must take it back with UseStore(nullptr), or the
    // facade would keep the file open while this folder is removed.
    TempFolder _folder;
};

TEST_F(SqlitePreferencesStoreTest, ValuesSurviveClosingAndReopeningTheFile) {
    {
        // The inner scope closes this store before the next one opens, so what is read afterwards
        // comes from the file and not from memory.
        Engine::SqlitePreferencesStore store(FilePath());
        // The argument's type decides the kind that is stored, hence the explicit int32_t and
        // std::string.
        store.Set("coins", int32_t{1250});
        store.Set("volume", 0.1f);
        store.Set("token", std::string("séssion-✓"));
        store.Set("deleted", int32_t{1});
        store.DeleteKey("deleted");
    }

    Engine::SqlitePreferencesStore reopened(FilePath());

    EXPECT_EQ(reopened.Get("coins"), Engine::PreferenceValue(int32_t{1250}));
    EXPECT_EQ(reopened.Get("volume"), Engine::PreferenceValue(0.1f));
    EXPECT_EQ(reopened.Get("token"), Engine::PreferenceValue(std::string("séssion-✓")));
    EXPECT_FALSE(reopened.HasKey("deleted"));
    // Keys come back sorted, not in the order of writing, which was coins, volume, token.
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"coins", "token", "volume"}));
}

TEST_F(SqlitePreferencesStoreTest, CreatesTheFileAndItsMissingFolders) {
    // Neither "a" nor "b" exists yet, so more than one level has to be created.
    const fs::path path = _folder.Path() / "a" / "b" / "prefs.db";

    Engine::SqlitePreferencesStore store(path.string());

    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(store.Path(), path.string());
}

TEST_F(SqlitePreferencesStoreTest, EachWriteIsCommittedBeforeTheCallReturns) {
    Engine::SqlitePreferencesStore writer(FilePath());
    // A second connection sees committed data only, which makes it the witness for when a write
    // really lands.
    Engine::SqlitePreferencesStore reader(FilePath());

    writer.Set("delta", int32_t{5});
    EXPECT_EQ(reader.Get("delta"), Engine::PreferenceValue(int32_t{5}));
    writer.DeleteAll();
    EXPECT_FALSE(reader.HasKey("delta"));
    // The writes went through the write-ahead log, which stays beside the file while it is open.
    EXPECT_TRUE(fs::exists(FilePath() + "-wal"));
}

TEST_F(SqlitePreferencesStoreTest, ABatchCommitsItsWritesTogetherWhenTheOutermostOneEnds) {
    auto                           store = std::make_shared<Engine::SqlitePreferencesStore>(FilePath());
    Engine::SqlitePreferencesStore reader(FilePath());
    PlayerPrefs::UseStore(store);
    {
        Engine::PreferencesBatch outer;
        PlayerPrefs::SetString("backend.DeviceId", "device");
        {
            // Batches nest. When this one ends it hands nothing to the file, because the outer one
            // is still open.
            Engine::PreferencesBatch inner;
            PlayerPrefs::SetInt("PPLastActiveEnv", 2);
            PlayerPrefs::DeleteKey("never-set");
        }
        // The batch's own reads see its writes; another connection sees none until the end.
        EXPECT_EQ(PlayerPrefs::GetInt("PPLastActiveEnv"), 2);
        EXPECT_FALSE(reader.HasKey("backend.DeviceId"));
        EXPECT_FALSE(reader.HasKey("PPLastActiveEnv")) << "an inner batch does not commit";
        // Ends the batch ahead of its scope, so the reader can check the result while outer still
        // exists.
        outer.Commit();
        EXPECT_EQ(reader.Get("PPLastActiveEnv"), Engine::PreferenceValue(int32_t{2}));
    }
    // A batch that ends without Commit() (an early return, an exception) commits all the same.
    try {
        // The throw unwinds the scope and runs the batch's destructor, which commits the 5. A
        // write made before a failure is therefore kept, not rolled back.
        Engine::PreferencesBatch batch;
        PlayerPrefs::SetInt("coins", 5);
        throw std::runtime_error("the step failed after its write");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(reader.Get("coins"), Engine::PreferenceValue(int32_t{5}));
    // The store is back to committing each write at once.
    PlayerPrefs::SetInt("coins", 6);
    EXPECT_EQ(reader.Get("coins"), Engine::PreferenceValue(int32_t{6}));
    PlayerPrefs::UseStore(nullptr);
    // With no batch open there is nothing to commit, and the call throws. The local shared_ptr
    // still holds the store after the facade has let go of it.
    EXPECT_THROW(store->CommitBatch(), Engine::InvalidOperationException);
}

TEST_F(SqlitePreferencesStoreTest, AFrameCommitsWhatItWroteAsOneCommitAndAnIdleFrameCostsNothing) {
    auto                           store = std::make_shared<Engine::SqlitePreferencesStore>(FilePath());
    Engine::SqlitePreferencesStore reader(FilePath());
    PlayerPrefs::UseStore(store);
    // Counting starts here, so commits made while opening the file do not matter.
    const uint64_t before = store->CommitCount();

    PlayerPrefs::BeginFrame();
    PlayerPrefs::SetString("pavro-resources-delta", R"({"cash_map01":25})");
    {
        Engine::PreferencesBatch step;  // a step's own batch nests in the frame's
        PlayerPrefs::SetString("Map_Saved_Datamap01", R"({"MoneyOnCase":4})");
    }
    // The key does not exist, so this adds nothing to the frame and must not disturb the writes
    // already pending.
    PlayerPrefs::DeleteKey("pavro-partial-consumptions");
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_FALSE(reader.HasKey("pavro-resources-delta")) << "nothing of the frame is visible before its end";
    EXPECT_FALSE(reader.HasKey("Map_Saved_Datamap01"));
    PlayerPrefs::EndFrame();

    // Two keys were written, one of them in a nested batch, and the count rises by one.
    EXPECT_EQ(store->CommitCount(), before + 1);
    EXPECT_EQ(reader.Get("pavro-resources-delta"), Engine::PreferenceValue(R"({"cash_map01":25})"s));
    EXPECT_EQ(reader.Get("Map_Saved_Datamap01"), Engine::PreferenceValue(R"({"MoneyOnCase":4})"s));
    // A frame that writes nothing (or only what the keys hold) opens no transaction.
    PlayerPrefs::BeginFrame();
    // The key already holds this exact text, so the store must notice and leave the frame without
    // pending writes.
    PlayerPrefs::SetString("pavro-resources-delta", R"({"cash_map01":25})");
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(store->HasPendingWrites());
    PlayerPrefs::EndFrame();
    EXPECT_EQ(store->CommitCount(), before + 1);
    PlayerPrefs::UseStore(nullptr);
}

TEST_F(SqlitePreferencesStoreTest, TheInjectedFailureLeavesTheFileAsTheLastCommitLeftIt) {
    {
        auto store = std::make_shared<Engine::SqlitePreferencesStore>(FilePath());
        PlayerPrefs::UseStore(store);
        // The argument is an absolute commit number. With n commits made so far, the single write
        // of 3 becomes n + 1 and succeeds, and the frame becomes n + 2 and fails.
        store->FailAtCommit(store->CommitCount() + 2);
        PlayerPrefs::SetInt("pile", 3);  // a commit of its own
        PlayerPrefs::BeginFrame();
        PlayerPrefs::SetInt("pile", 4);
        PlayerPrefs::SetInt("cash", 20);
        // Both writes of the frame share the failing commit, so neither 4 nor 20 may reach the
        // file.
        EXPECT_THROW(PlayerPrefs::EndFrame(), Engine::IOException);
        EXPECT_TRUE(store->Failed());
        // Whatever runs after the failure, the teardown included, reaches the file no more.
        PlayerPrefs::SetInt("pile", 9);
        PlayerPrefs::BeginFrame();
        PlayerPrefs::SetInt("cash", 99);
        // After the failure a frame ends without another exception, although its writes are
        // dropped.
        PlayerPrefs::EndFrame();
        PlayerPrefs::UseStore(nullptr);
    }
    Engine::SqlitePreferencesStore reopened(FilePath());
    // Neither the 4 of the failed frame nor the 9 written later: the file still holds the last
    // commit that succeeded.
    EXPECT_EQ(reopened.Get("pile"), Engine::PreferenceValue(int32_t{3}));
    EXPECT_FALSE(reopened.HasKey("cash"));
}

TEST_F(SqlitePreferencesStoreTest, FramesSyncOncePerIntervalAndWhenSaveAsks) {
    auto store = std::make_shared<Engine::SqlitePreferencesStore>(FilePath());
    PlayerPrefs::UseStore(store);
    // Hooks and time belong to the process-wide Runtime, so it is reset before the test and again
    // after it.
    Engine::Runtime::Reset();
    int32_t    frame = 0;
    // The number grows each frame because writing an unchanged value would make no commit. The
    // hook refers to the local frame and so has to be removed before this function returns.
    const auto writer = Engine::Runtime::AddHook(Engine::FramePhase::Input,
                                                 [&frame] { PlayerPrefs::SetInt("frame", ++frame); });
    Engine::Runtime::Step(1.0f / 60.0f);  // whatever sync was due from before is made here
    // The step above already raised frame to 1 and made one commit. Taking 1 off lines the two
    // counts up: after 200 frames in all, the difference is 200.
    const uint64_t commits = store->CommitCount() - 1;
    const uint64_t syncs = store->SyncCount();

    const double seconds = 3 * PlayerPrefs::SyncIntervalSeconds;
    Engine::Runtime::Run(static_cast<float>(seconds));

    EXPECT_EQ(store->CommitCount() - commits, static_cast<uint64_t>(frame)) << "one commit a frame";
    // Makes sure enough frames ran for the sync limits below to mean something.
    EXPECT_GT(frame, 300);
    // Two or three are both right, since the run's start and end need not fall on the edges of an
    // interval.
    EXPECT_GE(store->SyncCount() - syncs, 2u);
    EXPECT_LE(store->SyncCount() - syncs, 3u) << "at most one sync per interval, for " << frame << " frames";
    // Save inside a frame syncs that frame's commit; outside a frame it syncs at once, when anything is
    // unsynced.
    const uint64_t beforeSave = store->SyncCount();
    // Runs in the same frame as the writer, which is still hooked up, so there is a new commit to
    // sync.
    const auto     saver = Engine::Runtime::AddHook(Engine::FramePhase::Tweens, [] { PlayerPrefs::Save(); });
    Engine::Runtime::Step(1.0f / 60.0f);
    EXPECT_EQ(store->SyncCount(), beforeSave + 1);
    Engine::Runtime::RemoveHook(saver);
    Engine::Runtime::RemoveHook(writer);
    Engine::Runtime::Reset();
    PlayerPrefs::Save();
    // The second call finds nothing left to sync. After the one sync of the saver's frame, the two
    // calls together may add at most one more.
    PlayerPrefs::Save();
    EXPECT_LE(store->SyncCount(), beforeSave + 2);
    PlayerPrefs::UseStore(nullptr);
}

TEST_F(SqlitePreferencesStoreTest, WritingTheValueAKeyHoldsChangesNothing) {
    Engine::SqlitePreferencesStore store(FilePath());
    store.Set("volume", -0.0f);
    store.Set("volume", 0.0f);  // equal as numbers, not as bits: a real change
    // Negative zero has its sign bit set, so a result of 0 proves that the second write replaced
    // it.
    EXPECT_EQ(std::bit_cast<uint32_t>(std::get<float>(*store.Get("volume"))), 0u);
    // A commit appends to the write-ahead log, so an unchanged size means nothing was written.
    const auto walSize = [&] { return fs::file_size(FilePath() + "-wal"); };
    store.Set("token", std::string("abc"));
    const auto before = walSize();
    store.Set("token", std::string("abc"));
    store.Set("volume", 0.0f);
    EXPECT_EQ(walSize(), before) << "nothing was written, so nothing was synced";
    store.Set("token", int32_t{1});
    EXPECT_GT(walSize(), before) << "another kind is another value";
}

TEST_F(SqlitePreferencesStoreTest, AFileThatCannotBeOpenedThrowsIOExceptionNamingIt) {
    // A plain file stands where the path needs a folder, so the folder cannot be created.
    const fs::path notAFolder = _folder.Path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    const fs::path notADatabase = _folder.Path() / "garbage.db";
    // Opening a SQLite file does not yet read it. The constructor has to touch the contents to
    // find that these 4096 bytes are no database; an empty file would have been accepted as a new
    // one.
    std::ofstream(notADatabase) << std::string(4096, 'g');

    for (const fs::path& path : {notAFolder / "prefs.db", notADatabase}) {
        try {
            Engine::SqlitePreferencesStore store(path.string());
            // Reached only if the constructor returned; without this line a missing exception
            // would go unnoticed.
            ADD_FAILURE() << "opened " << path;
        } catch (const Engine::IOException& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Engine::SqlitePreferencesStore(""), Engine::ArgumentException);
}

}  // namespace
