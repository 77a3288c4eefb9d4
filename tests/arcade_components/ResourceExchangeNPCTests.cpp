/*
 * Drives a buyer character through its cycle of idling, choosing an exchanger, queueing,
 * exchanging and walking home, and checks the amounts that change hands. The fixture makes
 * exchangers and buyers; a test stocks the exchanger, steps the engine until a condition on the
 * buyer's state or completed count holds, then compares both sides. Other tests cover an exchanger
 * that is not built or requests nothing, a paused buyer, and a target that is no exchanger.
 * Exchangers are made before the buyer, because a buyer looks up its configured targets while it
 * is being made.
 */
#include "arcade_components/characters/ResourceExchangeNPC.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "tests/arcade_components/NPCFixture.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::ResourceExchangeNPC;
using TembuPavro::Arcade::ResourceExchanger;
using State = ResourceExchangeNPC::NPCState;

class ResourceExchangeNPCTest : public FrameworkTests::NPCFixture {
protected:
    // Travelling occurs twice in a cycle, towards the line and towards home, so its name carries
    // the state that follows it. The other states are named alone. The table is indexed by the
    // enum's numeric value, so its order must follow the order of NPCState.
    static std::string Name(State state, State next) {
        static const char* const names[] = {"ChooseTargetExchange", "Travelling", "WaitingInLine",
                                            "WaitingIdleTime", "ExchangingResources"};
        std::string              text = names[static_cast<int>(state)];
        if (state == State::Travelling) {
            text += std::string(">") + names[static_cast<int>(next)];
        }
        return text;
    }
};

TEST_F(ResourceExchangeNPCTest, OneCycleQueuesBuysAndWalksHomeKeepingItsHeading) {
    ResourceExchanger* const exchanger = MakeExchanger("exchanger_01");
    StockExchanger(*exchanger, 100);
    ResourceExchangeNPC* const buyer =
        MakeExchangeCharacter(ExchangeCharacterConfig("exchanger_01", {{2, 2}}));
    Engine::Transform* const model = buyer->transform()->Find("Model");

    std::vector<std::string> seen;
    glm::quat                arrivedHome{};
    ASSERT_TRUE(StepUntil([&] {
        // The condition doubles as a recorder: it notes a state only when it differs from the last
        // one noted, so a state that lasts many steps appears once.
        const std::string now = Name(buyer->CurrentState(), buyer->NextState());
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
            // The buyer starts out idle, and that first entry makes the size 1. Only the second
            // idle entry is the arrival at home, so only then is the heading kept.
            if (now == "WaitingIdleTime" && seen.size() > 1) {
                arrivedHome = model->rotation();
            }
        }
        return buyer->ExchangesCompleted() == 1 && buyer->CurrentState() == State::WaitingIdleTime;
    }));
    const std::vector<std::string> expected = {
        "WaitingIdleTime",     "ChooseTargetExchange",       "Travelling>WaitingInLine", "WaitingInLine",
        "ExchangingResources", "Travelling>WaitingIdleTime", "WaitingIdleTime"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 98);
    EXPECT_EQ(exchanger->OutputCount(), 2);
    // The buyer started at the origin, so its distance from there shows how close to home it
    // stopped.
    EXPECT_NEAR(glm::length(buyer->transform()->position()), 0, 0.3f);

    // Facing its own position gives no direction: the heading it came home with stays, whole.
    Steps(3);
    const glm::quat now = model->rotation();
    EXPECT_FALSE(std::isnan(now.w) || std::isnan(now.x) || std::isnan(now.y) || std::isnan(now.z));
    // A quaternion and its negation describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(now, arrivedHome)), 1, 1e-4f);
}

// Seeded draws: Min up to but excluding Max, Min when both are equal.
TEST_F(ResourceExchangeNPCTest, TheAmountIsDrawnFromMinUpToButExcludingMax) {
    struct Case {
        int           min;
        int           max;
        std::set<int> expected;
    };
    for (const Case& c : {Case{2, 4, {2, 3}}, Case{3, 3, {3}}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // A fixed seed makes the 30 draws repeatable, so whether each expected value turns up does
        // not vary between runs.
        Engine::Random::InitState(5);
        ResourceExchanger* const exchanger = MakeExchanger("exchanger_01");
        StockExchanger(*exchanger, 1000);
        // The second case uses the same exchanger id and so may start from the output saved by the
        // first. Only the difference is compared with what this buyer bought.
        const int64_t              paidBefore = exchanger->OutputCount();  // its saved output
        ResourceExchangeNPC* const buyer =
            MakeExchangeCharacter(ExchangeCharacterConfig("exchanger_01", {{c.min, c.max}}));
        std::multiset<int> amounts;
        // The handler refers to the local multiset, so the buyer has to be destroyed before the
        // loop body ends.
        buyer->TransactionWaiting.Subscribe([&](const std::string& id, int32_t amount, float seconds) {
            EXPECT_EQ(id, "gem");
            EXPECT_FLOAT_EQ(seconds, 0.1f);
            amounts.insert(amount);
        });
        ASSERT_TRUE(StepUntil([&] { return buyer->ExchangesCompleted() == 30; }, 20000));
        // The set drops repeats, so this checks which amounts occurred: 2 and 3 for the range
        // 2..4, and only 3 for 3..3.
        EXPECT_EQ(std::set<int>(amounts.begin(), amounts.end()), c.expected);
        int64_t bought = 0;
        for (const int amount : amounts) {
            bought += amount;
        }
        EXPECT_EQ(exchanger->OutputCount() - paidBefore, bought);
        Engine::DestroyImmediate(buyer->gameObject());
        Engine::DestroyImmediate(exchanger->gameObject());
        // The manager's list is emptied by hand so that the next case can register an exchanger
        // under the same id without finding the destroyed one.
        _manager->PavroEntities.clear();
    }
}

TEST_F(ResourceExchangeNPCTest, AnUnbuiltExchangerIsWaitedForUntilItIsBuilt) {
    ResourceExchanger* const   exchanger = MakeExchanger("exchanger_01", 0);
    ResourceExchangeNPC* const buyer = MakeExchangeCharacter(ExchangeCharacterConfig("exchanger_01"));
    // A hundred steps leave ample time for the idle wait to end, so the buyer is held by the
    // choice itself and not by the wait before it.
    Steps(100);
    EXPECT_EQ(buyer->CurrentState(), State::ChooseTargetExchange);
    EXPECT_EQ(buyer->CurrentExchangerTarget(), nullptr);

    // The level goes into the record first, because the exchanger reads it when it is told of the
    // upgrade. Stock is added only once it is built.
    exchanger->PavroEntity()->PavroEntityData()->Level = 1;
    exchanger->OnEntityUpgraded();
    StockExchanger(*exchanger, 10);
    ASSERT_TRUE(StepUntil([&] { return buyer->ExchangesCompleted() == 1; }));
}

TEST_F(ResourceExchangeNPCTest, AnExchangerThatRequestsNothingSendsTheBuyerBackToIdlingInPlace) {
    ResourceExchanger* const   exchanger = MakeExchanger("exchanger_01", 1, /*requestsNothing=*/true);
    ResourceExchangeNPC* const buyer = MakeExchangeCharacter(ExchangeCharacterConfig("exchanger_01"));
    int                        waits = 0;
    buyer->TransactionWaiting.Subscribe([&](const std::string&, int32_t, float) { ++waits; });
    // Each phase needs its own wait: the buyer is idle at the start too, so waiting for idle alone
    // would succeed before it had gone anywhere.
    ASSERT_TRUE(StepUntil([&] { return buyer->CurrentState() == State::ExchangingResources; }));
    ASSERT_TRUE(StepUntil([&] { return buyer->CurrentState() == State::WaitingIdleTime; }));
    EXPECT_EQ(exchanger->Lines().QueuedCount(0), 0) << "it gave its place up";
    // It chooses again later, and again gives up.
    ASSERT_TRUE(StepUntil([&] { return buyer->CurrentState() == State::ExchangingResources; }));
    ASSERT_TRUE(StepUntil([&] { return buyer->CurrentState() == State::WaitingIdleTime; }));
    // Neither visit announced a transaction, so giving up happens before any amount is offered.
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(buyer->ExchangesCompleted(), 0);
}

TEST_F(ResourceExchangeNPCTest, APausedBuyerWaitsAfterItsIdleTimeUntilReleased) {
    ResourceExchanger* const exchanger = MakeExchanger("exchanger_01");
    StockExchanger(*exchanger, 10);
    ResourceExchangeNPC* const buyer = MakeExchangeCharacter(ExchangeCharacterConfig("exchanger_01"));
    buyer->Pause(true);
    Steps(100);
    // The pause does not show as a state of its own: the buyer simply stays in its idle state past
    // the end of the idle time.
    EXPECT_EQ(buyer->CurrentState(), State::WaitingIdleTime);
    buyer->Pause(false);
    ASSERT_TRUE(StepUntil([&] { return buyer->ExchangesCompleted() == 1; }));
}

TEST_F(ResourceExchangeNPCTest, MissingExchangersAreLoggedAndTheBuyerNeverStarts) {
    // The id does exist, but it belongs to a stand. This gives two errors: one for the wrong type
    // and one because no usable target is left.
    MakeStand("stand_01");
    // The capture has to exist before the buyer is made, since both errors are logged during its
    // creation.
    Engine::LogCapture         log;
    ResourceExchangeNPC* const buyer = MakeExchangeCharacter(ExchangeCharacterConfig("stand_01"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ResourceExchangeNPC [buyer_01]: Target Exchanger [stand_01] is not a "
                             "ResourceExchanger"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "ResourceExchangeNPC [buyer_01]: No target exchangers found, Config Specifies "
                             "[stand_01]"));
    // An upgrade notice is a further chance for the loop to start, and without a target it must
    // stay stopped.
    buyer->OnEntityUpgraded();
    EXPECT_FALSE(buyer->LoopStarted());
}

}  // namespace
