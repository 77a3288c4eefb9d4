/*
 * Exercises the offer of a temporary robot from the moment the player steps on its trigger until
 * the robot is back home and on offer again. One fixture loads the scene, keeps pointers to the
 * robot, trigger and popup, and counts the start events sent over the event bus. The tests move
 * the player, press the popup's buttons or raise a reward event, then step frames before reading
 * the result. A second fixture adds a magnet, so that two offers compete for the single popup and
 * the last one set must be the one paid for. Settings the base fixture reads must be in place
 * before its SetUp runs.
 */
#include "centre/characters/FSMState.h"
#include "centre/helpers/HelperTrigger.h"
#include "centre/helpers/TemporaryTokenHelperNpc.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/BoosterUIController.h"
#include "progression/boosters/TemporaryTokenHelperBoost.h"
#include "progression/boosters/TimerUI.h"
#include "tests/progression/BoosterFixture.h"

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using Helpers::TemporaryTokenHelperNpc;

// The text drops fractions and has no hours: 150 gives 2 minutes and 30 seconds, 59.9 stays at 59
// rather than rounding up to a minute, and 3600 stays at 60 minutes. Zero means no time limit, not
// an expired one.
TEST(HelperDurationText, MinutesAndSecondsOrLimitless) {
    const struct {
        float       seconds;
        const char* text;
    } cases[] = {{150, "2 MIN 30 SEC"}, {0, "Limitless"}, {59.9f, "0 MIN 59 SEC"}, {3600, "60 MIN 0 SEC"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(UI::BoosterPopUp::HelperDurationText(entry.seconds), entry.text) << entry.seconds;
    }
}

// The booster scene with the temporary robot of the real template at (0, 0, 6), its offer's
// trigger at (0, 0, 3.5), a walkable floor and a market at (4, 0, 6) for it.
class HelperOfferTest : public BoosterFixture {
protected:
    // With no spawn points, no magnet lies on the floor to compete for the popup.
    void SetUp() override { SetUpWith(1000, {}); }

    // The magnet appears at the first of `points` after `magnetSpawnCooldown` seconds.
    void SetUpWith(int magnetSpawnCooldown, const std::vector<glm::vec3>& points) {
        // Must come before ProgressionFixture::SetUp, which writes this text over the default
        // configuration file while it builds the world. Set later, it would have no effect on the
        // cooldown.
        _remoteConfigText = RemoteConfigWith(Managers::BoosterManager::BoostersKey,
                                             BoostersRecord({{"Magnet", magnetSpawnCooldown, 1000, 30}}));
        ProgressionFixture::SetUp();
        SetOpenedZones(3);
        // The 40 by 40 floor is centred on the origin, so it holds the positions used here: the
        // robot at z 6, the market at x 4 and the magnet at x -8.
        LoadMap(points, "", R"(,
  {"name": "NavFloor", "components": [{"type": "NavMeshSurface", "fields": {"rectangles": [{"center": [0, 0, 0], "size": [40, 40]}]}}]},
  {"name": "Market", "transform": {"position": [4, 0, 6]}},
  {"prefab": "Maps/TemporaryRobot", "name": "TemporaryRobot", "transform": {"position": [0, 0, 6]}})");
        _robot = Engine::GameObject::Find("TemporaryRobot/Robot")->GetComponent<TemporaryTokenHelperNpc>();
        // The market is an object of this map and not of the robot's prefab, so the reference is
        // filled in by hand.
        _robot->marketTransform = Engine::GameObject::Find("Market")->transform();
        _trigger = Engine::GameObject::Find("TemporaryRobot/Offer")->GetComponent<Helpers::HelperTrigger>();
        _popup =
            General::GameManager::Instance()->GetSystem<Boosters::BoosterUIController>()->boosterPopUp.Get();
        QuorVella::EventManager::Instance()->AddListener("TemporaryTokenHelperStart", &_starts);
        StepFrames(2);
    }

    // Places the player at once, without walking, then steps three short frames so that the
    // trigger can notice the change before a test reads the popup.
    static void MovePlayer(const glm::vec3& position) {
        Player()->transform()->set_position(position);
        StepFrames(3, 0.02f);
    }
    bool PopupShown() const { return _popup->gameObject()->activeSelf(); }

    // The cast needs the payload to be exactly an IHelperBoost pointer; a pointer to a derived
    // class would throw std::bad_any_cast. The count rises before the cast, and `offer` keeps the
    // latest payload.
    struct StartCounter final : QuorVella::IEventListener {
        void OnEvent(std::string_view, const std::any& data) override {
            ++count;
            offer = std::any_cast<Helpers::IHelperBoost*>(data);
        }
        int                    count = 0;
        Helpers::IHelperBoost* offer = nullptr;
    };

    // Plain pointers to objects of the loaded scene, filled in by SetUpWith and not owned here.
    TemporaryTokenHelperNpc* _robot = nullptr;
    Helpers::HelperTrigger*  _trigger = nullptr;
    UI::BoosterPopUp*        _popup = nullptr;
    StartCounter             _starts;
};

TEST_F(HelperOfferTest, TheTriggerOffersTheHelperOncePerStopAndAgainAfterLeaving) {
    EXPECT_FALSE(PopupShown());
    MovePlayer({0, 0, 3.5f});
    ASSERT_TRUE(PopupShown());
    // The popup must hold the very object of the trigger, since that is what its take button acts
    // on.
    EXPECT_EQ(_popup->helperBooster.Get(), _trigger->Boost());
    EXPECT_EQ(_popup->OfferName(), "TokenHelper");
    EXPECT_EQ(_popup->popUpHeader->text(), "Token Helper");
    EXPECT_EQ(_popup->popUpDurationText->text(), "2 MIN 30 SEC");
    EXPECT_TRUE(_popup->timer->activeSelf());
    EXPECT_EQ(_popup->popUpOfferImage->rectTransform()->sizeDelta(), glm::vec2(96 * 3, 96 * 3));

    _popup->ClosePopupButton();
    StepFrames(10, 0.02f);
    EXPECT_FALSE(PopupShown());  // still standing there: no second offer
    EXPECT_TRUE(_trigger->IsLocked());

    // This is 7.5 units from the trigger's centre. Leaving is what releases the lock, so the next
    // visit can show the offer again.
    MovePlayer({0, 0, -4});
    EXPECT_FALSE(_trigger->IsLocked());
    MovePlayer({0, 0, 3.5f});
    EXPECT_TRUE(PopupShown());
}

TEST_F(HelperOfferTest, ThreeGemsSetTheRobotToWorkUnderAHudCountdownAfterWhichItGoesHome) {
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // One gem short of the price of three, so the first press must change nothing.
    wallet->GrantGem(2);
    StepFrames(5);
    MovePlayer({0, 0, 3.5f});
    ASSERT_TRUE(PopupShown());
    _popup->BoosterTakeButton();
    StepFrames(5);
    EXPECT_EQ(wallet->GetGemAmount(), 2);  // refused: the popup stays and the robot rests
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(_robot->IsSold());

    // Makes exactly three gems with the two that were refused, so a successful purchase leaves
    // zero.
    wallet->GrantGem(1);
    StepFrames(5);
    _popup->BoosterTakeButton();
    StepFrames(2);
    EXPECT_EQ(wallet->GetGemAmount(), 0);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(_robot->IsSold());
    EXPECT_EQ(_starts.count, 1);
    EXPECT_EQ(_starts.offer, _trigger->Boost());
    EXPECT_FALSE(_robot->helperBoost->gameObject()->activeSelf());  // the offer and its trigger hide
    // The player has not moved, yet the lock is released because the offer was taken.
    EXPECT_FALSE(_trigger->IsLocked());
    Boosters::TimerUI* const countdown = _robot->timerUI.Get();
    ASSERT_NE(countdown, nullptr);

    StepSeconds(3.0f);  // the big icon, then the widget flies to its place
    EXPECT_FLOAT_EQ(countdown->PlayTime(), 150.0f);
    StepSeconds(100.0f);
    EXPECT_TRUE(_robot->IsSold());
    // 3 and 100 seconds have been stepped, so about 47 of the 150 remain; the tolerance accepts
    // 45.5 to 48.5.
    EXPECT_NEAR(countdown->CurrentPlayTime(), 150.0f - 103.0f, 1.5f);
    // Waits on the robot's state, as the end of the countdown is followed by the way home. The
    // frame limit turns a robot that never finishes into a failure instead of an endless loop.
    ASSERT_TRUE(StepUntil([this]() { return !_robot->IsSold(); }, 60 * 60));
    // An exact comparison: the robot stops counting as sold only once it stands on its home point,
    // not merely near it.
    EXPECT_EQ(_robot->transform()->position(), _robot->HomePoint());
    EXPECT_TRUE(_robot->helperBoost->gameObject()->activeSelf());
    EXPECT_EQ(_robot->CurrentState()->ToString(), "idle");
}

TEST_F(HelperOfferTest, AVideoRewardForTheHelpersPlacementTakesItAndAnotherPlacementDoesNothing) {
    MovePlayer({0, 0, 3.5f});
    ASSERT_TRUE(PopupShown());
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // The event is raised for any placement, so the popup has to compare the name with its own
    // offer. "Magnet" is not "TokenHelper" and leaves everything as it was.
    bus->TriggerEvent("RewardAdsEvent", std::string("Magnet"));
    StepFrames(2);
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(_robot->IsSold());
    bus->TriggerEvent("RewardAdsEvent", std::string("TokenHelper"));
    StepFrames(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(_robot->IsSold());
    EXPECT_EQ(_starts.count, 1);
    // No gems were ever granted, so the helper was taken without a payment.
    EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 0);
}

// The helper's offer beside a magnet on the floor at (-8, 0, 0): both triggers may fire before
// the popup shows.
class HelperBesideBoosterTest : public HelperOfferTest {
protected:
    void SetUp() override {
        // ProgressionFixture::SetUp adds the analytics systems only if this is already set.
        _withAnalytics = true;
        SetUpWith(10, {{-8, 0, 0}});
        // Passes the cooldown of 10 seconds with 3.5 to spare, so the magnet is down.
        StepSeconds(13.5f);
        _magnet = _manager->GetSpawnedBooster(QuorVella::BoosterType::Magnet);
        ASSERT_NE(_magnet, nullptr);
    }

    // The two offers fill the popup in this order, then three gems pay for what it shows.
    void OfferBothAndPay(bool boosterLast) {
        Boosters::BoosterUIController* const hud =
            General::GameManager::Instance()->GetSystem<Boosters::BoosterUIController>();
        // Fills the popup directly instead of moving the player, with no frame between the two
        // calls. The second offer therefore arrives before the popup has had a frame to show the
        // first.
        if (boosterLast) {
            hud->ShowHelperPopup(_trigger->Boost());
            _popup->SetBoosterPopUp(_magnet, Player()->magnetTakenPos.Get());
        } else {
            _popup->SetBoosterPopUp(_magnet, Player()->magnetTakenPos.Get());
            hud->ShowHelperPopup(_trigger->Boost());
        }
        StepFrames(2);
        ASSERT_TRUE(PopupShown());
        // Setting one offer must clear the other. If both stayed set, the take button could charge
        // for one and hand out the other.
        if (boosterLast) {
            EXPECT_EQ(_popup->ActiveBooster(), _magnet);
            EXPECT_EQ(_popup->helperBooster.Get(), nullptr);
            EXPECT_EQ(_popup->OfferName(), _magnet->boosterName());
        } else {
            EXPECT_EQ(_popup->ActiveBooster(), nullptr);
            EXPECT_EQ(_popup->helperBooster.Get(), _trigger->Boost());
            EXPECT_EQ(_popup->OfferName(), "TokenHelper");
        }
        QuorVella::CurrencyManager::Instance()->GrantGem(3);
        StepFrames(5);
        _popup->BoosterTakeButton();
        StepFrames(5);
        EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 0);
        EXPECT_FALSE(PopupShown());
    }

    // The metadata of the live-ops events named `name` that arrived.
    std::vector<std::vector<std::pair<std::string, std::string>>> Reports(const char* name) const {
        // Events arrive some frames after they are sent. Without this wait, an empty result would
        // not prove that an event was never reported.
        _analytics->StepUntilArrived();
        std::vector<std::vector<std::pair<std::string, std::string>>> found;
        for (const TestSupport::SentAnalytics& event : _analytics->LiveOps(name)) {
            found.push_back(event.properties);
        }
        return found;
    }

    Boosters::Booster* _magnet = nullptr;
};

// The fatal checks inside OfferBothAndPay return only from that function, so the wrapper is needed
// to stop the test as well. The reported wallet is "0" because it is read after the three gems are
// spent.
TEST_F(HelperBesideBoosterTest, ABoosterOfferedAfterTheHelperIsWhatTheGemsBuy) {
    ASSERT_NO_FATAL_FAILURE(OfferBothAndPay(true));
    EXPECT_EQ(_magnet->CurrentBoosterState(), Boosters::Booster::BoosterState::Taken);
    EXPECT_FALSE(_robot->IsSold());
    EXPECT_EQ(_starts.count, 0);
    // Paid with gems: the booster's claim type is lower case.
    EXPECT_EQ(
        Reports("boosterClaimed"),
        (std::vector<std::vector<std::pair<std::string, std::string>>>{
            {{"boosterType", "Magnet"}, {"claimType", "gem"}, {"dayState", "Day"}, {"gemInWallet", "0"}}}));
    EXPECT_TRUE(Reports("helperUnlocked").empty());
}

TEST_F(HelperBesideBoosterTest, AHelperOfferedAfterTheBoosterIsWhatTheGemsBuyAndTheBoosterStaysDown) {
    ASSERT_NO_FATAL_FAILURE(OfferBothAndPay(false));
    EXPECT_TRUE(_robot->IsSold());
    EXPECT_EQ(_starts.count, 1);
    // The replaced magnet is neither taken nor removed: it is still on the ground and the manager
    // still returns the same object.
    EXPECT_EQ(_magnet->CurrentBoosterState(), Boosters::Booster::BoosterState::Ground);
    EXPECT_EQ(_manager->GetSpawnedBooster(QuorVella::BoosterType::Magnet), _magnet);
    // Paid with gems: the helper's claim type is capitalised.
    EXPECT_EQ(Reports("helperUnlocked"),
              (std::vector<std::vector<std::pair<std::string, std::string>>>{
                  {{"helperId", "TokenHelper"},
                   {"dayState", "Day"},
                   {"numberOfDay", std::to_string(QuorVella::DayNightCycle::DayCounter)},
                   {"claimType", "Gem"}}}));
    EXPECT_TRUE(Reports("boosterClaimed").empty());
}

}  // namespace
}  // namespace ProgressionTests
