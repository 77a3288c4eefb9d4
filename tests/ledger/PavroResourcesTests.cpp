/*
 * Exercises the ledger's currency arithmetic through its public calls: grants, spends,
 * reservations under a transaction id, and what a restart reads back from the preferences. A
 * shortage is refused with a logged error and no exception, whereas an unknown currency throws.
 * Deltas reach the preferences at the end of a frame, so tests that plant their own saved text
 * step a frame first and then restart. The later tests cover subscribers to balance changes:
 * failure of one, and how a subscription ends.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/backend/JsonFields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;

class PavroResourcesTest : public LedgerFixture {};

TEST_F(PavroResourcesTest, NetBalanceIsBasePlusDeltaLessReservations) {
    SetServerBalance("gem", 100);
    // Setting the server balance changes the backend alone; the refresh brings it into the
    // ledger's base.
    Await(_ledger->RefreshAsync());
    _ledger->ConsumeResources({{"gem", 30}});
    _ledger->PartiallyConsumeResources("a", {{"gem", 20}});
    _ledger->PartiallyConsumeResources("b", {{"gem", 5}});
    // 100 - 30 - 20 - 5 = 45. The spend goes into the delta, while the reservations stay out of
    // both base and delta, which the next two checks show.
    EXPECT_EQ(Net("gem"), 45);
    EXPECT_EQ(_ledger->BaseResources().At("gem"), 100);
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), -30);
}

TEST_F(PavroResourcesTest, GrantOfAnEmptyTableDoesNothingButAZeroEntryStillNotifies) {
    int calls = 0;
    _ledger->SubscribeToResourcesChanges([&calls](PavroSystem&) { ++calls; });
    // With the key gone, its presence later tells that a write took place, whatever the values.
    Engine::PlayerPrefs::DeleteKey(PavroSystem::ResourcesDeltaKey);
    _ledger->GrantResources({});
    EXPECT_EQ(calls, 0);
    StepFrames(1);  // the deltas are written at the end of the frame
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PavroSystem::ResourcesDeltaKey));
    _ledger->GrantResources({{"gem", 0}});
    EXPECT_EQ(calls, 1);
    StepFrames(1);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(PavroSystem::ResourcesDeltaKey));
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 0);
}

TEST_F(PavroResourcesTest, GrantAnnouncesEachAmountBeforeTheBalancesChange) {
    std::vector<int64_t> seen;
    // Packs the amount and the balance seen by the handler into one number. A grant of 5 gives 5 *
    // 1000 + 0 = 5000; had the balance moved first, it would be 5005.
    _ledger->OnResourceCollected.Subscribe(
        [this, &seen](const std::string& id, int64_t amount) { seen.push_back(amount * 1000 + Net(id)); });
    _ledger->GrantResources({{"gem", 5}, {"player_coin", 2}});
    EXPECT_EQ(seen, (std::vector<int64_t>{5000, 2000}));
    EXPECT_EQ(Net("gem"), 5);
    StepFrames(1);  // the deltas are written at the end of the frame
    // The saved table lists a currency even when its delta is 0, and the ids come out in
    // alphabetical order.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::ResourcesDeltaKey),
              R"({"cash_map01":0,"gem":5,"player_coin":2})");
}

TEST_F(PavroResourcesTest, NegativeGrantCannotOverdraw) {
    _ledger->GrantResources({{"gem", 5}});
    // The gem entry would end at 5 - 6 = -1, so the coin entry, which is fine by itself, must not
    // be applied either.
    _ledger->GrantResources({{"player_coin", 3}, {"gem", -6}});
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "Not enough resources to grant -6 gem, whole grant cancelled."));
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_EQ(Net("player_coin"), 0);
    // Taking exactly what is there is allowed: 5 - 5 = 0 is not an overdraft.
    _ledger->GrantResources({{"gem", -5}});
    EXPECT_EQ(Net("gem"), 0);
}

TEST_F(PavroResourcesTest, UnknownResourceIdFailsBeforeAnythingChanges) {
    const std::string saved = Engine::PlayerPrefs::GetString(PavroSystem::ResourcesDeltaKey);
    EXPECT_THROW(_ledger->GrantResources({{"gem", 5}, {"gold", 1}}), Engine::KeyNotFoundException);
    // A spend of 0 gem is affordable, so the exception can come only from the unknown id and not
    // from a shortage.
    EXPECT_THROW(_ledger->ConsumeResources({{"gem", 0}, {"gold", 1}}), Engine::KeyNotFoundException);
    EXPECT_THROW(_ledger->PartiallyConsumeResources("t", {{"gold", 1}}), Engine::KeyNotFoundException);
    EXPECT_THROW((void)_ledger->HaveEnoughResources({{"gold", 1}}), Engine::KeyNotFoundException);
    // The first grant held a valid 5 gem; a balance of 0 shows that the ids are checked before an
    // entry is applied.
    EXPECT_EQ(Net("gem"), 0);
    EXPECT_EQ(_ledger->PartialTransactions().Count(), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::ResourcesDeltaKey), saved);
}

TEST_F(PavroResourcesTest, SpendingIsAllOrNothing) {
    _ledger->GrantResources({{"gem", 5}, {"player_coin", 1}});
    std::vector<std::string> spent;
    _ledger->OnResourceSpent.Subscribe([&spent](const std::string& id, int64_t) { spent.push_back(id); });
    // 5 gem are covered but 2 coins are not, with 1 held. Nothing may be announced as spent before
    // the whole table has been checked.
    _ledger->ConsumeResources({{"gem", 5}, {"player_coin", 2}});
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error, "Not enough resources to consume 2 player_coin, whole consumption cancelled."));
    EXPECT_EQ(Net("gem"), 5);
    EXPECT_TRUE(spent.empty());
    _ledger->ConsumeResources({{"gem", 5}, {"player_coin", 0}});
    EXPECT_EQ(spent, (std::vector<std::string>{"gem", "player_coin"})) << "a 0 entry is still announced";
    EXPECT_EQ(Net("gem"), 0);
}

TEST_F(PavroResourcesTest, ReservationsLowerTheBalanceAtOnceAndSettleEitherWay) {
    _ledger->GrantResources({{"gem", 10}});
    _ledger->PartiallyConsumeResources("pay", {{"gem", 3}});
    // A second reservation under the same id adds to the first: 3 + 4 = 7, which leaves 10 - 7 = 3
    // net.
    _ledger->PartiallyConsumeResources("pay", {{"gem", 4}});
    EXPECT_EQ(Net("gem"), 3);
    EXPECT_EQ(_ledger->GetPartialConsumption("pay")->At("gem"), 7);
    // Refused, because spends are measured against the net 3 and not against the delta of 10.
    _ledger->ConsumeResources({{"gem", 4}});
    EXPECT_EQ(Net("gem"), 3) << "the reservation already holds what base and delta would cover";

    // Settling with true turns the reservation into a spend: the delta falls from 10 to 3 as the 7
    // reserved disappear, so the net stays at 3.
    _ledger->SettlePartialConsumption("pay", true);
    EXPECT_EQ(Net("gem"), 3);
    EXPECT_EQ(_ledger->ResourcesDelta().At("gem"), 3);
    EXPECT_EQ(_ledger->GetPartialConsumption("pay"), nullptr);

    _ledger->PartiallyConsumeResources("walk-away", {{"gem", 2}});
    // Settling with false drops the reservation and leaves the delta alone: net goes from 1 back
    // to 3.
    _ledger->SettlePartialConsumption("walk-away", false);
    EXPECT_EQ(Net("gem"), 3);
    StepFrames(1);  // the deltas are written at the end of the frame
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::PartialConsumptionsKey), "{}");

    _ledger->SettlePartialConsumption("never", true);
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Error, "No partial consumption with transaction id [never] found."));
}

TEST_F(PavroResourcesTest, ReservationBeyondTheBalanceIsRefused) {
    _ledger->GrantResources({{"gem", 2}});
    // 3 exceeds the 2 held. A refused reservation leaves no entry behind, so the lookup gives null
    // and not an empty table.
    _ledger->PartiallyConsumeResources("pay", {{"gem", 3}});
    EXPECT_EQ(_ledger->GetPartialConsumption("pay"), nullptr);
    EXPECT_EQ(Net("gem"), 2);
}

TEST_F(PavroResourcesTest, ReservationsSurviveARestart) {
    _ledger->GrantResources({{"cash_map01", 50}});
    _ledger->PartiallyConsumeResources("ground_payment_label.transaction.Upgrade.pc", {{"cash_map01", 20}});
    Restart();
    EXPECT_EQ(_ledger->GetPartialConsumption("ground_payment_label.transaction.Upgrade.pc")->At("cash_map01"),
              20);
    EXPECT_EQ(Net("cash_map01"), 30);
}

TEST_F(PavroResourcesTest, ASavedReservationNoPriceCanHoldIsReleasedAtRestartWithAWarning) {
    // Reserving more than 32 bits or nothing at all is nothing a price asks for: a damaged save.
    _ledger->GrantResources({{"cash_map01", 50}});
    _ledger->PartiallyConsumeResources("kept", {{"cash_map01", 20}});
    // Lets the pending write happen now, so that it cannot replace the text planted below.
    StepFrames(1);
    Engine::PlayerPrefs::SetString(
        PavroSystem::PartialConsumptionsKey,
        R"({"kept": {"cash_map01": 20}, "huge": {"cash_map01": 5000000000}, "negative": {"cash_map01": -5}})");
    Restart();
    EXPECT_EQ(_ledger->GetPartialConsumption("kept")->At("cash_map01"), 20);
    EXPECT_EQ(_ledger->GetPartialConsumption("huge"), nullptr);
    EXPECT_EQ(_ledger->GetPartialConsumption("negative"), nullptr);
    // 50 - 20 = 30: the two dropped entries no longer count against the balance, while the valid
    // one beside them does.
    EXPECT_EQ(Net("cash_map01"), 30);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "the saved \"pavro-partial-consumptions\" reserves "
                                                        "5000000000 cash_map01 under [huge]"));
}

TEST_F(PavroResourcesTest, ASavedDeltaPast2To53IsDroppedAtRestartWithAWarningAndTheOthersKept) {
    // No play earns or spends 2^53 between two syncs; summed with the balance such a delta could
    // pass 64 bits.
    _ledger->GrantResources({{"gem", 7}});
    StepFrames(1);
    // The coin value is one past the lower bound of -2^53. The cash value still fits 64 bits but
    // lies 807 below their maximum, so adding a balance of 808 would overflow.
    Engine::PlayerPrefs::SetString(
        PavroSystem::ResourcesDeltaKey,
        R"({"gem": 7, "cash_map01": 9223372036854775000, "player_coin": -9007199254740993})");
    Restart();
    EXPECT_EQ(Net("gem"), 7);
    EXPECT_EQ(Net("cash_map01"), 0);
    EXPECT_EQ(Net("player_coin"), 0);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning,
                                  "the saved \"pavro-resources-delta\" holds 9223372036854775000 cash_map01, "
                                  "outside -9007199254740992 to 9007199254740992; that delta is dropped."));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "holds -9007199254740993 player_coin"));
    // The dropped deltas must not reach the backend either; the kept 7 gem are sent as usual.
    Sync();
    EXPECT_EQ(ServerBalance("gem"), 7);
    EXPECT_EQ(ServerBalance("cash_map01"), 0);
}

TEST_F(PavroResourcesTest, AnUnreadableSavedDeltaStopsTheLedgerWithAnErrorNamingTheKey) {
    // Guessing would lose or make money: the ledger refuses, and says which preference to mend.
    _ledger->GrantResources({{"gem", 7}});
    StepFrames(1);
    Engine::PlayerPrefs::SetString(PavroSystem::ResourcesDeltaKey, "{not json");
    StopClient();
    // Initialisation is called by hand here so that its exception can be caught and its text
    // examined.
    _world.SignIn(false);
    try {
        TestSupport::Await(_world.ledger->InitializeAsync());
        FAIL() << "the ledger started on an unreadable delta";
    } catch (const MetaKit::JsonException& error) {
        EXPECT_NE(std::string(error.what()).find("the saved \"pavro-resources-delta\" cannot be read: "),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(PavroResourcesTest, FailingResourceHandlerIsLoggedAndTheNextStillRuns) {
    bool second = false;
    _ledger->SubscribeToResourcesChanges(
        [](PavroSystem&) { throw Engine::InvalidOperationException("boom"); });
    // Subscribed after the throwing handler, so it runs only if the exception is caught per
    // handler and not around the whole round.
    _ledger->SubscribeToResourcesChanges([&second](PavroSystem&) { second = true; });
    _ledger->GrantResources({{"gem", 1}});
    EXPECT_TRUE(second);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "Exception thrown while invoking ResourceChange subscriber action ["));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "] - boom - Engine::InvalidOperationException"));
}

TEST_F(PavroResourcesTest, ResourceHandlersEndWithTheirOwnerOrToken) {
    int  calls = 0;
    auto owner = std::make_shared<int>(0);
    // Passing an owner ties the handler to that object's lifetime. The ledger must not keep the
    // owner alive, or the reset below would not end the subscription.
    _ledger->SubscribeToResourcesChanges([&calls](PavroSystem&) { ++calls; }, owner);
    // This handler adds 10 where the other adds 1, so the sum tells which ones ran: 11 means both,
    // and a later 12 or 21 would name the one left behind.
    const Engine::SignalToken token =
        _ledger->SubscribeToResourcesChanges([&calls](PavroSystem&) { calls += 10; });
    _ledger->GrantResources({{"gem", 1}});
    EXPECT_EQ(calls, 11);
    owner.reset();
    EXPECT_TRUE(_ledger->UnsubscribeFromResourcesChanges(token));
    _ledger->GrantResources({{"gem", 1}});
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace LedgerTests
