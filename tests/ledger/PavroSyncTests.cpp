/*
 * Drives the ledger's synchronisation with a test backend: each test makes local changes, syncs,
 * refreshes or restarts, and then compares the ledger's own figures with the saved preferences,
 * the log or the backend's store. Switches on the transport stall a call, take it offline or lose
 * its answer, which sets the point where a sync breaks off. The later tests restart the client, so
 * that work not yet sent has to come back from the preferences. Changed deltas are saved at the
 * end of a frame, so tests that compare the saved text step one frame before they take their
 * snapshot.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/kit/backend/Json.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;

// Adds a snapshot of the saved deltas and a way to hold a sync half way, so that a test can change
// the ledger between the sending of a batch and its answer.
class PavroSyncTest : public LedgerFixture {
protected:
    // The saved deltas, to show they did not change.
    static std::vector<std::string> SavedDeltas() {
        std::vector<std::string> saved;
        for (const char* key : {PavroSystem::ResourcesDeltaKey, PavroSystem::EntityCreationsDeltaKey,
                                PavroSystem::EntityConsumesDeltaKey, PavroSystem::EntityLevelSetDeltaKey}) {
            // The default tells a missing key from a saved but empty "[]" or "{}", so a key that
            // disappears also shows up as a difference.
            saved.push_back(Engine::PlayerPrefs::GetString(key, "(none)"));
        }
        return saved;
    }

    // Starts a synchronisation whose call is held by the transport until Release.
    Engine::Task<void> StartHeldSync(bool force = true) {
        // The stall has to be in place before the call is made, or the answer could arrive during
        // the frames below. Whoever holds the task calls Release before awaiting it.
        _transport->SetStalled(true);
        Engine::Task<void> sync = _ledger->SyncAsync(force, false);
        // These frames let the batch be put together. Changes the caller makes afterwards come too
        // late for it, which the in-flight tests rely on.
        StepFrames(2);
        EXPECT_FALSE(sync.IsCompleted());
        return sync;
    }
    void Release() { _transport->SetStalled(false); }
};

TEST_F(PavroSyncTest, SyncSendsEveryDeltaAndTakesTheAnswerAsTheBase) {
    _ledger->GrantResources({{"gem", 7}, {"cash_map01", 100}});
    Create({Creation("pc", "machine")});
    Await(_ledger->UpgradeEntityAsync("pc"));
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 7);
    EXPECT_EQ(ServerBalance("cash_map01"), 90);
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "pc")->Level, 1);
    EXPECT_EQ(_ledger->BaseResources().At("cash_map01"), 90);
    // The net amount is the base plus the delta. The grant of 100 less 10 for the upgrade gives a
    // base of 90, and the delta is back to 0; a delta left at 90 would make this 180.
    EXPECT_EQ(Net("cash_map01"), 90);
    // Accepted resource deltas stay listed with 0; the other deltas are empty.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::ResourcesDeltaKey),
              R"({"cash_map01":0,"gem":0,"player_coin":0})");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityCreationsDeltaKey), "[]");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), "{}");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PavroSystem::SyncInFlightKey));
    EXPECT_FALSE(_ledger->SyncInFlight());
}

TEST_F(PavroSyncTest, ASavedBatchCountThatCannotCountOnStartsOverAtOne) {
    // The largest 32-bit value cannot be raised by one without overflowing, and a negative one is
    // no count of batches. In both cases the next batch has to be number 1.
    for (const int32_t saved : {std::numeric_limits<int32_t>::max(), -3}) {
        Engine::PlayerPrefs::SetInt(PavroSystem::SyncCounterKey, saved);
        // Each pass needs a change of its own, as a sync with nothing to send makes no call and
        // the counter would stay as it was saved.
        _ledger->GrantResources({{"gem", 1}});
        Sync();
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PavroSystem::SyncCounterKey), 1) << saved;
        // The sync id ends in a dash and the counter. The closing quote is part of the search, so
        // an id ending in "-12" would not match.
        EXPECT_NE(_lastSyncPayload.find("-1\""), std::string::npos) << _lastSyncPayload;
        EXPECT_TRUE(
            _logger->Contains(LogSeverity::Warning,
                              fmt::format("the saved \"pavro-sync-counter\" of {} cannot count on", saved)))
            << saved;
    }
    // Both passes sent a batch numbered 1 and both gems arrived, so the second batch was not taken
    // for a repeat of the first.
    EXPECT_EQ(ServerBalance("gem"), 2);
}

TEST_F(PavroSyncTest, ASavedLevelSetPast32BitsIsDroppedAtRestartAndTheBackendsLevelStays) {
    Create({Creation("pc", "machine"), Creation("tv", "machine")});
    Await(_ledger->SetEntityLevelAsync("pc", 2));
    Sync();
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give a believable level 1 and pull
    // "pc" down from 2. The entry for "tv" sits in the same map to show that one bad entry does
    // not cost the others.
    Engine::PlayerPrefs::SetString(PavroSystem::EntityLevelSetDeltaKey, R"({"pc": 4294967297, "tv": 1})");
    Restart();
    EXPECT_EQ(Level("pc"), 2);
    EXPECT_EQ(Level("tv"), 1);
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Warning,
                          "the saved \"pavro-entity-level-set-delta\" sets [pc] to level 4294967297, outside "
                          "0 to 2147483647; that level set is dropped."));
}

TEST_F(PavroSyncTest, RequestCarriesOnlyAmountsOtherThanZeroInItsMemberOrder) {
    _ledger->GrantResources({{"gem", 3}});
    Create({Creation("pc", "machine")});
    Sync();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" check. The expected text stops at the sync id because its value differs
    // between runs.
    EXPECT_EQ(_lastSyncPayload.rfind(
                  R"({"resources_grants":{"gem":3},"entity_consumes":[],"entity_level_sets":{},)"
                  R"("entity_grants":[{"entity_id":"pc","entity_type":"machine","initial_level":0,)"
                  R"("additional_properties":{}}],"sync_id":")",
                  0),
              0u)
        << _lastSyncPayload;
}

TEST_F(PavroSyncTest, NothingToSendMakesNoCallAndFreesTheLock) {
    // A grant of 0 leaves a delta entry that has nothing to send, so it must count as no change.
    _ledger->GrantResources({{"gem", 0}});
    Sync(false);
    EXPECT_EQ(_syncCalls, 0);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info, "SyncAsync() no changes to sync, returning."));
    // An unforced call that finds the lock taken logs "already in progress". A second call is
    // therefore needed to see that the early return of the first gave the lock back.
    Sync(false);
    EXPECT_FALSE(_logger->Contains(LogSeverity::Info, "already in progress"));
}

TEST_F(PavroSyncTest, GrantMadeWhileASyncIsInFlightStaysInTheDelta) {
    _ledger->GrantResources({{"gem", 50}});
    Engine::Task<void> sync = StartHeldSync();
    // The batch on its way holds 50, so settling may take off those 50 and no more: the base
    // becomes 50, the delta keeps 10 and the net is 60. Emptying the whole delta would lose this
    // grant.
    _ledger->GrantResources({{"gem", 10}});
    Release();
    Await(std::move(sync));
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 10);
    EXPECT_EQ(_ledger->BaseResources().At("gem"), 50);
    EXPECT_EQ(Net("gem"), 60);
    EXPECT_EQ(ServerBalance("gem"), 50);
}

TEST_F(PavroSyncTest, NewerLevelSetMadeDuringASyncSurvivesAndGoesNext) {
    _ledger->GrantResources({{"cash_map01", 100}});
    Create({Creation("pc", "machine")});
    Await(_ledger->UpgradeEntityAsync("pc"));
    Engine::Task<void> sync = StartHeldSync();
    Await(_ledger->UpgradeEntityAsync("pc"));
    // The answer to the held batch cannot know this entity. Replacing the local entities with the
    // answer, without laying the pending creations over it, would drop "late".
    Create({Creation("late", "free")});
    Release();
    Await(std::move(sync));
    EXPECT_EQ(Level("pc"), 2) << "the answer's level 1 must not undo the newer upgrade";
    EXPECT_EQ(_ledger->EntityLevelSetDeltas().At("pc"), 2);
    EXPECT_TRUE(_ledger->PavroEntitiesData().ContainsKey("late")) << "a creation made meanwhile stays";
    // The held batch carried level 1, so the backend stays there until the next sync sends level
    // 2.
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "pc")->Level, 1);
    Sync();
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "pc")->Level, 2);
    EXPECT_TRUE(_ledger->EntityLevelSetDeltas().IsEmpty());
    // The two upgrades cost 10 and 20, so 100 - 30 leaves 70. The second was paid while the first
    // sync was in flight and must be taken off once, not twice or not at all.
    EXPECT_EQ(Net("cash_map01"), 70);
}

TEST_F(PavroSyncTest, RemovingAnEntityWhoseCreationIsInFlightReachesTheBackend) {
    Create({Creation("brief", "machine")});
    Engine::Task<void> sync = StartHeldSync();
    Await(_ledger->ConsumeEntitiesAsync({"brief"}));
    EXPECT_EQ(_ledger->EntityConsumesDeltas(), (std::vector<std::string>{"brief"}))
        << "the creation is already on its way, so the removal must follow it";
    Release();
    Await(std::move(sync));
    // The batch created "brief" on the backend, so the queued removal has to be laid over the
    // answer. It then stays queued until the next sync carries it.
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("brief")) << "the answer must not bring it back";
    Sync();
    EXPECT_FALSE(_ledgerServer->Store().FindEntity(Player(), "brief"));
    EXPECT_TRUE(_ledger->EntityConsumesDeltas().empty());
}

TEST_F(PavroSyncTest, UnforcedCallDuringASyncIsSkippedAndAForcedOneWaitsItsTurn) {
    _ledger->GrantResources({{"gem", 1}});
    Engine::Task<void> first = StartHeldSync(false);
    Engine::Task<void> skipped = _ledger->SyncAsync(false, false);
    EXPECT_TRUE(skipped.IsCompleted());
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info, "SyncAsync() already in progress, ignoring this call."));
    // A forced call is not dropped. It waits for the lock that the stalled first sync holds, so
    // the transport has to be released before either task is awaited.
    Engine::Task<void> forced = _ledger->SyncAsync(true, false);
    EXPECT_FALSE(forced.IsCompleted());
    Release();
    Await(std::move(first));
    Await(std::move(forced));
    EXPECT_EQ(_syncCalls, 1) << "the forced call found nothing left to send";
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info, "SyncAsync(force = True)"));
}

TEST_F(PavroSyncTest, FailedSyncKeepsEverythingAndTheNextSendsItWithTheNewerDeltas) {
    _ledger->GrantResources({{"gem", 5}});
    Create({Creation("pc", "machine")});
    StepFrames(1);  // the deltas are written at the end of the frame
    const std::vector<std::string> before = SavedDeltas();
    _transport->SetOffline(true);
    // The failure shows in the log and does not leave this call as an exception, so the checks
    // below can look at what was kept.
    Sync();
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "SyncAsync() failed: "));
    EXPECT_EQ(SavedDeltas(), before);
    EXPECT_EQ(Net("gem"), 5);

    _transport->SetOffline(false);
    _ledger->GrantResources({{"gem", 3}});
    Sync(false);
    // The 5 from the failed batch and the 3 granted later make 8. A result of 3 would mean the
    // failed batch was lost, and 13 that it was applied twice.
    EXPECT_EQ(ServerBalance("gem"), 8);
    EXPECT_TRUE(_ledgerServer->Store().FindEntity(Player(), "pc"));
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
    EXPECT_EQ(Net("gem"), 8);
}

// The backend applies a batch for good as soon as it arrives: the frame that records the batch as in
// flight must be committed and synced before, or a crash between the two would send the same
// amounts again under a new id.
TEST_F(PavroSyncTest, ABatchLeavesOnlyOnceTheFrameThatRecordedItIsCommittedAndSynced) {
    const TestSupport::TempFolder  folder("arcade-ledger-commit");
    const std::string              path = (folder.Path() / "prefs.db").string();
    auto                           store = std::make_shared<Engine::SqlitePreferencesStore>(path);
    // A second store on the same file sees what has been committed there, not the writes that the
    // first one still holds back.
    Engine::SqlitePreferencesStore reader(path);
    Engine::PlayerPrefs::UseStore(store);
    // What held at the moment of one commit: whether the batch record could be read from the file,
    // how many calls had been delivered, and whether the store had synced since the commit before.
    struct Commit {
        bool   inFlight;
        size_t delivered;
        bool   synced;
    };
    std::vector<Commit> commits;
    uint64_t            syncs = store->SyncCount();
    store->SetCommitObserver([&](uint64_t) {
        commits.push_back({reader.HasKey(PavroSystem::SyncInFlightKey), _transport->Delivered().size(),
                           store->SyncCount() > syncs});
        // Moving the mark on makes each commit answer for its own sync. Without this, one early
        // sync would make all later commits look synced.
        syncs = store->SyncCount();
    });
    const size_t deliveredBefore = _transport->Delivered().size();
    _ledger->GrantResources({{"gem", 5}});
    Engine::Runtime::Step(1.0f / 60.0f);  // a sync that was due from before is made here

    // Started inside a frame, as the game starts it.
    std::optional<Engine::Task<void>> sync;
    // The hook fills the optional once, so a single sync is started however often the hook runs.
    const auto                        starter = Engine::Runtime::AddHook(Engine::FramePhase::Input, [&] {
        if (!sync) {
            sync.emplace(_ledger->SyncAsync(true, false));
        }
    });
    Engine::Runtime::Step(1.0f / 60.0f);
    // The hook captures local variables by reference, so it is removed before the first ASSERT,
    // which may leave the function early.
    Engine::Runtime::RemoveHook(starter);
    ASSERT_TRUE(sync.has_value());
    TestSupport::Await(*sync);

    // The first commit that shows the record is the one that matters, since later ones may come
    // after the batch has left.
    const auto recorded =
        std::find_if(commits.begin(), commits.end(), [](const Commit& c) { return c.inFlight; });
    // Lists the commits in order for the failure message, for example "[true 3 true]" for a commit
    // with the record, three delivered calls and a sync.
    std::string seen;
    for (const Commit& c : commits) {
        seen += fmt::format("[{} {} {}]", c.inFlight, c.delivered, c.synced);
    }
    ASSERT_NE(recorded, commits.end()) << "the batch in flight was committed on its own frame: " << seen;
    // Had the batch left before its record was committed, the count would already be one higher
    // here.
    EXPECT_EQ(recorded->delivered, deliveredBefore) << "nothing had reached the backend yet";
    EXPECT_TRUE(recorded->synced);
    EXPECT_FALSE(commits.back().inFlight) << "the settlement is committed too";
    EXPECT_EQ(ServerBalance("gem"), 5);
    store->SetCommitObserver(nullptr);
    Engine::PlayerPrefs::UseStore(nullptr);
}

TEST_F(PavroSyncTest, LostAnswerIsNeitherLostNorAppliedTwice) {
    _ledger->GrantResources({{"gem", 5}});
    _transport->SetLoseAnswers(true);
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 5) << "the backend applied the batch";
    EXPECT_EQ(Net("gem"), 5);
    // The ledger cannot tell a lost answer from a lost request, so the batch has to stay recorded
    // as in flight.
    ASSERT_TRUE(_ledger->SyncInFlight());
    _transport->SetLoseAnswers(false);
    _ledger->GrantResources({{"gem", 1}});
    // The unsettled 5 has to be settled before the new 1 counts: 5 + 1 = 6. Sending the 5 again as
    // a new batch would give 11.
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 6);
    EXPECT_EQ(_ledger->BaseResources().At("gem"), 6);
    EXPECT_EQ(Net("gem"), 6);
    EXPECT_FALSE(_ledger->SyncInFlight());
}

TEST_F(PavroSyncTest, UnreadableAnswerKeepsTheDeltasUntilABatchIsSettled) {
    _ledger->GrantResources({{"gem", 5}});
    StepFrames(1);  // the deltas are written at the end of the frame
    const std::vector<std::string> before = SavedDeltas();
    _garbleAnswers = 1;
    Sync();
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "SyncAsync() failed: "));
    EXPECT_EQ(SavedDeltas(), before) << "the saved deltas match memory";
    EXPECT_EQ(Net("gem"), 5);
    Sync(false);
    // If the backend had already taken the batch when its answer was garbled, the second attempt
    // must not raise the balance to 10.
    EXPECT_EQ(ServerBalance("gem"), 5);
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
}

TEST_F(PavroSyncTest, LockIsReleasedAfterEveryFailure) {
    _ledger->GrantResources({{"gem", 1}});
    _transport->SetOffline(true);
    // These syncs are unforced on purpose. A lock left behind by an offline, garbled or failed
    // call would make the next one return with "already in progress" instead of waiting.
    Sync(false);
    _transport->SetOffline(false);
    _garbleAnswers = 1;
    Sync(false);
    _transport->FailNext(1);
    Sync(false);
    Sync(false);
    EXPECT_FALSE(_logger->Contains(LogSeverity::Info, "already in progress"));
    EXPECT_EQ(ServerBalance("gem"), 1);
}

TEST_F(PavroSyncTest, SyncWritesTheStateBeforeAndAfterToTheDebugLog) {
    // Captures the engine's own log, which is separate from _logger, and has to exist before the
    // sync writes to it.
    Engine::LogCapture log;
    _ledger->GrantResources({{"gem", 2}});
    Sync();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "previousState"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "newState"));
    // Unlike a request, the logged state also lists the resources that stand at 0.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Info, R"("resources":{"cash_map01":0,"gem":2,"player_coin":0})"));
}

TEST_F(PavroSyncTest, RefreshShowsTheBackendStateWithThePendingDeltasOnTop) {
    Create({Creation("synced", "machine"), Creation("doomed", "machine")});
    Sync();
    Create({Creation("pending", "machine")});
    Await(_ledger->ConsumeEntitiesAsync({"doomed"}));
    Await(_ledger->SetEntityLevelAsync("synced", 2));
    _ledger->GrantResources({{"gem", 5}});
    _ledgerServer->Currencies()->Apply(Player(), {{"gem", 100}});  // a reward paid on the backend
    StepFrames(1);  // the deltas are written at the end of the frame
    const std::vector<std::string> before = SavedDeltas();
    Await(_ledger->RefreshAsync());
    // The ledger learns of the 100 through the refresh, while its own 5 is still an unsent delta,
    // so the net is 100 + 5.
    EXPECT_EQ(Net("gem"), 105);
    EXPECT_TRUE(_ledger->PavroEntitiesData().ContainsKey("pending"));
    // The removal and the level set have not been sent, so the backend still holds "doomed", and
    // "synced" at level 0. These checks pass because the deltas are laid over what it returned.
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("doomed"));
    EXPECT_EQ(Level("synced"), 2);
    EXPECT_EQ(SavedDeltas(), before) << "a refresh removes no delta";
}

TEST_F(PavroSyncTest, RefreshSettlesAnUnsettledBatchFirstSoNothingCountsTwice) {
    _ledger->GrantResources({{"gem", 5}});
    _transport->SetLoseAnswers(true);
    Sync();
    _transport->SetLoseAnswers(false);
    // The backend's balance already contains the 5, and so does the local delta. Adding them
    // without settling the batch first would show 10.
    Await(_ledger->RefreshAsync());
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(ServerBalance("gem"), 5);
    EXPECT_FALSE(_ledger->SyncInFlight());
}

TEST_F(PavroSyncTest, FailedRefreshKeepsTheStateAndFreesTheLock) {
    _ledger->GrantResources({{"gem", 5}});
    _transport->SetOffline(true);
    Await(_ledger->RefreshAsync());
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "RefreshAsync() failed: "));
    EXPECT_EQ(Net("gem"), 5);
    _transport->SetOffline(false);
    // An unforced sync gets through only if the failed refresh gave back the lock.
    Sync(false);
    EXPECT_EQ(ServerBalance("gem"), 5);
}

// --- Start-up and restarts -----------------------------------------------------------------------

TEST_F(PavroSyncTest, DeltasSurviveARestart) {
    _ledger->GrantResources({{"gem", 4}, {"cash_map01", 50}});
    Create({Creation("pc", "machine"), Creation("gone", "free")});
    Sync();
    Await(_ledger->UpgradeEntityAsync("pc"));
    Await(_ledger->ConsumeEntitiesAsync({"gone"}));
    Create({Creation("new", "free", 2)});
    _ledger->ConsumeResources({{"gem", 1}});
    // At this point the work not yet sent is a level set, a removal, a creation, 1 gem and 10
    // cash. The restarted ledger must lay all of it over the backend's state: 4 - 1 = 3 gems and
    // 50 - 10 = 40 cash.
    Restart();
    EXPECT_EQ(Net("gem"), 3);
    EXPECT_EQ(Net("cash_map01"), 40);
    EXPECT_EQ(Level("pc"), 1);
    EXPECT_EQ(Level("new"), 2);
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("gone"));
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 3);
    EXPECT_EQ(ServerBalance("cash_map01"), 40);
    EXPECT_FALSE(_ledgerServer->Store().FindEntity(Player(), "gone"));
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "new")->Level, 2);
}

TEST_F(PavroSyncTest, RestartAfterALostAnswerSettlesTheBatchOnce) {
    _ledger->GrantResources({{"gem", 5}});
    _transport->SetLoseAnswers(true);
    Sync();
    _transport->SetLoseAnswers(false);
    // The restart itself has to settle the recorded batch, as the record is expected to be gone
    // before any further sync. Counting both the backend's 5 and the saved delta would show 10.
    Restart();
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(ServerBalance("gem"), 5);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PavroSystem::SyncInFlightKey));
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 5);
}

TEST_F(PavroSyncTest, NewAccountStartsWithoutTheDeltasAnotherLeftOnTheDevice) {
    _ledger->GrantResources({{"gem", 5}});
    _ledger->PartiallyConsumeResources("pay", {{"gem", 1}});
    Engine::PlayerPrefs::SetString(PavroSystem::EntitiesCurrentlyUpgradingKey, R"(["pc"])");
    // Another device id makes the restart sign in as a different account, while the preferences
    // written above stay on the device.
    _device = "device-2";
    Restart();
    EXPECT_EQ(Net("gem"), 0);
    EXPECT_EQ(_ledger->PartialTransactions().Count(), 0);
    // The list of running upgrades is not cleared with the deltas and partial transactions: it
    // stays exactly as it was written.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntitiesCurrentlyUpgradingKey), R"(["pc"])");
}

TEST_F(PavroSyncTest, InitialisationNeedsTheBackendAndTheKitProgressions) {
    auto never = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
        [](std::shared_ptr<MetaKit::BackendClient>) -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
            co_return nullptr;
        });
    auto backend =
        std::make_shared<MetaKit::BackendSystem>(_logger, _client, never, nullptr);  // not signed in
    auto               ledger = std::make_shared<PavroSystem>(backend, _progressions, nullptr, _logger);
    Engine::Task<void> init = ledger->InitializeAsync();
    // The precondition is checked before anything is awaited, so the task has already faulted
    // without a frame being stepped.
    ASSERT_TRUE(init.IsFaulted());
    try {
        init.Result();
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(),
                     "PavroSystem Initialize Failed: BackendSystem and ProgressionSystem must be "
                     "initialized before PavroSystem.");
    }
    Engine::Task<void> failed = ledger->InitializeFailedAsync(*_logger, init.Exception());
    EXPECT_TRUE(failed.IsFaulted());
    // The prefix appears twice because the failure handler puts its own in front of the
    // exception's message, which begins with the same words.
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "PavroSystem Initialize Failed: PavroSystem Initialize Failed: "));
    EXPECT_FALSE(ledger->IsInitialized());
}

TEST_F(PavroSyncTest, InitialisationThatFailedOfflineRunsAgainOnceOnline) {
    StopClient();
    StartClient(false);
    _transport->SetOffline(true);
    Engine::Task<void> init = _ledger->InitializeAsync();
    StepUntilDone(init);
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_FALSE(_ledger->IsInitialized());
    _transport->SetOffline(false);
    // The second attempt runs on the same ledger object, so a failed start must not leave it in a
    // state that blocks or doubles the next one.
    Await(_ledger->InitializeAsync());
    EXPECT_TRUE(_ledger->IsInitialized());
    // The three resources are gem, cash_map01 and player_coin.
    EXPECT_EQ(_ledger->Resources().Count(), 3);
    EXPECT_EQ(_ledger->EntityDefinitions().At("machine")->Id, "machine");
    EXPECT_EQ(_ledger->PredefinedEntityInstances().At("zone_01").EntityId, "zone_01");
}

TEST_F(PavroSyncTest, InitialStateAnnouncesEveryEntityCreated) {
    Create({Creation("pc", "machine", 1)});
    Sync();
    StopClient();
    StartClient(false);
    std::vector<std::string> created;
    // The announcements are made during initialisation, so the client is started without it and
    // the subscription comes first.
    _ledger->SubscribeToEntityChanges(
        "pc", [&created](const std::shared_ptr<PavroEntityData>& record, EntityChangeType flags) {
            // The flags are compared as a whole, so a creation announced together with another
            // change would not be counted.
            if (flags == EntityChangeType::Created) {
                created.push_back(record->EntityId);
            }
        });
    Await(_ledger->InitializeAsync());
    EXPECT_EQ(created, (std::vector<std::string>{"pc"}));
    EXPECT_EQ(_ledger->PavroProgressions().Count(), 1);
    EXPECT_FALSE(_ledger->PavroProgressions().At("layer_01").Unlocked);
}

}  // namespace
}  // namespace LedgerTests
