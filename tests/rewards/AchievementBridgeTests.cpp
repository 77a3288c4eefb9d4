/*
 * Drives the bridge that links gameplay reports, ledger changes, the kit's achievements and the
 * banner popup. An entity change is matched against the definitions, the matches go to the
 * in-process server as progress, and its answer brings the automatic claims that the bridge
 * announces one banner at a time. Progress and claims are asynchronous, so tests step time with
 * Seconds or StepFrames before they look. Results are read from the server's counts, the recorded
 * banners and the popup's own widgets. Reports to handlers are a separate path, checked straight
 * after the call with no time stepped.
 */
#include "ledger/core/PavroEntityData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/Achievement.h"
#include "rewards/achievements/AchievementInfoPopup.h"
#include "rewards/achievements/AchievementReport.h"
#include "rewards/achievements/AchievementRewardContent.h"
#include "tests/rewards/RewardsFixture.h"
#include "tests/support/TaskSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using Managers::AchievementManager;
using Managers::AchievementReport;
using Type = AchievementProgressionType;

// The progressions of the real seed wait on "open_first_arcade": it is kept, watching nothing.
constexpr const char* kAchievements = R"({"achievements": {
  "open_first_arcade": {"name": "Grand Opening"},
  "watch_a": {"name": "Watch A", "description": "Reach level 3", "auto_claim": true,
    "reward": {"currencies": {"gem": 250, "player_coin": 1000}},
    "additional_properties": {"progressCompleteEntity": "pc_map01_02", "progressCompleteEntityLevel": "3"}},
  "one_key": {"max_count": 5, "additional_properties": {"progressCompleteEntity": "pc_map01_02"}},
  "bad_level": {"max_count": 5,
    "additional_properties": {"progressCompleteEntity": "pc_map01_02", "progressCompleteEntityLevel": "3x"}},
  "parent": {"name": "Parent", "max_count": 3, "auto_claim_total": true, "reward": {"currencies": {"gem": 5}},
    "additional_properties": {"progressCompleteEntity": "pc_map01_03", "progressCompleteEntityLevel": "2"},
    "sub_achievements": {
      "sub_1": {"name": "Sub 1", "auto_claim": true, "reward": {"currencies": {"gem": 1}},
        "additional_properties": {"progressCompleteEntity": "pc_map01_03", "progressCompleteEntityLevel": "2"}},
      "sub_2": {"name": "Sub 2", "auto_claim": true, "reward": {"currencies": {"gem": 2}},
        "additional_properties": {"progressCompleteEntity": "pc_map01_03", "progressCompleteEntityLevel": "2"}}}},
  "manual": {"name": "Manual", "auto_claim_total": false,
    "sub_achievements": {"manual_sub": {"name": "Manual sub"}}},
  "rush": {"name": "Rush", "sub_achievements": {
    "rush_1": {"name": "Rush 1", "auto_claim": true, "auto_claim_required_item": "first_day_rush",
      "reward": {"currencies": {"gem": 20}},
      "additional_properties": {"progressCompleteEntity": "pc_map01_04", "progressCompleteEntityLevel": "2"}}}}
}, "repeat_achievements": {}})";

// The names here must agree with each other and with SetUp: ShopIcons is the path SetUp writes the
// icon table to, and the manager's popup reference follows the Canvas and the child name given to
// the prefab.
constexpr const char* kScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"ShopIcons": "UI/TestShopIcons"}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "AchievementManager", "components": [{"type": "AchievementManager", "fields": {
      "achievementInfoPopup": {"ref": "Canvas/AchievementInfoPopup", "component": "AchievementInfoPopup"}}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"prefab": "UI/AchievementInfoPopup", "name": "AchievementInfoPopup"}]}]})";

// The shop's icon numbers the banner uses, each on a sprite of its own.
constexpr const char* kShopIcons = R"({"type": "IconData", "fields": {"Icons": [
  {"id": "9", "image": "UI/TestIcons/NoAds"}, {"id": "23", "image": "UI/TestIcons/Gem"},
  {"id": "25", "image": "UI/TestIcons/Coin"}, {"id": "40", "image": "UI/TestIcons/Cash"}]}})";

// Fills only the id and the level, the two values the definitions are matched on; the rest keeps
// its defaults.
TembuPavro::Core::PavroEntityData Change(const std::string& entityId, int32_t level) {
    TembuPavro::Core::PavroEntityData data;
    data.EntityId = entityId;
    data.Level = level;
    return data;
}

class AchievementBridgeTest : public RewardsFixture {
protected:
    // Content is written first, then the world starts, then the scene loads, because the scene's
    // GameManager names the icon table and the table names the sprites.
    void SetUp() override {
        RewardsFixture::SetUp();
        // The same four names appear in the icon table; an entry without its sprite file would
        // leave a banner icon with nothing to load.
        for (const char* name : {"NoAds", "Gem", "Coin", "Cash"}) {
            WriteContent(std::string("resources/UI/TestIcons/") + name + ".json",
                         R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 64]}})");
        }
        WriteContent("resources/UI/TestShopIcons.json", kShopIcons);
        StartWorld(kAchievements);
        // A fatal assertion inside StartWorld returns only from StartWorld, so SetUp has to stop
        // itself before it loads a scene into a world that did not start.
        if (HasFatalFailure()) {
            return;
        }
        LoadScene(kScene);
        ASSERT_NE(Bridge(), nullptr);
        _updates = 0;
        _updatesSubscription = _achievements->Subscribe([this](MetaKit::AchievementsSystem&) { ++_updates; });
        // Zeroed again so that a notification delivered during Subscribe itself is not counted as
        // one of the test's own.
        _updates = 0;
    }

    // The subscribed lambda captures this fixture, so it is cut off before the base class takes
    // the world down.
    void TearDown() override {
        _updatesSubscription.Dispose();
        RewardsFixture::TearDown();
    }

    // Reached through the bridge's own reference, so it must not be called once the bridge has
    // been destroyed.
    static AchievementInfoPopup* Banner() { return Bridge()->achievementInfoPopup.Get(); }

    MetaKit::Subscription _updatesSubscription;
    int                   _updates = 0;  // the kit's notifications since the scene loaded
};

// --- The fan-out -----------------------------------------------------------------------------------

TEST_F(AchievementBridgeTest, ReportsReachEveryHandlerInOrderUnchangedAndAFailingHandlerEndsNothing) {
    struct Case {
        const char* name;
        int         handlers;  // registrations of the one recording handler, then one throwing first
        bool        throwingFirst;
        int64_t     amount;
        size_t      expected;  // reports the recording handler receives
    };
    const Case cases[] = {
        {"no handler", 0, false, 3, 0},
        {"a handler twice", 2, false, 3, 2},
        {"amount 0", 1, false, 0, 1},
        {"a throwing handler before it", 1, true, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHandler recorder;
        RecordingHandler thrower;
        // Throws from inside the handler's report, so the test fails if the exception escapes
        // Report or stops the handlers after it.
        thrower.onReport = []() { throw std::runtime_error("handler broke"); };
        // Registered ahead of the recorder, because only a throw that comes earlier in the order
        // can show that later handlers are still reached.
        if (c.throwingFirst) {
            Bridge()->AddHandler(thrower);
        }
        for (int i = 0; i < c.handlers; ++i) {
            Bridge()->AddHandler(recorder);
        }
        AchievementManager::Report(Type::CollectMoney, c.amount);
        ASSERT_EQ(recorder.reports.size(), c.expected);
        for (const auto& [type, amount] : recorder.reports) {
            EXPECT_EQ(type, Type::CollectMoney);
            EXPECT_EQ(amount, c.amount);
        }
        // Shows that the throwing handler really was called: it notes the report before it runs
        // its callback.
        EXPECT_EQ(thrower.reports.size(), c.throwingFirst ? 1u : 0u);
        // Each call removes one registration and tells whether it found one, so a handler added
        // twice takes two rounds. Both handlers are locals of this loop body and are registered by
        // reference, so none may stay behind for the next case.
        while (Bridge()->RemoveHandler(recorder) || Bridge()->RemoveHandler(thrower)) {
        }
        EXPECT_EQ(Bridge()->HandlerCount(), 0);
    }
    // Amounts are summed once per report, not per handler: the case with two registrations adds 3,
    // and the case with none still adds its 3. The total is 11.
    EXPECT_EQ(AchievementReport::Reported(Type::CollectMoney), 3 + 3 + 0 + 5);
}

// Covers a handler list that changes while it is being walked, which would upset a plain loop over
// it.
TEST_F(AchievementBridgeTest, AHandlerRemovedDuringAReportIsNotCalledAgainAndOneAddedWaitsForTheNext) {
    RecordingHandler first;
    RecordingHandler second;
    RecordingHandler late;
    // Runs in the middle of the report, before the second handler has had its turn.
    first.onReport = [&]() {
        Bridge()->RemoveHandler(second);
        Bridge()->AddHandler(late);
    };
    Bridge()->AddHandler(first);
    Bridge()->AddHandler(second);
    AchievementManager::Report(Type::SpendDay, 1);
    EXPECT_EQ(first.reports.size(), 1u);
    EXPECT_TRUE(second.reports.empty());
    EXPECT_TRUE(late.reports.empty());
    // Without this the next report would register the late handler a second time, and the final
    // count would be 3.
    first.onReport = nullptr;
    AchievementManager::Report(Type::SpendDay, 1);
    EXPECT_EQ(first.reports.size(), 2u);
    EXPECT_EQ(late.reports.size(), 1u);
    // The first and the late handler remain; the second was removed during the first report.
    EXPECT_EQ(Bridge()->HandlerCount(), 2);
}

// --- Entity levels ---------------------------------------------------------------------------------

TEST_F(AchievementBridgeTest, AnEntityChangeCountsOnlyTheDefinitionsWatchingThatEntityAtThatLevel) {
    // The cases run in order on one server, so counts carry over. The 1 expected at level 4 is
    // left from level 3: the level must be equal, and passing it adds nothing.
    struct Case {
        const char* name;
        int32_t     level;
        int64_t     watchA;  // server count of watch_a after the change
    };
    // one_key (one key missing) and bad_level (no whole number) never count; watch_a only at 3.
    for (const Case& c :
         {Case{"a level mismatch", 2, 0}, Case{"the exact level", 3, 1}, Case{"a later level", 4, 1}}) {
        SCOPED_TRACE(c.name);
        // Calls the bridge's handler directly, leaving the ledger's event out; the test of a
        // destroyed bridge covers that link.
        Bridge()->OnPavroSystemUpdated(Change("pc_map01_02", c.level));
        // The progress update travels to the server and back, so the counts are read only after
        // some frames.
        Seconds(0.5f);
        EXPECT_EQ(ServerCount("watch_a"), c.watchA);
        EXPECT_EQ(ServerCount("one_key"), 0);
        EXPECT_EQ(ServerCount("bad_level"), 0);
    }
}

// The parent and both of its sub-achievements watch the same entity at level 2, so a single change
// matches three ids, and these must go out together.
TEST_F(AchievementBridgeTest, OneChangeMatchingAnAchievementAndTwoSubAchievementsSendsOneUpdateOfThreeIds) {
    Bridge()->OnPavroSystemUpdated(Change("pc_map01_03", 2));
    Seconds(0.5f);
    EXPECT_EQ(_updates, 1);  // one answer observed, so one update was sent
    EXPECT_EQ(ServerCount("parent", "sub_1"), 1);
    EXPECT_EQ(ServerCount("parent", "sub_2"), 1);
    EXPECT_GE(ServerCount("parent"), 1);  // claimed in full once both sub-achievements were
}

// The malformed level is "3x" on the same entity. A parser that stopped at the first non-digit
// would read 3 and count it here, so this change is the one that tells strict reading from loose.
TEST_F(AchievementBridgeTest, AMalformedLevelIsSkippedWhileTheChangesOtherMatchesStillCount) {
    Bridge()->OnPavroSystemUpdated(Change("pc_map01_02", 3));
    Seconds(0.5f);
    EXPECT_EQ(ServerCount("watch_a"), 1);
    EXPECT_EQ(ServerCount("bad_level"), 0);
}

// No definition watches this entity, and an empty set of matches must not lead to a request.
TEST_F(AchievementBridgeTest, AChangeMatchingNothingSendsNothing) {
    Bridge()->OnPavroSystemUpdated(Change("pc_map01_09", 3));
    Seconds(0.5f);
    EXPECT_EQ(_updates, 0);
}

// The first half proves that both links work, from ledger to bridge and from kit to banner.
// Without it the silence after the destruction would prove nothing.
TEST_F(AchievementBridgeTest, ADestroyedBridgeNoLongerHearsTheLedgerNorTheKit) {
    auto record = std::make_shared<TembuPavro::Core::PavroEntityData>(Change("pc_map01_02", 3));
    _ledger->OnEntityUpgraded.Invoke(record);
    // Long enough for the server's answer and for a whole banner, which is gone within about 2.6
    // seconds.
    Seconds(3.0f);
    EXPECT_EQ(ServerCount("watch_a"), 1);
    ASSERT_EQ(AchievementReport::Banners(), std::vector<std::string>({"watch_a"}));

    Engine::Destroy(Bridge()->gameObject());
    // Destruction takes effect at the end of a frame, so one frame must pass before the bridge can
    // no longer be found.
    StepFrames(1);
    ASSERT_EQ(Bridge(), nullptr);
    _ledger->OnEntityUpgraded.Invoke(
        std::make_shared<TembuPavro::Core::PavroEntityData>(Change("pc_map01_03", 2)));
    // Sent to the kit directly, because the ledger no longer leads there. It makes the kit notify
    // with the bridge gone.
    TestSupport::Await(_achievements->UpdateAchievementsProgressAsync({{"parent", 1}}));
    Seconds(3.0f);
    EXPECT_EQ(ServerCount("parent", "sub_1"), 0);
    // The one banner is watch_a's from before the destruction.
    EXPECT_EQ(AchievementReport::Banners().size(), 1u);
}

// --- Automatic claims and their banners --------------------------------------------------------------

TEST_F(AchievementBridgeTest, BannersFollowOneAnotherEachWithItsRefreshAndRedraw) {
    // One change completes both sub-achievements; the kit then claims the achievement in full.
    std::vector<std::string>       timeline;
    // The scoped connection ends with the test body, which matters because its callback writes to
    // the local timeline.
    Engine::ScopedSignalConnection redraws =
        QuorVella::CurrencyManager::Instance()->OnGemAmountChange.SubscribeScoped([&timeline](int) {
            // Several signals in a row become one entry, so the timeline tests the order of banner
            // and redraw and not how often the gem amount is signalled.
            if (timeline.empty() || timeline.back() != "redraw") {
                timeline.push_back("redraw");
            }
        });
    Bridge()->OnPavroSystemUpdated(Change("pc_map01_03", 2));
    std::string shown;
    // 240 frames of 0.05 s make 12 seconds, ample for three banners of about 2.6 s each. The small
    // step also lets the loop see the popup change from one banner to the next.
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1, 0.05f);
        const Engine::TextLabel* const title = Banner()->title.Get();
        // Both conditions are needed, since a title may stay active while its group has faded to
        // nothing.
        const bool visible = title->gameObject()->activeSelf() && Banner()->popupCanvasGroup->alpha() > 0;
        if (visible && title->text() != shown) {
            shown = title->text();
            timeline.push_back("show:" + shown);
        } else if (!visible) {
            // Forgetting the title while the popup is hidden makes a second showing of the same
            // title count as a new banner.
            shown.clear();
        }
    }
    EXPECT_EQ(timeline, std::vector<std::string>(
                            {"show:Parent", "redraw", "show:Sub 1", "redraw", "show:Sub 2", "redraw"}));
    EXPECT_EQ(AchievementReport::Banners(), std::vector<std::string>({"parent", "sub_1", "sub_2"}));
}

TEST_F(AchievementBridgeTest, ClaimsTheKitDidNotMakeOnItsOwnOrMadeEarlierAreNotAnnounced) {
    // Claimed by hand: neither the achievement (no automatic flag) nor its sub-achievement shows.
    TestSupport::Await(_achievements->UpdateAchievementsProgressAsync({{"manual", 1}, {"manual_sub", 1}}));
    // A claim requested by the player's side must stay silent; only claims the kit makes by itself
    // are announced.
    TestSupport::Await(_achievements->ClaimAchievementsAsync({"manual_sub", "manual"}));
    Seconds(3.0f);
    EXPECT_TRUE(AchievementReport::Banners().empty());

    // An automatic claim shows once; later answers, in the same second or after, do not show it again.
    Bridge()->OnPavroSystemUpdated(Change("pc_map01_02", 3));
    Seconds(3.0f);
    // This answer still holds the earlier claim, with the clock not yet moved by hand, so it would
    // bring the banner back if claims were not remembered.
    TestSupport::Await(_achievements->RefreshAsync());
    // Moves the clock on by 10 seconds, so the next answer is clearly later than the claim.
    Engine::WallClock::SetUtcNowMs(Engine::WallClock::UtcNowMs() + 10000);
    TestSupport::Await(_achievements->RefreshAsync());
    Seconds(3.0f);
    EXPECT_EQ(AchievementReport::Banners(), std::vector<std::string>({"watch_a"}));
}

// The order of the passes matters. The first completes the milestone without the item and leaves
// it unclaimed; the second, in the same world, grants the item and sends the same change again.
TEST_F(AchievementBridgeTest, AnAutomaticClaimWaitsForTheItemItRequires) {
    for (const bool holdsRush : {false, true}) {
        SCOPED_TRACE(holdsRush ? "holding the rush" : "without the rush");
        if (holdsRush) {
            // The completed milestone waited unclaimed; the next change that counts it claims it.
            _world->kit->Inventory().Grant(_world->UserId(), {{"first_day_rush", 1}}, false);
        }
        Bridge()->OnPavroSystemUpdated(Change("pc_map01_04", 2));
        Seconds(3.0f);
        // The count is 1 in both passes: progress does not depend on the item, only the claim
        // does.
        EXPECT_EQ(ServerCount("rush", "rush_1"), 1);
        EXPECT_EQ(_world->kit->Achievements().IsClaimed(_world->UserId(), "rush_1"), holdsRush);
        EXPECT_EQ(AchievementReport::Banners().size(), holdsRush ? 1u : 0u);
    }
}

// --- The banner --------------------------------------------------------------------------------------

TEST_F(AchievementBridgeTest, TheBannerShowsOneEntryPerKnownRewardWithItsIconAndShortAmount) {
    struct Case {
        const char*              name;
        MetaKit::RewardContents  reward;
        std::vector<std::string> texts;
        std::vector<std::string> icons;
    };
    MetaKit::RewardContents gemsAndCoins;
    gemsAndCoins.Currencies.Add("gem", {250, 250});
    gemsAndCoins.Currencies.Add("player_coin", {1000, 1000});
    MetaKit::RewardContents day;
    // 86400 seconds are 24 hours, and the text stays in hours and does not turn into a day.
    day.EnergyModifiers.push_back({"no_ads_energy", "infinite", {1, 1}, {86400, 86400}});
    MetaKit::RewardContents ninetyMinutes;
    // 5400 seconds are an hour and a half; the banner drops the rest and shows "1h".
    ninetyMinutes.EnergyModifiers.push_back({"no_ads_energy", "infinite", {1, 1}, {5400, 5400}});
    MetaKit::RewardContents unknown;
    // Neither currency has an entry of its own in the banner, so the area must end up empty, not
    // hold blank entries.
    unknown.Currencies.Add("gatcha_token", {3, 3});
    unknown.Currencies.Add("energy_cell", {1, 1});
    MetaKit::RewardContents cash;
    // The unknown item is left out without affecting the cash beside it. 1500 is shortened to
    // "+1.5K", while 1000 in the first case gives "+1K" with no decimal.
    cash.Items.Add("gamer_pass_unknown", {1, 1});
    cash.Currencies.Add("cash_map03", {1500, 1500});

    const Case cases[] = {
        {"gems and coins", gemsAndCoins, {"+250", "+1K"}, {"UI/TestIcons/Gem", "UI/TestIcons/Coin"}},
        {"a day without ads", day, {"24h"}, {"UI/TestIcons/NoAds"}},
        {"ninety minutes", ninetyMinutes, {"1h"}, {"UI/TestIcons/NoAds"}},
        {"unknown ids only", unknown, {}, {}},
        {"a map's cash and an unknown item", cash, {"+1.5K"}, {"UI/TestIcons/Cash"}},
    };
    const auto gemIcon = Engine::Resources::Load<Engine::Sprite>("UI/TestIcons/Gem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banner()->FillRewardArea(c.reward);
        StepFrames(1);  // the old entries go at the end of the frame
        Engine::Transform* const area = Banner()->rewardArea.Get();
        // Fatal, because the loop below uses the child's index in the expected lists.
        ASSERT_EQ(static_cast<size_t>(area->childCount()), c.texts.size());
        for (int i = 0; i < area->childCount(); ++i) {
            const auto* const entry =
                area->GetChild(i)->gameObject()->GetComponent<AchievementRewardContent>();
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->count->text(), c.texts[static_cast<size_t>(i)]);
            EXPECT_EQ(entry->icon->sprite(),
                      Engine::Resources::Load<Engine::Sprite>(c.icons[static_cast<size_t>(i)]));
        }
    }
    // If the sprites failed to load, both sides of the icon comparison would be null and equal, so
    // this check gives those comparisons their meaning.
    EXPECT_NE(gemIcon, nullptr);
}

// The task from Init stands for the wait of whoever shows the banner. It must last as long as the
// banner does, yet end at once if the banner is switched off.
TEST_F(AchievementBridgeTest, TheBannerStaysTwoSecondsAndABannerDisabledWhileItShowsEndsItsWait) {
    MetaKit::RewardContents reward;
    reward.Currencies.Add("gem", {5, 5});
    Engine::Task<void> shown = Banner()->Init(reward, "Title", "Text");
    Seconds(0.5f);
    EXPECT_EQ(Banner()->title->text(), "Title");
    EXPECT_TRUE(Banner()->title->gameObject()->activeSelf());
    // By half a second the opening animation has finished, so the popup has its full width.
    EXPECT_FLOAT_EQ(Banner()->popup->sizeDelta().x, AchievementInfoPopup::ShownWidth);
    Seconds(1.5f);
    // 2.0 seconds in, the banner is still up; 0.6 seconds later it has closed and its task is
    // done.
    EXPECT_FALSE(shown.IsCompleted());
    Seconds(0.6f);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FLOAT_EQ(Banner()->popupCanvasGroup->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Banner()->popup->sizeDelta().x, 0.0f);

    Engine::Task<void> cut = Banner()->Init(reward, "Again", "Text");
    Seconds(0.5f);
    Banner()->gameObject()->SetActive(false);
    // Checked with no frame stepped in between: disabling the object has to complete the task
    // itself, as a waiting caller would otherwise hang on a banner that no longer runs.
    EXPECT_TRUE(cut.IsCompleted());
    EXPECT_FALSE(Banner()->ShowAnimation.IsActive());
    EXPECT_FALSE(Banner()->HideAnimation.IsActive());
    Banner()->gameObject()->SetActive(true);
    // After being cut short, the banner must run a full cycle again, with nothing left over from
    // the interrupted one.
    Engine::Task<void> rebuilt = Banner()->Init(reward, "Third", "Text");
    Seconds(2.6f);
    EXPECT_TRUE(rebuilt.IsCompleted());
}

}  // namespace
}  // namespace RewardsTests
