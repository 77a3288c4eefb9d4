/*
 * Tests the pile of bills beside the token exchange, the area where the player picks them up, and
 * the tokens a map hands out at its start. A test loads the map, puts bills on the pile through
 * the exchange or changes the saved document, steps simulated time, and then compares pile,
 * wallet, saved values and reports. Loading the map again within a test stands for leaving and
 * coming back, because the map's document outlives the scene. A bill is worth 5 cash and a red
 * token 4 bills, which the expected sums build on.
 */
#include "centre/CentreReport.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/MoneyTakeArea.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "centre/tokens/TokensBeginningOfMaps.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/GameObject.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"
#include "tests/centre/TokenFixture.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolType;
using TokenAndMoneySystem::MoneyBale;
using TokenAndMoneySystem::TokenExchange;
using TokenAndMoneySystem::TokensBeginningOfMaps;

// The starter token test measures its distances from this position, x -5 and z 5.
constexpr const char* StarterObject =
    R"({"name": "StarterTokens", "transform": {"position": [-5, 0.5, 5]}, "components": [{"type": "TokensBeginningOfMaps"}]})";

class TokenPileTest : public TokenFixture {
protected:
    // The flag has to be set before the base SetUp, which prepares _saves. If the assertion fails,
    // SetUp returns early and the test body is not run. The balance starts at 0 so that a wallet
    // amount equals what the test paid in.
    void SetUp() override {
        _withSaves = true;
        TokenFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        SetBalance("cash_map01", 0);
    }
    // A capacity of 10 gives the player a stack, which the test with the flying token needs, and
    // the exchange brings the pile and the pick-up area.
    void LoadPileMap(const std::string& extraRoots = "") {
        TokenMapOptions options;
        options.stackCapacity = 10;
        options.exchange = true;
        LoadTokenMap(extraRoots, options);
    }
    QuorVella::SavedData&  Map() const { return *_saves->MapSavedData(); }
    // Tells a missing key, returned as nullopt, from a stored 0. It suits keys that hold an
    // int32_t; std::get throws for a value of another type.
    std::optional<int32_t> Saved(const char* key) const {
        std::optional<QuorVella::SaveValue> value;
        if (!Map().GetData(key, value) || !value) {
            return std::nullopt;
        }
        return std::get<int32_t>(*value);
    }
    // Looked up anew on each call, because loading the map again replaces the objects and a kept
    // pointer would dangle. Needs a map with an exchange.
    static TokenExchange* Exchange() {
        return Engine::GameObject::Find("TokenExchange")->GetComponent<TokenExchange>();
    }
    // May be null, which is why tests check it before reading the pile.
    static MoneyBale* Pile() { return TokenExchange::MoneyBaleOfMap(); }
};

TEST_F(TokenPileTest, BillsAboveTheLastFloorAreCountedNotShownAndPaidWithTheBillBelow) {
    LoadPileMap();
    ASSERT_NE(Pile(), nullptr);
    EXPECT_FALSE(Pile()->HasItem());
    // An empty pile pays 0 rather than failing.
    EXPECT_EQ(Pile()->MoneyDumping(glm::vec3(0, 0, 0)), 0);
    Exchange()->TransferMoney(230);
    // Bills need simulated time to land, so the counts are read after the wait.
    StepSeconds(0.6f);
    EXPECT_EQ(Pile()->ItemCount(), 230);
    // Four placements with 56 floors, 0 to 55, hold 4 * 56 = 224 bills; the other 6 exist as a
    // number.
    EXPECT_EQ(Pile()->VisibleCount(), 224);
    EXPECT_EQ(Saved("MoneyOnCase"), 230);
    EXPECT_EQ(Pile()->GetFloorCount(223), 55);
    // Indexes count from 0, so 223 is the last visible bill and 224 the first upper one. Bill 229
    // would be on floor 229 / 4 = 57 but is held at the last floor, 55.
    EXPECT_FALSE(Pile()->IsUpperItem(223));
    EXPECT_TRUE(Pile()->IsUpperItem(224));
    EXPECT_EQ(Pile()->GetFloorCount(229), 55);
    // Bill 223 lies on placement 3, floor 55.
    EXPECT_EQ(Pile()->GetFloorCount(7), 1);

    // 229 to 224 are upper bills and 223 the visible one: 7 bills, 35 cash, in one take.
    EXPECT_EQ(Pile()->MoneyDumping(glm::vec3(0, 1, 0)), 35);
    EXPECT_EQ(Pile()->ItemCount(), 223);
    EXPECT_EQ(Saved("MoneyOnCase"), 223);
    // With no upper bills left a take removes a single bill again: 223 becomes 222, for 5 cash.
    EXPECT_EQ(Pile()->MoneyDumping(glm::vec3(0, 1, 0)), 5);
    EXPECT_EQ(Pile()->ItemCount(), 222);
}

TEST_F(TokenPileTest, StandingOnThePickUpAreaTakesTenBillsEveryStepIntoTheWallet) {
    LoadPileMap();
    Exchange()->TransferMoney(25);
    StepSeconds(0.6f);
    // The counter is static and runs on across tests, so the test compares the difference and not
    // the total.
    const int64_t collectedBefore = TokenAndMoneySystem::MoneyTakeArea::CashCollectedThisRun();
    Player()->transform()->set_position(glm::vec3(10, 0, -6));
    // A set keeps the distinct counts, so it does not matter how many frames pass between two
    // takes.
    std::set<int32_t> seen;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        seen.insert(Pile()->ItemCount());
    }
    // 25 goes to 15, 5 and 0, the last take getting the 5 that are left. The 25 is absent because
    // the first sample is read after a frame in which a take has already happened.
    EXPECT_EQ(seen, (std::set<int32_t>{0, 5, 15}));
    EXPECT_EQ(Wallet()->GetCash(), 125);
    EXPECT_EQ(TokenAndMoneySystem::MoneyTakeArea::CashCollectedThisRun() - collectedBefore, 125);
    EXPECT_EQ(Saved("MoneyOnCase"), 0);
    auto* const area =
        Engine::GameObject::Find("MoneyTakeArea")->GetComponent<TokenAndMoneySystem::MoneyTakeArea>();
    // The sum of the visit, 25 * 5, stays readable while the player stands there and returns to 0
    // after he leaves.
    EXPECT_EQ(area->TakenMoneyOneTime(), 125);
    Player()->transform()->set_position(glm::vec3(0, 0, 0));
    StepFrames(3);
    EXPECT_EQ(area->TakenMoneyOneTime(), 0);
    // Bills that arrive while nobody stands there stay on the pile.
    Exchange()->TransferMoney(3);
    StepSeconds(0.5f);
    EXPECT_EQ(Pile()->ItemCount(), 3);
    EXPECT_EQ(Wallet()->GetCash(), 125);
}

// The money pick-up area reports, as the player leaves it, the cash he took in that visit, also
// when he took none.
TEST_F(TokenPileTest, LeavingThePickUpAreaReportsTheCashTakenInTheVisit) {
    // Keeps the amounts of one progression type, so that progress reported for other achievements
    // cannot disturb the comparison.
    class Recorder final : public Interfaces::IAchievementProgressionHandler {
    public:
        void UpdateProgression(AchievementProgressionType type, int64_t amount) override {
            if (type == AchievementProgressionType::CollectMoney) {
                amounts.push_back(amount);
            }
        }
        std::vector<int64_t> amounts;
    };
    LoadPileMap();
    auto* const bridge = Engine::GameObject::Create("Bridge")->AddComponent<Managers::AchievementManager>();
    Recorder    recorder;
    bridge->AddHandler(recorder);
    Exchange()->TransferMoney(25);
    StepSeconds(0.6f);
    // The first visit empties the pile, 25 * 5 = 125, so the second finds nothing and must still
    // report a 0. Thirty frames are enough for the three takes.
    for (int visit = 0; visit < 2; ++visit) {
        Player()->transform()->set_position(glm::vec3(10, 0, -6));
        StepFrames(30);
        Player()->transform()->set_position(glm::vec3(0, 0, 0));
        StepFrames(3);
    }
    EXPECT_EQ(recorder.amounts, (std::vector<int64_t>{125, 0}));
    // The recorder is a local of this test while the bridge belongs to the scene, so it is
    // unregistered before it goes out of scope.
    bridge->RemoveHandler(recorder);
}

TEST_F(TokenPileTest, ThePileComesBackFromTheMapDocumentWhenTheMapLoadsAgain) {
    LoadPileMap();
    EXPECT_EQ(Pile()->ItemCount(), 0);
    // Loading an empty pile writes nothing: the key is missing, not 0.
    EXPECT_EQ(Saved("MoneyOnCase"), std::nullopt);
    Exchange()->TransferMoney(10);
    StepSeconds(0.6f);
    // The second load builds a new pile, whose 10 bills can come from nowhere but the saved
    // document.
    LoadPileMap();
    StepSeconds(0.6f);
    ASSERT_NE(Pile(), nullptr);
    EXPECT_EQ(Pile()->ItemCount(), 10);
    EXPECT_EQ(Pile()->VisibleCount(), 10);
}

TEST_F(TokenPileTest, ASavedPileOutsideItsRangeIsClampedWithAWarningNamingTheKey) {
    // Created before the first load so that it sees the warnings raised while loading.
    const Engine::LogCapture log;
    for (const auto& [saved, restored] : std::vector<std::pair<int64_t, int32_t>>{
             {1'000'000'000, 1'000'000}, {2'000'000, 1'000'000}, {-7, 0}}) {
        Map().SetData("MoneyOnCase", QuorVella::SaveValue(saved));
        LoadPileMap();
        ASSERT_NE(Pile(), nullptr);
        EXPECT_EQ(Pile()->ItemCount(), restored) << saved;
        // The text carries the saved number, which differs from case to case, so a warning from an
        // earlier pass cannot satisfy a later one.
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Warning,
                         fmt::format("the saved \"MoneyOnCase\" of {} bills is outside 0 to 1000000", saved)))
            << saved;
    }
}

TEST_F(TokenPileTest, BillsOfATokenStillFlyingWhenTheMapEndsReachTheSavedPile) {
    LoadPileMap();
    auto* const  stack = Player()->tokenCollector.Get();
    // Dropped far from the player so that his trigger does not pick it up; the next line puts it
    // on the stack explicitly.
    Token* const token = Drop(PoolType::RedJeton, glm::vec3(-30, 0.3f, -30));
    stack->TryToCollect(token);
    ASSERT_EQ(stack->GetStorageAmount(), 1);
    // Started without waiting for its end, since the test has to interrupt it halfway.
    Exchange()->ExchangeTokenAsync(stack).Forget();
    StepSeconds(0.2f);
    // Its four bills are counted from the moment it left the stack.
    EXPECT_EQ(Saved("MoneyOnCase"), 4);
    // After 0.2 seconds the token is still on its way: the document counts its 4 bills, the pile
    // does not yet.
    EXPECT_EQ(Pile()->ItemCount(), 0);
    LoadPileMap();
    StepSeconds(0.8f);
    // 4 and not 8: the bills come back from the document once, and the interrupted flight adds
    // none of its own.
    EXPECT_EQ(Pile()->ItemCount(), 4);
    EXPECT_EQ(Saved("MoneyOnCase"), 4);
}

TEST_F(TokenPileTest, ANewMapGetsTwentyFiveRedTokensAroundTheStarterObject) {
    LoadPileMap(StarterObject);
    EXPECT_EQ(Saved("CurrentOpenedMachineCountInMap"), 0);
    StepSeconds(1.5f);
    EXPECT_EQ(Registry()->GetTokensCount(), 25);
    // 25 tokens of 4 bills at 5 cash each make 500.
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 25 * 4 * 5);
    for (const Engine::Ref<Token>& ref : Registry()->tokens()->GetStorageItemsList()) {
        const glm::vec3 at = ref->transform()->position();
        // The tokens lie within x -6.75 to -3.25 and z 3 to 7; the small margin allows for float
        // rounding.
        EXPECT_LE(std::abs(at.x + 5), 1.75f + 1e-4f);
        EXPECT_LE(std::abs(at.z - 5), 2.0f + 1e-4f);
    }
    // Two opened machines: no starter tokens.
    Map().SetData("CurrentOpenedMachineCountInMap", QuorVella::SaveValue(int32_t{2}));
    LoadPileMap(StarterObject);
    StepSeconds(1.5f);
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
}

TEST_F(TokenPileTest, WhenEveryOpenedMachineIsBrokenAndCashIsShortRedTokensCoverTheRepair) {
    struct Case {
        int32_t cash;
        int32_t tokens;
    };
    // The cheapest repair, 150, sets the shortfall, and a red token brings 20. Cash 30 lacks 120,
    // and 120 / 20 = 6 plus one gives 7; cash 149 lacks 1, so 0 plus one gives 1; cash 150 lacks
    // nothing and gets no token.
    for (const Case& c : {Case{30, 7}, Case{149, 1}, Case{150, 0}}) {
        SCOPED_TRACE(c.cash);
        // Two opened machines also rule out the 25 starter tokens, so the tokens counted below are
        // the help alone.
        Map().SetData("CurrentOpenedMachineCountInMap", QuorVella::SaveValue(int32_t{2}));
        SetBalance("cash_map01", c.cash);
        LoadPileMap(StarterObject);
        // Set after the load because the load brings a new host, and before stepping so that the
        // starter object finds both machines broken.
        Host()->BrokenDeviceCount = 2;
        Host()->BrokenDevicesRepairCosts = {200.0f, 150.0f};
        StepSeconds(2.2f);
        EXPECT_EQ(Registry()->GetTokensCount(), c.tokens);
    }
    EXPECT_EQ(TokensBeginningOfMaps::HelpTokenCount(150.9f, 30), 7);
}

TEST_F(TokenPileTest, TheMachineCountOfAnOlderDocumentIsMigratedAndNeverNegative) {
    struct Case {
        std::optional<int32_t> current;
        std::optional<int32_t> opened;
        std::optional<int32_t> prestige;
        int32_t                expected;
    };
    LoadPileMap();
    // With a prestige of 1 or more the expected count is opened + prestige - 26 * prestige, held
    // at 0 from below. Without a saved prestige nothing is subtracted and 30 becomes 31.
    const std::vector<Case> cases = {
        {3, 30, 1, 3},             // the current count wins
        {std::nullopt, 30, 1, 5},  // 30 + 1 - 26
        {std::nullopt, 30, std::nullopt, 31},
        {std::nullopt, 30, 0, 0},            // a prestige below 1
        {std::nullopt, 10, 1, 0},            // 10 + 1 - 26 is below zero
        {std::nullopt, 60, 2, 10},           // 60 + 2 - 52
        {std::nullopt, std::nullopt, 1, 0},  // nothing to migrate
        {-4, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Empties the document so that keys of the previous case do not leak into this one.
        Map().LoadData({});
        if (c.current) {
            Map().SetData("CurrentOpenedMachineCountInMap", QuorVella::SaveValue(*c.current));
        }
        if (c.opened) {
            Map().SetData("OpenedMachineCountInMap", QuorVella::SaveValue(*c.opened));
        }
        if (c.prestige) {
            Map().SetData("PrestigeLevel", QuorVella::SaveValue(*c.prestige));
        }
        Engine::GameObject* const object = Engine::GameObject::Create("Counter");
        // Kept inactive so that adding the component does not set off its handing out of tokens;
        // the count is asked for directly.
        object->SetActive(false);
        auto* const counter = object->AddComponent<TokensBeginningOfMaps>();
        EXPECT_EQ(counter->CurrentMachineCountInMap(), c.expected);
        // The result is also written back under the current key: a migrated count is stored, and a
        // saved -4 is replaced by 0.
        EXPECT_EQ(Saved("CurrentOpenedMachineCountInMap"),
                  c.current && *c.current >= 0 ? *c.current : c.expected);
        Engine::DestroyImmediate(object);
    }
}

TEST_F(TokenPileTest, TheReportCountsTheFloorThePileAndTheDaysEarnings) {
    // Taken before a map is loaded: the report must work without a pile and give 0. It is also the
    // baseline for the collected totals, which run on across tests.
    const nlohmann::json before = QuorVella::CentreReportFields();
    EXPECT_EQ(before["tokens_on_floor"], 0);
    EXPECT_EQ(before["pile_bills"], 0);
    LoadPileMap(StarterObject);
    StepSeconds(1.5f);
    Exchange()->TransferMoney(6);
    Exchange()->ChangeTodayEarningMoney(30);
    StepSeconds(0.6f);
    const nlohmann::json report = QuorVella::CentreReportFields();
    EXPECT_EQ(report["tokens_on_floor"], 25);
    EXPECT_EQ(report["pile_bills"], 6);
    EXPECT_EQ(report["today_earning"], 30);
    // Tokens on the floor and bills on the pile do not count as collected until the player takes
    // them.
    EXPECT_EQ(report["tokens_collected"], before["tokens_collected"]);
    EXPECT_EQ(report["cash_collected"], before["cash_collected"]);
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

class TokenPileAnalyticsTest : public TokenPileTest {
protected:
    void SetUp() override {
        // Set before the inherited SetUp runs, as with the saves flag, so that _analytics is there
        // for the test.
        _withAnalytics = true;
        TokenPileTest::SetUp();
    }
};

// The pile's cash before the stay's first take, the cash taken and the cash left; a stay that
// takes nothing finds the pile as it is.
TEST_F(TokenPileAnalyticsTest, LeavingThePickUpAreaReportsThePileBeforeTheTakeWhatWasTakenAndWhatIsLeft) {
    LoadPileMap();
    Exchange()->TransferMoney(25);
    StepSeconds(0.6f);
    Player()->transform()->set_position(glm::vec3(10, 0, -6));
    StepFrames(30);
    Player()->transform()->set_position(glm::vec3(0, 0, 0));
    StepFrames(3);
    // Nothing on the pile: nothing taken.
    Player()->transform()->set_position(glm::vec3(10, 0, -6));
    StepFrames(10);
    Player()->transform()->set_position(glm::vec3(0, 0, 0));
    StepFrames(3);
    // Events reach the receiver with a delay, so they are read after waiting for their arrival.
    _analytics->StepUntilArrived();

    const auto transfers = _analytics->LiveOps("transferMoney");
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(transfers.size(), 2u);
    using Properties = std::vector<std::pair<std::string, std::string>>;
    // The comparison covers names, values and their order. Amounts are cash, not bills: 25 bills
    // were worth 125, 125 was taken and 0 is left.
    EXPECT_EQ(transfers[0].properties, (Properties{{"totalMoneyInStack", "125"},
                                                   {"transferMoney", "125"},
                                                   {"remainingMoneyInStack", "0"},
                                                   {"moneyId", "cash_map01"}}));
    EXPECT_EQ(transfers[1].properties, (Properties{{"totalMoneyInStack", "0"},
                                                   {"transferMoney", "0"},
                                                   {"remainingMoneyInStack", "0"},
                                                   {"moneyId", "cash_map01"}}));
}

}  // namespace
}  // namespace CentreTests
