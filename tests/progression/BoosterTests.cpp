/*
 * Runs boosters in a loaded map scene, frame by simulated frame, and checks their life from floor
 * to expiry. The magnet tests write a booster record with the timings they need, load the map and
 * wait for the magnet to appear; a purchase or a reward then takes it, and its countdown widget
 * later ends it. Results are read back from the manager, the player, the token collector, the
 * wallet and the popup. The energy cell test builds its own seed and config instead. Config and
 * seed texts have to be in place before the base set-up runs.
 */
#include "centre/tokens/TokenCollector.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/media/rendering/MeshRenderer.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/EnergySystemManager.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/EnergyCellBooster.h"
#include "progression/boosters/Magnet.h"
#include "progression/boosters/TimerUI.h"
#include "tests/progression/BoosterFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using Boosters::Booster;
using Boosters::TimerUI;
using Managers::BoosterManager;
using QuorVella::BoosterType;
using State = Boosters::Booster::BoosterState;

// From an hour up the text drops the seconds: 3725 s is 1 h 2 min 5 s and reads 1h02m. Below that,
// fractions are cut and not rounded, so 59.9 stays at 00:59 and never shows as 01:00, and a
// countdown that overshoots to -0.4 still reads 00:00.
TEST(BoosterTimeFormat, HoursMinutesAndSeconds) {
    const struct {
        float       seconds;
        const char* text;
    } cases[] = {{3725, "1h02m"},  {3600, "1h00m"}, {125, "02:05"}, {60, "01:00"},   {75, "01:15"},
                 {59.9f, "00:59"}, {9.7f, "00:09"}, {0, "00:00"},   {-0.4f, "00:00"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(TimerUI::FormatTime(entry.seconds), entry.text) << entry.seconds;
    }
}

// The magnet on the floor at the first spawn point (5, 0, 0), with the record's timings.
class BoosterTest : public BoosterFixture {
protected:
    // The record is written first because the base set-up starts the game from this text.
    // ProgressionFixture::SetUp is called directly, past BoosterFixture. The 13.5 s cover the wait
    // for the magnet to be placed, which happens so late in them that a 20 s position cooldown
    // still has more than 19 s to run on return.
    void SetUpWith(int positionCooldown, int activityDuration) {
        _remoteConfigText = RemoteConfigWith(
            BoosterManager::BoostersKey, BoostersRecord({{"Magnet", 10, positionCooldown, activityDuration},
                                                         {"EnergyCell", 10, 1000, 60}}));
        ProgressionFixture::SetUp();
        SetOpenedZones(3);
        LoadMap({{5, 0, 0}, {-8, 0, 0}});
        StepSeconds(13.5f);
        _magnet = dynamic_cast<Boosters::Magnet*>(_manager->GetSpawnedBooster(BoosterType::Magnet));
        ASSERT_NE(_magnet, nullptr);
        _popup =
            General::GameManager::Instance()->GetSystem<Boosters::BoosterUIController>()->boosterPopUp.Get();
        ASSERT_NE(_popup, nullptr);
    }
    // Left empty because gtest calls it before the test body, when the timings are not yet chosen.
    // A test in this fixture therefore has to call SetUpWith first; until then _magnet and _popup
    // are null.
    void SetUp() override {}

    // The three short frames, 0.06 s together, give the triggers time to notice the new position
    // while adding next to nothing to the timers under test.
    static void MovePlayer(const glm::vec3& position) {
        Player()->transform()->set_position(position);
        StepFrames(3, 0.02f);
    }
    // Holds the stick for the given number of 0.02 s frames, then releases it and runs two more,
    // so that the player counts as standing still again when this returns.
    static void Walk(const glm::vec2& input, int steps) {
        General::GameManager::Instance()->joystick.Get()->SetInput(input);
        StepFrames(steps, 0.02f);
        General::GameManager::Instance()->joystick.Get()->SetInput(glm::vec2(0));
        StepFrames(2, 0.02f);
    }
    // Pays the offer on show with gems.
    void BuyWithGems() {
        // Three gems are the full price, so a wallet that was empty is empty again afterwards. The
        // five frames pass between the grant and the button, which compares the price with the
        // balance.
        QuorVella::CurrencyManager::Instance()->GrantGem(3);
        StepFrames(5);
        _popup->BoosterTakeButton();
    }
    // Takes the floor magnet through the popup and waits for its countdown to reach the HUD.
    void TakeMagnet() {
        _popup->SetBoosterPopUp(_magnet, Player()->magnetTakenPos.Get());
        StepFrames(1);
        BuyWithGems();
        // The countdown starts some time after the purchase, once the take animation and the
        // flight to the HUD are over. Waiting for the flag instead of a fixed time lets the
        // callers count seconds from the start of the countdown.
        ASSERT_TRUE(StepUntil([this]() { return _magnet->isTimerActive; }, 200));
        ASSERT_EQ(_manager->GetCollectedBooster(BoosterType::Magnet), _magnet);
    }

    Boosters::Magnet* _magnet = nullptr;
    UI::BoosterPopUp* _popup = nullptr;
};

TEST_F(BoosterTest, AnUntouchedBoosterMovesToTheFreePointNearestThePlayerAfterItsPositionCooldown) {
    SetUpWith(20, 30);
    const glm::vec3 first = _magnet->transform()->position();
    EXPECT_FLOAT_EQ(first.x, 5);
    // From x = -9 the point at -8 is 1 away and the one at 5 is 14 away, so point 1 is the nearest
    // free one.
    MovePlayer({-9, 0, 0});
    // 19 s after set-up is still short of the 20 s cooldown, so the magnet must not have moved
    // yet; the next step goes past both the cooldown and the move.
    StepSeconds(19);
    EXPECT_EQ(PointOf(BoosterType::Magnet), 0);
    StepSeconds(2.5f);  // the rest of the cooldown and the 0.7 s move
    EXPECT_EQ(PointOf(BoosterType::Magnet), 1);
    EXPECT_FLOAT_EQ(_magnet->transform()->position().x, -8);
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Ground);
    // The move swaps the two flags: the point left behind can be used again and the new one is
    // taken. Without the first, points would run out as boosters move.
    EXPECT_TRUE(Point(0)->isAvailable);
    EXPECT_FALSE(Point(1)->isAvailable);
    EXPECT_TRUE(_magnet->model.Get()->activeSelf());  // shown again on its new spot
}

TEST_F(BoosterTest, AStillPlayerInTheTriggerHoldsTheFloorTimerAndItsPopupOpensOncePerStop) {
    SetUpWith(20, 30);
    StepSeconds(5);
    MovePlayer({5, 0, 0});
    EXPECT_TRUE(_magnet->IsLock());
    EXPECT_EQ(_popup->ActiveBooster(), _magnet);
    const float held = _magnet->TimerWhileOnGround();
    // 30 s is longer than the whole 20 s cooldown, so a timer that was still running would have
    // moved the magnet away from under the player.
    StepSeconds(30);
    EXPECT_EQ(PointOf(BoosterType::Magnet), 0);  // never moved
    EXPECT_NEAR(_magnet->TimerWhileOnGround(), held, 0.1);

    // Closed, the popup does not come back in the same stop, nor after a few steps inside.
    _popup->ClosePopupButton();
    StepSeconds(1);
    EXPECT_EQ(_popup->ActiveBooster(), nullptr);
    // Three frames of walking stay inside the trigger. Stopping again there does not count as a
    // new visit; the popup is due again after the player has left and come back.
    Walk(glm::vec2(0, 1), 3);
    EXPECT_EQ(_popup->ActiveBooster(), nullptr);

    MovePlayer({30, 0, 30});
    EXPECT_FALSE(_magnet->IsLock());
    StepSeconds(2);
    EXPECT_GT(_magnet->TimerWhileOnGround(), held + 2.5f);  // ran on from where it stopped
    MovePlayer(_magnet->transform()->position());
    EXPECT_EQ(_popup->ActiveBooster(), _magnet);
}

TEST_F(BoosterTest, ACountdownEndOutsideTakenIsIgnored) {
    SetUpWith(1000, 30);
    // Called by hand, as if a countdown had ended while the magnet still lies on the floor. Ending
    // it here would remove a booster that nobody took.
    _magnet->TimerOnComplete();
    StepFrames(2);
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Ground);
    EXPECT_EQ(_manager->GetSpawnedBooster(BoosterType::Magnet), _magnet);
    EXPECT_FALSE(_magnet->SetBoosterState(State::Ground));  // no change to the same state
}

TEST_F(BoosterTest, TwoGemsTakeNothingThreeTakeTheMagnetWhichWidensTheStackUntilItEnds) {
    SetUpWith(1000, 30);
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // One gem short of the price of three. The refused purchase must leave the balance, the floor
    // magnet and the open popup as they were, so that one more gem is enough to buy.
    wallet->GrantGem(2);
    StepFrames(5);
    MovePlayer({5, 0, 0});
    ASSERT_EQ(_popup->ActiveBooster(), _magnet);
    EXPECT_TRUE(_popup->gameObject()->activeSelf());
    _popup->BoosterTakeButton();
    StepFrames(5);
    EXPECT_EQ(wallet->GetGemAmount(), 2);
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Ground);
    EXPECT_EQ(_popup->ActiveBooster(), _magnet);  // the popup stays

    wallet->GrantGem(1);
    StepFrames(5);
    _popup->BoosterTakeButton();
    StepFrames(5);
    EXPECT_EQ(wallet->GetGemAmount(), 0);
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Taken);
    EXPECT_FALSE(_popup->gameObject()->activeSelf());
    // Lets the take animation finish; after it the magnet is parented to the player and its
    // effects are on.
    StepSeconds(1.5f);
    EXPECT_EQ(_magnet->transform()->parent(), Player()->magnetTakenPos.Get());
    TokenAndMoneySystem::TokenCollector* const collector = Player()->tokenCollector.Get();
    EXPECT_TRUE(Player()->isMagnetActive);
    // The magnet raises the capacity from 10 to 15, and the check after the countdown expects 10
    // again, so the end has to undo what the start did.
    EXPECT_EQ(collector->tokenMaxCapacity, 15);
    EXPECT_TRUE(_magnet->magnetTakenEffect.Get()->activeSelf());

    // Inside an exchange area the magnet hides on the player; outside it shows again.
    collector->OnInteractTokenExchangeArea().Invoke(true);
    EXPECT_FALSE(_magnet->magnetMesh.Get()->enabled());
    EXPECT_FALSE(_magnet->magnetTakenEffect.Get()->activeSelf());
    collector->OnInteractTokenExchangeArea().Invoke(false);
    EXPECT_TRUE(_magnet->magnetMesh.Get()->enabled());
    EXPECT_TRUE(_magnet->magnetTakenEffect.Get()->activeSelf());

    // With the 1.5 s above this makes more than 33 s since the purchase, enough for the animations
    // and the full 30 s of activity.
    StepSeconds(32);
    EXPECT_FALSE(_manager->IsBoosterCollected(BoosterType::Magnet));
    EXPECT_FALSE(Player()->isMagnetActive);
    EXPECT_EQ(collector->tokenMaxCapacity, 10);
    // The refused attempt with two gems is not counted as a take.
    EXPECT_EQ(Managers::BoosterReport::Taken(BoosterType::Magnet), 1);
}

TEST_F(BoosterTest, AddedTimeRestartsTheCountdownFromWhatWasLeft) {
    SetUpWith(1000, 30);
    TakeMagnet();
    TimerUI* const widget = _magnet->timerUI.Get();
    ASSERT_NE(widget, nullptr);
    // 30 - 17.9 leaves 12.1 s, which RemainingTime gives as the whole number 12. The added time
    // builds on that number: 12 + 30 = 42, and not 60 from the original duration.
    StepSeconds(17.9f);  // 12 s left
    EXPECT_EQ(_magnet->RemainingTime(), 12);
    _magnet->AddBoosterTimer(30);
    EXPECT_FLOAT_EQ(_magnet->activityDuration, 42);
    EXPECT_FLOAT_EQ(widget->CurrentPlayTime(), 42);
    // 42 - 9.9 leaves 32.1 s, again taken as 32, so the second addition gives 32 + 30 = 62.
    StepSeconds(9.9f);
    _magnet->AddBoosterTimer(30);
    EXPECT_FLOAT_EQ(_magnet->activityDuration, 62);
    EXPECT_FLOAT_EQ(widget->CurrentPlayTime(), 62);
    // 32 s are still left after these 30, so the magnet must be active although its first 30 s are
    // long over.
    StepSeconds(30);
    EXPECT_TRUE(_manager->IsBoosterCollected(BoosterType::Magnet));
}

TEST_F(BoosterTest, ASecondMagnetBoughtWhileOneIsActiveAddsItsTimeAndGoes) {
    SetUpWith(1000, 30);
    TakeMagnet();
    StepSeconds(9.5f);  // 20 s left
    // The second magnet is made straight from the template and not by the manager, so the
    // manager's collected entry still points at the first one while the offer is open.
    Booster* const offered = Engine::Instantiate(_manager->GetTemplate(BoosterType::Magnet),
                                                 glm::vec3(-8, 0, 0), glm::quat(1, 0, 0, 0));
    offered->gameObject()->SetActive(true);
    StepFrames(2);
    _popup->SetBoosterPopUp(offered, nullptr);
    StepFrames(1);
    BuyWithGems();
    StepFrames(2);
    EXPECT_EQ(_manager->GetCollectedBooster(BoosterType::Magnet), _magnet);
    EXPECT_FLOAT_EQ(_magnet->activityDuration, 50);  // 20 + 30
    EXPECT_NEAR(_magnet->timerUI.Get()->CurrentPlayTime(), 50, 0.1);
    // The offered magnet must be destroyed once its time is added; otherwise a second one would
    // stay in the scene.
    EXPECT_EQ(Engine::FindObjectsOfType<Boosters::Magnet>().size(), 1u);
}

TEST_F(BoosterTest, A75SecondCountdownShowsItsTimePulsesInTheLastTenSecondsAndEndsTheBooster) {
    SetUpWith(1000, 30);
    // The 75 s given here replace the 30 s of the record, and no gems are needed.
    _manager->SpawnBoosterForRewards(BoosterType::Magnet, 75, 0);  // takes the floor magnet
    StepSeconds(1.2f);                                             // the take animation
    // Held as a Ref and not as a plain pointer because the widget is destroyed before the test
    // ends; the Ref then gives null, which the last check relies on.
    const Engine::Ref<TimerUI> widget = _magnet->timerUI;
    ASSERT_NE(widget.Get(), nullptr);
    EXPECT_EQ(widget->timerText.Get()->text(), "01:15");
    EXPECT_FLOAT_EQ(widget->PlayTime(), 75);
    StepSeconds(1.2f);  // the flight to the HUD
    EXPECT_EQ(widget->transform()->parent(), General::GameAssets::Instance()->timerTargetPos.Get());
    // 75 - 64 leaves 11 s, less the small part of the previous step that already counted, so just
    // over ten remain and the warning is off. Two seconds more bring it to about 9, inside the
    // last ten.
    StepSeconds(64);
    EXPECT_FALSE(widget->IsWarningPlaying());
    StepSeconds(2);
    EXPECT_TRUE(widget->IsWarningPlaying());
    EXPECT_TRUE(_manager->IsBoosterCollected(BoosterType::Magnet));
    ASSERT_TRUE(StepUntil([&widget]() { return widget->IsTimerCompleted(); }, 900));
    EXPECT_EQ(widget->timerText.Get()->text(), "00:00");
    EXPECT_FALSE(_manager->IsBoosterCollected(BoosterType::Magnet));
    EXPECT_FALSE(Player()->isMagnetActive);
    StepSeconds(0.5f);
    EXPECT_EQ(widget.Get(), nullptr);  // shrunk away and gone
}

TEST_F(BoosterTest, AVideoRewardPaysOnlyTheOpenOfferAndAClosedOfferForgetsItsName) {
    SetUpWith(1000, 30);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    _popup->SetBoosterPopUp(_magnet, nullptr);
    StepFrames(1);
    EXPECT_EQ(_popup->OfferName(), "Magnet");
    EXPECT_EQ(_popup->popUpHeader.Get()->text(), "Magnet");
    EXPECT_EQ(_popup->popUpDescriptionText.Get()->text(), "Pick tokens up from afar");
    EXPECT_TRUE(_popup->timer.Get()->activeSelf());
    EXPECT_EQ(_popup->popUpDurationText.Get()->text(), "30 SEC");
    _popup->ClosePopupButton();
    StepFrames(1);
    EXPECT_TRUE(_popup->OfferName().empty());
    // The reward names the magnet, but its offer was closed and the popup has forgotten the name,
    // so nothing may be given.
    bus->TriggerEvent(UI::BoosterPopUp::RewardAdsEvent, std::string("Magnet"));
    StepFrames(1);
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Ground);

    _popup->SetBoosterPopUp(_magnet, nullptr);
    StepFrames(1);
    // With the offer open, a reward for something else must not pay it either; the name in the
    // event has to match the open offer.
    bus->TriggerEvent(UI::BoosterPopUp::RewardAdsEvent, std::string("EndOfDay"));
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Ground);
    bus->TriggerEvent(UI::BoosterPopUp::RewardAdsEvent, std::string("Magnet"));
    // Checked without a frame in between: the booster is taken within the event call itself.
    EXPECT_EQ(_magnet->CurrentBoosterState(), State::Taken);
    StepSeconds(1.5f);
    EXPECT_EQ(_magnet->transform()->parent(), Player()->magnetTakenPos.Get());  // its own target
}

// The energy cell with a centre energy of at most 1000 and a booster share of 0.05.
class EnergyCellBoosterTest : public BoosterFixture {
protected:
    void SetUp() override {
        std::string others;
        for (const char* id :
             {"summer_center_energy", "cyber_center_energy", "wild_west_center_energy", "candy_center_energy",
              "retro_center_energy", "space_center_energy", "no_ads_energy", "robot_helper_energy"}) {
            // Each entry opens with its own comma because the list is appended behind the city
            // entry in the seed.
            others += std::string(R"(, ")") + id + R"(": {"max_count": 10000})";
        }
        // The energy starts at a fifth of its maximum, so 50 more fit without being capped, and a
        // refill count of 0 adds nothing during the test.
        _energiesSeed = R"({"energies": {"city_center_energy": {"max_count": 100000, "start_count": 20000,
            "refill_count": 0, "refill_time_sec": 0})" +
                        others + "}}";
        std::string config =
            RemoteConfigWith(BoosterManager::BoostersKey,
                             BoostersRecord({{"Magnet", 10, 1000, 30}, {"EnergyCell", 10, 1000, 60}}));
        nlohmann::ordered_json json = nlohmann::ordered_json::parse(config);
        // 0.05 of the maximum of 1000 gives the 50 that the test expects.
        json["EnergySystemConfig"]["data"]["percentageAmountOfBooster"] = 0.05;
        // With no energy used per second, the difference before and after the purchase is the
        // grant alone. The braces make this a JSON array with one element, not the number 0.
        json["EnergySystemConfig"]["data"]["energyUsagePerSec"] = {0};
        _remoteConfigText = json.dump();
        ProgressionFixture::SetUp();
        LoadMap({{5, 0, 0}},
                R"({"ref": "GameManager/EnergySystemManager", "component": "EnergySystemManager"},)");
        StepFrames(10);
        _energy = General::GameManager::Instance()->GetSystem<QuorVella::EnergySystemManager>();
        ASSERT_NE(_energy, nullptr);
        ASSERT_FLOAT_EQ(_energy->MaxEnergy(), 1000);
    }

    QuorVella::EnergySystemManager* _energy = nullptr;
};

TEST_F(EnergyCellBoosterTest, TheCellOffersAndGrantsTheBoosterShareOfTheMaximum) {
    _manager->SetBoosterFirstSpawnState(BoosterType::EnergyCell, true);
    StepSeconds(14);
    auto* const cell =
        dynamic_cast<Boosters::EnergyCellBooster*>(_manager->GetSpawnedBooster(BoosterType::EnergyCell));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->CustomDescription(), "Get 50 Energy");

    UI::BoosterPopUp* const popup =
        General::GameManager::Instance()->GetSystem<Boosters::BoosterUIController>()->boosterPopUp.Get();
    Player()->transform()->set_position({5, 0, 0});
    StepFrames(3, 0.02f);
    ASSERT_EQ(popup->ActiveBooster(), cell);
    EXPECT_EQ(popup->popUpDescriptionText.Get()->text(), "Get 50 Energy");
    EXPECT_EQ(popup->popUpHeader.Get()->text(), "EnergyCell");
    // The cell's effect is immediate, so no duration is offered, although its record has 60 s of
    // activity.
    EXPECT_FALSE(popup->timer.Get()->activeSelf());

    const float before = _energy->CurrentEnergyAmount();
    QuorVella::CurrencyManager::Instance()->GrantGem(3);
    StepFrames(5);
    popup->BoosterTakeButton();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(_energy->CurrentEnergyAmount(), before + 50);
    // Its countdown keeps the kind active, so no other cell is placed meanwhile.
    EXPECT_TRUE(_manager->IsBoosterCollected(BoosterType::EnergyCell));
    EXPECT_FALSE(_manager->IsBoosterSpawned(BoosterType::EnergyCell));
}

}  // namespace
}  // namespace ProgressionTests
