/*
 * Drives the player's token stack and the token exchange through a loaded map and checks capacity,
 * radius, payouts, day totals and cashout reports. A typical test loads a map, drops tokens on the
 * player, steps time until they have jumped onto the stack, then moves him to x = 10 to exchange
 * them and back to the origin to end the visit. Earnings and run counters are static and outlive a
 * single visit, so tests that exchange tokens read them first and compare the difference.
 */
#include "centre/player/PlayerController.h"
#include "centre/tokens/MaxTextController.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenExchange.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "progression/DayNightCycle.h"
#include "rewards/Stat.h"
#include "tests/centre/TokenFixture.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolType;
using TokenAndMoneySystem::MoneyBale;
using TokenAndMoneySystem::TokenCollector;
using TokenAndMoneySystem::TokenExchange;

class TokenStackTest : public TokenFixture {
protected:
    // Has to run before Stack(), Exchange() and MaxMark(), which dereference what they look up
    // without a null check. With the default redMoney of 4 a red token pays 4 bills of 5 cash, so
    // 20; the tests that pass 2 get 10 per token.
    void LoadStackMap(int capacity, int redMoney = 4, int poolSize = 8) {
        TokenMapOptions options;
        options.stackCapacity = capacity;
        options.redMoney = redMoney;
        options.poolSize = poolSize;
        options.exchange = true;
        LoadTokenMap("", options);
    }
    static TokenCollector* Stack() { return Player()->tokenCollector.Get(); }
    static TokenExchange*  Exchange() {
         return Engine::GameObject::Find("TokenExchange")->GetComponent<TokenExchange>();
    }
    static UI::MaxTextController* MaxMark() {
        return Engine::GameObject::Find("Player/MaxText")->GetComponent<UI::MaxTextController>();
    }
    // Drops tokens onto the player, where the stack's capsule takes them.
    static std::vector<Token*> DropOnPlayer(int count, PoolType type = PoolType::RedJeton) {
        std::vector<Token*> tokens;
        const glm::vec3     at = Player()->transform()->position();
        for (int i = 0; i < count; ++i) {
            // The x offset repeats every five tokens (0, 0.05, 0.1, 0.15, 0.2), so a large drop
            // stays within 0.2 of the player instead of spreading out of the capsule's reach.
            tokens.push_back(Drop(type, at + glm::vec3(0.05f * static_cast<float>(i % 5), 0.3f, 0)));
        }
        return tokens;
    }
    // Only sets the position. Callers step two or three frames afterwards, so that entering or
    // leaving the exchange area has been noticed before they check it.
    static void MovePlayerTo(glm::vec3 at) { Player()->transform()->set_position(at); }
    // Goes through the event rather than the collector, so it also covers the subscription. The
    // values replace those of the previous call and do not add up: 3 and then 4 extra places leave
    // 4.
    static void RaiseStat(int32_t extraStack, double radiusPercent) {
        ::Stat stat;
        stat.ExtraStackCapacity = extraStack;
        stat.CollectionRadiusPercent = radiusPercent;
        QuorVella::EventManager::Instance()->TriggerEvent("PlayerAbilityStatChanges", stat);
    }
};

TEST_F(TokenStackTest, TheJumpTimeIsTheDurationUpToTenThenAThirdOfAFrameTwentiethPerToken) {
    LoadStackMap(10);
    struct Case {
        int   count;
        float seconds;
    };
    for (const Case& c :
         {Case{1, 0.25f}, Case{10, 0.25f}, Case{11, 11.0f / 3.0f * 0.05f}, Case{12, 0.2f}, Case{60, 1.0f}}) {
        EXPECT_NEAR(Stack()->JumpTimeFor(c.count), c.seconds, 1e-6f) << c.count;
    }
}

TEST_F(TokenStackTest, TokensTouchingTheCapsuleJumpOntoTheStackUpToItsCapacity) {
    LoadStackMap(3);
    const int64_t             before = TokenCollector::TokensCollectedThisRun();
    const std::vector<Token*> tokens = DropOnPlayer(5);
    // Half a second is longer than the 0.25 s jump, so the three taken tokens have landed. It is
    // still shorter than the second a floor token waits before it registers.
    StepSeconds(0.5f);
    ASSERT_EQ(Stack()->GetStorageAmount(), 3);
    EXPECT_EQ(TokenCollector::TokensCollectedThisRun() - before, 3);
    EXPECT_FALSE(Stack()->HasSpace());
    int onStack = 0;
    // Which three of the five get a place is left open. Only their number and their parent are
    // checked, so the test does not depend on the order in which contacts are handled.
    for (Token* const token : tokens) {
        if (token->IsCollected()) {
            ++onStack;
            EXPECT_EQ(token->transform()->parent(), Stack()->animationVariables.StackParent.Get());
        }
    }
    EXPECT_EQ(onStack, 3);
    // The top token has landed on its place, three token heights up.
    const Token* const top = Stack()->TokenStorage().PeekItemFromStorage(2).Get();
    EXPECT_NEAR(glm::distance(top->transform()->localPosition(), glm::vec3(0, 0.36f, 0)), 0, 1e-4f);
    // The two the full stack refused stay on the floor and register.
    StepSeconds(1.0f);
    EXPECT_EQ(Registry()->GetTokensCount(), 2);
    // The MAX mark shows over a full stack.
    EXPECT_TRUE(MaxMark()->IsShown());
}

TEST_F(TokenStackTest, TheCapacityFollowsAbilityStatsMagnetBonusesAndGamerRoadRewards) {
    LoadStackMap(10);
    EXPECT_NEAR(Stack()->Radius(), 1.0f, 1e-6f);
    RaiseStat(3, 50);
    // 10 base places plus 3 extra make 13, and the storage behind the stack has to follow, since
    // it is what refuses tokens. The 50 percent turns a radius of 1.0 into 1.5.
    EXPECT_EQ(Stack()->tokenMaxCapacity, 13);
    EXPECT_EQ(Stack()->TokenStorage().MaxCapacity(), 13);
    EXPECT_NEAR(Stack()->Radius(), 1.5f, 1e-6f);

    // A magnet adds its places to the base; an ability change meanwhile keeps the radius.
    Player()->isMagnetActive = true;
    Stack()->AdjustStackCapacity(5);
    EXPECT_EQ(Stack()->tokenMaxCapacity, 18);
    RaiseStat(4, 100);
    // The base is now 10 + 5 and the extra places are 4 instead of 3. Adding the new extra on top
    // of the old one would give 22.
    EXPECT_EQ(Stack()->tokenMaxCapacity, 15 + 4);
    EXPECT_NEAR(Stack()->Radius(), 1.5f, 1e-6f);
    Player()->isMagnetActive = false;
    Stack()->AdjustStackCapacity(-5);
    EXPECT_EQ(Stack()->tokenMaxCapacity, 14);
    // The 100 percent that arrived during the magnet was remembered, not lost. It takes effect
    // only with this call, giving 1.0 * 2 = 2.0.
    Stack()->UseStatRadius();
    EXPECT_NEAR(Stack()->Radius(), 2.0f, 1e-6f);

    QuorVella::GamerRoadItemData reward;
    reward.rewardType = QuorVella::GamerRoadRewardType::PlayerStackCapacity;
    reward.rewardAmount = 2;
    QuorVella::EventManager::Instance()->TriggerEvent("GamerRoadReward", reward);
    EXPECT_EQ(Stack()->tokenMaxCapacity, 16);
    // The reward raises the base from 10 to 12 and the 4 extra places come on top, hence 16 above.
    // BaseCapacity() leaves the ability's share out.
    EXPECT_EQ(Stack()->BaseCapacity(), 12);

    try {
        // The check has to come before the assignment: after the exception the radius is still
        // 2.0.
        Stack()->SetCollectorRadius(-0.1f);
        ADD_FAILURE() << "a negative radius was taken";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "radius cannot be less than zero.");
    }
    EXPECT_NEAR(Stack()->Radius(), 2.0f, 1e-6f);
}

TEST_F(TokenStackTest, StandingAtTheExchangeTurnsTwentyRedTokensIntoFortyBillsOfTwoHundredCash) {
    // Red tokens pay 2 bills here, so 20 tokens give 40 bills, or 200 cash. The pool of 24 has
    // room for all twenty tokens at once.
    LoadStackMap(20, 2, 24);
    DropOnPlayer(20);
    // Twenty tokens take 20 / 3 * 0.05, about 0.33 s, to jump, so half a second is enough for the
    // whole stack.
    StepSeconds(0.5f);
    ASSERT_EQ(Stack()->GetStorageAmount(), 20);
    EXPECT_TRUE(MaxMark()->IsShown());
    const int32_t earningBefore = TokenExchange::TodayEarningMoney();
    const int64_t exchangedBefore = TokenExchange::TokensExchangedThisRun();

    MovePlayerTo(glm::vec3(10, 0, 0));
    StepFrames(3);
    EXPECT_TRUE(Stack()->InExchange());
    // The first token leaves at once and the mark goes with it.
    EXPECT_LT(Stack()->GetStorageAmount(), 20);
    EXPECT_FALSE(MaxMark()->IsShown());
    // 20 tokens 55 ms apart, the last one lands 0.6 s after it left.
    StepSeconds(20 * 0.055f + 0.6f + 0.2f);
    EXPECT_EQ(Stack()->GetStorageAmount(), 0);
    EXPECT_FALSE(Stack()->InExchange());
    MoneyBale* const pile = TokenExchange::MoneyBaleOfMap();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->ItemCount(), 40);
    EXPECT_EQ(pile->PendingCount(), 0);
    EXPECT_EQ(TokenExchange::TodayEarningMoney() - earningBefore, 200);
    EXPECT_EQ(TokenExchange::TokensExchangedThisRun() - exchangedBefore, 20);
    EXPECT_EQ(Exchange()->RedTokenCount(), 20);
    EXPECT_EQ(Exchange()->TotalMoneyEarned(), 200);
    // All 24 pooled tokens are children of the pool again, so each exchanged token was handed back
    // to it and none stayed behind under the stack or the exchange.
    EXPECT_EQ(PoolOf(PoolType::RedJeton)->transform()->childCount(), 24 + 1);  // and the template

    // Leaving ends the visit: its counters start again.
    MovePlayerTo(glm::vec3(0, 0, 0));
    StepFrames(3);
    EXPECT_EQ(Exchange()->RedTokenCount(), 0);
    EXPECT_EQ(Exchange()->TotalMoneyEarned(), 0);
    EXPECT_EQ(Stack()->CurrentTokenExchange(), nullptr);
}

// Leaving the exchange ends the loop after the token in flight, which still lands and pays.
TEST_F(TokenStackTest, LeavingMidExchangeStillLandsTheTokenInFlight) {
    LoadStackMap(20, 2, 24);
    DropOnPlayer(5);
    StepSeconds(0.5f);
    ASSERT_EQ(Stack()->GetStorageAmount(), 5);
    const int32_t earningBefore = TokenExchange::TodayEarningMoney();
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepFrames(3);
    const int32_t left = 5 - Stack()->GetStorageAmount();
    ASSERT_GE(left, 1);
    MovePlayerTo(glm::vec3(0, 0, 0));
    StepFrames(2);
    EXPECT_EQ(Stack()->CurrentTokenExchange(), nullptr);
    // Counted again after he is out, because another token may have left during the frames in
    // between. From here on the number must not change.
    const int32_t inFlight = 5 - Stack()->GetStorageAmount();
    StepSeconds(1.0f);  // a jump takes 0.6 s
    EXPECT_EQ(5 - Stack()->GetStorageAmount(), inFlight) << "no token leaves once he is out";
    MoneyBale* const pile = TokenExchange::MoneyBaleOfMap();
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->ItemCount(), inFlight * 2);  // every token that left landed: 2 bills each
    // Bills times 5 cash: a single token in flight would leave 2 bills and add 10 to the day's
    // earnings.
    EXPECT_EQ(TokenExchange::TodayEarningMoney() - earningBefore, inFlight * 2 * 5);
    EXPECT_FALSE(Stack()->InExchange());
}

TEST_F(TokenStackTest, WalkingThroughTheExchangeExchangesNothing) {
    LoadStackMap(10);
    DropOnPlayer(4);
    StepSeconds(0.5f);
    ASSERT_EQ(Stack()->GetStorageAmount(), 4);
    // A held stick keeps the player from counting as waiting, although he is inside the area.
    Stick()->SetInput(glm::vec2(1, 0));
    StepFrames(2);
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepSeconds(0.5f);
    // The stick has been moving him for half a second, so he is put back into the area before the
    // checks.
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepFrames(2);
    EXPECT_FALSE(Player()->IsWaiting());
    EXPECT_EQ(Stack()->GetStorageAmount(), 4);
    // The exchange loop is already running and only waits for him to stand still, so being in the
    // exchange does not mean that tokens are leaving.
    EXPECT_TRUE(Stack()->InExchange());
    // Once he stands still the loop, polling every 200 ms, starts exchanging.
    Stick()->SetInput(glm::vec2(0, 0));
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepSeconds(0.6f);
    EXPECT_LT(Stack()->GetStorageAmount(), 4);
}

TEST_F(TokenStackTest, ARobotsTokensCountForTheDayAndTheVisitButInNoColour) {
    LoadStackMap(10);
    // A robot's stack: not the player's, fed directly as the robots do.
    Engine::GameObject* const robot = Engine::GameObject::Create("Robot");
    robot->transform()->set_position(glm::vec3(-20, 0, -20));
    TokenCollector* const stack = robot->AddComponent<TokenCollector>();
    stack->isNPC = true;
    StepFrames(1);
    // Both tokens are dropped at a distance from the robot and handed over through TryToCollect,
    // so no capsule contact is involved.
    Token* const first = Drop(PoolType::RedJeton, glm::vec3(-20, 0.3f, -22));
    Token* const second = Drop(PoolType::PurpleJeton, glm::vec3(-20, 0.3f, -24));
    stack->TryToCollect(first);
    stack->TryToCollect(second);
    ASSERT_EQ(stack->GetStorageAmount(), 2);
    const int32_t      earningBefore = TokenExchange::TodayEarningMoney();
    // Each call exchanges one token, so two are needed for the two on the stack. The sums below
    // are the same whichever token goes first.
    Engine::Task<void> purple = Exchange()->ExchangeTokenAsync(stack);
    Engine::Task<void> red = Exchange()->ExchangeTokenAsync(stack);
    StepSeconds(1.0f);
    EXPECT_TRUE(purple.IsCompleted());
    EXPECT_TRUE(red.IsCompleted());
    // The purple token pays 10 bills (50 cash) and the red one 4 bills (20 cash), which also makes
    // the 14 bills on the pile.
    EXPECT_EQ(TokenExchange::TodayEarningMoney() - earningBefore, 50 + 20);
    EXPECT_EQ(Exchange()->TotalMoneyEarned(), 70);
    EXPECT_EQ(Exchange()->RedTokenCount(), 0);
    EXPECT_EQ(TokenExchange::MoneyBaleOfMap()->ItemCount(), 14);
    // A robot leaving reports nothing and zeroes nothing.
    Exchange()->OnExitExchangeArea(stack);
    EXPECT_EQ(Exchange()->TotalMoneyEarned(), 70);
}

TEST_F(TokenStackTest, EveryDayStartAndDisablingTheExchangeZeroTheDaysEarningsButNotThePile) {
    LoadStackMap(10);
    TokenExchange* const exchange = Exchange();
    exchange->ChangeTodayEarningMoney(35);
    // Bills put on the pile this way do not touch the day's earnings, which stay at 35. The two
    // amounts are kept separately, so zeroing one leaves the other alone.
    exchange->TransferMoney(7);
    EXPECT_EQ(TokenExchange::TodayEarningMoney(), 35);
    QuorVella::DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(TokenExchange::TodayEarningMoney(), 0);
    EXPECT_EQ(TokenExchange::MoneyBaleOfMap()->ItemCount(), 7);

    exchange->ChangeTodayEarningMoney(20);
    exchange->gameObject()->SetActive(false);
    EXPECT_EQ(TokenExchange::TodayEarningMoney(), 0);
    // A disabled exchange no longer hears the day start; enabled again, it does.
    EXPECT_EQ(QuorVella::DayNightCycle::OnDayStart.Count(), 0);
    exchange->gameObject()->SetActive(true);
    exchange->ChangeTodayEarningMoney(15);
    QuorVella::DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(TokenExchange::TodayEarningMoney(), 0);
    // Exactly one handler after switching off and on again: enabling must not subscribe a second
    // time.
    EXPECT_EQ(QuorVella::DayNightCycle::OnDayStart.Count(), 1);
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

class TokenStackAnalyticsTest : public TokenStackTest {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, which would otherwise see the flag still unset.
        _withAnalytics = true;
        TokenStackTest::SetUp();
    }
};

TEST_F(TokenStackAnalyticsTest, LeavingTheExchangeReportsTheVisitAndTheNextVisitCountsFromZero) {
    LoadStackMap(20, 2, 24);
    // The wallet amount and the day number are fixed here so that the report can be compared word
    // for word. The wallet still reads 35 after the exchange, because the earned money lies on the
    // pile.
    SetBalance("cash_map01", 35);
    QuorVella::DayNightCycle::DayCounter = 1;
    DropOnPlayer(20);
    StepSeconds(0.5f);
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepSeconds(20 * 0.055f + 0.6f + 0.2f);
    ASSERT_EQ(Stack()->GetStorageAmount(), 0);
    MovePlayerTo(glm::vec3(0, 0, 0));
    StepFrames(3);
    // A second visit, walked through with nothing to exchange.
    MovePlayerTo(glm::vec3(10, 0, 0));
    StepFrames(3);
    MovePlayerTo(glm::vec3(0, 0, 0));
    StepFrames(3);
    _analytics->StepUntilArrived();

    const auto cashouts = _analytics->LiveOps("tokenCashout");
    ASSERT_EQ(cashouts.size(), 2u);
    using Properties = std::vector<std::pair<std::string, std::string>>;
    // The properties are a list of pairs, so their order counts too, and the index checks on the
    // second report rely on it. moneyInStack is the number of bills on the pile (40), while
    // moneyEarned is cash (200).
    EXPECT_EQ(cashouts[0].properties, (Properties{{"redTokenCount", "20"},
                                                  {"greenTokenCount", "0"},
                                                  {"blueTokenCount", "0"},
                                                  {"orangeTokenCount", "0"},
                                                  {"moneyEarned", "200"},
                                                  {"moneyInStack", "40"},
                                                  {"moneyInWallet", "35"},
                                                  {"mapId", "map01"},
                                                  {"moneyId", "cash_map01"},
                                                  {"numberOfDay", "1"},
                                                  {"dayState", "Day"}}));
    EXPECT_EQ(cashouts[1].properties[0], (std::pair<std::string, std::string>{"redTokenCount", "0"}));
    EXPECT_EQ(cashouts[1].properties[4], (std::pair<std::string, std::string>{"moneyEarned", "0"}));
    // The visit's own counters started again, but the pile was not picked up, so its 40 bills are
    // reported a second time.
    EXPECT_EQ(cashouts[1].properties[5], (std::pair<std::string, std::string>{"moneyInStack", "40"}));
}

}  // namespace
}  // namespace CentreTests
