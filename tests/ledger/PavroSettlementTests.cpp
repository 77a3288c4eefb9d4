/*
 * Follows a batch of pending changes from sending to settlement and checks what remains when the
 * backend refuses it, the answer is lost or the process dies between two writes. The tests record
 * changes, alter the backend's balance or the transport, synchronise, and then compare deltas, net
 * balances, saved keys and the backend's store. A batch without an answer stays in flight until a
 * later synchronisation, refresh or restart settles it. The closing tests cover a pending creation
 * of a retired type and the moment at which deltas are saved.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferencesStore.h"
#include "platform/engine/Runtime.h"
#include "platform/kit/core/MemoryLogger.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;

// The device's preferences over another store, failing every write from the armed one on, as a
// process that dies there would leave them.
class DyingPreferencesStore final : public Engine::IPreferencesStore {
public:
    explicit DyingPreferencesStore(std::shared_ptr<Engine::IPreferencesStore> inner)
        : _inner(std::move(inner)) {}

    // Writes from the `n`th on (1 is the next) fail; none disarms.
    void FailFromWrite(std::optional<int> n) {
        // The count restarts on arming, so writes made earlier do not bring the failure nearer.
        _writes = 0;
        _failFrom = n;
    }
    bool Died() const { return _failFrom && _writes >= *_failFrom; }

    void Set(std::string_view key, Engine::PreferenceValue value) override {
        // Must come before the inner call: a write that fails may leave no trace in the wrapped
        // store.
        Write();
        _inner->Set(key, std::move(value));
    }
    // Reads are passed on uncounted and keep working after the failure point.
    std::optional<Engine::PreferenceValue> Get(std::string_view key) const override {
        return _inner->Get(key);
    }
    bool HasKey(std::string_view key) const override { return _inner->HasKey(key); }
    void DeleteKey(std::string_view key) override {
        Write();
        _inner->DeleteKey(key);
    }
    void DeleteAll() override {
        Write();
        _inner->DeleteAll();
    }
    std::vector<std::string> Keys() const override { return _inner->Keys(); }

private:
    // Counts the attempt, then throws once the armed number is reached. With n = 3, two writes
    // pass, the third throws, and so do later ones until the store is armed anew or disarmed.
    void Write() {
        ++_writes;
        if (_failFrom && _writes >= *_failFrom) {
            throw std::runtime_error("the process died here");
        }
    }

    std::shared_ptr<Engine::IPreferencesStore> _inner;
    std::optional<int>                         _failFrom;
    int                                        _writes = 0;
};

class PavroSettlementTest : public LedgerFixture {
protected:
    // The backend takes `gem` down to `balance` itself (a purchase paid on the server), so a batch
    // spending more than that is refused.
    void SpendOnTheBackend(int64_t balance) { SetServerBalance("gem", balance); }
};

TEST_F(PavroSettlementTest, RefusedBatchIsDroppedTheStateIsReadAndLaterGrantsSync) {
    SetServerBalance("gem", 10);
    Await(_ledger->RefreshAsync());
    // The creation and the cash grant could be accepted by themselves; they share the batch to
    // show that a refusal drops it whole.
    Create({Creation("pc", "machine")});
    _ledger->ConsumeResources({{"gem", 8}});
    _ledger->GrantResources({{"cash_map01", 7}});
    // The ledger still believes in 10 gem and has spent 8. The backend now holds 5, and 5 - 8 = -3
    // makes it refuse.
    SpendOnTheBackend(5);

    Sync();
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "SyncAsync() refused: the backend refused the batch"));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, R"("resources_grants":{"cash_map01":7,"gem":-8})"))
        << "the error names what the batch held";
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "the balance of [gem] would fall below zero"));
    EXPECT_FALSE(_ledger->SyncInFlight());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PavroSystem::SyncInFlightKey));
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
    EXPECT_EQ(_ledger->ResourcesDelta().At("cash_map01"), 0);
    EXPECT_TRUE(_ledger->EntityCreationsDeltas().empty());
    EXPECT_EQ(Net("gem"), 5) << "the backend's state, read in place of an answer";
    EXPECT_EQ(Net("cash_map01"), 0);
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("pc")) << "the backend never made it";

    // The ledger must be usable after a refusal: 5 + 3 = 8 on both sides.
    _ledger->GrantResources({{"gem", 3}});
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 8);
    EXPECT_EQ(Net("gem"), 8);
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
}

TEST_F(PavroSettlementTest, WhatWasRecordedWhileARefusedBatchWasAwayStaysPending) {
    SetServerBalance("gem", 10);
    Await(_ledger->RefreshAsync());
    _ledger->ConsumeResources({{"gem", 8}});
    SpendOnTheBackend(5);
    _transport->SetStalled(true);
    Engine::Task<void> sync = _ledger->SyncAsync(true, false);
    // Gives the batch time to leave. What is recorded from here on is not part of it and must
    // outlive its refusal.
    StepFrames(2);
    _ledger->GrantResources({{"player_coin", 4}});
    Create({Creation("later", "free", 1)});
    _transport->SetStalled(false);
    Await(std::move(sync));

    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
    EXPECT_EQ(_ledger->ResourcesDelta().At("player_coin"), 4);
    ASSERT_EQ(_ledger->EntityCreationsDeltas().size(), 1u);
    // The refused spend is gone, and the net is the backend's 5 again.
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(Net("player_coin"), 4);
    EXPECT_EQ(Level("later"), 1);
    Sync();
    EXPECT_EQ(ServerBalance("player_coin"), 4);
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "later")->Level, 1);
}

TEST_F(PavroSettlementTest, ARefreshDropsARefusedBatchInFlightAndReadsTheState) {
    SetServerBalance("gem", 10);
    Await(_ledger->RefreshAsync());
    _ledger->ConsumeResources({{"gem", 8}});
    _transport->SetOffline(true);
    // Sent while offline, the batch gets no answer and stays in flight, which the assertion below
    // relies on.
    Sync();
    _transport->SetOffline(false);
    ASSERT_TRUE(_ledger->SyncInFlight());
    SpendOnTheBackend(5);
    // The refresh has to settle the batch in flight before it reads the state, otherwise the 8 gem
    // would still be deducted from the 5 it reads.
    Await(_ledger->RefreshAsync());
    EXPECT_FALSE(_ledger->SyncInFlight());
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(ServerBalance("gem"), 5);
}

TEST_F(PavroSettlementTest, ARestartWithARefusedBatchInFlightInitialisesOnTheBackendState) {
    SetServerBalance("gem", 10);
    Await(_ledger->RefreshAsync());
    Create({Creation("pc", "machine")});
    // Synchronised separately, so that pc is already on the backend and is not lost with the batch
    // refused later.
    Sync();
    _ledger->ConsumeResources({{"gem", 8}});
    _transport->SetOffline(true);
    Sync();
    _transport->SetOffline(false);
    ASSERT_TRUE(Engine::PlayerPrefs::HasKey(PavroSystem::SyncInFlightKey));
    SpendOnTheBackend(5);

    // The second run starts from what the first one saved, and so shows that the refused batch
    // does not come back.
    for (int run = 0; run < 2; ++run) {
        Restart();
        ASSERT_TRUE(_ledger->IsInitialized()) << "run " << run;
        EXPECT_FALSE(_ledger->SyncInFlight());
        EXPECT_EQ(Net("gem"), 5);
        EXPECT_EQ(Level("pc"), 0);
    }
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "SyncAsync() refused"));
    _ledger->GrantResources({{"gem", 1}});
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 6);
}

TEST_F(PavroSettlementTest, ALostAnswerIsStillSentAgainAndARefusalIsNot) {
    _ledger->GrantResources({{"gem", 5}});
    _transport->SetLoseAnswers(true);
    Sync();
    _transport->SetLoseAnswers(false);
    EXPECT_TRUE(_ledger->SyncInFlight()) << "no answer came: the outcome is unknown";
    // The difference of one call shows that the batch really goes out again.
    const int calls = _syncCalls;
    Sync();
    EXPECT_EQ(_syncCalls, calls + 1);
    // 5 and not 10: the resent batch is counted once, even though the backend may have taken it
    // the first time.
    EXPECT_EQ(ServerBalance("gem"), 5);
    EXPECT_FALSE(_ledger->SyncInFlight());
}

TEST_F(PavroSettlementTest, ACrashAnywhereInTheSettlementNeitherLosesNorDoublesADelta) {
    // Wraps the store in use, so whatever was written before the simulated death is what the
    // restart reads back.
    const std::shared_ptr<DyingPreferencesStore> store =
        std::make_shared<DyingPreferencesStore>(Engine::PlayerPrefs::ActiveStore());
    Engine::PlayerPrefs::UseStore(store);
    Create({Creation("pc", "machine")});
    Sync();
    int64_t expected = 0;
    // Each round dies at a later write of an accepted settlement: the settlement record, the delta
    // keys, the batch's deletion, the record's deletion; the last round dies after all of them.
    for (int failAt = 1; failAt <= 8; ++failAt) {
        SCOPED_TRACE(failAt);
        _ledger->GrantResources({{"gem", 5}});
        // Levels alternate 1, 2, 1, 2 from a start at 0, so the level changes in each round and a
        // lost level set would show.
        Await(_ledger->SetEntityLevelAsync("pc", failAt % 2 == 0 ? 2 : 1));
        expected += 5;
        _transport->SetStalled(true);
        Engine::Task<void> sync = _ledger->SyncAsync(true, false);
        StepFrames(2);
        // Armed after the batch has left and before the answer is let through, so the count begins
        // with the writes of the settlement and not with those of sending.
        store->FailFromWrite(failAt);
        _transport->SetStalled(false);
        Await(std::move(sync));
        // Disarmed before the restart, which must be able to write in order to finish the
        // settlement.
        store->FailFromWrite(std::nullopt);
        // Grows by 5 a round, for example 15 after the third. A batch taken twice would give 20
        // there, and a lost one 10.
        EXPECT_EQ(ServerBalance("gem"), expected) << "the backend took the batch once";

        Restart();
        EXPECT_EQ(Net("gem"), expected) << "after the restart";
        EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0) << "the batch was not subtracted twice";
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PavroSystem::SyncSettlementKey));
        Sync();
        EXPECT_EQ(ServerBalance("gem"), expected) << "nor sent again";
        EXPECT_EQ(Net("gem"), expected);
        EXPECT_EQ(Level("pc"), failAt % 2 == 0 ? 2 : 1);
    }
}

TEST_F(PavroSettlementTest, PendingCreationsOfATypeNoLongerConfiguredAreDroppedWithAWarning) {
    _ledger->GrantResources({{"gem", 2}});
    Create({Creation("kept", "free", 1)});
    StepFrames(1);
    std::string creations = Engine::PlayerPrefs::GetString(PavroSystem::EntityCreationsDeltaKey);
    // Inserts ahead of the closing bracket. The leading comma needs an entry before it, which the
    // creation of "kept" provides.
    creations.insert(
        creations.size() - 1,
        R"(,{"entity_id":"old","entity_type":"retired","initial_level":0,"additional_properties":{}})");
    Engine::PlayerPrefs::SetString(PavroSystem::EntityCreationsDeltaKey, creations);

    Restart();
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning,
                                  "the pending creation of [old] is of the entity type [retired], which the "
                                  "configuration no longer defines"));
    // Dropping the retired entry must leave its neighbour in the list.
    ASSERT_EQ(_ledger->EntityCreationsDeltas().size(), 1u);
    Sync();
    // Had the retired creation been sent, the whole batch could have been refused, and the 2 gem
    // with it.
    EXPECT_FALSE(_logger->Contains(LogSeverity::Error, "SyncAsync() refused"));
    EXPECT_EQ(ServerBalance("gem"), 2);
    EXPECT_TRUE(_ledgerServer->Store().FindEntity(Player(), "kept"));
}

TEST_F(PavroSettlementTest, OperationsWriteTheirDeltasOnceAtTheEndOfTheFrame) {
    Create({Creation("pc", "machine")});
    StepFrames(1);
    const std::string before = Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey);
    Await(_ledger->SetEntityLevelAsync("pc", 1));
    Await(_ledger->SetEntityLevelAsync("pc", 2));
    _ledger->GrantResources({{"gem", 4}});
    // Still the old text: two level changes have been made, but the frame has not ended.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), before);
    StepFrames(1);
    // The table holds one level per entity, so the later 2 replaces the 1 and the step in between
    // is not saved.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), R"({"pc":2})");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::ResourcesDeltaKey),
              R"({"cash_map01":0,"gem":4,"player_coin":0})");
}

}  // namespace
}  // namespace LedgerTests
