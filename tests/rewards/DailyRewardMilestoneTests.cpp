// The milestone strip under the shipped calendar on map01: where the markers stand and how they
// look for a milestone counter, their bubbles, and the milestone claimed with today's tile (its
// grants by kind and multiplier, a booster or a skin handed over with the popup kept hidden).
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardReport.h"
#include "rewards/daily_reward/DailyRewardSystem.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/PeriodicDailyReward.h"
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"
#include "rewards/daily_reward/PeriodicRewardInfo.h"
#include "rewards/daily_reward/PeriodicRewardInfoItem.h"
#include "shop/AdsManager.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::PeriodicDailyRewardData;
using QuorVella::PeriodicDailyRewardItemData;
using QuorVella::PeriodicRewardType;
using QuorVella::SaveValue;
using Quorvella::DailyReward::DailyReward;
using Quorvella::DailyReward::DailyRewardRunRecord;
using Quorvella::DailyReward::DailyRewardSystem;
using Quorvella::DailyReward::DailyRewardUI;
using Quorvella::DailyReward::PeriodicDailyReward;
using Quorvella::DailyReward::PeriodicDailyRewardUI;
using Quorvella::DailyReward::PeriodicRewardInfo;

// Boots the game on map01 for each fixture test, opens the daily reward popup with chosen saved
// counters, and checks the milestone strip, the wallet and the run record as a claim plays out.
// The helpers follow one path: Offered writes the player's saved data and instantiates the popup,
// Marker finds a milestone on it, Give may swap that milestone's rewards, and Claim collects it
// together with the day's tile. Game time moves when a test steps frames, so waits are written in
// seconds and turned into frames at this rate. Grants are read straight after the claim, while
// icons, bubbles and closing need stepping. Tests that open the popup repeatedly in one world must
// see the previous one gone first.
constexpr int kFramesPerSecond = 60;

// Counts the events of one name.
class EventCounter final : public QuorVella::IEventListener {
public:
    // Keeps the pointer without copying the text, so the event name must outlive the counter.
    // Registration happens here, so events raised before construction are not counted.
    explicit EventCounter(const char* eventType) : _eventType(eventType) {
        QuorVella::EventManager::Instance()->AddListener(_eventType, this);
    }
    // The bus may already be gone, or may no longer hold the event, when the counter dies, so both
    // are checked before removing the listener. Without the removal the bus would be left holding
    // a pointer to a dead object.
    ~EventCounter() override {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
            bus != nullptr && bus->HasEvent(_eventType)) {
            bus->RemoveListener(_eventType, this);
        }
    }
    void OnEvent(std::string_view /*eventType*/, const std::any& /*eventData*/) override { ++count; }

    int count = 0;

private:
    const char* _eventType;
};

// Gives every test a freshly booted world. Its helpers reach the game through global instances, so
// they work between SetUp and TearDown and not outside them.
class DailyRewardMilestoneTest : public ::testing::Test {
protected:
    // The run record is reached statically and outlives a single test, so it is cleared before the
    // boot. Otherwise milestones claimed by an earlier test would still be listed in
    // milestonesClaimed.
    void SetUp() override {
        DailyRewardRunRecord::Reset();
        _world = std::make_unique<TestSupport::BootedMap01>();
    }
    void TearDown() override { _world.reset(); }

    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    // Converts to whole frames and drops the fraction: 2.2 s is 132 frames, while 0.01 s would be
    // 0.6 of a frame and step nothing.
    static void                        StepSeconds(double seconds) {
                               TestSupport::BootedMap01::Step(static_cast<int>(seconds * kFramesPerSecond));
    }

    // A start of the shipped calendar the day after the last claim, with these counters; stepped
    // until it is on show.
    static Engine::Ref<DailyRewardSystem> Offered(int32_t received, int32_t periodic) {
        // The saved values go in before the popup is instantiated, so whatever it reads on
        // starting is already in place. Yesterday's claim date is what makes today's gift due. A
        // received count of 1 puts the tile on day 2, and a periodic count equal to a milestone's
        // day makes that milestone the active one.
        QuorVella::SavedData& player = Player();
        player.SetData(DailyRewardSystem::ClaimDateKey,
                       SaveValue(DailyRewardSystem::DateText(Engine::DateTime::Today().AddDays(-1))));
        player.SetData(DailyRewardSystem::ReceivedGiftCountKey, SaveValue(received));
        player.SetData(DailyRewardSystem::PeriodicReceivedGiftCountKey, SaveValue(periodic));
        const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("UI/DailyReward");
        EXPECT_NE(prefab, nullptr);
        Engine::GameObject* const object =
            Engine::Instantiate(*prefab, General::GameAssets::Instance()->GameplayCanvas.Get()->transform());
        // Held through a Ref because the claim destroys the system in the end. Tests detect that
        // by Get() returning null, which a raw pointer could not show.
        Engine::Ref<DailyRewardSystem> system(object->GetComponent<DailyRewardSystem>());
        StepSeconds(2.2);
        EXPECT_TRUE(system.Get() != nullptr && system.Get()->IsOffered());
        return system;
    }

    static PeriodicDailyRewardUI& Strip(const DailyRewardSystem& system) {
        return *system.periodicDailyRewardUI.Get();
    }
    // Looks a milestone up by its reward day and not by its position on the strip. Returns null
    // when no marker has that day, so callers that dereference the result at once must pass a day
    // the calendar really has.
    static PeriodicDailyReward* Marker(const DailyRewardSystem& system, int32_t day) {
        for (const Engine::Ref<PeriodicDailyReward>& marker : Strip(system).Markers()) {
            if (marker.Get() != nullptr && marker.Get()->PeriodicRewardData().RewardDay == day) {
                return marker.Get();
            }
        }
        return nullptr;
    }

    // The booster kind stays at its default here, so a Booster reward needs its BoosterType set
    // afterwards, as the magnet case does.
    static PeriodicDailyRewardItemData Reward(PeriodicRewardType type, int32_t amount,
                                              std::string skin = "") {
        PeriodicDailyRewardItemData reward;
        reward.RewardType = type;
        reward.RewardAmount = amount;
        reward.SkinId = std::move(skin);
        return reward;
    }
    // Rebuilds a marker with other rewards, as a configuration would give them.
    static void Give(DailyRewardSystem& system, PeriodicDailyReward& marker,
                     std::vector<PeriodicDailyRewardItemData> rewards) {
        PeriodicDailyRewardData data;
        // The day is carried over, so Marker still finds the marker and its standing against the
        // counter does not change. Initalize then builds the bubble's rows anew, which means
        // ownership of a skin is judged at this moment for the list.
        data.RewardDay = marker.PeriodicRewardData().RewardDay;
        data.PeriodicDailyRewardItems = std::move(rewards);
        marker.Initalize(&Strip(system), data, &system, system.dailyRewardUI.Get());
    }

    // Texts come in row order, so comparing the whole vector checks both the content and the order
    // of the bubble.
    static std::vector<std::string> RowTexts(const PeriodicDailyReward& marker) {
        std::vector<std::string> texts;
        for (const PeriodicDailyReward::InfoRow& row : marker.InfoItems()) {
            texts.push_back(row.item.Get()->amountText.Get()->text());
        }
        return texts;
    }

    // Two signs must agree: the gift icon faded to the received alpha, and a button with no
    // listener left, so that a tap does nothing. The alpha is compared exactly, so a fade still on
    // its way to that value does not count as received.
    static bool Received(const PeriodicDailyReward& marker) {
        return marker.giftIcon.Get()->color().a == PeriodicDailyReward::ReceivedAlpha &&
               marker.selfButton.Get()->onClick().listenerCount() == 0;
    }

    // Matches the clone name that Instantiate gives and skips inactive objects, so icons that are
    // switched off do not count as flying. The callback returns true throughout to keep the walk
    // going over all objects.
    static int IconsInFlight(const std::string& templateName) {
        int count = 0;
        Engine::Runtime::ForEachObject([&](Engine::GameObject* object) {
            count += object->activeInHierarchy() && object->name() == templateName + "(Clone)" ? 1 : 0;
            return true;
        });
        return count;
    }
    // The most icons of the pool in flight at once from the first one's launch: all are launched
    // 50 ms apart within 0.5 s, and none lands before 1.25 s.
    static int MilestoneIcons(const std::string& templateName) {
        // Waits up to 12 s for the first icon, and gives 0 if none comes. The later 0.7 s lies
        // between the last launch and the first landing: ten icons leave within 9 x 50 = 450 ms.
        // Icons of the same template still flying from the tile would be counted too, so call this
        // once those have landed.
        for (int frame = 0; frame < 12 * kFramesPerSecond && IconsInFlight(templateName) == 0; ++frame) {
            TestSupport::BootedMap01::Step(1);
        }
        StepSeconds(0.7);
        return IconsInFlight(templateName);
    }

    // Granting on the server alone leaves the client's inventory as it was, so the refresh is
    // awaited before returning. After this call the game treats the skin as owned.
    static void GrantSkinOnServer(TestSupport::BootedMap01& world, const std::string& skin) {
        const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
        world.Services().Kit()->Inventory().Grant(backend->UserId(), {{skin, 1}}, false);
        TestSupport::Await(General::GameManager::Instance()
                               ->GetSystem<Quorvella::Systems::Inventory::InventoryManager>()
                               ->RefreshInventoryAsync());
    }

    // Claims normally, or doubled after the rewarded video (2 s on the simulated network).
    static void Claim(DailyRewardSystem& system, bool doubled) {
        if (!doubled) {
            system.OnClaimClick();
            return;
        }
        // The system may be destroyed while frames are stepped, so the Ref is checked before each
        // use of the reference. The 5 s limit leaves room for the 2 s video and ends the loop if
        // the claim never begins.
        const Engine::Ref<DailyRewardSystem> ref(&system);
        system.OnRvClick();
        for (int frame = 0; frame < 5 * kFramesPerSecond && ref.Get() != nullptr && !system.IsClaiming();
             ++frame) {
            TestSupport::BootedMap01::Step(1);
        }
        // A fatal assertion leaves only this function and not the test, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_TRUE(ref.Get() != nullptr && system.IsClaiming()) << "the video paid and the claim began";
    }

    std::unique_ptr<TestSupport::BootedMap01> _world;
};

// With 30 days a third is 10 days and its last day still belongs to it: day 10 gives tier 0, day
// 15 tier 1, day 29 tier 2. The final day has a tier of its own, and a day beyond it, such as 31,
// stays at 3 and does not run past the last box.
TEST(DailyRewardMilestoneRulesTest, TheBoxTierFollowsTheThirdsOfTheStripAndTheLastDayTakesTheLast) {
    struct Case {
        int32_t day;
        int32_t tier;
    };
    for (const Case c : {Case{5, 0}, Case{10, 0}, Case{15, 1}, Case{20, 1}, Case{25, 2}, Case{29, 2},
                         Case{30, 3}, Case{31, 3}}) {
        EXPECT_EQ(PeriodicDailyRewardUI::BoxTier(c.day, 30), c.tier) << c.day;
    }
}

TEST_F(DailyRewardMilestoneTest, TheMarkersStandAtTheirDaysWithTheBoxOfTheirTier) {
    // The shipped milestones: days 3, 7, 10, 14, 21 and 30 (F = 30) on a strip 900 wide.
    Engine::Ref<DailyRewardSystem> system = Offered(0, 1);
    PeriodicDailyRewardUI&         strip = Strip(*system.Get());
    ASSERT_EQ(system.Get()->FinalPeriodicGiftDay(), 30);
    const float width = strip.dailyRewardsParent.Get()->rect().width;
    ASSERT_FLOAT_EQ(width, 900.0f);
    struct Case {
        int32_t day;
        float   share;  // of the width
        int32_t tier;
    };
    // Position and box are functions of the day alone, so they are asked here for days without a
    // marker too. At 900 / 30 = 30 units a day, day 5 stands at 150 and day 25 at 750.
    for (const Case c : {Case{5, 1.0f / 6, 0}, Case{15, 0.5f, 1}, Case{25, 5.0f / 6, 2}, Case{30, 1.0f, 3},
                         Case{10, 1.0f / 3, 0}, Case{20, 2.0f / 3, 1}}) {
        SCOPED_TRACE(c.day);
        EXPECT_NEAR(strip.GetLocalXPos(c.day), width * c.share, 1e-3);
        EXPECT_EQ(strip.GetSpriteByDay(c.day), strip.boxSpritesByPriority[static_cast<size_t>(c.tier)]);
    }
    ASSERT_EQ(strip.Markers().size(), 6u);
    for (const int32_t day : {3, 7, 10, 14, 21, 30}) {
        SCOPED_TRACE(day);
        const PeriodicDailyReward* const marker = Marker(*system.Get(), day);
        ASSERT_NE(marker, nullptr);
        // The object name is part of the contract, since the tap test finds the markers by it.
        EXPECT_EQ(marker->gameObject()->name(), "MilestoneMarker" + std::to_string(day));
        EXPECT_NEAR(marker->GetComponent<Engine::RectTransform>()->localPosition().x,
                    width / 30 * static_cast<float>(day), 1e-3);
        EXPECT_EQ(marker->giftIcon.Get()->sprite(), strip.GetSpriteByDay(day));
        EXPECT_EQ(marker->dayCountText.Get()->text(), std::to_string(day));
    }
}

TEST_F(DailyRewardMilestoneTest, TheCounterMarksTheMilestonesBelowItReceivedAndTheOneAtItActive) {
    struct Case {
        int32_t              periodic;
        std::vector<int32_t> received;
        int32_t              active;  // 0: none
        float                slider;
    };
    // The counter is one ahead of the days done, so the slider shows (counter - 1) / 30 and the
    // label counter - 1. At 8 the slider is at 7/30, days 3 and 7 lie below the counter and are
    // received, and nothing is active because no milestone falls on day 8. At 31 the strip is full
    // and day 30 is received too.
    for (const Case& c :
         {Case{1, {}, 0, 0.0f}, Case{3, {}, 3, 2.0f / 30}, Case{8, {3, 7}, 0, 7.0f / 30},
          Case{30, {3, 7, 10, 14, 21}, 30, 29.0f / 30}, Case{31, {3, 7, 10, 14, 21, 30}, 0, 1.0f}}) {
        SCOPED_TRACE(c.periodic);
        Engine::Ref<DailyRewardSystem> system = Offered(0, c.periodic);
        for (const Engine::Ref<PeriodicDailyReward>& ref : Strip(*system.Get()).Markers()) {
            const PeriodicDailyReward& marker = *ref.Get();
            const int32_t              day = marker.PeriodicRewardData().RewardDay;
            const bool received = std::find(c.received.begin(), c.received.end(), day) != c.received.end();
            EXPECT_EQ(Received(marker), received) << day;
        }
        PeriodicDailyReward* const active = system.Get()->ActivePeriodicReward();
        EXPECT_EQ(active, c.active == 0 ? nullptr : Marker(*system.Get(), c.active));
        EXPECT_NEAR(Strip(*system.Get()).slider.Get()->value(), c.slider, 1e-5);
        EXPECT_EQ(Strip(*system.Get()).dayText.Get()->text(), std::to_string(c.periodic - 1));
        // Takes the popup down without claiming, and the few frames after it let the removal
        // finish before the next counter opens another popup on the same canvas.
        system.Get()->DestroyEverything();
        StepSeconds(0.1);
    }
}

TEST_F(DailyRewardMilestoneTest, PastTheLastMilestoneTheClaimMovesTheCounterAndGrantsNothingMore) {
    Engine::Ref<DailyRewardSystem> system = Offered(1, 31);  // day 2: 20 gems
    const int                      gems = Wallet().GetGemAmount();
    const int                      coins = Wallet().GetPlayerCoinAmount();
    // The wallet and the counter are checked with no frame stepped in between, so the grant and
    // the new count must be made inside the click itself.
    system.Get()->OnClaimClick();
    EXPECT_EQ(Wallet().GetGemAmount(), gems + 20);
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), coins);
    EXPECT_EQ(Player().GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), 32);
    EXPECT_TRUE(DailyRewardRunRecord::Current().milestonesClaimed.empty());
    // Long enough for the claim's show to play out, after which the system has destroyed itself.
    StepSeconds(8);
    EXPECT_EQ(system.Get(), nullptr);
}

TEST_F(DailyRewardMilestoneTest, TheBubbleListsWhatTheMilestoneStillGives) {
    Engine::LogCapture             log;
    Engine::Ref<DailyRewardSystem> system = Offered(0, 1);
    // A row's text depends on the kind: the magnet shows its seconds, gems their amount, and a
    // skin such as the golden ticket an empty text.
    EXPECT_EQ(RowTexts(*Marker(*system.Get(), 14)), (std::vector<std::string>{"600", "50"}))
        << "a 600 s magnet, then 50 gems";
    EXPECT_EQ(RowTexts(*Marker(*system.Get(), 10)), std::vector<std::string>{""}) << "the golden ticket";

    // The grant has to come before Give, because the rows are made when the marker is initialised
    // and an owned skin is left out at that point.
    GrantSkinOnServer(*_world, "bunny");
    PeriodicDailyReward& marker = *Marker(*system.Get(), 7);
    // Five rewards go in and three rows come out: gems 20, cash 100 and player coins 5, in the
    // order given. The cash amount of 7 is deliberately unlike the day's cash value, so showing
    // the wrong one would be noticed.
    Give(*system.Get(), marker,
         {Reward(PeriodicRewardType::Skin, 0, "bunny"), Reward(PeriodicRewardType::Gem, 20),
          Reward(PeriodicRewardType::Skin, 0, "skin_nowhere"), Reward(PeriodicRewardType::Cash, 7),
          Reward(PeriodicRewardType::PlayerCoin, 5)});
    ASSERT_EQ(marker.InfoItems().size(), 3u) << "no row for the owned skin nor for the unknown one";
    EXPECT_EQ(RowTexts(marker), (std::vector<std::string>{"20", "100", "5"}))
        << "cash shows the day's cash value, not its amount";
    EXPECT_EQ(marker.InfoItems()[0].reward.RewardType, PeriodicRewardType::Gem);
    EXPECT_EQ(marker.InfoItems()[1].item.Get()->IconImage()->sprite(),
              Strip(*system.Get()).GetInfoSpriteByType(PeriodicRewardType::Cash));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "skin_nowhere"));
}

TEST_F(DailyRewardMilestoneTest, ATapTogglesItsBubbleWithLoadingAndClosesTheOthers) {
    Engine::Ref<DailyRewardSystem> system = Offered(0, 1);
    StepSeconds(2.5);  // today's cover is off
    PeriodicRewardInfo& seven = *Marker(*system.Get(), 7)->Info();
    PeriodicRewardInfo& fourteen = *Marker(*system.Get(), 14)->Info();
    const size_t        loading = Engine::AudioHistory::Count("Loading");

    // Click writes its reason here when the tap does not get through, and the assertion prints it.
    std::string failure;
    ASSERT_TRUE(Engine::UIInput::Click("MilestoneMarker7", &failure)) << failure;
    EXPECT_TRUE(seven.IsOpened());
    EXPECT_EQ(Engine::AudioHistory::Count("Loading"), loading + 1);
    // IsOpened changes with the tap, while the bubble's scale and active state follow with its
    // animation. The state is therefore checked at once and the look 0.3 s later.
    StepSeconds(0.3);
    EXPECT_TRUE(seven.gameObject()->activeSelf());
    EXPECT_NEAR(seven.transform()->localScale().x, 1.0f, 1e-3);

    ASSERT_TRUE(Engine::UIInput::Click("MilestoneMarker14"));
    EXPECT_FALSE(seven.IsOpened()) << "another marker's opening closes the first";
    EXPECT_TRUE(fourteen.IsOpened());
    StepSeconds(0.3);
    EXPECT_FALSE(seven.gameObject()->activeSelf());

    ASSERT_TRUE(Engine::UIInput::Click("MilestoneMarker14"));
    EXPECT_FALSE(fourteen.IsOpened()) << "a second tap closes it";
    StepSeconds(0.3);
    EXPECT_FALSE(fourteen.gameObject()->activeSelf());

    // A received milestone opens nothing.
    system.Get()->DestroyEverything();
    // Lets the old popup go before the next is offered. With the counter at 8, day 3 is already
    // received and its button has no listener.
    StepSeconds(0.1);
    system = Offered(0, 8);
    StepSeconds(2.5);
    Engine::UIInput::Click("MilestoneMarker3");
    EXPECT_FALSE(Marker(*system.Get(), 3)->Info()->IsOpened());
}

TEST_F(DailyRewardMilestoneTest, ABubbleClosesByItselfFourSecondsAfterTheOpeningThatStartedIt) {
    Engine::Ref<DailyRewardSystem> system = Offered(0, 1);
    PeriodicDailyReward&           marker = *Marker(*system.Get(), 7);
    PeriodicRewardInfo&            bubble = *marker.Info();
    // Calls the handler directly, so the test need not wait for today's cover to come off as the
    // tapping test does.
    marker.SelfOnClick();
    StepSeconds(3.9);
    EXPECT_TRUE(bubble.IsOpened());
    StepSeconds(0.2);
    EXPECT_FALSE(bubble.IsOpened()) << "closed after 4 s";

    // Closed at 1 s and opened again at 2 s: open until 6 s, not closed at the first opening's 4 s.
    marker.SelfOnClick();
    // Counted from this opening, the bubble closes at 1 s and reopens at 2 s. The check at 4.5 s
    // falls after the first opening's 4 s and before the second's 6 s, and the last one at 6.2 s
    // falls after both. A close timer left over from the first opening would fail the check at 4.5
    // s.
    StepSeconds(1);
    marker.SelfOnClick();
    EXPECT_FALSE(bubble.IsOpened());
    StepSeconds(1);
    marker.SelfOnClick();
    StepSeconds(2.5);
    EXPECT_TRUE(bubble.IsOpened()) << "the first opening's close lapsed";
    EXPECT_TRUE(bubble.gameObject()->activeSelf());
    StepSeconds(1.7);
    EXPECT_FALSE(bubble.IsOpened());

    // The claim closes an open bubble.
    Marker(*system.Get(), 14)->SelfOnClick();
    system.Get()->OnClaimClick();
    EXPECT_FALSE(Marker(*system.Get(), 14)->Info()->IsOpened());
}

TEST_F(DailyRewardMilestoneTest, EachKindGrantsWithTheMultiplier) {
    using Booster = QuorVella::BoosterType;
    // The gems and coins are the milestone's share, on top of the tile's own. A magnetSeconds of 0
    // means the case is checked by its flying icons, and any other value means it is checked by
    // the booster's time, in which case icons and pool are not looked at.
    struct Case {
        const char*                 what;
        PeriodicDailyRewardItemData reward;
        bool                        doubled;
        int                         gems;
        int                         coins;
        int                         icons;  // of the pool
        const char*                 pool;
        int                         magnetSeconds;
    };
    PeriodicDailyRewardItemData magnet = Reward(PeriodicRewardType::Booster, 600);
    magnet.BoosterType = Booster::Magnet;
    // Doubling applies to the amount whatever the kind: 20 gems become 40 and 600 s become 1200 s.
    // The icons do not follow the amount all the way: 3 gems send 3, while 40 gems and 100 coins
    // send 10.
    for (const Case& c : {
             Case{"3 gems", Reward(PeriodicRewardType::Gem, 3), false, 3, 0, 3, "GemUITemplate", 0},
             Case{"20 gems doubled", Reward(PeriodicRewardType::Gem, 20), true, 40, 0, 10, "GemUITemplate",
                  0},
             Case{"50 player coins doubled", Reward(PeriodicRewardType::PlayerCoin, 50), true, 0, 100, 10,
                  "PlayerCoinUITemplate", 0},
             Case{"a 600 s magnet doubled", magnet, true, 0, 0, 0, "GemUITemplate", 1200},
         }) {
        SCOPED_TRACE(c.what);
        Engine::Ref<DailyRewardSystem> system = Offered(1, 3);  // day 2: 20 gems, with the milestone of day 3
        PeriodicDailyReward* const     milestone = system.Get()->ActivePeriodicReward();
        ASSERT_EQ(milestone, Marker(*system.Get(), 3));
        Give(*system.Get(), *milestone, {c.reward});
        // Taken afresh in each round because the cases share one world and the wallet keeps
        // earlier grants. In the doubled gem case the difference is 40 from the tile plus 40 from
        // the milestone, 80 in all.
        const int gems = Wallet().GetGemAmount();
        const int coins = Wallet().GetPlayerCoinAmount();
        ASSERT_NO_FATAL_FAILURE(Claim(*system.Get(), c.doubled));
        const int tileGems = c.doubled ? 40 : 20;
        EXPECT_EQ(Wallet().GetGemAmount() - gems, tileGems + c.gems) << "granted with the tile, at once";
        EXPECT_EQ(Wallet().GetPlayerCoinAmount() - coins, c.coins);
        EXPECT_EQ(DailyRewardRunRecord::Current().milestonesClaimed, std::vector<int32_t>{3});
        if (c.magnetSeconds > 0) {
            const Boosters::Booster* const booster =
                General::GameManager::Instance()->GetSystem<Managers::BoosterManager>()->GetCollectedBooster(
                    Booster::Magnet);
            ASSERT_NE(booster, nullptr);
            // One second of slack allows for booster time that has run off since the grant.
            EXPECT_GE(booster->RemainingTime(), c.magnetSeconds - 1);
        } else {
            // The tile's gems fly first; the milestone's follow once the tile's claim look is over.
            StepSeconds(2.5);
            EXPECT_EQ(MilestoneIcons(c.pool), c.icons);
        }
        StepSeconds(12);
        EXPECT_EQ(system.Get(), nullptr) << "the claim ends";
        // The next round claims day 3 again and expects the list to hold exactly one entry, so
        // this round's entry must be cleared.
        DailyRewardRunRecord::Reset();
    }
}

TEST_F(DailyRewardMilestoneTest, AMilestoneSkinIsRaisedOnceAndNotForASkinOwnedByTheClaim) {
    // Created before the first claim and kept through both, so the count of 1 must still stand
    // after the second claim.
    EventCounter                   skins(DailyReward::SkinClaimEvent);
    Engine::Ref<DailyRewardSystem> system = Offered(1, 10);  // the golden ticket's day
    ASSERT_EQ(system.Get()->ActivePeriodicReward(), Marker(*system.Get(), 10));
    ASSERT_NO_FATAL_FAILURE(Claim(*system.Get(), true));
    EXPECT_EQ(skins.count, 1) << "once, though doubled";
    StepSeconds(12);
    EXPECT_EQ(system.Get(), nullptr);
    EXPECT_EQ(skins.count, 1);
    EXPECT_EQ(DailyRewardRunRecord::Current().milestonesClaimed, std::vector<int32_t>{10});

    // The skin listed when the strip was built and owned before the claim: nothing more.
    system = Offered(1, 10);
    PeriodicDailyReward* const milestone = system.Get()->ActivePeriodicReward();
    Give(*system.Get(), *milestone, {Reward(PeriodicRewardType::Skin, 0, "bunny")});
    // The row proves that the skin was not owned when the strip was built. The server grant
    // follows, so ownership has to be looked up again at the claim for the event to be held back.
    ASSERT_EQ(milestone->InfoItems().size(), 1u);
    GrantSkinOnServer(*_world, "bunny");
    system.Get()->OnClaimClick();
    EXPECT_EQ(skins.count, 1);
    StepSeconds(12);
    EXPECT_EQ(system.Get(), nullptr);
}

TEST_F(DailyRewardMilestoneTest, AMilestoneBoosterOrSkinKeepsThePopupHiddenAndTheClaimStillSavesAndCloses) {
    for (const int32_t day : {14, 10}) {  // a magnet with 50 gems; the golden ticket
        SCOPED_TRACE(day);
        Engine::Ref<DailyRewardSystem>   system = Offered(1, day);
        DailyRewardUI* const             ui = system.Get()->dailyRewardUI.Get();
        // Watches the popup apart from the system. The raw pointer beside it is used after this
        // Ref has been checked, since the claim destroys the object.
        const Engine::Ref<DailyRewardUI> popup(ui);
        system.Get()->OnClaimClick();
        // Both counters have moved before any frame is stepped, so hiding the popup later cannot
        // hold up the progress.
        EXPECT_EQ(Player().GetInt(DailyRewardSystem::PeriodicReceivedGiftCountKey, -1), day + 1);
        EXPECT_EQ(Player().GetInt(DailyRewardSystem::ReceivedGiftCountKey, -1), 2);
        // The tile's show with its ball and slider (about 4.5 s), then the milestone's box and bubble.
        StepSeconds(4.0);
        ASSERT_NE(popup.Get(), nullptr);
        EXPECT_TRUE(ui->gameObject()->activeSelf()) << "the tile's claim keeps the popup";
        bool hidden = false;
        bool shownAgain = false;
        // Steps one frame at a time so that even a single frame of reappearance is caught. The
        // popup can be destroyed within a step, hence the second null check before its state is
        // read.
        for (int frame = 0; frame < 12 * kFramesPerSecond && popup.Get() != nullptr; ++frame) {
            TestSupport::BootedMap01::Step(1);
            if (popup.Get() == nullptr) {
                break;
            }
            const bool active = popup.Get()->gameObject()->activeSelf();
            shownAgain = shownAgain || (hidden && active);
            hidden = hidden || !active;
        }
        EXPECT_TRUE(hidden);
        EXPECT_FALSE(shownAgain) << "hidden for the rest of the claim";
        EXPECT_EQ(popup.Get(), nullptr) << "the claim closed and destroyed it";
        EXPECT_EQ(system.Get(), nullptr);
        // Being destroyed is not enough: the popup must also have left its place as the active one
        // in the UI manager. Another popup may have taken that place by now, so either none or a
        // different id is accepted.
        const QuorVella::UIManager* const queue =
            General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
        EXPECT_TRUE(queue->ActiveUI() == nullptr || queue->ActiveUI()->PopupId() != DailyRewardUI::Id);
    }
}

}  // namespace
}  // namespace RewardsTests
