/*
 * Exercises the save system of a signed-in player: loading, mirroring into the device preferences,
 * uploading, map changes, deletion and the periodic save. Each test starts with a fresh SaveWorld
 * whose save system is built but not initialised, so a test can seed mirrors and server copies
 * first and then call Initialize. A document can exist in three places (in memory, as a mirror
 * preference and as a stored object), and the tests compare these after moving the wall clock,
 * stepping frames or restarting the client. Failures are injected at two points: RefusingTransport
 * answers with an error status, while the inner transport plays a server that cannot be reached.
 */
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/Operations.h"
#include "platform/backend/Status.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendException.h"
#include "tests/foundation/save_and_scenes/SaveFixture.h"
#include "tests/support/TaskSupport.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace SaveTests {
namespace {

namespace Ops = Backend::Operations;
using namespace std::string_literals;

// A mirror's preference key is the storage collection and the object key joined without a
// separator: "Map_Saved_Data" + "map01". With no last active scene stored, the save system works
// on map01, which is why most tests look here.
constexpr const char* MapMirror = "Map_Saved_Datamap01";
constexpr const char* PlayerMirror = "Player_Dataplayer";

// The "v" value tells which copy a load returned. The text has spaces after its colons and commas,
// unlike what ToJson writes, so a mirror that was rewritten differs from one left alone even when
// the content is the same.
std::string Doc(int64_t stamp, const char* from) {
    return fmt::format(R"({{"SaveDate": {}, "v": "{}"}})", stamp, from);
}

// Like Doc, with the version counter that goes up by one each time a changed document is mirrored.
// Two copies that both carry a version are compared by it before their stamps matter.
std::string Versioned(int64_t stamp, int64_t version, const char* from) {
    return fmt::format(R"({{"SaveDate": {}, "SaveVersion": {}, "v": "{}"}})", stamp, version, from);
}

// --- Reconciliation -------------------------------------------------------------------------------

enum class Winner { Local, Server };

// One row of the load decision: the two copies that exist beforehand, whether the backend can be
// reached, and the result with its side effects.
struct ReconcileCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and use
    // letters, digits or underscores.
    const char*                name;
    std::optional<std::string> local;   // the mirror's text; none: no mirror
    std::optional<std::string> server;  // the stored object's text; none: nothing stored
    // The server copy is still stored when this is true; just the client's calls fail.
    bool                       offline;
    // Whose content the load returns. Local with no local text means an empty document, not an
    // error.
    Winner                     winner;
    bool                       changed;         // the system is marked for upload
    bool                       mirrorReplaced;  // the mirror now holds the backend copy
};

// The rows share nothing: the fixture's SetUp runs for each of them, so a mirror or stored object
// from one row cannot reach the next.
class ReconcileTest : public SaveFixture, public ::testing::WithParamInterface<ReconcileCase> {};

// Calls GetLoadData directly, without Initialize, so the result and the side effects come from
// this one load. It uses map02 so that the row's mirror is not the one of the current map.
TEST_P(ReconcileTest, TheNewerCopyWinsWithItsSideEffects) {
    const ReconcileCase& c = GetParam();
    const std::string    mirror = "Map_Saved_Datamap02";
    if (c.local) {
        Engine::PlayerPrefs::SetString(mirror, *c.local);
    }
    // Goes straight into the server's storage and not through the client's transport, so it works
    // for the offline rows too and leaves no request behind.
    if (c.server) {
        _world->PutServerCopy("Map_Saved_Data", "map02", *c.server);
    }
    _world->_inner->SetOffline(c.offline);

    const SaveDictionary result = RunToEnd(Save().GetLoadData("Map_Saved_Data", "map02"));

    // A copy that does not exist is expected to read as the empty document.
    const SaveDictionary localCopy = SavedData::FromJson(c.local.value_or("{}"));
    const SaveDictionary serverCopy = SavedData::FromJson(c.server.value_or("{}"));
    // Both sides go through ToJson, so the comparison does not depend on the spacing of the seeded
    // text.
    EXPECT_EQ(SavedData::ToJson(result),
              SavedData::ToJson(c.winner == Winner::Local ? localCopy : serverCopy));
    EXPECT_EQ(Save().DataChanged(), c.changed);
    if (c.mirrorReplaced) {
        EXPECT_EQ(Pref(mirror), SavedData::ToJson(serverCopy));
    } else {
        // Compares with the raw seeded text, so even a rewrite with equal content would fail here.
        // Where there was no mirror, none may have been created.
        EXPECT_EQ(Pref(mirror), c.local.value_or("<none>"));
    }
}

constexpr int64_t C = StartSeconds;    // the account's creation time
// Above 2147483647, the largest signed 32-bit value, so a stamp like this needs the int64_t
// alternative of SaveValue. Narrowing it anywhere in the load would turn the order of the copies
// around.
constexpr int64_t Y2100 = 4102444800;  // past what 32 bits hold

// The rules the rows pin down: if both copies have a version, the higher one wins and a tie goes
// to the server. Otherwise stamps decide, again with ties to the server, and a missing stamp or
// copy counts as the account's creation time C. So a lone mirror at C + 10 beats the absent server
// copy, while one at C - 10 loses to it and is overwritten with "{}". A winning server copy
// replaces the mirror. An unreachable backend keeps the local copy, unmarked. With both stamps
// negative the local copy also stays unmarked.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReconcileTest,
    ::testing::Values(
        ReconcileCase{"LocalNewer", Doc(C + 100, "local"), Doc(C + 50, "server"), false, Winner::Local, true,
                      false},
        ReconcileCase{"ServerNewer", Doc(C + 50, "local"), Doc(C + 100, "server"), false, Winner::Server,
                      false, true},
        ReconcileCase{"EqualStamps", Doc(C + 100, "local"), Doc(C + 100, "server"), false, Winner::Server,
                      false, true},
        ReconcileCase{"NoServerCopyLocalAfterCreation", Doc(C + 10, "local"), std::nullopt, false,
                      Winner::Local, true, false},
        ReconcileCase{"NoServerCopyLocalBeforeCreation", Doc(C - 10, "local"), std::nullopt, false,
                      Winner::Server, false, true},
        ReconcileCase{"NoLocalCopy", std::nullopt, Doc(C + 10, "server"), false, Winner::Server, false, true},
        ReconcileCase{"NoLocalCopyServerBeforeCreation", std::nullopt, Doc(C - 10, "server"), false,
                      Winner::Local, true, false},
        ReconcileCase{"NeitherCopy", std::nullopt, std::nullopt, false, Winner::Server, false, true},
        ReconcileCase{"UnstampedLocalCountsAsCreation", std::string(R"({"v": "local"})"),
                      Doc(C + 1, "server"), false, Winner::Server, false, true},
        ReconcileCase{"NegativeServerStampLocalAtCreation", std::string(R"({"v": "local"})"),
                      Doc(-5, "server"), false, Winner::Server, false, true},
        ReconcileCase{"BothStampsNegative", Doc(-7, "local"), Doc(-5, "server"), false, Winner::Local, false,
                      false},
        ReconcileCase{"NegativeServerStampLocalNewer", Doc(C + 10, "local"), Doc(-5, "server"), false,
                      Winner::Local, true, false},
        ReconcileCase{"ServerStampPast32Bits", Doc(C + 10, "local"), Doc(Y2100, "server"), false,
                      Winner::Server, false, true},
        ReconcileCase{"LocalStampPast32Bits", Doc(Y2100 + 1, "local"), Doc(Y2100, "server"), false,
                      Winner::Local, true, false},
        ReconcileCase{"UnreachableKeepsANewerMirrorUnmarked", Doc(C + 100, "local"), Doc(C + 50, "server"),
                      true, Winner::Local, false, false},
        ReconcileCase{"UnreachableKeepsAMirrorOlderThanTheAccount", Doc(C - 10, "local"), std::nullopt, true,
                      Winner::Local, false, false},
        ReconcileCase{"UnreachableWithoutMirror", std::nullopt, Doc(C + 10, "server"), true, Winner::Local,
                      false, false},
        ReconcileCase{"HigherLocalVersionWinsAnOlderStamp", Versioned(C + 10, 8, "local"),
                      Versioned(C + 900, 7, "server"), false, Winner::Local, true, false},
        ReconcileCase{"HigherServerVersionWinsAnOlderStamp", Versioned(C + 900, 7, "local"),
                      Versioned(C + 10, 8, "server"), false, Winner::Server, false, true},
        ReconcileCase{"EqualVersions", Versioned(C + 900, 8, "local"), Versioned(C + 10, 8, "server"), false,
                      Winner::Server, false, true},
        ReconcileCase{"AnUnversionedCopyIsComparedByStamps", Doc(C + 900, "local"),
                      Versioned(C + 10, 8, "server"), false, Winner::Local, true, false}),
    [](const ::testing::TestParamInfo<ReconcileCase>& info) { return std::string(info.param.name); });

class SaveSystemTest : public SaveFixture {};

// Tries each bad stamp in the mirror and then in the stored object, since both are read during a
// load. A fraction, a string and a boolean must all raise an error and not pass for a missing
// stamp, which would quietly count as the creation time.
TEST_F(SaveSystemTest, AStampThatIsNoWholeNumberFailsTheLoad) {
    for (const char* stamp : {"12.5", "\"soon\"", "true"}) {
        Engine::PlayerPrefs::SetString("Player_Dataplayer", fmt::format(R"({{"SaveDate": {}}})", stamp));
        EXPECT_THROW(RunToEnd(Save().GetLoadData("Player_Data", "player")), Engine::FormatException) << stamp;
        // The mirror has to go before the server copy is put in place, or the second failure could
        // still come from the mirror.
        Engine::PlayerPrefs::DeleteKey("Player_Dataplayer");
        _world->PutServerCopy("Player_Data", "player", fmt::format(R"({{"SaveDate": {}}})", stamp));
        EXPECT_THROW(RunToEnd(Save().GetLoadData("Player_Data", "player")), Engine::FormatException) << stamp;
        // Leaves the storage empty for the next stamp, whose first half must find the bad value in
        // the mirror alone.
        _world->_server->Storage().Remove(_world->UserId(), "Player_Data", "player");
    }
}

// With neither copy present, both stamps would fall back on the account's creation time. Without
// the account record there is no such time, and the load has to fail instead of comparing with an
// invented one.
TEST_F(SaveSystemTest, AMissingAccountRecordFailsTheLoad) {
    _world->_backend->SetSession(_world->_backend->CurrentSession());  // forgets the account read
    EXPECT_THROW(RunToEnd(Save().GetLoadData("Player_Data", "player")), Engine::InvalidOperationException);
}

// An error status means the server answered and the stored copy is unknown, so going on could let
// an old mirror win. No answer at all is ordinary offline play and yields an empty document.
TEST_F(SaveSystemTest, AnErrorAnswerFailsTheLoadButAnUnreachableBackendReadsAsEmpty) {
    _world->PutServerCopy("Player_Data", "player", Doc(C + 5, "server"));
    // Without a count the refusal lasts until Allow, so it covers both loads below.
    _world->_transport->Refuse(Ops::StorageRead, Backend::Status::InternalError);
    EXPECT_THROW(RunToEnd(Save().GetLoadData("Player_Data", "player")), MetaKit::BackendException);
    EXPECT_THROW(RunToEnd(Save().GetServerDataAsync("Player_Data", "player")), MetaKit::BackendException);

    _world->_transport->Allow(Ops::StorageRead);
    _world->_inner->SetOffline(true);
    EXPECT_TRUE(RunToEnd(Save().GetServerDataAsync("Player_Data", "player")).IsEmpty());
    _world->_inner->SetOffline(false);
    // The copy was in storage all along, so the empty result above came from the lost connection.
    EXPECT_EQ(RunToEnd(Save().GetServerDataAsync("Player_Data", "player")).At("v"),
              SaveValue(std::string("server")));
}

// --- Initialisation, mirrors and stamps -----------------------------------------------------------

TEST_F(SaveSystemTest, AFirstStartLoadsEmptyDocumentsWritesEmptyMirrorsAndStaysClean) {
    // The document objects do not exist until initialisation starts, so callers must expect null
    // before it.
    EXPECT_EQ(Save().MapSavedData(), nullptr);
    Initialize();

    EXPECT_TRUE(Save().IsInitialized());
    EXPECT_TRUE(Map().Data().IsEmpty());
    EXPECT_TRUE(Player().Data().IsEmpty());
    // Neither copy exists, so the empty server copy wins the tie at C and replaces the mirror.
    // That counts as loading, not as a change.
    EXPECT_EQ(Pref(MapMirror), "{}");
    EXPECT_EQ(Pref(PlayerMirror), "{}");
    EXPECT_FALSE(Save().DataChanged());

    // The first getter writes its default, and with it the stamp and the mirror.
    EXPECT_EQ(Player().GetString("SelectedSkin", "default_character"), "default_character");
    // Reading a missing key stores the default, so a getter can make the system dirty. The mirror
    // then shows the stamp at the clock's start C and version 1, the first mirrored change of an
    // empty document.
    EXPECT_TRUE(Save().DataChanged());
    EXPECT_EQ(Pref(PlayerMirror),
              fmt::format(R"({{"SelectedSkin":"default_character","SaveDate":{},"SaveVersion":1}})", C));
}

TEST_F(SaveSystemTest, InitializingTwiceLoadsOnce) {
    Initialize();
    // Compares with the count after the first call, as the first initialisation does send reads of
    // its own.
    const size_t reads = _world->_transport->RequestsOf(Ops::StorageRead).size();
    Initialize();
    EXPECT_EQ(_world->_transport->RequestsOf(Ops::StorageRead).size(), reads);
}

TEST_F(SaveSystemTest, EveryChangeStampsItsDocumentAndMirrorsItUnderTheCurrentMap) {
    // The last active scene has to be stored and the scene system initialised before the save
    // system, which takes its current map, and with it the mirror key, from there.
    Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, "map03");
    TestSupport::Await(_world->_scenes->InitializeAsync());
    Initialize();

    SetNowSeconds(C + 40);
    Map().SetData("DayCount", 4);
    // C + 40 would fit into 32 bits, yet the stamp in memory has to be the int64_t alternative:
    // SaveValues of different integer types are not equal.
    EXPECT_EQ(Map().Data().At("SaveDate"), SaveValue(int64_t{C + 40}));
    EXPECT_EQ(Save().LastChange(), C + 40);
    EXPECT_TRUE(Save().DataChanged());
    EXPECT_EQ(Pref("Map_Saved_Datamap03"),
              fmt::format(R"({{"DayCount":4,"SaveDate":{},"SaveVersion":1}})", C + 40));
    // Nothing may fall back to map01's key once another map is current.
    EXPECT_EQ(Pref(MapMirror), "<none>");

    // The same value again still counts as a change.
    SetNowSeconds(C + 90);
    Player().SetData("GamerRoadLevel", 2);
    Player().SetData("GamerRoadLevel", 2);
    EXPECT_EQ(Stamp(PrefDocument(PlayerMirror)), C + 90);
    EXPECT_EQ(Save().LastChange(), C + 90);
    // The map document keeps its own stamp.
    EXPECT_EQ(Stamp(Map().Data()), C + 40);
}

TEST_F(SaveSystemTest, TheChangesOfAFrameAreMirroredOnceAtItsEndOneVersionUp) {
    Initialize();
    // Reads PlayerPrefs directly here and below. The Pref helper writes pending mirrors before it
    // reads, which would hide when the frame itself writes them.
    const std::string before = Engine::PlayerPrefs::GetString(MapMirror, "<none>");
    Map().SetData("MoneyOnCase", 1);
    Map().SetData("MoneyOnCase", 2);
    Map().SetData("DayCount", 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(MapMirror, "<none>"), before) << "nothing is written mid-frame";

    // The end of this step writes the mirror: three changes, one write, so the version goes from
    // none to 1 and the last value of MoneyOnCase is kept.
    Engine::Runtime::Step(1.0f / 60.0f);
    SaveDictionary mirror = SavedData::FromJson(Engine::PlayerPrefs::GetString(MapMirror, "{}"));
    EXPECT_EQ(mirror.At("MoneyOnCase"), SaveValue(2));
    EXPECT_EQ(mirror.At(SavedData::SaveVersionKey), SaveValue(1));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PlayerMirror, "<none>"), "{}")
        << "an unchanged document is not written";

    Map().SetData("MoneyOnCase", 3);
    Engine::Runtime::Step(1.0f / 60.0f);
    // A frame without changes must not write again. If it did, the version below would be 3 and
    // not 2.
    Engine::Runtime::Step(1.0f / 60.0f);
    mirror = SavedData::FromJson(Engine::PlayerPrefs::GetString(MapMirror, "{}"));
    EXPECT_EQ(mirror.At("MoneyOnCase"), SaveValue(3));
    EXPECT_EQ(mirror.At(SavedData::SaveVersionKey), SaveValue(2));
}

// The bill taken from the pile and the wallet's credit for it are one frame's change: no commit of
// the device preferences may hold one without the other.
TEST_F(SaveSystemTest, APileChangeAndTheWalletsCreditOfOneFrameReachTheFileInOneCommit) {
    // Initialisation runs on the in-memory store before the file store is put in, so the file
    // starts without the "{}" mirrors and its commits come from the frames stepped below.
    Initialize();
    const TestSupport::TempFolder  folder("arcade-save-frame");
    const std::string              path = (folder.Path() / "prefs.db").string();
    auto                           store = std::make_shared<Engine::SqlitePreferencesStore>(path);
    // A second store on the same file sees what has been committed and not what the writing store
    // still has pending, so the observer checks what a new process would find.
    Engine::SqlitePreferencesStore reader(path);
    Engine::PlayerPrefs::UseStore(store);
    std::vector<std::pair<int64_t, int64_t>> seen;  // the pile and the cash delta at each commit
    // Runs at each commit and records the pile with the cash delta. A key not yet in the file
    // reads as "{}", which gives 0 for its number.
    store->SetCommitObserver([&](uint64_t) {
        const SaveDictionary map =
            SavedData::FromJson(std::get<std::string>(reader.Get(MapMirror).value_or("{}"s)));
        const SaveValue* pile = map.Find("MoneyOnCase");
        const auto       delta = nlohmann::json::parse(std::get<std::string>(
            reader.Get(TembuPavro::Core::PavroSystem::ResourcesDeltaKey).value_or("{}"s)));
        seen.emplace_back(pile != nullptr ? std::get<int32_t>(*pile) : 0, delta.value("cash_map01", 0));
    });
    int32_t    bills = 4;
    // Takes one bill and credits 5 cash in the input phase, so both changes are made before the
    // frame's end, when the mirrors are written.
    const auto take = Engine::Runtime::AddHook(Engine::FramePhase::Input, [&] {
        if (bills > 0) {
            --bills;
            Map().SetData("MoneyOnCase", bills);
            _world->_ledger->GrantResources({{"cash_map01", 5}});
        }
    });
    // Four frames move the four bills; the last two have nothing to take and must not disturb the
    // final state.
    for (int frame = 0; frame < 6; ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    // The hook and the observer capture locals of this test by reference, so they have to be gone
    // before those locals are destroyed.
    Engine::Runtime::RemoveHook(take);
    store->SetCommitObserver(nullptr);
    Engine::PlayerPrefs::UseStore(nullptr);

    ASSERT_FALSE(seen.empty());
    for (const auto& [pile, cash] : seen) {
        // Each bill is worth 5, so pile and cash add up to 20 in every whole commit: (3, 5), (2,
        // 10), (1, 15), (0, 20). Half a frame breaks the sum: with the credit of the second frame
        // but not its bill, (3, 10) gives 25.
        EXPECT_EQ(pile * 5 + cash, 20) << "pile " << pile << ", cash " << cash;
    }
    EXPECT_EQ(seen.back(), std::make_pair(int64_t{0}, int64_t{20}));
}

// The change is still pending when the map is left. It has to be written under map01's key before
// map02's document takes its place, or it would be lost or end up in the wrong mirror.
TEST_F(SaveSystemTest, AMapChangeMirrorsTheMapLeftUnderItsOwnKey) {
    Initialize();
    Map().SetData("MoneyOnCase", 7);  // changed, not mirrored yet, when the map is left
    TestSupport::Await(Save().BeforeSceneLoad(std::nullopt));
    TestSupport::Await(Save().OnSceneLoad("map02"));
    EXPECT_EQ(SavedData::FromJson(Engine::PlayerPrefs::GetString(MapMirror, "{}")).At("MoneyOnCase"),
              SaveValue(7));
    EXPECT_FALSE(Map().Data().ContainsKey("MoneyOnCase")) << "map02's document is another one";
}

// Across runs the clock may go back (a device's clock set by hand, a calendar restarted): a change
// made then is stamped before the backend copy of an earlier run, yet it is the later one.
TEST_F(SaveSystemTest, AClockSetBackBetweenRunsNeverLoadsTheOlderCopy) {
    // By stamps alone the backend copy from C + 1000 would beat the mirror from C + 100 and bring
    // back star 6. The mirror's higher version decides instead, as in the
    // HigherLocalVersionWinsAnOlderStamp row.
    Initialize();
    SetNowSeconds(C + 1000);
    Map().SetData("GainedStar", 6);
    TestSupport::Await(Save().Save(std::nullopt));
    ASSERT_EQ(Stamp(_world->ServerDocument("Map_Saved_Data", "map01")), C + 1000);

    _world->Restart();
    Initialize();
    SetNowSeconds(C + 100);  // set back
    Map().SetData("GainedStar", 7);
    EXPECT_LT(Stamp(PrefDocument(MapMirror)), C + 1000);

    _world->Restart();
    Initialize();
    EXPECT_EQ(Map().Data().At("GainedStar"), SaveValue(7));
    EXPECT_TRUE(Save().DataChanged()) << "the mirror is the later copy and goes up with the next save";
    TestSupport::Await(Save().Save(std::nullopt));
    // After the upload both places hold the later copy, so one more start must not fall back to
    // the older value either.
    _world->Restart();
    Initialize();
    EXPECT_EQ(Map().Data().At("GainedStar"), SaveValue(7));
}

TEST_F(SaveSystemTest, AGetterOfAStoredKeyWritesNothing) {
    // The stamp 1767225700 is C + 100.
    _world->PutServerCopy("Map_Saved_Data", "map01", R"({"SaveDate": 1767225700, "DayCount": 3})");
    Initialize();
    SetNowSeconds(C + 500);
    EXPECT_EQ(Map().GetInt("DayCount", 0), 3);
    EXPECT_FALSE(Save().DataChanged());
    // The clock stands at C + 500, so an unchanged stamp shows that reading a stored key did not
    // touch the document.
    EXPECT_EQ(Stamp(Map().Data()), C + 100);

    // DayStatus is missing, so this getter writes its default and stamps the document, which the
    // reader of a plain getter may not expect.
    EXPECT_EQ(Map().GetInt("DayStatus", 0), 0);
    EXPECT_TRUE(Save().DataChanged());
    EXPECT_EQ(PrefDocument(MapMirror).At("DayStatus"), SaveValue(0));
    EXPECT_EQ(Stamp(PrefDocument(MapMirror)), C + 500);
}

TEST_F(SaveSystemTest, ALoadIsNoChangeAndAMirrorNewerThanTheBackendIsMarkedForUpload) {
    // The two documents take opposite ways: the map has no mirror and comes from the server, while
    // the player's mirror at C + 10 beats the missing server copy, which counts as C, and still
    // has to be uploaded.
    _world->PutServerCopy("Map_Saved_Data", "map01", Doc(C + 10, "server"));
    Engine::PlayerPrefs::SetString(PlayerMirror, Doc(C + 10, "local"));
    Initialize();
    EXPECT_EQ(Map().Data().At("v"), SaveValue(std::string("server")));
    EXPECT_EQ(Player().Data().At("v"), SaveValue(std::string("local")));
    EXPECT_TRUE(Save().DataChanged());
    // DataChanged and LastChange are separate: a load can mark the system for upload without
    // recording a time of change.
    EXPECT_EQ(Save().LastChange(), 0) << "loading changes no document";
}

// The document objects exist even though their load failed, so the game can go on changing them.
// Those changes must survive in the mirrors until a later initialisation succeeds.
TEST_F(SaveSystemTest, AFailedLoadFailsInitialisationAndChangesAreStillMirroredAfterIt) {
    _world->PutServerCopy("Map_Saved_Data", "map01", Doc(C + 10, "server"));
    _world->_transport->Refuse(Ops::StorageRead, Backend::Status::InternalError);

    EXPECT_THROW(TestSupport::Await(Save().InitializeAsync()), MetaKit::BackendException);
    EXPECT_FALSE(Save().IsInitialized());
    ASSERT_NE(Save().MapSavedData(), nullptr);

    SetNowSeconds(C + 30);
    Player().SetData("PlayerAbilityLevel", 1);
    Map().SetData("DayCount", 2);
    EXPECT_EQ(PrefDocument(PlayerMirror).At("PlayerAbilityLevel"), SaveValue(1));
    EXPECT_EQ(Stamp(PrefDocument(MapMirror)), C + 30);
    EXPECT_TRUE(Save().DataChanged());

    // Not initialised: no save happens in this run.
    const size_t writes = _world->_transport->RequestsOf(Ops::StorageWrite).size();
    // The save returns without an error although changes are waiting: uploading documents that
    // were not loaded could overwrite a newer backend copy.
    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_EQ(_world->_transport->RequestsOf(Ops::StorageWrite).size(), writes);

    // A later attempt loads into the same documents; the mirrored change is newer and wins.
    _world->_transport->Allow(Ops::StorageRead);
    SavedData* const map = Save().MapSavedData();
    Initialize();
    EXPECT_TRUE(Save().IsInitialized());
    // A second attempt fills the existing object instead of making a new one, so pointers taken
    // after the first attempt stay usable.
    EXPECT_EQ(Save().MapSavedData(), map);
    // The mirror has stamp C + 30 and a version, the server copy has C + 10 and none. With a
    // version on one side the stamps decide, and the mirror wins.
    EXPECT_EQ(Map().Data().At("DayCount"), SaveValue(2));
}

TEST_F(SaveSystemTest, LoadBeforeInitialisationIsRefused) {
    EXPECT_THROW(TestSupport::Await(Save().Load(std::nullopt)), Engine::InvalidOperationException);
}

// --- Saving ---------------------------------------------------------------------------------------

TEST_F(SaveSystemTest, SaveWritesBothDocumentsOwnerOnlyStampedWithItsTimeThenSyncsTheLedger) {
    Initialize();
    // The change at C + 20 and the save at C + 60 are kept apart so that the checks below can tell
    // the two times from each other.
    SetNowSeconds(C + 20);
    Map().SetData("DayCount", 5);
    Player().SetData("SelectedSkin", std::string("robot"));
    _world->_ledger->GrantResources({{"cash_map01", 25}});
    SetNowSeconds(C + 60);
    // Drops the reads of the initialisation from both logs: the requests the client sent and the
    // operations that reached the server.
    _world->_transport->ClearRequests();
    _world->_inner->ClearDelivered();

    TestSupport::Await(Save().Save(std::nullopt));

    // The order matters: the map, then the player, then the ledger call, so the ledger is
    // synchronised after both documents are stored.
    EXPECT_EQ(_world->Delivered(),
              (std::vector<std::string>{std::string(Ops::StorageWrite), std::string(Ops::StorageWrite),
                                        std::string(Ops::Rpc)}));
    const std::vector<Backend::TransportRequest> writes = _world->_transport->RequestsOf(Ops::StorageWrite);
    ASSERT_EQ(writes.size(), 2u);
    const char* const expected[][2] = {{"Map_Saved_Data", "map01"}, {"Player_Data", "player"}};
    for (size_t i = 0; i < writes.size(); ++i) {
        const nlohmann::json body = nlohmann::json::parse(writes[i].Body);
        ASSERT_EQ(body["objects"].size(), 1u);
        const nlohmann::json& object = body["objects"][0];
        EXPECT_EQ(object["collection"], expected[i][0]);
        EXPECT_EQ(object["key"], expected[i][1]);
        EXPECT_EQ(object["permission_read"], 1);
        EXPECT_EQ(object["permission_write"], 1);
        // The storage object has no version field of its own. The document's SaveVersion is a key
        // inside its value.
        EXPECT_FALSE(object.contains("version"));
    }
    const SaveDictionary map = _world->ServerDocument("Map_Saved_Data", "map01");
    const SaveDictionary player = _world->ServerDocument("Player_Data", "player");
    EXPECT_EQ(map.At("DayCount"), SaveValue(5));
    EXPECT_EQ(player.At("SelectedSkin"), SaveValue(std::string("robot")));
    // The uploaded documents carry the time of the save and the mirrors that of the change, so by
    // stamps the backend copy is the newer one after a save.
    EXPECT_EQ(Stamp(map), C + 60);
    EXPECT_EQ(Stamp(player), C + 60);
    // The mirrors keep the time of the change.
    EXPECT_EQ(Stamp(PrefDocument(MapMirror)), C + 20);
    // The 25 granted above have moved from the pending delta to the server's balance.
    EXPECT_EQ(_world->_ledger->ResourcesDelta().GetValueOrDefault("cash_map01", 0), 0);
    EXPECT_EQ(_world->_ledgerServer->Store().Balance(_world->UserId(), "cash_map01"), 25);
    EXPECT_FALSE(Save().DataChanged());
    EXPECT_FALSE(Save().IsSaving());
    EXPECT_EQ(Save().LastSave(), C + 60);
}

TEST_F(SaveSystemTest, SaveUsesTheMapIdItIsGiven) {
    Initialize();
    Map().SetData("DayCount", 1);
    // The argument decides the storage key alone: the current map's document in memory is written
    // under map05, and map01 gets nothing.
    TestSupport::Await(Save().Save("map05"));
    EXPECT_EQ(_world->ServerDocument("Map_Saved_Data", "map05").At("DayCount"), SaveValue(1));
    EXPECT_FALSE(_world->ServerCopy("Map_Saved_Data", "map01").has_value());
}

// A waiting ledger delta is no reason to save. It stays at 5 until a save with a changed document
// takes it along.
TEST_F(SaveSystemTest, ASaveWithNothingToDoWritesNothingAndDoesNotSync) {
    // Uninitialised, with a ledger delta waiting.
    _world->_ledger->GrantResources({{"cash_map01", 5}});
    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_TRUE(_world->Delivered().empty());

    // Initialised and clean.
    Initialize();
    _world->_inner->ClearDelivered();
    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_TRUE(_world->Delivered().empty());
    EXPECT_EQ(_world->_ledger->ResourcesDelta().GetValueOrDefault("cash_map01", 0), 5);
}

TEST_F(SaveSystemTest, ASaveWhileAnotherRunsCompletesAtOnceWithoutWriting) {
    Initialize();
    Map().SetData("DayCount", 1);
    Engine::Task<void> first = Save().Save(std::nullopt);
    // Save runs up to its first wait before it returns, so the flag is set without a frame being
    // stepped. A second call depends on this to see the save that is running.
    EXPECT_TRUE(Save().IsSaving());
    Engine::Task<void> second = Save().Save(std::nullopt);
    EXPECT_TRUE(second.IsCompleted());
    TestSupport::Await(first);
    // Two writes are one save, map and player. A second running save would have made four.
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 2);
    EXPECT_FALSE(Save().IsSaving());
}

// The document was turned into a request before the change at C + 11, so the upload holds DayCount
// 1. The end of the save must not clear the changed mark, or DayCount 2 would wait for some later
// change to be uploaded.
TEST_F(SaveSystemTest, AChangeDuringASaveIsUploadedByTheNextSave) {
    Initialize();
    SetNowSeconds(C + 10);
    Map().SetData("DayCount", 1);
    Engine::Task<void> saving = Save().Save(std::nullopt);
    // The first write is on its way; the change misses it.
    SetNowSeconds(C + 11);
    Map().SetData("DayCount", 2);
    TestSupport::Await(saving);

    EXPECT_EQ(_world->ServerDocument("Map_Saved_Data", "map01").At("DayCount"), SaveValue(1));
    EXPECT_TRUE(Save().DataChanged()) << "the change is not in backend storage yet";

    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_EQ(_world->ServerDocument("Map_Saved_Data", "map01").At("DayCount"), SaveValue(2));
    EXPECT_FALSE(Save().DataChanged());
}

struct WriteFailure {
    const char* name;
    bool        offline;
};

class SaveWriteFailureTest : public SaveFixture, public ::testing::WithParamInterface<WriteFailure> {};

// A load takes an unreachable backend for an empty one, but a write that does not arrive has to
// fail the save, whichever way it failed.
TEST_P(SaveWriteFailureTest, AFailingWriteFailsTheSaveAndTheNextSaveWritesAgain) {
    Initialize();
    Player().SetData("DailyReceivedGiftCount", 3);
    _world->_ledger->GrantResources({{"cash_map01", 7}});
    if (GetParam().offline) {
        _world->_inner->FailNext(1);
    } else {
        // The count of 1 lets the refusal expire with the first write, so the second save goes
        // through without Allow.
        _world->_transport->Refuse(Ops::StorageWrite, Backend::Status::InternalError, 1);
    }

    EXPECT_THROW(TestSupport::Await(Save().Save(std::nullopt)), MetaKit::BackendException);
    EXPECT_FALSE(Save().IsSaving());
    // The mark has to survive the failure, since the next save does nothing when it is not set.
    EXPECT_TRUE(Save().DataChanged());
    EXPECT_EQ(CountDelivered(Ops::Rpc), 0) << "the ledger is not synchronised after a failed write";

    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_EQ(_world->ServerDocument("Player_Data", "player").At("DailyReceivedGiftCount"), SaveValue(3));
    EXPECT_FALSE(Save().DataChanged());
    // The balance is 7, not 0 or 14: the delta was kept through the failed save and sent once.
    EXPECT_EQ(_world->_ledgerServer->Store().Balance(_world->UserId(), "cash_map01"), 7);
}

INSTANTIATE_TEST_SUITE_P(Failures, SaveWriteFailureTest,
                         ::testing::Values(WriteFailure{"ErrorAnswer", false},
                                           WriteFailure{"Unreachable", true}),
                         [](const ::testing::TestParamInfo<WriteFailure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SaveSystemTest, AfterASaveTheNextRunLoadsTheBackendCopy) {
    Initialize();
    SetNowSeconds(C + 10);
    Map().SetData("DayCount", 9);
    SetNowSeconds(C + 20);
    TestSupport::Await(Save().Save(std::nullopt));

    // The device forgets its mirror's content but keeps an older one; the backend's is newer.
    Engine::PlayerPrefs::SetString(MapMirror, Doc(C + 15, "stale"));
    // The stale mirror has no version, so stamps decide: C + 15 loses to C + 20, the time of the
    // save. The mirror is then replaced with the backend copy.
    _world->Restart();
    Initialize();
    EXPECT_EQ(Map().Data().At("DayCount"), SaveValue(9));
    EXPECT_EQ(Stamp(PrefDocument(MapMirror)), C + 20);
    EXPECT_FALSE(Save().DataChanged());
}

TEST_F(SaveSystemTest, AChangeKeptOnlyInTheMirrorIsUploadedAfterARestart) {
    Initialize();
    SetNowSeconds(C + 10);
    Player().SetData("GamerRoadCoinCount", 4);
    TestSupport::Await(Save().Save(std::nullopt));
    SetNowSeconds(C + 30);
    Player().SetData("GamerRoadCoinCount", 5);  // the run ends before any save

    // No frame is stepped after the last change, so the change also has to reach the mirror while
    // the client is being stopped.
    _world->Restart();
    Initialize();
    EXPECT_EQ(Player().Data().At("GamerRoadCoinCount"), SaveValue(5));
    EXPECT_TRUE(Save().DataChanged());
    TestSupport::Await(Save().Save(std::nullopt));
    EXPECT_EQ(_world->ServerDocument("Player_Data", "player").At("GamerRoadCoinCount"), SaveValue(5));
}

// A tie of stamps goes to the server, so a change made in the second of the save must not get the
// save's own stamp. It is given C + 11 although the clock still says C + 10.
TEST_F(SaveSystemTest, AChangeInTheSecondOfASaveIsKeptAfterARestart) {
    Initialize();
    SetNowSeconds(C + 10);
    Map().SetData("DayStatus", 0);
    TestSupport::Await(Save().Save(std::nullopt));
    Map().SetData("DayStatus", 1);  // the same second, after the save: the run then ends
    EXPECT_EQ(Stamp(PrefDocument(MapMirror)), C + 11);

    _world->Restart();
    Initialize();
    EXPECT_EQ(Map().Data().At("DayStatus"), SaveValue(1));
    EXPECT_TRUE(Save().DataChanged()) << "the mirror is newer than the backend copy";
}

// --- Scene hooks ----------------------------------------------------------------------------------

TEST_F(SaveSystemTest, TheSceneHooksSaveTheMapLeftAndLoadTheMapEntered) {
    _world->PutServerCopy("Map_Saved_Data", "map02", Doc(C + 5, "second map"));
    Initialize();
    Map().SetData("DayCount", 3);

    Engine::Task<void> before = Save().BeforeSceneLoad("map01");
    EXPECT_TRUE(Save().IsSceneLoading());
    TestSupport::Await(before);
    EXPECT_TRUE(Save().IsSceneLoading());
    EXPECT_EQ(_world->ServerDocument("Map_Saved_Data", "map01").At("DayCount"), SaveValue(3));

    TestSupport::Await(Save().OnSceneLoad("map02"));
    EXPECT_FALSE(Save().IsSceneLoading());
    EXPECT_EQ(Map().Data().At("v"), SaveValue(std::string("second map")));
    // The entered map's document replaces the old content and is not merged into it.
    EXPECT_FALSE(Map().Data().ContainsKey("DayCount"));
}

// No scene load follows a failed save here, so nothing else would end the loading state, and the
// periodic save, which waits while a scene loads, would go on waiting.
TEST_F(SaveSystemTest, AFailedSaveBeforeASceneLoadEndsTheLoadingState) {
    Initialize();
    Map().SetData("DayCount", 3);
    _world->_transport->Refuse(Ops::StorageWrite, Backend::Status::InternalError, 1);
    EXPECT_THROW(TestSupport::Await(Save().BeforeSceneLoad("map01")), MetaKit::BackendException);
    EXPECT_FALSE(Save().IsSceneLoading());
}

// --- Removing a map's progress --------------------------------------------------------------------

TEST_F(SaveSystemTest, DeleteMapDataRemovesTheStoredObjectsAndBothMirrors) {
    Initialize();
    Map().SetData("DayCount", 2);
    _world->PutServerCopy("Map_Saved_Data", "map02", Doc(C, "map"));
    _world->PutServerCopy("map_progress", "map02", R"({"layer_01": 1767225600})");
    _world->PutServerCopy("map_progress", "map03", R"({"layer_01": 1767225600})");
    Engine::PlayerPrefs::SetString("Map_Saved_Datamap02", Doc(C, "map"));
    Engine::PlayerPrefs::SetString("map_progressmap02", "{}");

    TestSupport::Await(Save().DeleteMapData("map02"));

    EXPECT_FALSE(_world->ServerCopy("Map_Saved_Data", "map02").has_value());
    EXPECT_FALSE(_world->ServerCopy("map_progress", "map02").has_value());
    EXPECT_TRUE(_world->ServerCopy("map_progress", "map03").has_value());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Map_Saved_Datamap02"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("map_progressmap02"));
    EXPECT_EQ(Map().Data().At("DayCount"), SaveValue(2)) << "the documents in memory stay";
}

// An unreachable backend does not stop the mirrors from being deleted, unlike an error answer.
TEST_F(SaveSystemTest, DeleteMapDataWithoutStoredObjectsOrBackendStillDeletesTheMirrors) {
    for (const bool offline : {false, true}) {
        Engine::PlayerPrefs::SetString("Map_Saved_Datamap04", "{}");
        Engine::PlayerPrefs::SetString("map_progressmap04", "{}");
        _world->_inner->SetOffline(offline);
        // Clears the log in each round, so exactly one delete is expected per round.
        // RefusingTransport records a request before passing it on, so the offline one is counted
        // too.
        _world->_transport->ClearRequests();
        TestSupport::Await(Save().DeleteMapData("map04"));
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Map_Saved_Datamap04")) << offline;
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey("map_progressmap04")) << offline;
        // Nothing stored: the delete names no object.
        const std::vector<Backend::TransportRequest> deletes =
            _world->_transport->RequestsOf(Ops::StorageDelete);
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_TRUE(nlohmann::json::parse(deletes[0].Body)["object_ids"].empty()) << deletes[0].Body;
    }
}

// The storage is cleared first and the mirrors after it. A refusal therefore leaves both copies as
// they were, and the delete can be tried again.
TEST_F(SaveSystemTest, ARefusedDeleteFailsBeforeTheMirrorsAreTouched) {
    _world->PutServerCopy("Map_Saved_Data", "map02", Doc(C, "map"));
    Engine::PlayerPrefs::SetString("Map_Saved_Datamap02", Doc(C, "map"));
    _world->_transport->Refuse(Ops::StorageDelete, Backend::Status::Forbidden);
    EXPECT_THROW(TestSupport::Await(Save().DeleteMapData("map02")), MetaKit::BackendException);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("Map_Saved_Datamap02"));
    EXPECT_TRUE(_world->ServerCopy("Map_Saved_Data", "map02").has_value());
}

// --- The periodic save ----------------------------------------------------------------------------

TEST_F(SaveSystemTest, ThePeriodicSaveSavesOnceAChangeIsAnIntervalNewerThanTheLastSaveAndEndsWithItsToken) {
    Initialize();
    Engine::Task<void> loop = Save().AutoSave();
    StepFrames(60);
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 0) << "nothing changed";

    SetNowSeconds(C + 100);
    Map().SetData("DayCount", 1);
    StepFrames(60);
    // A save writes both documents even if one of them changed, so the count goes up by two per
    // save.
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 2);
    EXPECT_EQ(Save().LastSave(), C + 100);

    SetNowSeconds(C + 159);
    Map().SetData("DayCount", 2);
    StepFrames(60);
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 2) << "59 s after the last save";

    SetNowSeconds(C + 160);
    Map().SetData("DayCount", 3);
    StepFrames(60);
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 4);
    EXPECT_EQ(_world->ServerDocument("Map_Saved_Data", "map01").At("DayCount"), SaveValue(3));

    // Cancelling ends the loop within this call, as a normal completion and not as a failure.
    _world->_cancel->Cancel();
    EXPECT_TRUE(loop.IsCompleted());
    EXPECT_FALSE(loop.IsFaulted());
}

TEST_F(SaveSystemTest, ThePeriodicSaveWaitsWhileASceneLoads) {
    Initialize();
    SetNowSeconds(C + 100);
    Map().SetData("DayCount", 1);
    // The map change has begun: its own save went through, and the scene is still loading.
    TestSupport::Await(Save().BeforeSceneLoad("map01"));
    SetNowSeconds(C + 200);
    Map().SetData("DayCount", 2);
    // The last change is 100 s after the last save, so a save would be due. The loading state
    // alone holds it back, and the two writes counted below are those of BeforeSceneLoad.
    Engine::Task<void> loop = Save().AutoSave();
    StepFrames(60);
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 2);

    TestSupport::Await(Save().OnSceneLoad("map01"));
    Map().SetData("DayCount", 3);
    StepFrames(60);
    // The loop was started during the load and must have kept running through it, as nothing
    // starts it again.
    EXPECT_EQ(CountDelivered(Ops::StorageWrite), 4);
    _world->_cancel->Cancel();
    EXPECT_TRUE(loop.IsCompleted());
}

}  // namespace
}  // namespace SaveTests
