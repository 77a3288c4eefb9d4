// The daily reward on the shipped map01, booted as a new device boots it: the start check with a
// set wall clock, the calendar's tiles, the claims with their grants, and the mends (a stored date
// that does not parse, a claim cut off by the end of the game, a start that fails).
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardReport.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/FinalDailyReward.h"
#include "rewards/daily_reward/GeneralDailyReward.h"
#include "shop/AdsManager.h"
#include "tests/support/BootedMap01.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::DailyRewardDatas;
using QuorVella::DailyRewardItemData;
using QuorVella::DailyRewardType;
using QuorVella::SaveValue;
using Quorvella::DailyReward::DailyReward;
using Quorvella::DailyReward::DailyRewardRunRecord;
using Quorvella::DailyReward::DailyRewardSystem;
using Quorvella::DailyReward::DailyRewardUI;
using Quorvella::DailyReward::GeneralDailyReward;

constexpr int     kFramesPerSecond = 60;
// 24 x 60 x 60 x 1000 milliseconds, for moving the wall clock on by one day.
constexpr int64_t kDayMs = 86'400'000;

// Counts the events of one name and keeps the last payload's text.
class EventCounter final : public QuorVella::IEventListener {
public:
    // The bus is given this object's address, so the counter must stay where it is until its
    // destructor takes it off again. It also needs a booted world, as the bus is used without a
    // null check.
    explicit EventCounter(const char* eventType) : _eventType(eventType) {
        QuorVella::EventManager::Instance()->AddListener(_eventType, this);
    }
    ~EventCounter() override {
        // The bus may already be gone, or may no longer know the event; in both cases there is
        // nothing to remove.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
            bus != nullptr && bus->HasEvent(_eventType)) {
            bus->RemoveListener(_eventType, this);
        }
    }
    void OnEvent(std::string_view /*eventType*/, const std::any& eventData) override {
        ++count;
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // event with a different payload is counted and leaves the last text as it was.
        if (const std::string* const text = std::any_cast<std::string>(&eventData)) {
            last = *text;
        }
    }

    int         count = 0;
    std::string last;

private:
    // Only the pointer is kept, so the name has to outlive the counter, as a string constant does.
    const char* _eventType;
};

class DailyRewardFlowTest : public ::testing::Test {
protected:
    // The run record is shared by all tests in the process, and the map's own check runs during
    // the boot, so the record is cleared before the world is built and not after.
    void SetUp() override {
        DailyRewardRunRecord::Reset();
        _world = std::make_unique<TestSupport::BootedMap01>();
    }
    void TearDown() override { _world.reset(); }

    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    // Gives an empty text when there is no queue as well as when nothing is on show.
    static std::string                 PopupOnShow() {
                        const QuorVella::UIManager* const queue =
                            General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
                        const QuorVella::IDisplayItem* const item = queue != nullptr ? queue->ActiveUI() : nullptr;
                        return item != nullptr ? item->PopupId() : std::string();
    }
    // The product is cut to whole frames, not rounded: 2.2 s gives 132 frames. This moves the
    // game's frames; tests that need another day move the wall clock separately.
    static void StepSeconds(double seconds) {
        TestSupport::BootedMap01::Step(static_cast<int>(seconds * kFramesPerSecond));
    }

    // A scene start's check: a new instance of the shipped popup and system under the HUD's canvas,
    // after the player document was given these values (the claim date as stored). It runs from its
    // first frame.
    static Engine::Ref<DailyRewardSystem> StartCheck(const std::string& claimDate, int32_t received = 0,
                                                     int32_t periodic = 1) {
        // The values go in before the prefab is instantiated, as the new system decides from them.
        // The defaults, 0 received and 1 periodic, are those of a player who has claimed nothing.
        QuorVella::SavedData& player = Player();
        player.SetData(DailyRewardSystem::ClaimDateKey, SaveValue(claimDate));
        player.SetData(DailyRewardSystem::ReceivedGiftCountKey, SaveValue(received));
        player.SetData(DailyRewardSystem::PeriodicReceivedGiftCountKey, SaveValue(periodic));
        const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("UI/DailyReward");
        EXPECT_NE(prefab, nullptr);
        Engine::GameObject* const object =
            Engine::Instantiate(*prefab, General::GameAssets::Instance()->GameplayCanvas.Get()->transform());
        // A Ref is returned and not a pointer because the system destroys itself when it is done;
        // Get() then gives null, which is how the tests see that a check has ended.
        return Engine::Ref<DailyRewardSystem>(object->GetComponent<DailyRewardSystem>());
    }

    // The date the shipped check sees as yesterday, today's wall clock being the boot's.
    static std::string Yesterday() {
        // Uses the system's own formatting, so the text has the form the check reads. With the
        // boot's day of 2026-01-01 this is 2025-12-31.
        return DailyRewardSystem::DateText(Engine::DateTime::Today().AddDays(-1));
    }

    // A check that offered: its popup built and on show.
    static Engine::Ref<DailyRewardSystem> Offered(int32_t received = 0, int32_t periodic = 1) {
        // A claim date of yesterday makes the check offer, and 2.2 s carries it past the two
        // seconds the popup waits.
        Engine::Ref<DailyRewardSystem> system = StartCheck(Yesterday(), received, periodic);
        StepSeconds(2.2);
        // EXPECT is used because a failed ASSERT returns without a value, which a function with a
        // result does not allow.
        EXPECT_TRUE(system.Get() != nullptr && system.Get()->IsOffered());
        EXPECT_EQ(PopupOnShow(), DailyRewardUI::Id);
        return system;
    }

    // Gives today's tile of an offered check other rewards, as a configuration would.
    static void GiveToday(DailyRewardSystem& system, std::vector<DailyRewardItemData> items) {
        // Initialises today's tile a second time with the new items. It must come after the offer,
        // when there is an active tile, and before the claim, which grants what the tile holds
        // then.
        DailyRewardDatas data;
        data.DailyRewardItems = std::move(items);
        system.ActiveDailyReward()->Initalize(system.dailyRewardUI.Get(), data, &system);
    }

    static DailyRewardItemData Item(DailyRewardType type, int32_t amount) {
        DailyRewardItemData item;
        // The other fields keep their defaults; a skin's id is set by the test that needs it.
        item.RewardType = type;
        item.RewardAmount = amount;
        return item;
    }

    // The doubled claim through the advertisement manager: the button, then the rewarded video
    // (2 s on the simulated network), whose reward starts the claim.
    static void ClaimDoubled(DailyRewardSystem& system) {
        // The Ref watches the system during the frames below. It is asked first in the loop and in
        // the final check, so the plain reference is not used once the object has gone.
        const Engine::Ref<DailyRewardSystem> ref(&system);
        system.OnRvClick();
        ASSERT_TRUE(system.IsAwaitingVideo());
        // Steps frame by frame and stops on the first frame of the claim, so a test can time the
        // icons from there. The limit is 300 frames, so a video that pays nothing fails the test
        // instead of hanging it.
        for (int frame = 0; frame < 5 * kFramesPerSecond && ref.Get() != nullptr && !system.IsClaiming();
             ++frame) {
            TestSupport::BootedMap01::Step(1);
        }
        ASSERT_TRUE(ref.Get() != nullptr && system.IsClaiming()) << "the video paid and the claim began";
    }

    static bool PopupTakesInput(const DailyRewardSystem& system) {
        return system.dailyRewardUI.Get()->CanvasGroup()->interactable();
    }

    // The icons of a pool's template in flight to the HUD.
    static int IconsInFlight(const std::string& templateName) {
        int count = 0;
        Engine::Runtime::ForEachObject([&](Engine::GameObject* object) {
            // A copy carries its template's name with (Clone) added, as in GemUITemplate(Clone).
            // Only active objects count, so copies lying inactive are left out.
            count += object->activeInHierarchy() && object->name() == templateName + "(Clone)" ? 1 : 0;
            return true;
        });
        return count;
    }

    std::unique_ptr<TestSupport::BootedMap01> _world;
};

TEST_F(DailyRewardFlowTest, ANewPlayerIsOfferedNothingOnHisFirstStartAndTheFirstTileTheNextDay) {
    // The shipped map's check ran as the game booted: nothing offered, today stamped, itself gone.
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-01");
    EXPECT_EQ(Engine::FindObjectOfType<DailyRewardSystem>(true), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<DailyRewardUI>(true), nullptr);
    EXPECT_FALSE(DailyRewardRunRecord::Current().offered);

    // Moves the wall clock to 2026-01-02 without running frames, so the stored date below becomes
    // yesterday's.
    Engine::WallClock::AdvanceMs(kDayMs);
    Engine::Ref<DailyRewardSystem> system = StartCheck("2026-01-01");
    StepSeconds(1.5);
    EXPECT_EQ(PopupOnShow(), "") << "the popup waits two seconds";
    // Together with the 1.5 s above this makes 2.2 s, just past the wait.
    StepSeconds(0.7);
    ASSERT_NE(system.Get(), nullptr);
    EXPECT_EQ(PopupOnShow(), DailyRewardUI::Id);
    EXPECT_TRUE(DailyRewardRunRecord::Current().offered);
    EXPECT_EQ(system.Get()->ActiveDailyReward(), system.Get()->dailyRewardUI.Get()->dailyRewards[0].Get());
    EXPECT_EQ(system.Get()->CashRewardAmount(), 100) << "one machine on map01: the first row";

    const int cash = Wallet().GetCash();
    // The balance, the date and both counters are checked with no frame in between: the claim pays
    // and stores within the click, and only the animations take time.
    system.Get()->OnClaimClick();
    EXPECT_EQ(Wallet().GetCash(), cash + 100);
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-02");
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 1);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), 2);
    StepSeconds(6);
    EXPECT_EQ(system.Get(), nullptr) << "the system goes with its popup after the claim";
    EXPECT_EQ(PopupOnShow(), "");
    // Tiles are counted from 0, so this is the first day. The record is read after the system has
    // gone, which is why it lives outside it.
    EXPECT_EQ(DailyRewardRunRecord::Current().claimedTile, 0);
    EXPECT_FALSE(DailyRewardRunRecord::Current().doubled);

    // A second start the same day offers nothing and stamps the same day again.
    system = StartCheck("2026-01-02", 1, 2);
    // Runs past the two seconds in which a popup would have come, so its absence means something.
    StepSeconds(2.5);
    EXPECT_EQ(system.Get(), nullptr);
    EXPECT_EQ(PopupOnShow(), "");
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-02");
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 1);
}

TEST_F(DailyRewardFlowTest, AClockSetBackOffersNothingAndStampsTheEarlierDay) {
    // The stored date is one day ahead, 2026-01-02 against a clock at 2026-01-01, which is what a
    // player gets by claiming and then setting the device back. The count of 3 must survive the
    // check.
    Engine::Ref<DailyRewardSystem> system =
        StartCheck(DailyRewardSystem::DateText(Engine::DateTime::Today().AddDays(1)), 3);
    StepSeconds(2.5);
    EXPECT_EQ(system.Get(), nullptr);
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-01");
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 3);
}

TEST_F(DailyRewardFlowTest, TheTilesShowThePastTodayAndTheFutureAndTheFinalDayHasNoDoubledClaim) {
    struct Case {
        int32_t received;
        bool    doubledButton;
    };
    // With 2 received, tiles 0 and 1 are past, tile 2 is today's and 3 to 6 lie ahead. With 6
    // received, today's is tile 6, the final one.
    for (const Case c : {Case{2, true}, Case{6, false}}) {
        SCOPED_TRACE(c.received);
        Engine::Ref<DailyRewardSystem> system = Offered(c.received);
        DailyRewardUI* const           ui = system.Get()->dailyRewardUI.Get();
        ASSERT_EQ(ui->dailyRewards.size(), 7u);
        for (int32_t i = 0; i < 7; ++i) {
            const DailyReward* const tile = ui->dailyRewards[static_cast<size_t>(i)].Get();
            const bool               past = i < c.received;
            const bool               today = i == c.received;
            EXPECT_EQ(tile->tick.Get()->gameObject()->activeSelf(), past) << i;
            // Today's tile still has its cover at this moment, just after the popup came up, so
            // only past tiles are without one.
            EXPECT_EQ(tile->lockWall.Get()->gameObject()->activeSelf(), !past) << i;
            EXPECT_EQ(tile->activeRewardBgImage.Get()->gameObject()->activeSelf(), today) << i;
            EXPECT_EQ(tile->defaultBgImage.Get()->gameObject()->activeSelf(), !today) << i;
            if (past && i < 6) {
                EXPECT_FLOAT_EQ(tile->canvasGroup.Get()->alpha(), 0.5f) << i;
            }
        }
        EXPECT_EQ(system.Get()->ActiveDailyReward(), ui->dailyRewards[static_cast<size_t>(c.received)].Get());
        // Button 1 is the doubled claim and button 0 the normal one, which stays on the final day
        // too.
        EXPECT_EQ(ui->claimButtons[1].Get()->gameObject()->activeSelf(), c.doubledButton);
        EXPECT_TRUE(ui->claimButtons[0].Get()->gameObject()->activeSelf());
        // Today's cover comes off once the popup shows.
        StepSeconds(2.5);
        EXPECT_FALSE(system.Get()->ActiveDailyReward()->lockWall.Get()->gameObject()->activeSelf());
        // Takes down this round's popup and system, and the frames after it let them go, so the
        // next round's offer meets an empty queue.
        system.Get()->DestroyEverything();
        StepSeconds(0.1);
    }
}

// Each row is offered, claimed and played to its end before the next one starts, all in one world,
// so the grants are measured as differences from the balances just before the claim.
TEST_F(DailyRewardFlowTest, EachKindGrantsItsRewardWithTheMultiplier) {
    QuorVella::CurrencyManager& wallet = Wallet();
    struct Case {
        const char*         what;
        DailyRewardItemData item;
        bool                doubled;
        int                 gems;
        int                 coins;
        int                 icons;  // of the gem or coin pool
        const char*         pool;
    };
    for (const Case& c : {
             // The flights show one icon for each unit up to ten: 4 gems doubled send 8 icons and
             // 3 coins doubled send 6, while 30 gems send 10. The kind None grants nothing despite
             // its amount of 50, and its claim must still end.
             Case{"4 gems doubled", Item(DailyRewardType::Gem, 4), true, 8, 0, 8, "GemUITemplate"},
             Case{"30 gems", Item(DailyRewardType::Gem, 30), false, 30, 0, 10, "GemUITemplate"},
             Case{"3 player coins doubled", Item(DailyRewardType::PlayerCoin, 3), true, 0, 6, 6,
                  "PlayerCoinUITemplate"},
             Case{"nothing", Item(DailyRewardType::None, 50), true, 0, 0, 0, "GemUITemplate"},
         }) {
        SCOPED_TRACE(c.what);
        Engine::Ref<DailyRewardSystem> system = Offered();
        GiveToday(*system.Get(), {c.item});
        const int gems = wallet.GetGemAmount();
        const int coins = wallet.GetPlayerCoinAmount();
        const int cash = wallet.GetCash();
        if (c.doubled) {
            ClaimDoubled(*system.Get());
        } else {
            system.Get()->OnClaimClick();
        }
        EXPECT_EQ(wallet.GetGemAmount() - gems, c.gems);
        EXPECT_EQ(wallet.GetPlayerCoinAmount() - coins, c.coins);
        // None of these rows holds cash, so the cash balance must not move.
        EXPECT_EQ(wallet.GetCash(), cash);
        // The icons are all launched within 0.5 s (0.15 s later for coins) and land 1.25 s after launch.
        StepSeconds(0.8);
        // At 0.8 s the last icon has been launched, at 0.65 s for coins, and the first has not
        // landed yet, so the whole flight is in the air at once.
        EXPECT_EQ(IconsInFlight(c.pool), c.icons);
        StepSeconds(8);
        EXPECT_EQ(system.Get(), nullptr) << "the claim look still plays and the claim ends";
        EXPECT_EQ(IconsInFlight(c.pool), 0);
    }
}

TEST_F(DailyRewardFlowTest, ADoubledCashTileGrantsTwiceTheValueAndRaisesEachCounterByOne) {
    // The two counters start at different values, 3 and 5, so a mix-up between them would show.
    Engine::Ref<DailyRewardSystem> system = Offered(3, 5);  // day 4: cash
    const int                      cash = Wallet().GetCash();
    ClaimDoubled(*system.Get());
    // The tile is worth 100 here and the video doubles it to 200, while each counter below still
    // goes up by one, for one claimed day.
    EXPECT_EQ(Wallet().GetCash(), cash + 200);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 4);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), 6);
    StepSeconds(0.8);
    EXPECT_EQ(IconsInFlight("CashUITemplate"), 10);
    EXPECT_EQ(DailyRewardRunRecord::Current().claimedTile, 3);
    EXPECT_TRUE(DailyRewardRunRecord::Current().doubled);
    // The event of the placement after the claim began pays nothing more.
    QuorVella::EventManager::Instance()->TriggerEvent(QuorVella::AdsManager::RewardAdsEvent,
                                                      std::string(DailyRewardSystem::Placement));
    // The claim has already begun, so a repeated reward event must find it no longer waiting for a
    // video.
    EXPECT_EQ(Wallet().GetCash(), cash + 200);
}

TEST_F(DailyRewardFlowTest, ABoosterTileHandsTheBoosterOverForItsSecondsDoubled) {
    Engine::Ref<DailyRewardSystem> system = Offered(2);  // day 3: a 300 s magnet
    ClaimDoubled(*system.Get());
    const Managers::BoosterManager* const boosters =
        General::GameManager::Instance()->GetSystem<Managers::BoosterManager>();
    const Boosters::Booster* const magnet = boosters->GetCollectedBooster(QuorVella::BoosterType::Magnet);
    ASSERT_NE(magnet, nullptr);
    // 300 s doubled make 600; one second is allowed for time that has run off since the grant.
    EXPECT_GE(magnet->RemainingTime(), 599);
    // The popup fades away while the icon's copy flies, and comes back for the claim look.
    StepSeconds(1.5);
    DailyRewardUI* const ui = system.Get()->dailyRewardUI.Get();
    // The popup is switched off here but the system still lives, as the claim has not finished.
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    // Three seconds after the claim began the popup must be back on.
    StepSeconds(1.5);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    StepSeconds(6);
    EXPECT_EQ(system.Get(), nullptr);
}

TEST_F(DailyRewardFlowTest, ASkinTileRaisesItsSkinOnceEvenDoubled) {
    // Created before the claim so that it hears the event, and it leaves scope before TearDown()
    // ends the world.
    EventCounter                   skins(DailyReward::SkinClaimEvent);
    Engine::Ref<DailyRewardSystem> system = Offered(1);
    // The amount is 0 because a skin is granted by its id; doubling has nothing to multiply and
    // must not raise the event a second time.
    DailyRewardItemData            skin = Item(DailyRewardType::Skin, 0);
    skin.SkinId = "skin_daily";
    GiveToday(*system.Get(), {skin});
    ClaimDoubled(*system.Get());
    EXPECT_EQ(skins.count, 1);
    EXPECT_EQ(skins.last, "skin_daily");
    StepSeconds(8);
    EXPECT_EQ(system.Get(), nullptr);
    // Checked again after the whole animation, since a second event could also come late.
    EXPECT_EQ(skins.count, 1);
}

TEST_F(DailyRewardFlowTest, TheFinalTileGrantsEveryRowInTurn) {
    Engine::Ref<DailyRewardSystem> system = Offered(6);  // day 7: cash, 50 gems, 20 coins
    // The cast gives null if today's tile is of another class, so it also proves that the last day
    // uses the final kind with several rows.
    const auto* const              final =
        dynamic_cast<const Quorvella::DailyReward::FinalDailyReward*>(system.Get()->ActiveDailyReward());
    ASSERT_NE(final, nullptr);
    ASSERT_EQ(final->Rows().size(), 3u);
    const int cash = Wallet().GetCash();
    const int gems = Wallet().GetGemAmount();
    const int coins = Wallet().GetPlayerCoinAmount();
    // All three rows are paid within this call; only their icons follow one another.
    system.Get()->OnClaimClick();
    EXPECT_EQ(Wallet().GetCash(), cash + 100);
    EXPECT_EQ(Wallet().GetGemAmount(), gems + 50);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), coins + 20);
    // The cash icons first; the gem icons follow once the cash flight's launches are done.
    StepSeconds(0.3);
    EXPECT_GT(IconsInFlight("CashUITemplate"), 0);
    EXPECT_EQ(IconsInFlight("GemUITemplate"), 0);
    // By now 0.9 s have passed since the click, enough for the second row's icons to be on their
    // way.
    StepSeconds(0.6);
    EXPECT_GT(IconsInFlight("GemUITemplate"), 0);
    StepSeconds(8);
    EXPECT_EQ(system.Get(), nullptr);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 7);
}

// --- The mends -------------------------------------------------------------------------------

TEST_F(DailyRewardFlowTest, AStoredDateThatDoesNotParseIsReadAsAFirstStart) {
    Engine::LogCapture             log;
    int                            decided = 0;
    Engine::Ref<DailyRewardSystem> system = StartCheck("31.12.2025", 4);
    // The check runs from its first frame and none has been stepped yet, so a subscription made
    // here is still in time for the announcement.
    system.Get()->OnInitialize.Subscribe([&decided] { ++decided; });
    StepSeconds(0.1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"31.12.2025\", which is no date"));
    EXPECT_EQ(system.Get(), nullptr);
    EXPECT_EQ(decided, 1);
    // The unreadable text has been replaced by today's date, so the next start has a date it can
    // read.
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-01");
    // The next day offers as after any first start.
    Engine::WallClock::AdvanceMs(kDayMs);
    // The count of 4 is handed on as stored: a bad date costs the player that day's offer and not
    // the place in the calendar.
    system = StartCheck("2026-01-01", 4);
    StepSeconds(2.2);
    EXPECT_EQ(PopupOnShow(), DailyRewardUI::Id);
}

TEST_F(DailyRewardFlowTest, AVideoThatPaysNothingGivesThePopupBackForANormalClaimOrAnotherVideo) {
    struct Case {
        const char*            what;
        Sdk::AdNetworkSettings network;
        bool                   videoAgain;  // then the video again (paying), else the normal claim
    };
    // This video plays and closes without paying; the second network, with a fail rate of 1.0,
    // never gets a video on the screen. Both must give the popup back.
    Sdk::AdNetworkSettings closedEarly;
    closedEarly.Reward = Sdk::RewardMoment::None;
    Sdk::AdNetworkSettings failing;
    failing.DisplayFailRate = 1.0;
    for (const Case& c :
         {Case{"closed before its reward", closedEarly, false}, Case{"failed to display", failing, true}}) {
        SCOPED_TRACE(c.what);
        // Set before the popup is offered, so the network already behaves this way when the button
        // asks for a video.
        Sdk::AdsPlatform::Configure(c.network);
        Engine::Ref<DailyRewardSystem> system = Offered(3);  // day 4: cash
        const int                      cash = Wallet().GetCash();
        system.Get()->OnRvClick();
        // While the video is awaited the popup takes no input, so a second claim cannot be started
        // beside it.
        EXPECT_FALSE(PopupTakesInput(*system.Get()));
        StepSeconds(4);
        ASSERT_NE(system.Get(), nullptr);
        EXPECT_FALSE(system.Get()->IsAwaitingVideo());
        EXPECT_TRUE(PopupTakesInput(*system.Get())) << "the popup takes input again";
        EXPECT_EQ(Wallet().GetCash(), cash);
        // The count still reads 3: a video that pays nothing must not use the day up.
        EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 3);
        // Default settings pay again. They are needed for the second video below and keep this
        // round's network from reaching the next one.
        Sdk::AdsPlatform::Configure({});
        StepSeconds(1);  // the next video loads
        if (c.videoAgain) {
            ClaimDoubled(*system.Get());
            EXPECT_EQ(Wallet().GetCash(), cash + 200);
        } else {
            system.Get()->OnClaimClick();
            EXPECT_EQ(Wallet().GetCash(), cash + 100);
        }
        EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 4);
        StepSeconds(8);
        EXPECT_EQ(system.Get(), nullptr);
    }
}

// Relies on the claim storing everything before its animations: whatever is lost by stopping here
// is only for show.
TEST_F(DailyRewardFlowTest, AGameStoppedDuringTheClaimsAnimationsHasPaidTheTileOnceAndKeptTheClaim) {
    Engine::Ref<DailyRewardSystem> system = Offered(1, 2);  // day 2: 20 gems
    const int                      gems = Wallet().GetGemAmount();
    system.Get()->OnClaimClick();
    StepSeconds(0.3);
    ASSERT_NE(system.Get(), nullptr) << "still animating";
    // The game goes: the scene's objects with it.
    Engine::Destroy(system.Get()->gameObject());
    // Gives the destruction some frames to run, so a second payment made on the way out would show
    // in the balance below.
    StepSeconds(0.1);
    EXPECT_EQ(Wallet().GetGemAmount(), gems + 20);
    EXPECT_EQ(Player().GetString(DailyRewardSystem::ClaimDateKey, ""), "2026-01-01");
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 2);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), 3);

    // Started again the same day: nothing more is offered or paid.
    QuorVella::SavedData&          player = Player();
    // Reads back what the claim itself stored, so the second start sees the claimed day and not a
    // date made up by the test.
    const std::string              date = player.GetString(DailyRewardSystem::ClaimDateKey, "");
    Engine::Ref<DailyRewardSystem> again = StartCheck(date, 2, 3);
    StepSeconds(2.5);
    EXPECT_EQ(again.Get(), nullptr);
    EXPECT_EQ(Wallet().GetGemAmount(), gems + 20);
    EXPECT_EQ(player.GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 2);
}

TEST_F(DailyRewardFlowTest, TheDecisionIsAnnouncedWhenTheStartFailsOrIsCutShort) {
    Engine::LogCapture log;
    {
        SCOPED_TRACE("more tiles than calendar entries");
        int                            decided = 0;
        Engine::Ref<DailyRewardSystem> system = StartCheck(Yesterday());
        system.Get()->OnInitialize.Subscribe([&decided] { ++decided; });
        DailyRewardUI* const ui = system.Get()->dailyRewardUI.Get();
        // The first tile is listed twice, which makes 8 tiles against 7 calendar entries and stops
        // the start with an error.
        ui->dailyRewards.push_back(ui->dailyRewards.front());
        StepSeconds(2.5);
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, "gives 7 calendar entries for the popup's 8 tiles"));
        // Whoever waits for the decision must hear it exactly once even when the start fails, or
        // it would wait for ever.
        EXPECT_EQ(decided, 1);
        EXPECT_EQ(system.Get(), nullptr) << "the start flow ends, popup and all";
        EXPECT_EQ(PopupOnShow(), "");
    }
    {
        SCOPED_TRACE("destroyed in the first wait");
        int                            decided = 0;
        Engine::Ref<DailyRewardSystem> system = StartCheck(Yesterday());
        system.Get()->OnInitialize.Subscribe([&decided] { ++decided; });
        // Half of the two-second wait, so the system is destroyed before its popup is due.
        StepSeconds(1);
        Engine::Destroy(system.Get()->gameObject());
        StepSeconds(2);
        // No decision was reached here, yet the announcement still comes, once, and the log
        // carries a warning instead of an error.
        EXPECT_EQ(decided, 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "destroyed before it decided"));
        EXPECT_EQ(PopupOnShow(), "");
    }
}

}  // namespace
}  // namespace RewardsTests
