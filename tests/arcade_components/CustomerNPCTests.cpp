/*
 * Runs a customer through its loop of choosing a stand, taking items, queueing at a counter,
 * paying and going home, and checks what it leaves behind at both places. The fixture builds the
 * stand and the counter, and the tests step the scene until the customer reaches a given state or
 * number of exchanges. Stand and counter need to exist before the customer is made, since it looks
 * its targets up from its config when it starts. Tests that build several shops in a row destroy
 * the old objects and clear the entity manager before reusing the ids. The opening test covers
 * only the parsing of the config.
 */
#include "arcade_components/characters/CustomerNPC.h"
#include "arcade_components/characters/ExchangeNPCConfig.h"
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/grid/Grid3D.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/kit/backend/Json.h"
#include "tests/arcade_components/NPCFixture.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::CustomerNPC;
using TembuPavro::Arcade::ExchangeNPCConfig;
using TembuPavro::Arcade::ResourceExchangerCheckoutCounter;
using TembuPavro::Arcade::ResourceStand;
using State = CustomerNPC::NPCState;

// Spaces around an id are trimmed, but the gap between two commas stays as an empty id, so " c1
// ,c2,, c3" gives four entries. A list missing from the JSON gives no entries at all, not one
// empty one.
TEST(ExchangeNPCConfigTest, ReadsItsMembersAndSplitsTheTargetListsAtEveryComma) {
    const auto config = MetaKit::Json::Parse<ExchangeNPCConfig>(
        R"({"target_exchanger_ids": " c1 ,c2,, c3", "target_stands_ids": "s1",
            "levels": [{"speed": 2.5, "idle_time_min": 1, "idle_time_max": 3,
                        "exchange_requirement": {"min": 2, "max": 4}}]})");
    EXPECT_EQ(config.TargetExchangerIds(), (std::vector<std::string>{"c1", "c2", "", "c3"}));
    EXPECT_EQ(config.TargetStandsIds(), (std::vector<std::string>{"s1"}));
    ASSERT_EQ(config.Levels.size(), 1u);
    EXPECT_FLOAT_EQ(config.Levels[0].Speed, 2.5f);
    EXPECT_FLOAT_EQ(config.Levels[0].IdleTimeMin, 1);
    EXPECT_FLOAT_EQ(config.Levels[0].IdleTimeMax, 3);
    EXPECT_EQ(config.Levels[0].ExchangeRequirment.Min, 2);
    EXPECT_EQ(config.Levels[0].ExchangeRequirment.Max, 4);
    EXPECT_TRUE(MetaKit::Json::Parse<ExchangeNPCConfig>("{}").TargetStandsIds().empty());
}

// Holds the shop of the current test. Both pointers only refer to scene objects and are
// overwritten by the next MakeShop, so a test that calls it again must destroy the earlier pair
// first.
class CustomerNPCTest : public FrameworkTests::NPCFixture {
protected:
    // A stand and a counter, both built, the stand stocked well.
    void MakeShop(int64_t stock = 100) {
        // Both are made at their default level, which counts as built. A stock of 0 leaves the
        // customer waiting at the stand until the test adds gems.
        stand = MakeStand("stand_01");
        counter = MakeCounter("counter_01");
        stand->AddResources({{"gem", stock}});
    }

    // The states the customer passes through until `done`, each once per visit (a state entered
    // again after another is listed again), with the next state of each Travelling.
    std::vector<std::string> StatesUntil(CustomerNPC& customer, int cycles) {
        // Records the state names seen while stepping, which makes the whole route comparable with
        // one list. The result of the stepping is not checked here; a customer that gets stuck
        // shows up as a list that differs from the expected one.
        std::vector<std::string> seen;
        auto                     name = [](State state, State next) {
            // Indexed by the numeric value of the state, so this order has to follow the enum; a
            // state added in the middle would shift the names after it.
            static const char* const names[] = {
                "ChooseTargetStand", "TakingResource",  "ChooseTargetExchange", "Travelling",
                "WaitingInLine",     "WaitingIdleTime", "ExchangingResources"};
            std::string text = names[static_cast<int>(state)];
            // Travelling occurs three times in a cycle, and only the next state tells the walks to
            // the stand, the counter and home apart.
            if (state == State::Travelling) {
                text += std::string(">") + names[static_cast<int>(next)];
            }
            return text;
        };
        const int64_t start = customer.ExchangesCompleted();
        StepUntil([&] {
            const std::string now = name(customer.CurrentState(), customer.NextState());
            // A state lasting many steps is listed once, because only a change from the last entry
            // is added.
            if (seen.empty() || seen.back() != now) {
                seen.push_back(now);
            }
            // The idle state alone would end the run at its very start, and the exchange count
            // alone before the walk home; both together mean the customer is back. Counting from
            // the starting value lets the helper be used on a customer with earlier exchanges.
            return customer.ExchangesCompleted() - start >= cycles &&
                   customer.CurrentState() == State::WaitingIdleTime;
        });
        return seen;
    }

    // The item counts the customer draws over `cycles` cycles (from TransactionWaiting at the stand).
    std::multiset<int> DrawnCounts(CustomerNPC& customer, int cycles) {
        std::multiset<int> counts;
        // The event is raised at the stand and then at the counter, so the flag alternates to
        // count one draw per cycle. This holds only if the subscription is made before the
        // customer's first transaction.
        bool               atStand = true;
        customer.TransactionWaiting.Subscribe([&](const std::string&, int32_t amount, float) {
            if (atStand) {
                counts.insert(amount);
            }
            atStand = !atStand;  // the next one is raised by the counter
        });
        EXPECT_TRUE(StepUntil([&] { return customer.ExchangesCompleted() >= cycles; }, 20000));
        return counts;
    }

    ResourceStand*                    stand = nullptr;
    ResourceExchangerCheckoutCounter* counter = nullptr;
};

TEST_F(CustomerNPCTest, OneCycleRunsThroughTheStatesInOrderAndEndsAtHome) {
    MakeShop();
    // Idling half a second, it is still at home when its turn there is over.
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01", {{1, 3}}, 0.5f));
    // The customer starts its loop while it is being made, so no step has to pass before this
    // holds.
    ASSERT_TRUE(customer->LoopStarted());
    const std::vector<std::string> expected = {
        "WaitingIdleTime", "ChooseTargetStand",    "Travelling>TakingResource",
        "TakingResource",  "ChooseTargetExchange", "Travelling>WaitingInLine",
        "WaitingInLine",   "ExchangingResources",  "Travelling>WaitingIdleTime",
        "WaitingIdleTime",
    };
    EXPECT_EQ(StatesUntil(*customer, 1), expected);
    EXPECT_EQ(counter->ExchangesCompleted(), 1);
    EXPECT_NEAR(glm::distance(customer->transform()->position(), glm::vec3(0, 0, 0)), 0, 0.3f);
    // Home, it faces the world's forward axis (once its short turn is over).
    Steps(10);
    // The child named Model is what turns, so the facing is read from it and not from the
    // customer's own transform.
    const glm::vec3 forward = customer->transform()->Find("Model")->forward();
    EXPECT_NEAR(forward.z, 1, 1e-3f);
    // After a full cycle no standing point is still taken and nobody is left in the line;
    // otherwise places would run out as cycles repeat.
    EXPECT_EQ(stand->StandingPointsOccupation(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(counter->Lines().QueuedCount(0), 0);
}

// Seeded draws: Min to Max, both included.
TEST_F(CustomerNPCTest, TheItemCountIsDrawnFromMinToMaxInclusive) {
    struct Case {
        int           min;
        int           max;
        std::set<int> expected;
    };
    for (const Case& c : {Case{2, 4, {2, 3, 4}}, Case{3, 3, {3}}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // Seeding per case makes the 30 draws repeatable, so whether 2, 3 and 4 all turn up does
        // not change from run to run.
        Engine::Random::InitState(5);
        // Thirty draws of at most 4 take 120 gems, well under 1000, so the stand never holds a
        // cycle up.
        MakeShop(1000);
        // The output survives the destruction of the counter at the end of a case, so the second
        // case starts with the coins of the first and has to compare the difference.
        const int64_t      paidBefore = counter->OutputCount();  // the counter's saved output
        CustomerNPC* const customer =
            MakeCustomer(CustomerConfig("counter_01", "stand_01", {{c.min, c.max}}));
        const std::multiset<int> counts = DrawnCounts(*customer, 30);
        // Turning the counts into a set drops repeats: a missing bound and a value outside the
        // range both make it differ.
        EXPECT_EQ(std::set<int>(counts.begin(), counts.end()), c.expected);
        // Every coin is a gem paid for.
        int64_t taken = 0;
        for (const int count : counts) {
            taken += count;
        }
        EXPECT_EQ(counts.size(), 30u);
        EXPECT_EQ(counter->OutputCount() - paidBefore, taken);
        // The next case reuses the same ids, so the old objects go and the manager forgets them
        // before new ones are made. The customer goes first, while the stand and counter it refers
        // to still exist.
        Engine::DestroyImmediate(customer->gameObject());
        Engine::DestroyImmediate(stand->gameObject());
        Engine::DestroyImmediate(counter->gameObject());
        _manager->PavroEntities.clear();
    }
}

TEST_F(CustomerNPCTest, TheStackShowsTheItemsTakenAndEmptiesWhenTheCounterStartsServing) {
    stand = MakeStand("stand_01");
    counter = MakeCounter("counter_01", 1, 0, 1.0f);  // a second to pay
    stand->AddResources({{"gem", 100}});
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01", {{3, 3}}));
    const TembuPavro::Utils::Grid3D* const stack = customer->StackingGrid();

    int starts = 0;
    // Starts at -1 so that a handler that never ran is not mistaken for an empty stack.
    int shownAtCounterStart = -1;
    customer->TransactionStarted.Subscribe([&] {
        // The first start belongs to the stand and the second to the counter. The stack is read
        // inside the handler because the claim is about that very moment, not about the step after
        // it.
        if (++starts == 2) {
            shownAtCounterStart = stack->ItemsCount;
        }
    });
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::ChooseTargetExchange; }));
    EXPECT_EQ(stack->ItemsCount, 3);
    EXPECT_EQ(customer->CurrentResourceAmount(), 3);

    ASSERT_TRUE(StepUntil([&] { return starts == 2; }));
    EXPECT_EQ(shownAtCounterStart, 0);
    EXPECT_EQ(customer->CurrentResourceAmount(), 0);
    // The one second of process time opens a gap in which the customer has handed its 3 items over
    // and the counter has not yet paid.
    EXPECT_EQ(counter->OutputCount(), 0) << "the counter pays only after its process time";
    ASSERT_TRUE(StepUntil([&] { return customer->ExchangesCompleted() == 1; }));
    EXPECT_EQ(counter->OutputCount(), 3);
}

TEST_F(CustomerNPCTest, ADrawAboveTheStockWaitsAtTheStandKeepingItsPoint) {
    MakeShop(1);
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01", {{3, 3}}));
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::TakingResource; }));
    // With 1 gem in stock and 3 wanted, nothing is taken in part: the stock stays at 1 and the
    // customer holds its point for as long as it waits.
    Steps(100);
    EXPECT_EQ(customer->CurrentState(), State::TakingResource);
    EXPECT_EQ(customer->ResourceStandingPoint(), stand->StandingPoints()[0].Get());
    EXPECT_TRUE(stand->StandingPointsOccupation()[0]);
    EXPECT_EQ(stand->CurrentStorageCount(), 1);

    // 1 + 2 gems meet the draw of 3 exactly, so the stand ends empty and the point is released.
    stand->AddResources({{"gem", 2}});
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::ChooseTargetExchange; }));
    EXPECT_EQ(stand->CurrentStorageCount(), 0);
    EXPECT_FALSE(stand->StandingPointsOccupation()[0]);
    EXPECT_EQ(customer->CurrentResourceAmount(), 3);
}

TEST_F(CustomerNPCTest, OnlyBuiltCountersAreChosenAndNoneBuiltIsWaitedFor) {
    stand = MakeStand("stand_01");
    stand->AddResources({{"gem", 1000}});
    // Level 0 stands for a counter that is not built yet. It is still found as a target, which is
    // why the customer holds two, and is left out only when a choice is made.
    ResourceExchangerCheckoutCounter* const unbuilt = MakeCounter("counter_00", 0, -3);
    counter = MakeCounter("counter_01", 1, 3);
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_00, counter_01", "stand_01"));
    ASSERT_EQ(customer->TargetExchangers().size(), 2u);
    for (int cycle = 0; cycle < 6; ++cycle) {
        ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::WaitingInLine; }));
        EXPECT_EQ(customer->CurrentExchangerTarget(), counter);
        // Waiting for the idle state ends the visit; without it the next pass would see the same
        // wait in line again.
        ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::WaitingIdleTime; }));
    }
    EXPECT_EQ(unbuilt->ExchangesCompleted(), 0);
    EXPECT_EQ(counter->ExchangesCompleted(), 6);

    // Neither built: the customer keeps choosing until one is.
    counter->PavroEntity()->PavroEntityData()->Level = 0;
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::ChooseTargetExchange; }));
    // Sixty steps give the customer time to choose wrongly; it must neither leave this state nor
    // put a request in the unbuilt counter's queue.
    Steps(60);
    EXPECT_EQ(customer->CurrentState(), State::ChooseTargetExchange);
    EXPECT_TRUE(unbuilt->Lines().QueueRequests().IsEmpty());
    unbuilt->PavroEntity()->PavroEntityData()->Level = 1;
    // Writing the level into the data tells nobody, so the test makes the upgrade call itself
    // before it expects the counter to be chosen.
    unbuilt->OnEntityUpgraded();
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::WaitingInLine; }));
    EXPECT_EQ(customer->CurrentExchangerTarget(), unbuilt);
}

TEST_F(CustomerNPCTest, LevelZeroStandsStillTheFirstLevelStartsTheLoopAndTheNextOnlyTheSpeed) {
    MakeShop();
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01", {{1, 1}, {1, 1}}), 0);
    // At level 0 the customer claims no standing point and does not move, although its targets are
    // there.
    Steps(60);
    EXPECT_FALSE(customer->LoopStarted());
    EXPECT_EQ(customer->CurrentState(), State::WaitingIdleTime);
    EXPECT_EQ(customer->ResourceStandingPoint(), nullptr);
    EXPECT_EQ(customer->transform()->position(), glm::vec3(0, 0, 0));

    // A reference into the entity's data, so the assignments below change the level that the
    // customer reads in OnEntityUpgraded.
    auto& level = customer->PavroEntity()->PavroEntityData()->Level;
    level = 1;
    customer->OnEntityUpgraded();
    ASSERT_TRUE(customer->LoopStarted());
    EXPECT_FLOAT_EQ(customer->CharacterMotor()->NavMeshAgent()->speed(), 10);
    // The second upgrade comes in the middle of a cycle on purpose: a loop started over would lose
    // the place in the line.
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::WaitingInLine; }));

    level = 2;
    customer->OnEntityUpgraded();
    EXPECT_FLOAT_EQ(customer->CharacterMotor()->NavMeshAgent()->speed(), 11);
    // The running cycle goes on where it was.
    EXPECT_EQ(customer->CurrentState(), State::WaitingInLine);
    ASSERT_TRUE(StepUntil([&] { return customer->ExchangesCompleted() == 1; }));
}

// The generator is the ledger's "timed" machine, whose level 2 takes a minute.
TEST_F(CustomerNPCTest, TheParentsTimedUpgradeHoldsOnlyTheNextChoiceOfAStand) {
    // The parent has to be in the ledger before the customer is made, since the customer reads its
    // upgrade state on creation. The cash granted next is there for the upgrade.
    Create({LedgerTests::Creation("timed", "machine", 1)});
    _ledger->GrantResources({{"cash_map01", 20}});
    MakeShop();
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01"), 1, "timed");
    EXPECT_EQ(customer->ParentEntityId(), "timed");
    EXPECT_FALSE(customer->Paused());

    // Under way to the counter when the upgrade starts: the cycle ends as usual.
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::ChooseTargetExchange; }));
    // Starting the upgrade is enough to pause the customer, yet it already carries its items, so
    // the exchange under way still completes.
    Await(_ledger->UpgradeEntityAsync("timed"));
    EXPECT_TRUE(customer->Paused());
    ASSERT_TRUE(StepUntil([&] { return customer->ExchangesCompleted() == 1; }));

    // The next choice waits before claiming a point.
    ASSERT_TRUE(StepUntil([&] { return customer->CurrentState() == State::ChooseTargetStand; }));
    Steps(100);
    EXPECT_EQ(customer->CurrentState(), State::ChooseTargetStand);
    // Held before the claim, the customer blocks no standing point that others could use during
    // the upgrade.
    EXPECT_EQ(stand->StandingPointsOccupation(), (std::vector<bool>{false, false, false}));

    // A customer spawned while its parent is being upgraded starts held.
    CustomerNPC* const late =
        MakeCustomer(CustomerConfig("counter_01", "stand_01"), 1, "timed", 10, "customer_02");
    EXPECT_TRUE(late->Paused());

    // Claiming the upgrade releases both customers, the one held in its loop and the one that was
    // created paused. Their exchange counts of 2 and 1 then show that both really move on.
    _ledger->ClaimTimedEntityUpgrade("timed");
    EXPECT_FALSE(customer->Paused());
    EXPECT_FALSE(late->Paused());
    ASSERT_TRUE(
        StepUntil([&] { return customer->ExchangesCompleted() == 2 && late->ExchangesCompleted() == 1; }));
}

TEST_F(CustomerNPCTest, AParentTheLedgerDoesNotHoldLeavesTheCustomerUnpaused) {
    MakeShop();
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01"), 1, "nobody");
    // An unknown parent counts as one without an upgrade; otherwise the customer would wait for an
    // end that never comes.
    EXPECT_FALSE(customer->Paused());
    ASSERT_TRUE(StepUntil([&] { return customer->ExchangesCompleted() == 1; }));
}

TEST_F(CustomerNPCTest, MissingTargetsAreLoggedAndALaterLevelChangeLogsThemAgainWithoutStarting) {
    MakeStand("stand_01");
    // Declared before the customer, because the targets are looked up and the errors logged while
    // it is made.
    Engine::LogCapture log;
    // The stand is no counter; the counter id names nothing.
    CustomerNPC* const customer = MakeCustomer(CustomerConfig("stand_01", "counter_09"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ResourceExchangeNPC [customer_01]: Target Exchanger [stand_01] is not a "
                             "ResourceExchanger"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     "ResourceExchangeNPC [customer_01]: No target exchangers found, Config Specifies "
                     "[stand_01]"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ResourceExchangeNPC [customer_01]: No target stands found, Config Specifies "
                             "[counter_09]"));
    EXPECT_FALSE(customer->TargetsFound());
    EXPECT_FALSE(customer->LoopStarted());

    // The earlier messages stay in the capture, so searching for the text again would prove
    // nothing; only the growth by two shows new errors.
    const size_t before = log.Count(Engine::LogLevel::Error);
    customer->OnEntityUpgraded();
    EXPECT_FALSE(customer->LoopStarted());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), before + 2);
}

TEST_F(CustomerNPCTest, TheDrawNeverExceedsTheCarryingGridAndTheCapIsWarnedOnce) {
    MakeShop(1000);
    Engine::LogCapture log;
    CustomerNPC* const customer =
        MakeCustomer(CustomerConfig("counter_01", "stand_01", {{1, 5}}), 1, "", /*gridCells=*/2);
    // The config allows up to 5 items but the grid has 2 cells, so of the range 1 to 5 only 1 and
    // 2 may appear.
    const std::multiset<int> counts = DrawnCounts(*customer, 10);
    EXPECT_EQ(std::set<int>(counts.begin(), counts.end()), (std::set<int>{1, 2}));
    size_t warnings = 0;
    for (const Engine::LogEntry& entry : log.Entries()) {
        // The comparison adds 1 for a matching entry and 0 otherwise, so one warning is expected
        // over the ten cycles, not one per draw.
        warnings += entry.message.find("is more than the 2 cells of the stacking grid") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
}

// Destroyed in any state, the customer leaves the stand's point and the counter's line.
TEST_F(CustomerNPCTest, ADestroyedCustomerLeavesItsStandingPointAndItsLinePlace) {
    for (const State state :
         {State::TakingResource, State::Travelling, State::WaitingInLine, State::ExchangingResources}) {
        SCOPED_TRACE(static_cast<int>(state));
        // The empty stand keeps the customer in TakingResource, the first state to test; for the
        // later states a single gem, just what it draws, lets it go on.
        MakeShop(0);
        CustomerNPC* const customer = MakeCustomer(CustomerConfig("counter_01", "stand_01", {{1, 1}}));
        if (state != State::TakingResource) {
            stand->AddResources({{"gem", 1}});
        }
        const bool atCounter = state != State::TakingResource;
        ASSERT_TRUE(StepUntil([&] {
            // Travelling is also the state on the way to the stand. Asking for a counter target as
            // well skips that walk, so the customer is destroyed on its way to the line.
            return customer->CurrentState() == state &&
                   (!atCounter || customer->CurrentExchangerTarget() != nullptr);
        }));
        Engine::DestroyImmediate(customer->gameObject());
        // The steps give the counter's line time to process the departure before the places are
        // checked.
        Steps(2);
        EXPECT_EQ(stand->StandingPointsOccupation(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(counter->Lines().QueuedCount(0), 0);
        EXPECT_TRUE(counter->Lines().QueueRequests().IsEmpty());
        Engine::DestroyImmediate(stand->gameObject());
        Engine::DestroyImmediate(counter->gameObject());
        _manager->PavroEntities.clear();
    }
}

}  // namespace
