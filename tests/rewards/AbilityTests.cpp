// The player's abilities: the Stat the manager builds from the saved count and broadcasts, what
// each listener of the shipped map makes of it, and the coin trade's price and buy.
#include "centre/devices/ArcadeMachines.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "rewards/Stat.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/abilities/CoinTrade.h"
#include "rewards/abilities/PlayerAbilityManager.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "shop/Store.h"
#include "tests/rewards/RewardsFixture.h"
#include "tests/rewards/StatRecorder.h"
#include "tests/support/BootedMap01.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using PlayerAbilitySystem::AbilityRunRecord;
using PlayerAbilitySystem::PlayerAbilityConfig;
using PlayerAbilitySystem::PlayerAbilityLevel;
using PlayerAbilitySystem::PlayerAbilityManager;
using PlayerAbilitySystem::PlayerAbilityType;
using QuorVella::SaveValue;
using Type = PlayerAbilityType;

// Builds an enabled record unless told otherwise, with a fixed rate of 2 gems a coin. The path is
// taken by value and moved in, so a caller's own vector, such as the one in a case table, stays
// whole.
QuorVella::RCData<PlayerAbilityConfig> Config(std::vector<PlayerAbilityLevel> path, bool enabled = true) {
    QuorVella::RCData<PlayerAbilityConfig> record;
    record.isEnabled = enabled;
    record.data.playerCoinGemValue = 2.0f;
    record.data.playerAbilityLevels = std::move(path);
    return record;
}

// Five percentages and a count stand side by side here, so two swapped arguments would still
// compile. The order is movement, collection radius, durability, vehicle, magnet, stack. EXPECT is
// used throughout so that one wrong field does not hide the others.
void ExpectStat(const ::Stat& stat, double speed, double radius, double durability, double vehicle,
                double magnet, int32_t stack) {
    EXPECT_DOUBLE_EQ(stat.ExtraMovementSpeedPercent, speed);
    EXPECT_DOUBLE_EQ(stat.CollectionRadiusPercent, radius);
    EXPECT_DOUBLE_EQ(stat.DeviceDurabilityPercent, durability);
    EXPECT_DOUBLE_EQ(stat.ExtraVehicleSpeedPercent, vehicle);
    EXPECT_DOUBLE_EQ(stat.MagnetRadiusPercent, magnet);
    EXPECT_EQ(stat.ExtraStackCapacity, stack);
}

constexpr const char* kAbilityScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "Abilities", "components": [{"type": "PlayerAbilityManager"}]}]})";

// A scene of the manager alone; the test hands it its record.
class AbilityStatTest : public RewardsFixture {
protected:
    // The macro returns from here if StartWorld fails fatally, so no scene is loaded into a
    // half-built world. The recorder comes after the scene, and tests that load the scene again
    // also make a new recorder, so its list holds one run's broadcasts.
    void SetUp() override {
        RewardsFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWorld());
        LoadScene(kAbilityScene);
        _recorder = std::make_unique<StatRecorder>();
    }
    // Goes in the reverse order of SetUp: the recorder is released while the world it was made in
    // still stands.
    void TearDown() override {
        _recorder.reset();
        RewardsFixture::TearDown();
    }
    // Looked up on each call because the tests reload the scene, which would leave a stored
    // pointer on an object of the earlier scene.
    static PlayerAbilityManager* Manager() { return Engine::FindObjectOfType<PlayerAbilityManager>(); }
    QuorVella::SavedData&        Player() const { return *_saves->PlayerData(); }
    // Saves `level` (none: no key) and runs the set-up over the record.
    void Start(const std::optional<QuorVella::RCData<PlayerAbilityConfig>>& config,
               std::optional<int32_t>                                       level) {
        // Without a level the save is not touched, so a key written by an earlier Start in the
        // same test would still be there.
        if (level.has_value()) {
            Player().SetData(PlayerAbilityManager::PlayerAbilityLevelKey, SaveValue(*level));
        }
        // The task is let go, not awaited. Tests read CurrentStat straight after Start, so the
        // Stat must be built before the set-up first waits; only the broadcast comes later, once
        // time is stepped.
        Manager()->Initalize(config).Forget();
    }
    std::unique_ptr<StatRecorder> _recorder;
};

// The saved level is a number of steps taken from the front of the path, and a later step of a
// type replaces the earlier one. In the first case level 3 applies move speed 5, move speed 10 and
// stack 2, which gives speed 10, not 15; the fourth step, 20, is not reached.
TEST_F(AbilityStatTest, EachTypeHoldsItsLatestReachedStepAndTheStackIsTruncated) {
    struct Case {
        const char*                     name;
        std::vector<PlayerAbilityLevel> path;
        // A count of steps, not an index: level 1 applies the first step alone, and a level equal
        // to the path's length applies them all.
        int32_t                         level;
        ::Stat                          expected;
    };
    const std::vector<Case> cases = {
        {"latest step of a type, by assignment",
         {{Type::MoveSpeed, 5, 0},
          {Type::MoveSpeed, 10, 5},
          {Type::StackCapacity, 2, 5},
          {Type::MoveSpeed, 20, 9}},
         3,
         {10, 0, 0, 0, 0, 2}},
        {"every type",
         {{Type::DeviceDurability, 11, 0},
          {Type::StackCapacity, 3, 0},
          {Type::MoveSpeed, 12, 0},
          {Type::CollectionRadius, 13, 0},
          {Type::SpeedBooster, 14, 0},
          {Type::MagnetBooster, 15, 0}},
         6,
         {12, 13, 11, 14, 15, 3}},
        {"2.9 places give 2", {{Type::StackCapacity, 2.9f, 0}}, 1, {0, 0, 0, 0, 0, 2}},
        {"-1.5 places give -1", {{Type::StackCapacity, -1.5f, 0}}, 1, {0, 0, 0, 0, 0, -1}},
        {"a None step counts but changes nothing",
         {{Type::MoveSpeed, 5, 0}, {Type::None, 40, 0}},
         2,
         {5, 0, 0, 0, 0, 0}},
        {"a type outside the table changes nothing", {{static_cast<Type>(9), 40, 0}}, 1, {0, 0, 0, 0, 0, 0}},
        {"a level beyond the path counts as the whole path",
         {{Type::MoveSpeed, 5, 0}, {Type::StackCapacity, 1, 0}},
         7,
         {5, 0, 0, 0, 0, 1}},
        {"a negative level counts as none", {{Type::MoveSpeed, 5, 0}}, -3, {0, 0, 0, 0, 0, 0}},
    };
    // The cases share one saved player, so each overwrites the level the last one saved, while the
    // scene, the recorder and the log capture are made anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScene(kAbilityScene);
        _recorder = std::make_unique<StatRecorder>();
        // Must exist before Start, since the warning about an odd level is expected from the
        // set-up itself.
        Engine::LogCapture log;
        Start(Config(c.path), c.level);
        const ::Stat& e = c.expected;
        ExpectStat(Manager()->CurrentStat(), e.ExtraMovementSpeedPercent, e.CollectionRadiusPercent,
                   e.DeviceDurabilityPercent, e.ExtraVehicleSpeedPercent, e.MagnetRadiusPercent,
                   e.ExtraStackCapacity);
        // Carries the clock just past the one-second delay, so the broadcast must have fired, and
        // exactly once.
        Seconds(1.1f);
        // Fatal because the next check indexes the first entry. It ends the whole test, not just
        // this case.
        ASSERT_EQ(_recorder->received.size(), 1u);
        ExpectStat(_recorder->received[0].stat, e.ExtraMovementSpeedPercent, e.CollectionRadiusPercent,
                   e.DeviceDurabilityPercent, e.ExtraVehicleSpeedPercent, e.MagnetRadiusPercent,
                   e.ExtraStackCapacity);
        // Levels from 0 up to and including the path's length are in range. Level 7 on a path of
        // two and level -3 must warn; level 1 on a path of one must not, and the equality below
        // checks both directions.
        const bool outside = c.level < 0 || c.level > static_cast<int32_t>(c.path.size());
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "PlayerAbilityLevel"), outside);
        // The default 99 is a level no case uses, so a missing key cannot pass for a saved one.
        // Level 7 must still read 7 and -3 still -3: the limit applies to the calculation and is
        // not written back.
        EXPECT_EQ(Player().GetInt(PlayerAbilityManager::PlayerAbilityLevelKey, 99), c.level)
            << "the saved count is left as it is";
    }
}

// Even with no step reached a broadcast goes out, so listeners receive a Stat of zeros.
TEST_F(AbilityStatTest, LevelZeroBroadcastsZerosAboutASecondLaterAndWritesAMissingKey) {
    Start(Config({{Type::MoveSpeed, 5, 0}}), std::nullopt);
    // The optional tells a stored 0 from a missing key, which GetInt with a default of 0 could
    // not.
    EXPECT_EQ(Player().FindWholeNumber(PlayerAbilityManager::PlayerAbilityLevelKey),
              std::optional<int64_t>(0))
        << "a missing count is written 0 when read";
    // No frame has been stepped since Start, so this is also the moment the delay began.
    const double start = Engine::Time::unscaledTimeAsDouble();
    Seconds(0.9f);
    EXPECT_TRUE(_recorder->received.empty()) << "nothing before the second is up";
    Seconds(0.2f);
    ASSERT_EQ(_recorder->received.size(), 1u);
    // The tolerance leaves room for the broadcast to land on a frame near the second, not exactly
    // on it.
    EXPECT_NEAR(_recorder->received[0].at - start, 1.0, 0.06);
    ExpectStat(_recorder->received[0].stat, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(AbilityRunRecord::Current().lastBroadcast.has_value());
}

// A record that is absent and one that is switched off must end alike: no broadcast, a zero Stat
// and an empty path.
TEST_F(AbilityStatTest, ADisabledOrMissingRecordBroadcastsNothing) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "disabled");
        LoadScene(kAbilityScene);
        _recorder = std::make_unique<StatRecorder>();
        std::optional<QuorVella::RCData<PlayerAbilityConfig>> config;
        if (!missing) {
            config = Config({{Type::MoveSpeed, 5, 0}}, false);
        }
        // Level 1 on a one-step path would give speed 5 if the disabled flag were ignored, so the
        // zeros below depend on the flag.
        Start(config, 1);
        Seconds(3);
        EXPECT_TRUE(_recorder->received.empty());
        ExpectStat(Manager()->CurrentStat(), 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(Manager()->AbilityLevels().empty());
    }
}

// Every UpdateStat starts a delay of its own; a later call neither restarts nor absorbs one
// already running. Changes at 0 s and 0.5 s therefore broadcast at about 1.0 s and 1.5 s, and the
// change at 1.6 s at about 2.6 s.
TEST_F(AbilityStatTest, EachChangeBroadcastsTheValuesCurrentWhenItFires) {
    Start(std::nullopt, 0);  // no start-up broadcast in the way
    Manager()->UpdateStat({Type::MoveSpeed, 5, 0});
    Seconds(0.5f);
    Manager()->UpdateStat({Type::StackCapacity, 3, 0});
    Seconds(0.6f);
    ASSERT_EQ(_recorder->received.size(), 1u);
    ExpectStat(_recorder->received[0].stat, 5, 0, 0, 0, 0, 3);  // the first carries the later change too
    Seconds(0.5f);
    ASSERT_EQ(_recorder->received.size(), 2u);
    Manager()->UpdateStat({Type::MoveSpeed, 8, 0});
    Seconds(1.1f);
    ASSERT_EQ(_recorder->received.size(), 3u);
    ExpectStat(_recorder->received[1].stat, 5, 0, 0, 0, 0, 3);
    ExpectStat(_recorder->received[2].stat, 8, 0, 0, 0, 0, 3);
    // The third delay starts at 1.6 s and ends at 2.6 s, the second ended at 1.5 s, hence a gap of
    // 1.1 s.
    EXPECT_NEAR(_recorder->received[2].at - _recorder->received[1].at, 1.1, 0.06);
}

// ---- the shipped map ----

class AbilityMapTest : public ::testing::Test {
protected:
    // Takes the booted map down within the test's own teardown, so the next test starts its own.
    void TearDown() override { _world.reset(); }
    // The two seconds outlast the one-second delay of a broadcast begun at start-up, so values
    // read after Boot are not changed by it midway through a test.
    void Boot(const std::function<void()>& beforeStart = [] {}) {
        _world = std::make_unique<TestSupport::BootedMap01>("map01", beforeStart);
        Step(2);
    }
    // Turns seconds into whole frames at 60 a second. The cast truncates, so the added half rounds
    // to the nearest frame: 0.5 s gives 30 frames and 1.2 s gives 72.
    static void Step(double seconds) { TestSupport::BootedMap01::Step(static_cast<int>(seconds * 60 + 0.5)); }
    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    // No queue and an empty queue both give an empty string, so a comparison with a popup's Id
    // fails cleanly and does not dereference null.
    static std::string                 OnShow() {
                        const auto* const queue = General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
                        const QuorVella::IDisplayItem* const shown = queue != nullptr ? queue->ActiveUI() : nullptr;
                        return shown != nullptr ? shown->PopupId() : std::string();
    }
    std::unique_ptr<TestSupport::BootedMap01> _world;
};

TEST_F(AbilityMapTest, ABroadcastReachesThePlayerHisCollectorAndTheMachinesButNoHelper) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* const manager = Engine::FindObjectOfType<PlayerAbilityManager>();
    ASSERT_NE(manager, nullptr) << "every map scene holds the manager";
    EXPECT_EQ(manager->AbilityLevels().size(), 18u) << "the shipped path";
    auto* const player = General::GameManager::Instance()->PlayerController.Get();
    ASSERT_NE(player, nullptr);
    TokenAndMoneySystem::TokenCollector*              own = nullptr;
    std::vector<TokenAndMoneySystem::TokenCollector*> helpers;
    for (TokenAndMoneySystem::TokenCollector* collector :
         Engine::FindObjectsOfType<TokenAndMoneySystem::TokenCollector>()) {
        // The player's own collector is set apart from the helpers', because the same broadcast
        // must change the one and leave the others alone.
        if (collector->IsPlayer()) {
            own = collector;
        } else {
            helpers.push_back(collector);
        }
    }
    ASSERT_NE(own, nullptr);
    auto* const machine = Engine::FindObjectOfType<QuorVella::ArcadeMachines>();
    ASSERT_NE(machine, nullptr);
    // Starting values are read from the running map, not written as numbers, so retuning the map
    // does not break the test.
    const float          speed = player->PlayerSpeed();
    const int32_t        capacity = own->tokenMaxCapacity;
    const float          durability = machine->MaxDurability();
    std::vector<int32_t> helperCapacities;
    for (const TokenAndMoneySystem::TokenCollector* helper : helpers) {
        helperCapacities.push_back(helper->tokenMaxCapacity);
    }

    manager->SetStat({Type::MoveSpeed, 50, 0});
    manager->SetStat({Type::StackCapacity, 3, 0});
    manager->UpdateStat({Type::DeviceDurability, 100, 0});
    // Passes the one-second delay. The broadcast reads the Stat as it fires, so it carries all
    // three changes made above.
    Step(1.2);
    // The bonus is a share of the base speed added on top: a base of 4 with 50 percent gains 2,
    // whatever else is in the current speed.
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), speed + player->BaseMovementSpeed() * 0.5f);
    EXPECT_EQ(own->tokenMaxCapacity, capacity + 3);
    // 100 percent doubles the value only because the starting durability held no ability share
    // yet.
    EXPECT_FLOAT_EQ(machine->MaxDurability(), durability * 2);
    for (size_t i = 0; i < helpers.size(); ++i) {
        EXPECT_EQ(helpers[i]->tokenMaxCapacity, helperCapacities[i]) << "a helper's collector keeps its own";
        EXPECT_EQ(helpers[i]->Stat().ExtraStackCapacity, 0);
    }
}

// Rounding goes up, so 0.5 x 7 = 3.5 costs 4, while the whole 0.5 x 10 = 5 stays 5 and even 0.1 x
// 3 costs 1. A negative product gives 0, and 1e9 x 100 is held to the largest int32_t, which a
// plain cast could not promise.
TEST(CoinTradePrice, IsTheCeilingOfAFloatProductHeldToACount) {
    struct Price {
        float   rate;
        int32_t coins;
        int32_t gems;
    };
    for (const Price& p :
         {Price{0.5f, 7, 4}, Price{0.5f, 10, 5}, Price{0.0f, 9, 0}, Price{2.0f, 15, 30}, Price{0.1f, 3, 1},
          Price{0.5f, 0, 0}, Price{-1.0f, 5, 0}, Price{1e9f, 100, 2147483647}}) {
        SCOPED_TRACE(std::to_string(p.rate) + " x " + std::to_string(p.coins));
        EXPECT_EQ(CoinTrade::GemPrice(p.rate, p.coins), p.gems);
    }
}

TEST_F(AbilityMapTest, TheCoinTradeSendsAPlayerShortOfGemsToTheShopAndOtherwiseBuysAtTheOpeningPrice) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Passing true includes inactive objects, which is needed because the popup holding the trade
    // has not been opened yet.
    auto* const trade = Engine::FindObjectOfType<CoinTrade>(true);
    ASSERT_NE(trade, nullptr) << "every map scene holds the coin trade";
    auto* const shop = Engine::FindObjectOfType<QuorVella::Scripts::Core::UI::Store>(true);
    ASSERT_NE(shop, nullptr);

    // The trade sits in the collections popup, beside the abilities panel.
    auto* const host = Engine::FindObjectOfType<SkinAndAbilityUIController>(true);
    // The popup has to be open before the trade is shown, since a child of a hidden object is not
    // visible.
    host->OpenPopup();
    Step(1);
    ASSERT_EQ(OnShow(), SkinAndAbilityUIController::Id);

    // The shipped rate is 2 gems a coin: 2 coins short cost 4 gems, against 3.
    Wallet().GrantGem(3 - Wallet().GetGemAmount());
    const int32_t coins = Wallet().GetPlayerCoinAmount();
    // Sets the number of coins on offer; it goes before Show, after which both labels are read.
    trade->SetVariables(2);
    trade->Show();
    EXPECT_EQ(trade->coinText.Get()->text(), "2");
    EXPECT_EQ(trade->gemText.Get()->text(), "4");
    EXPECT_EQ(trade->gemText.Get()->color(), Engine::Color(1, 0, 0, 1)) << "3 gems against 4: red";
    trade->gemButton.Get()->Click();
    EXPECT_EQ(shop->TargetCategory(), "Gems");  // until the shop has scrolled there
    Step(0.5);
    EXPECT_EQ(OnShow(), QuorVella::Scripts::Core::UI::Store::Id);
    // The detour to the shop must spend nothing: neither gems nor coins have moved.
    EXPECT_EQ(Wallet().GetGemAmount(), 3);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), coins);
    EXPECT_FALSE(trade->gameObject()->activeSelf())
        << "the queue hid the collections for the shop, and the abilities panel its coin trade";
    shop->TriggerHide();
    Step(1);
    ASSERT_EQ(OnShow(), SkinAndAbilityUIController::Id) << "the queue shows the collections again";

    // Enough gems now; coins gained meanwhile do not change the offer.
    Wallet().GrantGem(7);
    Wallet().GrantPlayerCoin(1);
    // SetVariables is not called again, so the offer is still 2 coins for 4 gems, now against 3 +
    // 7 = 10 gems.
    trade->Show();
    EXPECT_EQ(trade->gemText.Get()->color(), Engine::Color(1, 1, 1, 1));
    trade->gemButton.Get()->Click();
    EXPECT_EQ(Wallet().GetGemAmount(), 6);
    // One coin was granted and two were bought. The gems went from 10 to 6, the opening price of
    // 4.
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), coins + 1 + 2);
    EXPECT_FALSE(trade->gameObject()->activeSelf()) << "a bought trade closes";
    // Only the completed purchase counts; the earlier click that led to the shop does not.
    EXPECT_EQ(AbilityRunRecord::Current().coinTrades, 1);
}

}  // namespace
}  // namespace RewardsTests
