/*
 * Drives a gacha machine through its cycle in a loaded map: tokens flow from the wallet while the
 * player stands still, a full panel allows a spin, the ball's reveal leads to the popup, and a
 * claim pays out and moves the road on. LoadGatcha builds the scene and has to run before the
 * helpers that read the panel or the popup. Some tests tap the controls, while others call Spin or
 * Show to skip the earlier steps. Progress lives in PlayerPrefs, so tests seed a key before the
 * step that reads it. Sixty frames make one second.
 */
#include "centre/CentreRunCounters.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "progression/gacha/GatchaInteractableArea.h"
#include "progression/gacha/GatchaMachine.h"
#include "progression/gacha/GatchaMachinePopup.h"
#include "progression/gacha/GatchaRewardManager.h"
#include "progression/gacha/GatchaRewardPopup.h"
#include "progression/gacha/GatchaShared.h"
#include "tests/centre/CentreFixture.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using Engine::PlayerPrefs;
using QuorVella::GatchaMachine;
using QuorVella::GatchaMachinePopup;
using QuorVella::GatchaReward;
using QuorVella::GatchaRewardManager;
using QuorVella::GatchaRewardPopup;
using QuorVella::GatchaRewardType;

// A road of five spins, its enumerations written by name and by number.
const char* const kRoad = R"({"gatchaRewardRoadList": [
  {"spinNumber": 1, "reward": {"gatchaRewardType": "GatchaToken", "rewardAmount": 3}},
  {"spinNumber": 2, "reward": {"gatchaRewardType": 2, "randomRange": {"min": 10, "max": 20}}},
  {"spinNumber": 3, "reward": {"gatchaRewardType": "GatchaSkin", "skinName": "bunny", "duration": 0}},
  {"spinNumber": 4, "reward": {"gatchaRewardType": 1, "skinName": "cookieman", "duration": 7200}},
  {"spinNumber": 5, "reward": {"gatchaRewardType": "ExtraBoosterBuff", "boosterType": 1, "percentage": 40}}]})";

// The gacha machine standing where the player stands, its panel with the spin and info controls
// on a world-space canvas, the reward road's manager, the reward popup and a popup queue.
const char* const kGatcha = R"(
  {"name": "Popups", "components": [{"type": "UIManager"}]},
  {"name": "GatchaRewardManager", "components": [{"type": "GatchaRewardManager", "fields": {
     "gatchaRewardBallDataList": [{"gatchaRewardType": 0, "gatchaRewardBallIcon": "UI/Gatcha/TokenBall"},
                                  {"gatchaRewardType": 1, "gatchaRewardBallIcon": "UI/Gatcha/SkinBall"},
                                  {"gatchaRewardType": 4, "gatchaRewardBallIcon": "UI/Gatcha/BuffBall"}]}}]},
  {"name": "GatchaMachine", "components": [{"type": "GatchaMachine", "fields": {
      "rewardBallTemplate": {"ref": "GatchaMachine/Ball"}, "rewardBallParent": {"ref": "GatchaMachine/Reveal"},
      "spawnedTokenAmount": 4, "maxDailyMachineUpgradeAllowance": 2}}],
   "children": [
     {"name": "TokenPlace", "transform": {"position": [0, 1.5, 0]}},
     {"name": "Area", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]}},
        {"type": "GatchaInteractableArea", "fields": {"tokenPlace": {"ref": "GatchaMachine/TokenPlace", "component": "Transform"},
           "gatchaMachinePopup": {"ref": "GatchaMachine/Panel", "component": "GatchaMachinePopup"}}}]},
     {"name": "Panel", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [5, 2, 5], "center": [0, 1, 0]}},
        {"type": "GatchaMachinePopup", "fields": {"gatchaMachine": {"ref": "GatchaMachine", "component": "GatchaMachine"},
           "gatchaInfoButton": {"ref": "GatchaMachine/Panel/Canvas/Body/GatchaInfoButton"},
           "spinButton": {"ref": "GatchaMachine/Panel/Canvas/Body/GatchaSpinButton", "component": "RectTransform"},
           "infoPopupCanvas": {"ref": "GatchaMachine/Panel/Canvas/Info"},
           "gatchaMachinePopupCanvas": {"ref": "GatchaMachine/Panel/Canvas"},
           "gatchaMachinePopup": {"ref": "GatchaMachine/Panel/Canvas/Body"},
           "gatchaTokenSlider": {"ref": "GatchaMachine/Panel/Canvas/Body/Slider", "component": "Slider"},
           "sliderProgressText": {"ref": "GatchaMachine/Panel/Canvas/Body/Progress", "component": "TextLabel"},
           "gatchaTokenAmountForSpin": 10, "time": 0.2, "delay": 0.1}}],
      "children": [{"name": "Canvas", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": 2}}],
         "children": [
           {"name": "Body", "components": [{"type": "RectTransform"}], "children": [
              {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
              {"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
              {"name": "GatchaInfoButton", "tag": "GatchaInfoButton", "components": [{"type": "RectTransform"},
                 {"type": "Image"}, {"type": "RayCastUIButton"}]},
              {"name": "GatchaSpinButton", "tag": "GatchaGoButton", "components": [{"type": "RectTransform"},
                 {"type": "Image"}, {"type": "RayCastUIButton"}]}]},
           {"name": "Info", "components": [{"type": "RectTransform"}]}]}]},
     {"name": "Reveal", "active": false, "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": 2}}]},
     {"name": "Ball", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "Glow", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
  {"name": "RewardCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "GatchaRewardPopup", "components": [{"type": "RectTransform"}, {"type": "GatchaRewardPopup", "fields": {
        "popupRoot": {"ref": "RewardCanvas/GatchaRewardPopup"},
        "rewardDescriptionText": {"ref": "RewardCanvas/GatchaRewardPopup/Description", "component": "TextLabel"},
        "rewardDurationText": {"ref": "RewardCanvas/GatchaRewardPopup/Duration/Text", "component": "TextLabel"}}}],
     "children": [
       {"name": "Description", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
       {"name": "Duration", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
       {"name": "GatchaClaimButton", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": {"persistentCalls": [{"target": {"ref": "RewardCanvas/GatchaRewardPopup",
             "component": "GatchaRewardPopup"}, "method": "ClaimButton", "argument": ""}]}}}]}]}]})";

class GatchaTest : public CentreTests::CentreFixture {
protected:
    void SetUp() override {
        CentreTests::CentreFixture::SetUp();
        // The road is written before a map is loaded, so a test can still replace the file ahead
        // of its own LoadGatcha.
        WriteContent("resources/GatchaRewardRoad.json", kRoad);
    }

    void TearDown() override {
        // The bus holds the address of _events, a member of this fixture, so the listener comes
        // off before the base class takes the scene down.
        StopListening();
        CentreTests::CentreFixture::TearDown();
    }

    // Off the bus it listens on, while that bus is still the live one (a reload brings a new one).
    void StopListening() {
        // A bus from before a reload is only compared by address here and not called, since it may
        // be gone by then.
        if (_bus != nullptr && _bus == QuorVella::EventManager::Instance()) {
            for (const char* event : kHeard) {
                _bus->RemoveListener(event, &_events);
            }
        }
        // With the pointer cleared, a second call does nothing until LoadGatcha listens again.
        _bus = nullptr;
    }

    // The map with the machine; the player stands still in its area from the first physics step.
    void LoadGatcha(int64_t tokens) {
        // The wallet is filled before the map loads, so feeding starts from the wanted balance.
        SetBalance(QuorVella::CurrencyManager::GatchaTokenId, tokens);
        LoadMap(kGatcha);
        Engine::FindObjectOfType<QuorVella::UIManager>()->InitializeSystem();
        // This follows LoadMap because the load may have replaced the bus. If it has, the old one
        // is just forgotten; if not, removing first keeps each event from being recorded twice.
        StopListening();
        _bus = QuorVella::EventManager::Instance();
        for (const char* event : kHeard) {
            _bus->AddListener(event, &_events);
        }
        _machine = Engine::FindObjectOfType<GatchaMachine>();
        _panel = Engine::FindObjectOfType<GatchaMachinePopup>();
        _popup = Engine::FindObjectOfType<GatchaRewardPopup>(true);
        ASSERT_NE(_machine, nullptr);
        ASSERT_NE(_panel, nullptr);
        ASSERT_NE(_popup, nullptr);
    }

    static int32_t      InMachine() { return QuorVella::GatchaShared::TokensInMachine(); }
    static int64_t      Tokens() { return Wallet()->GetGatchaTokenAmount(); }
    // With no saved index the road counts as standing at spin 1, the number its first entry
    // carries.
    static int32_t      RoadIndex() { return PlayerPrefs::GetInt(GatchaMachine::RoadIndexKey, 1); }
    std::string         Progress() const { return _panel->sliderProgressText->text(); }
    Engine::GameObject* SpinButton() const { return _panel->spinButton->gameObject(); }
    std::string         Description() const { return _popup->rewardDescriptionText->text(); }
    static bool         Tap(const char* control) { return Engine::UIInput::Click(control); }

    // Sets the type alone; a test fills in the fields its case needs and leaves the rest at their
    // defaults.
    static GatchaReward Reward(GatchaRewardType type) {
        GatchaReward reward;
        reward.gatchaRewardType = type;
        return reward;
    }
    // Opens the popup directly, with no tokens, spin or reveal. The reward is taken by value, so a
    // test can change its own one and show it again.
    void Show(GatchaReward reward) {
        QuorVella::EventManager::Instance()->TriggerEvent(GatchaRewardPopup::SetGatchaRewardPopupEvent,
                                                          reward);
        StepFrames(2);
    }

    // Adding and removing listeners both walk this list, so a new event belongs here before a test
    // can count it.
    static constexpr const char* kHeard[] = {"GatchaRewardEarned", "GatchaMachineSpinTrigger"};

    // Nothing here clears it between loads, so within one test the counts run on across LoadGatcha
    // calls.
    CentreTests::EventRecorder _events;
    QuorVella::EventManager*   _bus = nullptr;
    GatchaMachine*             _machine = nullptr;
    GatchaMachinePopup*        _panel = nullptr;
    GatchaRewardPopup*         _popup = nullptr;
};

// A spin takes 10 tokens in this scene, which caps the feed. A wallet of 12 gives 10 and keeps 2,
// the text turns from a fraction to FULL, and only then does the spin button show.
TEST_F(GatchaTest, StandingStillFeedsTheWalletsTokensUpToOneSpin) {
    struct Case {
        int64_t     wallet;
        int32_t     fed;
        int64_t     left;
        const char* text;
        bool        spinButton;
    };
    const Case cases[] = {{3, 3, 0, "3/10", false}, {12, 10, 2, "FULL", true}, {0, 0, 0, "0/10", false}};
    for (const Case& each : cases) {
        // The count of tokens in the machine is saved and would outlast the reload: the 3 of the
        // first case would leave room for only 7 of the next wallet's 12.
        PlayerPrefs::DeleteKey(QuorVella::GatchaShared::TokenAmountKey);
        LoadGatcha(each.wallet);
        // Time for about 15 tokens, more than the 10 that fit, so the cap stops the feed and not
        // the clock.
        StepFrames(90);  // 1.5 s: one token every 0.1 s
        EXPECT_EQ(InMachine(), each.fed) << each.wallet;
        EXPECT_EQ(Tokens(), each.left) << each.wallet;
        EXPECT_EQ(Progress(), each.text) << each.wallet;
        EXPECT_EQ(SpinButton()->activeSelf(), each.spinButton) << each.wallet;
    }
}

TEST_F(GatchaTest, MovingFeedsNothingAndStandingStillAgainResumes) {
    LoadGatcha(10);
    Stick()->SetInput(glm::vec2(0.01f, 0));  // moving, though hardly leaving the area
    // Two frames let the stick's input take hold before the count is read; a token fed in between
    // would otherwise spoil the comparison.
    StepFrames(2);
    const int32_t whileMoving = InMachine();
    // Half a second is room for about five tokens, so an unchanged count shows that feeding has
    // really stopped.
    StepFrames(30);
    EXPECT_EQ(InMachine(), whileMoving);
    Stick()->SetInput(glm::vec2(0, 0));
    StepFrames(30);
    // Only growth is checked, as the exact number depends on when the feed picks up again.
    EXPECT_GT(InMachine(), whileMoving);
}

// Follows one spin from the full panel to the paid claim. Times add up from the tap: nothing shows
// after 1 s, the ball is there after 4 s, and the popup is open after 8 s.
TEST_F(GatchaTest, ASpinTappedOnTheFullPanelRevealsTheNextRewardAndItsClaimPaysIt) {
    LoadGatcha(10);
    StepFrames(90);
    ASSERT_EQ(Progress(), "FULL");
    StepFrames(60);  // the spin button slides in

    ASSERT_TRUE(Tap("GatchaSpinButton"));
    EXPECT_EQ(_events.Count("GatchaMachineSpinTrigger"), 1);
    // The spin takes its tokens at the tap, well before the reward is revealed or paid.
    EXPECT_EQ(InMachine(), 0);
    EXPECT_EQ(QuorVella::CentreRunCounters::Current().gachaSpins, 1);
    EXPECT_FALSE(_panel->gatchaInfoButton->activeSelf());
    // Tokens in the wallet wait: a spin blocks feeding until the player has left.
    SetBalance(QuorVella::CurrencyManager::GatchaTokenId, 5);
    StepFrames(60);
    EXPECT_EQ(InMachine(), 0);
    EXPECT_FALSE(_machine->rewardBallParent->activeSelf());
    StepFrames(180);  // 3.5 s after the spin the ball shows, in the reveal's own object
    EXPECT_TRUE(_machine->rewardBallParent->activeSelf());
    // The ball template lies beside the reveal's object and not under it, so the single child is
    // the ball made for this spin.
    EXPECT_EQ(_machine->rewardBallParent->transform()->childCount(), 1);
    EXPECT_FALSE(_popup->IsOnShow());

    StepFrames(240);  // the ball grows, shakes and shrinks, then the popup opens
    ASSERT_TRUE(_popup->IsOnShow());
    EXPECT_EQ(Description(), "Gatcha Token Earned: 3");
    // Only the reveal's own object is switched off afterwards. The machine has to stay active, or
    // it could serve no further spin.
    EXPECT_FALSE(_machine->rewardBallParent->activeSelf());
    EXPECT_TRUE(_machine->gameObject()->activeSelf());
    EXPECT_EQ(_machine->RevealCount(), 1);

    ASSERT_TRUE(Tap("GatchaClaimButton"));
    StepFrames(2);
    // The 5 tokens waiting in the wallet plus the 3 of the road's first reward. None has gone into
    // the machine, because the player has not stepped off since the spin.
    EXPECT_EQ(Tokens(), 8);
    // The index moves with the claim, from 1 to 2.
    EXPECT_EQ(RoadIndex(), 2);
    EXPECT_EQ(_events.Count("GatchaRewardEarned"), 1);
    EXPECT_TRUE(_panel->gatchaInfoButton->activeSelf());
    EXPECT_FALSE(_popup->IsOnShow());
    EXPECT_FALSE(Tap("GatchaClaimButton"));  // closed: nothing more to claim
}

// The block that a spin puts on feeding is lifted by leaving the area, not by time: a full second
// of standing there feeds nothing, while a step away and back does.
TEST_F(GatchaTest, AfterASpinFeedingResumesOnceThePlayerHasSteppedOffAndBackOn) {
    LoadGatcha(10);
    StepFrames(90);
    ASSERT_EQ(Progress(), "FULL");
    StepFrames(60);
    ASSERT_TRUE(Tap("GatchaSpinButton"));
    ASSERT_EQ(InMachine(), 0);
    SetBalance(QuorVella::CurrencyManager::GatchaTokenId, 5);
    StepFrames(60);
    ASSERT_EQ(InMachine(), 0);  // the spin stopped feeding

    Engine::Transform* const player = Player()->transform();
    const glm::vec3          onTheArea = player->position();
    // Twelve units clear both triggers, whose boxes reach 1.5 and 2.5 units from their centres
    // along z.
    player->set_position(onTheArea + glm::vec3(0, 0, 12));
    // The move is made on the transform, so a few frames must pass for physics to notice that the
    // player has left.
    StepFrames(10);
    EXPECT_EQ(InMachine(), 0);
    player->set_position(onTheArea);
    StepFrames(90);
    // All 5 wallet tokens go in and the count starts from zero, since the spin had emptied the
    // machine.
    EXPECT_EQ(InMachine(), 5);
    EXPECT_EQ(Tokens(), 0);
    EXPECT_EQ(Progress(), "5/10");
}

TEST_F(GatchaTest, ASpinPastTheRoadsEndStartsItOver) {
    // One past the last of the five spins, where a player stands after claiming the whole road.
    PlayerPrefs::SetInt(GatchaMachine::RoadIndexKey, 6);
    LoadGatcha(0);
    // Spin is called on the machine itself, which needs no tokens and no full panel, so the wallet
    // can be empty.
    _machine->Spin();
    StepFrames(420);
    // The index is back at 1 and stays there, as this reward is shown but not claimed.
    EXPECT_EQ(RoadIndex(), 1);
    ASSERT_TRUE(_popup->IsOnShow());
    EXPECT_EQ(_popup->CurrentReward().gatchaRewardType, GatchaRewardType::GatchaToken);
}

TEST_F(GatchaTest, ASpinBeforeTheRoadsStartStartsItOverWithAWarning) {
    // No spin is numbered 0 or less: the road would find no reward and never move on.
    PlayerPrefs::SetInt(GatchaMachine::RoadIndexKey, -3);
    LoadGatcha(0);
    // Capturing starts after the load, so the warning checked below has to come from the spin.
    const Engine::LogCapture log;
    _machine->Spin();
    StepFrames(420);
    EXPECT_EQ(RoadIndex(), 1);
    ASSERT_TRUE(_popup->IsOnShow());
    EXPECT_EQ(_popup->CurrentReward().gatchaRewardType, GatchaRewardType::GatchaToken);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "the saved \"GatchaRewardRoadIndex\" of -3 is below 1; the road starts over."));
}

TEST_F(GatchaTest, AStrayTapOnANotFullMachineSpinsNothing) {
    LoadGatcha(4);
    StepFrames(90);
    // Sends the event of a tapped spin button although the button is hidden at 4 of 10. The panel
    // therefore has to check the fill itself, and the refused tap must not cost the 4 tokens.
    QuorVella::EventManager::Instance()->TriggerEvent(GatchaMachinePopup::RayCastUIClickedEvent,
                                                      std::string(GatchaMachinePopup::GatchaGoButtonTag));
    EXPECT_EQ(_events.Count("GatchaMachineSpinTrigger"), 0);
    EXPECT_EQ(InMachine(), 4);
}

// The scene allows two gifts a day. The third upgrade leaves the count at 2, and the first one on
// the next day starts again from zero and makes it 1.
TEST_F(GatchaTest, UpgradeGiftsStopAtTheDailyAllowanceUntilTheNextDay) {
    LoadGatcha(0);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    for (int i = 0; i < 3; ++i) {
        // The null is cast to a Machines pointer so that the event carries the argument type its
        // listeners expect.
        bus->TriggerEvent(GatchaMachine::UpgradeMachineEvent, static_cast<QuorVella::Machines*>(nullptr));
    }
    EXPECT_EQ(_machine->CurrentDailyAllowance(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GatchaMachine::DailyAllowanceKey), 2);

    // A whole day, 86,400,000 ms, moves the date on by one whatever the hour at which the test
    // runs.
    Engine::WallClock::AdvanceMs(24 * 3600 * 1000);
    bus->TriggerEvent(GatchaMachine::UpgradeMachineEvent, static_cast<QuorVella::Machines*>(nullptr));
    EXPECT_EQ(_machine->CurrentDailyAllowance(), 1);
    // The new day is saved with the count; otherwise a later upgrade on the same day would count
    // as the first again.
    EXPECT_EQ(PlayerPrefs::GetString(GatchaMachine::LastResetTimeKey),
              Engine::DateTime::Today().ToString(GatchaMachine::ResetDateFormat));
}

TEST_F(GatchaTest, TheGiftDayIsStoredAsAnIsoDateAndAnUnreadableOneCountsAsAResetToday) {
    PlayerPrefs::SetString(GatchaMachine::LastResetTimeKey, "29.12.2026 culture text");
    PlayerPrefs::SetInt(GatchaMachine::DailyAllowanceKey, 2);
    // The capture comes before the load, because the stored day is read, and warned about, while
    // the map starts.
    Engine::LogCapture log;
    LoadGatcha(0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "could not be read"));
    // The stored count of 2 is dropped along with the day it belonged to, and today is written in
    // its place.
    EXPECT_EQ(_machine->CurrentDailyAllowance(), 0);
    EXPECT_EQ(PlayerPrefs::GetString(GatchaMachine::LastResetTimeKey),
              Engine::DateTime::Today().ToString("yyyy-MM-dd"));

    // A stored ISO day of today keeps its count.
    PlayerPrefs::SetInt(GatchaMachine::DailyAllowanceKey, 1);
    // The first load left today's date in the prefs, so this one finds a readable day and keeps
    // the count of 1.
    LoadGatcha(0);
    EXPECT_EQ(_machine->CurrentDailyAllowance(), 1);
}

TEST_F(GatchaTest, TheRoadReadsEnumerationsByNameAndNumberAndAnswersItsLookups) {
    LoadGatcha(0);
    const GatchaRewardManager* const manager = Engine::FindObjectOfType<GatchaRewardManager>();
    ASSERT_EQ(manager->RoadLength(), 5);
    // Spin 2 is written with the number 2 for its type and has to read as Cash.
    const auto cash = manager->GetRewardBySpinNumber(2);
    ASSERT_TRUE(cash.has_value());
    EXPECT_EQ(cash->gatchaRewardType, GatchaRewardType::Cash);
    ASSERT_TRUE(cash->randomRange.has_value());
    EXPECT_EQ(cash->randomRange->max, 20);
    // A reward without a range holds no range at all, rather than one from 0 to 0.
    EXPECT_FALSE(manager->GetRewardBySpinNumber(1)->randomRange.has_value());
    EXPECT_EQ(manager->GetRewardBySpinNumber(5)->boosterType, QuorVella::BoosterType::Hoverboard);
    // Past the end the lookup answers with nothing; starting the road over is left to the
    // machine's spin.
    EXPECT_FALSE(manager->GetRewardBySpinNumber(6).has_value());
    // The scene lists balls for types 0, 1 and 4 only, so a missing icon has to come back as null.
    EXPECT_EQ(manager->GetRewardBallIcon(*cash), nullptr);  // no ball for cash in this scene
    EXPECT_NE(manager->GetRewardBallIcon(*manager->GetRewardBySpinNumber(1)), nullptr);
    EXPECT_EQ(manager->GetGatchaSkinReward("cookieman")->duration, 7200);
    EXPECT_FALSE(manager->GetGatchaSkinReward("").has_value());
    // A skin whose own duration is 0 takes the road's first skin duration (bunny's, 0).
    EXPECT_EQ(manager->GetGatchaSkinRewardDuration("cookieman"), 7200);
    EXPECT_EQ(manager->GetGatchaSkinRewardDuration("bunny"), 0);
    EXPECT_EQ(manager->GetGatchaSkinRewardDuration("unknown"), 0);
}

TEST_F(GatchaTest, AMissingRoadIsLoggedAndASpinFindsNoReward) {
    // Replaces the road that SetUp wrote, and must do so before the load that reads it.
    WriteContent("resources/GatchaRewardRoad.json", "{not json");
    Engine::LogCapture log;
    LoadGatcha(0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load GatchaRewardRoad.json"));
    _machine->Spin();
    // Four seconds reach past the moment the ball would show, at 3.5 s, by which time the missing
    // reward has been reported.
    StepFrames(240);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Reward is null, check the reward road!"));
    EXPECT_FALSE(_popup->IsOnShow());
}

// Halves go to the even step. Ten percent of 1250 is 125, or 2.5 steps, which gives 2 and so 100;
// of 1750 it is 175, or 3.5 steps, which gives 4 and so 200. 1275 makes 2.55 steps, hence 150.
TEST_F(GatchaTest, CashRewardsAreAShareOfTheLastUpgradeInStepsOfFifty) {
    struct Case {
        int64_t base;
        int32_t share;
        int32_t cash;
    };
    for (const Case& each : {Case{1234, 10, 100}, Case{1250, 10, 100}, Case{1750, 10, 200},
                             Case{1275, 10, 150}, Case{9500, 10, 950}}) {
        EXPECT_EQ(GatchaRewardPopup::CashRewardAmount(each.base, each.share), each.cash) << each.base;
    }
    // The fixed seed makes the draws the same on each run, so expecting both ends of the range to
    // turn up cannot fail by chance.
    Engine::Random::InitState(7);
    std::set<int32_t> drawn;
    for (int i = 0; i < 400; ++i) {
        // With no upgrade cost to take a share of, the amount is drawn at random from 100 to 1000,
        // both included, in steps of 50.
        const int32_t cash = GatchaRewardPopup::CashRewardAmount(0, 10);
        EXPECT_EQ(cash % 50, 0);
        EXPECT_GE(cash, 100);
        EXPECT_LE(cash, 1000);
        drawn.insert(cash);
    }
    EXPECT_TRUE(drawn.contains(100) && drawn.contains(1000));
    // One icon stands for each full hundred, so 950 gives 9, and the count stops at 10 however
    // large the sum.
    EXPECT_EQ(GatchaRewardPopup::CashIconCount(950), 9);
    EXPECT_EQ(GatchaRewardPopup::CashIconCount(1050), 10);
    EXPECT_EQ(GatchaRewardPopup::CashIconCount(5000), 10);
}

TEST_F(GatchaTest, ClaimingCashPaysItWithAnIconPerHundredAndTwoClaimsAdvanceTheRoadByTwo) {
    LoadGatcha(0);
    // Cash and icons are compared with their values before the claims, so the test does not depend
    // on what the wallet starts with.
    const int64_t cashBefore = Wallet()->GetCash();
    const int32_t iconsBefore = _popup->CreatedIconCount();
    // The cost must be saved before Show, since the popup already displays the amount: 10 percent
    // of 9500 is 950.
    PlayerPrefs::SetInt(GatchaRewardPopup::LastUpgradedMachineRemainingCostKey, 9500);
    GatchaReward cash = Reward(GatchaRewardType::Cash);
    cash.percentage = 10;
    Show(cash);
    EXPECT_EQ(Description(), "950");
    _popup->ClaimButton();
    StepFrames(60);
    EXPECT_EQ(Wallet()->GetCash() - cashBefore, 950);
    EXPECT_EQ(_popup->CreatedIconCount() - iconsBefore, 9);

    PlayerPrefs::SetInt(GatchaRewardPopup::LastUpgradedMachineRemainingCostKey, 10500);
    Show(cash);
    _popup->ClaimButton();
    StepFrames(60);
    // The second claim is worth 1050 and adds 10 icons to the first 9, while the cash comes to 950
    // + 1050 = 2000.
    EXPECT_EQ(_popup->CreatedIconCount() - iconsBefore, 19);
    EXPECT_EQ(Wallet()->GetCash() - cashBefore, 2000);
    // Both indexes end at 3 after two claims, because each counts from 1 when nothing is saved.
    EXPECT_EQ(RoadIndex(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(GatchaRewardPopup::TotalSpinKey), 3);
    EXPECT_EQ(_events.Count("GatchaRewardEarned"), 2);
}

// The reward arrives without a skin name and the popup fills it in from the total spin count: 18
// gives mexican_cactus and 5 gives default_character.
TEST_F(GatchaTest, SkinRewardsTakeTheirSkinFromTheTotalSpinCountAndShowTheirHours) {
    LoadGatcha(0);
    GatchaReward skin = Reward(GatchaRewardType::GatchaSkin);
    skin.duration = 7200;
    PlayerPrefs::SetInt(GatchaRewardPopup::TotalSpinKey, 18);
    Show(skin);
    EXPECT_EQ(_popup->CurrentReward().skinName, "mexican_cactus");
    // The description turns 7200 seconds into 2 hours, while the duration label below keeps the
    // bare number of seconds.
    EXPECT_EQ(Description(), "Gatcha Skin Unlocked: mexican_cactus for 2 hours");
    EXPECT_EQ(_popup->rewardDurationText->text(), "7200");
    EXPECT_TRUE(_popup->rewardDurationText->transform()->parent()->gameObject()->activeSelf());
    // Claiming closes the popup, so the second Show starts afresh.
    _popup->ClaimButton();
    StepFrames(2);

    PlayerPrefs::SetInt(GatchaRewardPopup::TotalSpinKey, 5);
    skin.duration = 0;
    Show(skin);
    EXPECT_EQ(_popup->CurrentReward().skinName, "default_character");
    EXPECT_EQ(_popup->rewardDurationText->text(), "");
    // A duration of 0 hides the label's parent as well as emptying the text, so no empty frame
    // stays on the popup.
    EXPECT_FALSE(_popup->rewardDurationText->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(GatchaTest, BoosterRewardsDescribeTheirEffectAndABuffRaisesThePlayersMagnet) {
    LoadGatcha(0);
    GatchaReward booster = Reward(GatchaRewardType::Booster);
    booster.boosterType = QuorVella::BoosterType::ChipRain;
    booster.percentage = 30;
    Show(booster);
    EXPECT_EQ(Description(), "Booster Earned: ChipRain with 30% effect.");
    _popup->ClaimButton();
    StepFrames(2);

    // Read after the booster's claim, so that the factor of 1.5 below measures the 50 percent buff
    // alone.
    const float  radius = Player()->colliderRadius;
    GatchaReward buff = Reward(GatchaRewardType::ExtraBoosterBuff);
    buff.boosterType = QuorVella::BoosterType::Magnet;
    buff.percentage = 50;
    Show(buff);
    EXPECT_EQ(Description(), "For Next Booster Earned: Magnet with 50% effect.");
    _popup->ClaimButton();
    StepFrames(2);
    EXPECT_FLOAT_EQ(Player()->colliderRadius, radius * 1.5f);
}

}  // namespace
}  // namespace ProgressionTests
