// The ability panel on the shipped map01: its cards over a path the test gives, the header and the
// alert, the upgrade flow with its failures, the panel's opening and scrolls, and the reward popup.
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/Stat.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/abilities/AbilityTextHandler.h"
#include "rewards/abilities/AbilityUI.h"
#include "rewards/abilities/AbilityUIController.h"
#include "rewards/abilities/AbilityUpgradeButton.h"
#include "rewards/abilities/BigAbilityUI.h"
#include "rewards/abilities/CoinTrade.h"
#include "rewards/abilities/PlayerAbilityData.h"
#include "rewards/abilities/PlayerAbilityManager.h"
#include "rewards/abilities/PlayerAbilityPlayerReward.h"
#include "rewards/abilities/PlayerAbilityRewardAnimation.h"
#include "rewards/abilities/PlayerAbilityUIAnimation.h"
#include "rewards/abilities/SmallAbilityUI.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "tests/rewards/RewardsFixture.h"
#include "tests/rewards/StatRecorder.h"
#include "tests/support/BootedMap01.h"

#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using PlayerAbilitySystem::AbilityRunRecord;
using PlayerAbilitySystem::AbilityTextHandler;
using PlayerAbilitySystem::AbilityUI;
using PlayerAbilitySystem::AbilityUIController;
using PlayerAbilitySystem::PlayerAbilityManager;
using PlayerAbilitySystem::PlayerAbilityPlayerReward;
using PlayerAbilitySystem::PlayerAbilityRewardAnimation;
using PlayerAbilitySystem::PlayerAbilityUIAnimation;
using QuorVella::PlayerAbilityLevel;
using Type = QuorVella::PlayerAbilityType;

// The shipped map01 whose ability panel the set-up leaves unbuilt: each test builds it over its own
// path with Build.
class AbilityPanelTest : public ::testing::Test {
protected:
    // The run record is static and outlives the world, so it is reset for the next test. The world
    // goes first, so that a count made while it is torn down is cleared too.
    void TearDown() override {
        _world.reset();
        AbilityRunRecord::Reset();
    }
    // Starts the shipped map, empties the wallet and, if a level is given, saves it as the number
    // of steps already reached. The level must be in place before Build, because the cards are lit
    // from it. Calls are wrapped in ASSERT_NO_FATAL_FAILURE, since a failed assertion in here
    // would otherwise leave only this helper and let the test go on.
    void Boot(std::optional<int32_t> savedLevel = std::nullopt) {
        _world = std::make_unique<TestSupport::BootedMap01>("map01", [] {
            if (auto* const manager = Engine::FindObjectOfType<PlayerAbilityManager>(true)) {
                // Without its controller the manager can't build the panel over the shipped path;
                // the check for IsInitialized below confirms that it stayed unbuilt.
                manager->controller.Reset();
            }
        });
        Step(2);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_FALSE(Panel()->IsInitialized());
        // The shipped start may bring coins. With the wallet at 0, the sums in the tests are
        // exactly what they grant.
        if (const int coins = Wallet().GetPlayerCoinAmount(); coins > 0) {
            Wallet().ConsumePlayerCoin(coins);
        }
        if (savedLevel.has_value()) {
            Player().SetData(AbilityUIController::PlayerAbilityLevelKey, QuorVella::SaveValue(*savedLevel));
        }
    }
    // Initialize runs as a task that nobody awaits, so a few frames are stepped before the panel
    // is checked. The path is moved into the panel; a caller that needs it afterwards has to pass
    // a copy.
    void Build(std::vector<PlayerAbilityLevel> path) {
        Panel()->Initialize(std::move(path)).Forget();
        Step(0.1);
        ASSERT_TRUE(Panel()->IsInitialized());
    }
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame, so
    // that a product just under a whole number doesn't lose one: 0.1 s gives 6 frames, 2.2 s gives
    // 132 and 1.0 / 60 gives 1.
    static void Step(double seconds) { TestSupport::BootedMap01::Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Searched for at each call, also while the panel is hidden. After a map change it therefore
    // returns the new map's panel, not the one seen before.
    static AbilityUIController*        Panel() { return Engine::FindObjectOfType<AbilityUIController>(true); }
    static SkinAndAbilityUIController* Host() {
        return Engine::FindObjectOfType<SkinAndAbilityUIController>(true);
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    static QuorVella::SavedData&       Player() {
              return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    // A missing key reads as 0, so a player who has bought nothing looks the same as one with a
    // saved 0.
    static int32_t         Saved() { return Player().GetInt(AbilityUIController::PlayerAbilityLevelKey, 0); }
    static AbilityUI*      Card(size_t i) { return Panel()->AbilityUIs().at(i).Get(); }
    static std::string     HeaderLevel() { return Panel()->textHandler.Get()->levelText.Get()->text(); }
    static std::string     CoinText() { return Panel()->textHandler.Get()->coinText.Get()->text(); }
    static Engine::Button* UpgradeButton() { return Panel()->upgradeButton.Get()->button.Get(); }
    static PlayerAbilityUIAnimation* Animation() { return Panel()->abilityUIAnimation.Get(); }
    // Runs from 0 to 1, with 1 at the top of the column.
    static float Column() { return Animation()->scrollRect.Get()->verticalNormalizedPosition(); }
    static Engine::RectTransform* Rect(AbilityUI* card) {
        return card->gameObject()->GetComponent<Engine::RectTransform>();
    }
    // The collections popup opened on the abilities panel, its opening played out.
    static void Open() {
        // The false makes the host open on its abilities side instead of the one shown last.
        Host()->SetLastDisplayedItem(false);
        Host()->OpenPopup();
        // Four seconds cover the popup, the fade and the first scroll. The panel can't be used
        // until that scroll is over, so a test that clicks needs all of it.
        Step(4);
        ASSERT_TRUE(Panel()->gameObject()->activeInHierarchy());
    }

    std::unique_ptr<TestSupport::BootedMap01> _world;
};

// `steps` followed by free steps up to `length`, so that the column is longer than its view and
// scrolls.
std::vector<PlayerAbilityLevel> Long(std::vector<PlayerAbilityLevel> steps, size_t length = 10) {
    // The amount of each added step comes from the length so far: three given steps are followed
    // by amounts of 30, 40 and so on up to 90. A path that is already long enough comes back
    // unchanged.
    while (steps.size() < length) {
        steps.push_back({Type::CollectionRadius, 10.0f * static_cast<float>(steps.size()), 0});
    }
    return steps;
}

// Each step holds its kind, its amount and its cost in coins. Durability stands twice, so that the
// level within a kind differs from the place in the path.
const std::vector<PlayerAbilityLevel> kThreeSteps = {
    {Type::DeviceDurability, 10, 0}, {Type::MoveSpeed, 5, 10}, {Type::DeviceDurability, 20, 100}};

// One saved step means that card 0 is lit and card 1 is the next to buy. The level on a card is
// its index plus 2, and the header shows the level of the next card: with 1 step reached that is
// 3.
TEST_F(AbilityPanelTest, TheCardsShowTheirKindLevelsAndLineAndTheReachedOnesAreLit) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    ASSERT_NO_FATAL_FAILURE(Build(kThreeSteps));
    ASSERT_EQ(Panel()->AbilityUIs().size(), 3u);
    struct Case {
        bool        small;
        std::string typeLevel;
        std::string level;
        std::string amount;
        std::string description;
        bool        lit;
        bool        halfLine;
    };
    // The move-speed step gets a big card and the durability steps small ones. A small card shows
    // the level within its kind as a bare number, a big one with "lvl" and markup.
    const std::vector<Case> cases = {
        {true, "1", "lvl <size=130%>2</size>", "+10%", "Increase durabilities of devices", true, false},
        {false, "lvl <size=140%>1</size>", "lvl <size=130%>3</size>", "+5%", "Increaser your speed", false,
         false},
        {true, "2", "lvl <size=130%>4</size>", "+20%", "Increase durabilities of devices", false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case&      c = cases[i];
        AbilityUI* const card = Card(i);
        // Both casts are checked, so a card that is neither small nor big fails as well.
        EXPECT_EQ(dynamic_cast<PlayerAbilitySystem::SmallAbilityUI*>(card) != nullptr, c.small);
        EXPECT_EQ(dynamic_cast<PlayerAbilitySystem::BigAbilityUI*>(card) != nullptr, !c.small);
        EXPECT_EQ(card->abilityLevelText.Get()->text(), c.typeLevel);
        EXPECT_EQ(card->levelText.Get()->text(), c.level);
        EXPECT_EQ(card->upgradeAmountText.Get()->text(), c.amount);
        EXPECT_EQ(card->description.Get()->text(), c.description);
        EXPECT_EQ(card->IsActive(), c.lit);
        EXPECT_EQ(card->whiteBg.Get()->enabled(), c.lit);
        EXPECT_EQ(card->activeItems.at(0).Get()->activeSelf(), c.lit);
        Engine::RectTransform* const line = card->blackLine.Get();
        EXPECT_FLOAT_EQ(-line->offsetMax().y, c.halfLine ? line->rect().height : 0.0f)
            << "the last line's top inset is half its former height";
    }
    auto* const big = dynamic_cast<PlayerAbilitySystem::BigAbilityUI*>(Card(1));
    EXPECT_TRUE(big->lockIcon.Get()->activeSelf()) << "an unreached big card is locked";
    EXPECT_EQ(Panel()->LastUI(), Card(1));
    EXPECT_EQ(HeaderLevel(), "LEVEL <size=130%>3</size>");
    EXPECT_EQ(CoinText(), "<size=130%><color=#FA611C>0</color></size>/10");

    struct LevelCase {
        int32_t index;
        Type    type;
        int32_t expected;
    };
    // The level within a kind is 1 plus the number of steps of that kind before the index. At
    // index 2 one durability step lies before it, which gives 2. Index 3 is one past the end and
    // is allowed: one move-speed step lies before it, so the answer is 2, while a kind that isn't
    // in the path gives 1.
    for (const LevelCase& c : {LevelCase{0, Type::DeviceDurability, 1}, LevelCase{1, Type::MoveSpeed, 1},
                               LevelCase{2, Type::DeviceDurability, 2}, LevelCase{3, Type::MoveSpeed, 2},
                               LevelCase{3, Type::None, 1}}) {
        EXPECT_EQ(AbilityUIController::FindAbilityLevel(c.index, {c.type, 0, 0}, kThreeSteps), c.expected)
            << c.index;
    }
}

TEST_F(AbilityPanelTest, AStepWithoutDisplayDataIsLoggedAndBuiltAndTheRestStands) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // In place before Build, because the error is logged while the cards are made.
    Engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(
        Build({{Type::MoveSpeed, 5, 0}, {Type::None, 1, 5}, {Type::StackCapacity, 2, 5}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no display data for ability type 0"));
    ASSERT_EQ(Panel()->AbilityUIs().size(), 3u);
    // The card without display data keeps its place with an empty text, so the cards after it
    // still match the path by index.
    EXPECT_EQ(Card(1)->description.Get()->text(), "");
    EXPECT_EQ(Card(2)->description.Get()->text(), "Increase your stack capacity");
}

TEST_F(AbilityPanelTest, TheCoinTextTellsFreeShortEnoughAndCompleted) {
    struct Case {
        std::optional<PlayerAbilityLevel> step;
        int32_t                           coins;
        const char*                       expected;
    };
    // The costs of 10 are tried with 9, 10 and 11 coins: having exactly the cost is already
    // enough. A free step never shows a sum, and without a step the coins don't matter.
    const std::vector<Case> cases = {
        {std::nullopt, 50, " COMPLETED"},
        {PlayerAbilityLevel{Type::MoveSpeed, 5, 0}, 0, "<color=green>FREE</color>"},
        {PlayerAbilityLevel{Type::MoveSpeed, 5, 10}, 9, "<size=130%><color=#FA611C>9</color></size>/10"},
        {PlayerAbilityLevel{Type::MoveSpeed, 5, 10}, 10, "<size=130%><color=green>10</color></size>/10"},
        {PlayerAbilityLevel{Type::MoveSpeed, 5, 10}, 11, "<size=130%><color=green>11</color></size>/10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbilityTextHandler::CoinText(c.step, c.coins), c.expected);
    }
}

TEST_F(AbilityPanelTest, TheAlertIsOnExactlyWhileTheNextStepCanBePaid) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 0}, {Type::StackCapacity, 2, 10}}));
    // The pointer is kept through the whole test, as the panel and its badge are not rebuilt by an
    // upgrade.
    const Engine::GameObject* const badge = Panel()->alertObjects.at(0).Get();
    EXPECT_TRUE(Panel()->HasAlert()) << "a free step with 0 coins";
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(CoinText(), "<color=green>FREE</color>");

    ASSERT_NO_FATAL_FAILURE(Open());
    Panel()->OnUpgradeClick();
    Step(1.5);
    ASSERT_EQ(Saved(), 1);
    EXPECT_FALSE(Panel()->HasAlert()) << "0 coins against 10";
    EXPECT_FALSE(badge->activeSelf());
    // No frame is stepped between a change of coins and the check, so the panel has to react
    // within the wallet's call. 9 of 10 leaves the alert off, and the tenth coin turns it on.
    Wallet().GrantPlayerCoin(9);
    EXPECT_FALSE(Panel()->HasAlert());
    Wallet().GrantPlayerCoin(1);
    EXPECT_TRUE(Panel()->HasAlert()) << "coins rising to the cost";
    EXPECT_EQ(CoinText(), "<size=130%><color=green>10</color></size>/10");
    Wallet().ConsumePlayerCoin(1);
    EXPECT_FALSE(Panel()->HasAlert());
    Wallet().GrantPlayerCoin(1);

    Panel()->OnUpgradeClick();
    Step(1.5);
    ASSERT_EQ(Saved(), 2);
    EXPECT_FALSE(Panel()->HasAlert()) << "the complete path";
    // With the path complete the panel stops listening, and therefore the 500 coins granted next
    // can't bring the alert back.
    EXPECT_FALSE(Panel()->IsListeningToCoins());
    Wallet().GrantPlayerCoin(500);
    EXPECT_FALSE(Panel()->HasAlert()) << "whatever the coins";
    EXPECT_EQ(CoinText(), " COMPLETED");
}

// Follows one purchase from click to end. Long pads the path to ten steps, because the final check
// of the view needs a column that can scroll.
TEST_F(AbilityPanelTest, ABoughtStepTakesItsCoinsLightsItsCardBroadcastsOnceCountsAndSaves) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(
        Build(Long({{Type::MoveSpeed, 5, 10}, {Type::StackCapacity, 2, 20}, {Type::MoveSpeed, 9, 30}})));
    ASSERT_NO_FATAL_FAILURE(Open());
    // 15 coins pay the first step of 10 and leave 5, which is short of the next step's 20; the
    // coin text at the end shows both numbers.
    Wallet().GrantPlayerCoin(15);
    StatRecorder     stats;
    RecordingHandler progress;
    // The handler is a local object passed by reference, so it is removed before the scope ends,
    // and ahead of the assertions that could leave the test early.
    Managers::AchievementManager::Instance()->AddHandler(progress);
    const double clicked = Engine::Time::unscaledTimeAsDouble();
    Panel()->OnUpgradeClick();
    // Nothing has been stepped since the click, so these checks show that the button is locked
    // within the click itself and leaves no frame for a second one.
    EXPECT_TRUE(Panel()->IsUpgrading());
    EXPECT_FALSE(UpgradeButton()->interactable()) << "unusable from the first scroll on";
    EXPECT_TRUE(Panel()->upgradeButton.Get()->spinImage.Get()->activeSelf());
    Step(2);
    Managers::AchievementManager::Instance()->RemoveHandler(progress);

    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 5);
    EXPECT_TRUE(Card(0)->IsActive());
    EXPECT_FALSE(Card(1)->IsActive());
    ASSERT_EQ(stats.received.size(), 1u);
    // The scroll and what follows it take about 0.45 s before the stat is set, and the broadcast
    // comes 1 s later, so it is expected 1.45 s after the click, give or take 0.1.
    EXPECT_NEAR(stats.received[0].at - clicked, 1.0 + 0.45, 0.1) << "a second after the stat was set";
    // Only the bought step counts. The later move-speed step of 9 is not reached and must not be
    // added.
    EXPECT_DOUBLE_EQ(stats.received[0].stat.ExtraMovementSpeedPercent, 5);
    ASSERT_EQ(progress.reports.size(), 1u);
    EXPECT_EQ(progress.reports[0].first, AchievementProgressionType::PlayerAbilityLevel);
    EXPECT_EQ(progress.reports[0].second, 1);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(AbilityRunRecord::Current().abilityUpgrades, 1);
    EXPECT_EQ(Panel()->LastUI(), Card(1));
    EXPECT_NEAR(Column(), Animation()->TargetFor(Rect(Card(1))), 1e-4) << "the view on the next card";
    EXPECT_EQ(HeaderLevel(), "LEVEL <size=130%>3</size>");
    EXPECT_EQ(CoinText(), "<size=130%><color=#FA611C>5</color></size>/20");
    EXPECT_FALSE(Panel()->IsUpgrading());
    EXPECT_TRUE(UpgradeButton()->interactable());
    EXPECT_FALSE(Panel()->upgradeButton.Get()->spinImage.Get()->activeSelf());
}

// The path costs 100 and the wallet holds 40, so the trade is opened for the missing 60 coins,
// which at 2 gems each makes 120 gems.
TEST_F(AbilityPanelTest, AShortfallOpensTheCoinTradeForItAndChangesNothingElse) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 100}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    Wallet().GrantPlayerCoin(40);
    ::CoinTrade* const trade = Panel()->coinTrader.Get();
    ASSERT_FALSE(trade->gameObject()->activeSelf());
    Panel()->OnUpgradeClick();
    EXPECT_FALSE(Panel()->IsUpgrading());
    EXPECT_TRUE(trade->gameObject()->activeSelf());
    EXPECT_EQ(trade->RequiredCoin(), 60);
    EXPECT_EQ(trade->RequiredGem(), 120) << "at the shipped 2 gems a coin";
    // Longer than a whole purchase takes, so one that had started in spite of the shortfall would
    // show in the checks below.
    Step(2);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 40);
    EXPECT_EQ(Saved(), 0);
    EXPECT_FALSE(Card(0)->IsActive());
    EXPECT_EQ(AbilityRunRecord::Current().abilityUpgrades, 0);
    EXPECT_TRUE(UpgradeButton()->interactable());

    // Opening the panel again closes a coin trade left open.
    Panel()->Hide();
    EXPECT_FALSE(trade->gameObject()->activeSelf());
    // The trade is shown by hand while the panel is hidden, which leaves it open for the panel's
    // next Show to close.
    trade->Show();
    Panel()->Show();
    EXPECT_FALSE(trade->gameObject()->activeSelf());
}

// One of two steps is saved, so the single upgrade here completes the path. From then on there is
// no next card, and LastUI is null.
TEST_F(AbilityPanelTest, TheLastStepLeavesMaxAndCompleted) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 0}, {Type::MagnetBooster, 10, 0}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    Panel()->OnUpgradeClick();
    Step(1.5);
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(Panel()->LastUI(), nullptr);
    EXPECT_EQ(Panel()->upgradeButton.Get()->buttonText.Get()->text(), "MAX");
    EXPECT_FALSE(UpgradeButton()->interactable());
    EXPECT_EQ(CoinText(), " COMPLETED");
    EXPECT_EQ(HeaderLevel(), "LEVEL <size=130%>4</size>");
    // Called on the panel directly, which goes past the disabled button, so the panel itself has
    // to refuse when no step is left.
    Panel()->OnUpgradeClick();
    Step(1.5);
    EXPECT_EQ(Saved(), 2) << "nothing is left to buy";
}

// The coins are enough at the click but not when the payment is made after the scroll. The payment
// has to fail as a whole: 5 coins stay in the wallet, and no card, stat, report or save changes.
TEST_F(AbilityPanelTest, CoinsSpentDuringTheScrollLeaveTheStepUnboughtAndGiveTheButtonBack) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 10}, {Type::StackCapacity, 2, 20}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    Wallet().GrantPlayerCoin(10);
    StatRecorder     stats;
    RecordingHandler progress;
    Managers::AchievementManager::Instance()->AddHandler(progress);
    Engine::LogCapture log;
    Panel()->OnUpgradeClick();
    // Six frames put the spending inside the scroll, after the click has passed its own check and
    // before the step is paid.
    Step(0.1);
    ASSERT_TRUE(Wallet().ConsumePlayerCoin(5));  // spent elsewhere while the view scrolls
    Step(2);
    Managers::AchievementManager::Instance()->RemoveHandler(progress);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Player coin is not enough for this process"));
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 5);
    EXPECT_FALSE(Card(0)->IsActive());
    EXPECT_TRUE(stats.received.empty());
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(Panel()->LastUI(), Card(0));
    EXPECT_FALSE(Panel()->IsUpgrading());
    // The button has to come back after the failure too, or the panel would stay locked until it
    // is built again.
    EXPECT_TRUE(UpgradeButton()->interactable());
    EXPECT_EQ(CoinText(), "<size=130%><color=#FA611C>5</color></size>/10");
}

TEST_F(AbilityPanelTest, ASecondTapDuringThePurchaseBuysNothing) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 10}, {Type::StackCapacity, 2, 10}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // 20 coins would pay both steps, so a second purchase would show as a level of 2 and an empty
    // wallet.
    Wallet().GrantPlayerCoin(20);
    // The first tap locks the button and the second one meets that lock. The direct calls go round
    // the button and meet the panel's own check, once at once and once 0.2 s into the purchase.
    UpgradeButton()->Click();
    UpgradeButton()->Click();
    Panel()->OnUpgradeClick();
    Step(0.2);
    Panel()->OnUpgradeClick();
    Step(2);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), 10);
    EXPECT_EQ(AbilityRunRecord::Current().abilityUpgrades, 1);
    EXPECT_FALSE(Card(1)->IsActive());
}

TEST_F(AbilityPanelTest, AfterAMapChangeNoCoinChangeReachesTheOldPanel) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 10}}));
    ASSERT_TRUE(Panel()->IsListeningToCoins());
    // An Engine::Ref gives null once its object is destroyed, where a raw pointer would dangle, so
    // it can tell that the old panel is gone.
    const Engine::Ref<AbilityUIController> old(Panel());
    auto* const scenes = MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SceneSystem>().get();
    scenes->SceneLoad(std::string("map02")).Forget();
    // The load runs as a task, so time is stepped until the new map stands.
    Step(8);
    ASSERT_EQ(old.Get(), nullptr) << "the old map's panel is gone";
    ASSERT_NE(Panel(), nullptr);
    // A slot left behind would call into the freed panel here (the sanitizer stops the test).
    Wallet().GrantPlayerCoin(10);
    Wallet().ConsumePlayerCoin(10);
    EXPECT_TRUE(Panel()->IsInitialized()) << "map02's own panel was built by its set-up";
}

// ---- the animations ----

TEST_F(AbilityPanelTest, TheScrollTargetFollowsTheCardsPlaceInTheColumn) {
    struct Case {
        float y;
        float h;
        float H;
        float expected;
    };
    // The target is the card's distance from the top, shifted by half its height, over the
    // column's height. Down to the middle the half is added: y -100 and h 200 give (100 + 100) /
    // 1000, or 0.2, and y -500 gives 0.6. Past the middle it is taken off: y -600 gives (600 -
    // 100) / 1000, or 0.5. A column without height gives 0 instead of a division by zero.
    for (const Case& c :
         {Case{-100, 200, 1000, 0.2f}, Case{-500, 200, 1000, 0.6f}, Case{-600, 200, 1000, 0.5f},
          Case{0, 200, 1000, 0.1f}, Case{-900, 100, 1000, 0.85f}, Case{-100, 200, 0, 0.0f}}) {
        EXPECT_FLOAT_EQ(PlayerAbilityUIAnimation::TargetPosition(c.y, c.h, c.H), c.expected)
            << c.y << " " << c.h << " " << c.H;
    }
}

TEST_F(AbilityPanelTest, TheOpeningScrollsToTheNextCardAndOnlyThenLetsThePanelBeUsed) {
    // The shipped path of 18 steps with 16 reached: the next card lies far down the column.
    ASSERT_NO_FATAL_FAILURE(Boot(16));
    std::vector<PlayerAbilityLevel> path;
    for (int i = 0; i < 18; ++i) {
        // The steps are free and alternate between two kinds, so small and big cards are mixed
        // along the column.
        path.push_back({i % 2 == 0 ? Type::DeviceDurability : Type::MoveSpeed, 5.0f * i, 0});
    }
    ASSERT_NO_FATAL_FAILURE(Build(path));
    PlayerAbilityUIAnimation* const animation = Animation();
    Engine::CanvasGroup* const      group = animation->canvasGroup.Get();
    AbilityUI* const                next = Panel()->LastUI();
    ASSERT_EQ(next, Card(16));
    Host()->SetLastDisplayedItem(false);
    Host()->OpenPopup();
    // Steps one frame at a time, for at most 240 frames, and stops as soon as the panel is active.
    // Open would play the opening to its end, and the starting state checked next would be gone.
    for (int frame = 0; frame < 240 && !Panel()->gameObject()->activeInHierarchy(); ++frame) {
        Step(1.0 / 60);
    }
    ASSERT_TRUE(Panel()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(animation->IsAnimationOver());
    EXPECT_FLOAT_EQ(Column(), 0.0f) << "a far card starts the column at 0";
    EXPECT_FALSE(group->interactable());
    // The three parts add up to 0.25 + 0.9 + 1, or 2.15 s. At 2.0 s the scroll is still under way,
    // and the 0.3 s stepped afterwards go past its end.
    Step(2.0);  // fade 0.25, panel grown at 0.9 after it, scroll 1 s
    EXPECT_FALSE(group->interactable()) << "the scroll still runs";
    Step(0.3);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(animation->IsAnimationOver());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    const float H = animation->scrollingPanel.Get()->rect().height;
    const float y = Rect(next)->localPosition().y;
    // Makes sure that the card lies past the middle, since the formula in the next check holds
    // only for that half of the column.
    ASSERT_GT(std::abs(y), H / 2);
    EXPECT_NEAR(Column(), std::abs(0.5f * Rect(next)->rect().height + y) / H, 1e-4);
    EXPECT_FLOAT_EQ(animation->panel.Get()->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(animation->bottom.Get()->transform()->localScale().x, 1.0f);
}

TEST_F(AbilityPanelTest, ACompletePathOpensAtZeroAndScrollsToTheTop) {
    ASSERT_NO_FATAL_FAILURE(Boot(10));
    // An empty list makes Long fill all ten steps, and the ten saved levels reach every one of
    // them, so no next card is left to scroll to.
    ASSERT_NO_FATAL_FAILURE(Build(Long({})));
    ASSERT_EQ(Panel()->LastUI(), nullptr);
    Host()->SetLastDisplayedItem(false);
    Host()->OpenPopup();
    for (int frame = 0; frame < 240 && !Panel()->gameObject()->activeInHierarchy(); ++frame) {
        Step(1.0 / 60);
    }
    ASSERT_TRUE(Panel()->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(Column(), 0.0f);
    Step(3);
    // Without a next card the scroll goes to 1, the top of the column.
    EXPECT_FLOAT_EQ(Column(), 1.0f);
    EXPECT_TRUE(Animation()->canvasGroup.Get()->interactable());
}

TEST_F(AbilityPanelTest, TheRewardPopupNamesTheStepWaitsBeforeItsButtonAndSendsAnIconOverThePlayer) {
    struct Case {
        Type        type;
        const char* title;
        const char* description;
    };
    for (const Case& c : {Case{Type::DeviceDurability, "DURABILITY", "MAKE DEVICES ABOUT 10% STRONGER"},
                          Case{Type::StackCapacity, "STACK", "YOU CAN CARRY 10 MORE"},
                          Case{Type::MoveSpeed, "SPEED", "CHARACTER IS 10% FASTER"},
                          Case{Type::CollectionRadius, "RADIUS", "COLLECT IN 10% LARGER AREA"},
                          Case{Type::SpeedBooster, "VEHICLE", "VEHICLES ARE 10% FASTER"},
                          Case{Type::MagnetBooster, "MAGNET", "COLLECT IN 10% LARGER AREA WITH MAGNET"},
                          Case{Type::None, "", ""}}) {
        // Title and Description depend on their arguments alone and are checked before the map is
        // started. An unknown kind gives empty texts.
        EXPECT_EQ(PlayerAbilityRewardAnimation::Title(c.type), c.title);
        EXPECT_EQ(PlayerAbilityRewardAnimation::Description(c.type, 10), c.description);
    }

    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(Build({{Type::MoveSpeed, 5, 0}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    PlayerAbilityRewardAnimation* const reward = Panel()->rewardAnimation.Get();
    ASSERT_NE(reward, nullptr);
    // The popup gets a step of its own, with an amount of 7.5 that isn't in the path, so the text
    // must come from this argument. It also shows that a fraction is kept, while a whole amount
    // such as 10 is written without decimals.
    reward->Initalize({Type::MoveSpeed, 7.5f, 0}, Panel()->playerAbilityDatas.at(2));
    EXPECT_TRUE(reward->gameObject()->activeSelf());
    EXPECT_FALSE(Panel()->gameObject()->activeSelf()) << "the host hid its panel";
    EXPECT_EQ(reward->title.Get()->text(), "SPEED");
    EXPECT_EQ(reward->description.Get()->text(), "CHARACTER IS 7.5% FASTER");
    Engine::Button* const claim = reward->tapToClaim.Get();
    // 2.2 s and then 0.1 s more bracket the 2.25 s wait: the button is still locked at 132 frames
    // and usable at 138.
    Step(2.2);
    EXPECT_FALSE(claim->interactable()) << "not in the first 2.25 s";
    Step(0.1);
    EXPECT_TRUE(claim->interactable());
    EXPECT_FLOAT_EQ(reward->icon.Get()->transform()->localScale().x, 2.0f);

    claim->Click();
    EXPECT_FALSE(reward->gameObject()->activeSelf());
    Step(0.05);
    // Counts the icons that are active in the scene, so one that has been switched off counts as
    // gone.
    const auto icons = [] {
        int live = 0;
        for (PlayerAbilityPlayerReward* const icon :
             Engine::FindObjectsOfType<PlayerAbilityPlayerReward>(false)) {
            live += icon->gameObject()->activeInHierarchy() ? 1 : 0;
        }
        return live;
    };
    EXPECT_EQ(icons(), 1) << "an icon over the player";
    // Brings the time since the claim to 1.45 s, just short of the icon's 1.55 s. The panel is
    // still hidden here, so it doesn't return with the click but after the icon.
    Step(1.4);
    EXPECT_EQ(icons(), 1);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    // At 1.75 s the icon's time is over, and the host has brought its panel back.
    Step(0.3);
    EXPECT_EQ(icons(), 0) << "gone after about 1.55 s";
    EXPECT_TRUE(Panel()->gameObject()->activeSelf()) << "the host shows its panel again";
}

}  // namespace
}  // namespace RewardsTests
