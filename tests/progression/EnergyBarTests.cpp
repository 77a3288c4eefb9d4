/*
 * Checks the energy bar in the HUD, the popup that offers a top-up for gems or a video, and the
 * night switch that brings the popup up. A test first calls SetUpWith to seed the kit's energies
 * and pin the clock, then LoadMap to build the scene and find its objects. Changes go through the
 * energy manager to the kit and reach the bar some frames later. The popup's video count lives in
 * the player preferences, so it outlasts a map load. The tests of plain formatting and rounding
 * need no scene.
 */
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/DayNightCycle.h"
#include "progression/DayNightSwitch.h"
#include "progression/EnergySystemManager.h"
#include "progression/EnergySystemUIHandler.h"
#include "progression/NotEnoghEnergyPopup.h"
#include "tests/progression/FakeEnergyUser.h"
#include "tests/progression/ProgressionFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;
using QuorVella::EnergySystemManager;
using QuorVella::EnergySystemUIHandler;
using QuorVella::NotEnoghEnergyPopup;

// Noon leaves exactly twelve hours to the next UTC midnight, which the popup's timer test relies
// on.
constexpr int64_t Noon = 1767268800000;  // 2026-01-01T12:00:00Z

// City's energy at `current` of `max` hundredths, refilling `refillCount` every `refillSec`
// seconds; the other centres' as shipped.
std::string EnergySeed(int32_t current, int32_t max, int32_t refillCount = 0, int32_t refillSec = 0) {
    std::string others;
    for (const char* id :
         {"summer_center_energy", "cyber_center_energy", "wild_west_center_energy", "candy_center_energy",
          "retro_center_energy", "space_center_energy", "no_ads_energy", "robot_helper_energy"}) {
        // Each entry begins with a comma because the list is appended straight after the closing
        // brace of the city's entry.
        others += std::string(R"(, ")") + id + R"(": {"max_count": 10000})";
    }
    return R"({"energies": {"city_center_energy": {"max_count": )" + std::to_string(max) +
           R"(, "start_count": )" + std::to_string(current) + R"(, "refill_count": )" +
           std::to_string(refillCount) + R"(, "refill_time_sec": )" + std::to_string(refillSec) + "}" +
           others + "}}";
}

// A map scene with the popup queue, the energy manager (its UIHandler the HUD bar), the wallet,
// the HUD's energy bar and the not-enough-energy popup as the map scenes have them, the player
// and the day-night switch.
class EnergyBarTest : public ProgressionFixture {
protected:
    // The base set-up is held back on purpose: the world must start with the seed of the
    // particular test, so each test calls SetUpWith in its place.
    void SetUp() override {}

    // The seed and the remote configuration are filled in before the base set-up, which starts the
    // world from them. The clock is pinned afterwards, and a later LoadMap does not set it back.
    void SetUpWith(const std::string& energies) {
        _energiesSeed = energies;
        _remoteConfigText = RemoteConfigWith(EnergySystemManager::EnergySystemConfigKey, R"({"data": {
            "energyUsageTime": 1, "energyUsagePerSec": [0.2], "energyOfBattery": 20,
            "percentageAmountOfBooster": 0.25}, "enable": true, "minBuildNum": 0})");
        ProgressionFixture::SetUp();
        Engine::WallClock::SetUtcNowMs(Noon);
    }

    // May be called more than once in a test to stand for a new map load. Each call looks the
    // objects up again, as pointers into the earlier scene no longer hold.
    void LoadMap() {
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/UIManager", "component": "UIManager"},
                     {"ref": "GameManager/EnergySystemManager", "component": "EnergySystemManager"}],
      "joystick": {"ref": "GameplayCanvas/Joystick", "component": "Joystick"}}}],
   "children": [
     {"name": "UIManager", "components": [{"type": "UIManager"}]},
     {"name": "EnergySystemManager", "components": [{"type": "EnergySystemManager", "fields": {
        "UIHandler": {"ref": "GameplayCanvas/EnergyBar", "component": "EnergySystemUIHandler"}}}]}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
     {"name": "EnergyBar", "components": [{"type": "RectTransform"}, {"type": "EnergySystemUIHandler", "fields": {
        "remainingEnergyText": {"ref": "GameplayCanvas/EnergyBar/Amount", "component": "TextLabel"},
        "energyRefillText": {"ref": "GameplayCanvas/EnergyBar/Refill", "component": "TextLabel"},
        "animationText": {"ref": "GameplayCanvas/EnergyBar/Change", "component": "TextLabel"},
        "energySlider": {"ref": "GameplayCanvas/EnergyBar/Slider", "component": "Slider"},
        "noEnergyPopup": {"ref": "GameplayCanvas/NotEnoughEnergyPopUp", "component": "NotEnoghEnergyPopup"}}}],
      "children": [
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
        {"name": "Amount", "transform": {"position": [100, 900, 0]}, "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Refill", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Change", "active": false, "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
     {"prefab": "UI/NotEnoughEnergyPopUp", "name": "NotEnoughEnergyPopUp"}]},
  {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [200, 0.2, 200]}}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "Rigidbody"},
     {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2.0}},
     {"type": "Animator", "fields": {"runtimeAnimatorController": "Animations/Player/PlayerAnimator"}},
     {"type": "PlayerController", "fields": {"movementSpeed": 400.0}}]},
  {"name": "DayNightSwitch", "transform": {"position": [10, 0.02, 0]}, "components": [
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 2], "center": [0, 0.5, 0]}},
     {"type": "TriggerHandler"},
     {"type": "DayNightSwitch", "fields": {"time": 2.0, "interactCount": 4}}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(3);
        _manager = General::GameManager::Instance()->GetSystem<EnergySystemManager>();
        ASSERT_NE(_manager, nullptr);
        ASSERT_TRUE(_manager->IsInitialized());
        StepFrames(10);  // every kit call answered
        // Both searches include inactive objects, since the popup is hidden until it is shown.
        _bar = Engine::FindObjectOfType<EnergySystemUIHandler>(true);
        _popup = Engine::FindObjectOfType<NotEnoghEnergyPopup>(true);
        ASSERT_NE(_bar, nullptr);
        ASSERT_NE(_popup, nullptr);
        ASSERT_EQ(_manager->UIHandler.Get(), _bar);
    }

    static std::string Text(const char* path) {
        // The path must lead to an object with a label, because neither lookup is checked.
        return Engine::GameObject::Find(path)->GetComponent<Engine::TextLabel>()->text();
    }
    static Engine::TextLabel* Change() {
        // The floating label is inactive at first, so it is reached through the bar's own
        // reference and not by its path.
        return Engine::FindObjectOfType<EnergySystemUIHandler>(true)->animationText.Get();
    }
    // A machine that needs 10 a day (0.2 a second over a 50 s day), so the pool falls short.
    void NeedTenADay() {
        DayNightCycle::DayDuration = 50;
        auto* const user = Engine::GameObject::Create("user")->AddComponent<FakeEnergyUser>();
        user->perSecond = 0.2f;
        _manager->AddUser(user, false);
        ASSERT_FLOAT_EQ(_manager->GetDailyEnergyConsumption(), 10.0f);
    }
    // Shows the popup the way the night's switch does.
    void ShowPopup() {
        DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
        // This call does more than ask: when it answers true it also requests the popup and uses
        // up the day's one chance. It needs night and a pool below the daily need, so NeedTenADay
        // comes first.
        ASSERT_TRUE(_manager->CanShowNotEnoughEnergy());
        StepFrames(1);
        ASSERT_EQ(Queue()->ActiveUI(), _popup);
    }
    static QuorVella::UIManager* Queue() {
        return General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
    }
    // The canvas group is locked while a payment or a video is pending, so this tells whether the
    // popup accepts another click.
    bool Interactable() const { return _popup->canvasGrp.Get()->interactable(); }

    EnergySystemManager*   _manager = nullptr;
    EnergySystemUIHandler* _bar = nullptr;
    NotEnoghEnergyPopup*   _popup = nullptr;
};

// A whole amount drops its decimals, so 12 stays "12" while 12.5 becomes "12.50". A change shows a
// single decimal here, and a gain gets an explicit plus.
TEST(EnergyBarTexts, AmountsShowTwoDecimalsUnlessWholeAndChangesCarryTheirSign) {
    EXPECT_EQ(EnergySystemUIHandler::FormatAmount(12), "12");
    EXPECT_EQ(EnergySystemUIHandler::FormatAmount(12.5f), "12.50");
    EXPECT_EQ(EnergySystemUIHandler::FormatDelta(2.5f), "+2.5");
    EXPECT_EQ(EnergySystemUIHandler::FormatDelta(-2.5f), "-2.5");
    EXPECT_EQ(EnergySystemUIHandler::FormatDelta(3), "+3");
}

// The gap is rounded up to a whole unit: 10 - 3.5 = 6.5 gives 7, and 10 - 9.99 = 0.01 gives 1. A
// pool at or above the need leaves a gap of zero or less, which is lifted to 1.
TEST(EnergyTopUp, TheTopUpReachesTheDaysNeedRoundedUpAndIsAtLeastOne) {
    struct Case {
        float current;
        float need;
        float granted;
    };
    for (const Case entry :
         {Case{3.5f, 10, 7}, Case{9.99f, 10, 1}, Case{10, 10, 1}, Case{25, 10, 1}, Case{0, 10, 10}}) {
        EXPECT_FLOAT_EQ(NotEnoghEnergyPopup::TopUpAmount(entry.current, entry.need), entry.granted)
            << entry.current << " of " << entry.need;
    }
}

TEST_F(EnergyBarTest, TheBarShowsThePoolAndFloatsEachChangeInItsColour) {
    SetUpWith(EnergySeed(2000, 4000));
    LoadMap();
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Amount"), "20/40");
    EXPECT_FLOAT_EQ(_bar->energySlider.Get()->value(), 0.5f);
    EXPECT_FALSE(Change()->gameObject()->activeSelf()) << "nothing floats at start";

    // The energy system's hook with a fraction, as a spend reports it before the kit's answer.
    _bar->OnEnergyAmountChange(17.5f);
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Amount"), "17.50/40");
    EXPECT_FLOAT_EQ(_bar->energySlider.Get()->value(), 17.5f / 40);
    EXPECT_EQ(Change()->text(), "-2.5");
    EXPECT_EQ(Change()->color(), Engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(Change()->gameObject()->activeSelf());
    EXPECT_EQ(Change()->transform()->position(),
              Engine::GameObject::Find("GameplayCanvas/EnergyBar/Amount")->transform()->position())
        << "it starts at the amount's place";
    // Returning to 20 gives the opposite change in green, and also brings the bar back in line
    // with the kit's pool before the real spend below.
    _bar->OnEnergyAmountChange(20);
    EXPECT_EQ(Change()->text(), "+2.5");
    EXPECT_EQ(Change()->color(), Engine::Color(0, 1, 0, 1));

    // Through the energy system: a spend and a grant once the kit has answered.
    _manager->SpendEnergy(3);
    // The frames give the kit time to answer before the amount is read.
    StepFrames(10);
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Amount"), "17/40");
    EXPECT_EQ(Change()->text(), "-3");
    _manager->GrantEnergy(3);
    StepFrames(10);
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Amount"), "20/40");
    EXPECT_EQ(Change()->text(), "+3");
    EXPECT_EQ(Change()->color(), Engine::Color(0, 1, 0, 1));
    StepFrames(100);  // the 1.5 s float ends hidden
    EXPECT_FALSE(Change()->gameObject()->activeSelf());
    _bar->OnEnergyAmountChange(20);
    EXPECT_FALSE(Change()->gameObject()->activeSelf()) << "an unchanged amount floats nothing";
}

TEST_F(EnergyBarTest, TheRefillTextCountsDownToTheKitsNextRefillAndReadsMaxWhenFull) {
    // The pool starts at 12 of 40 and gains one unit every five seconds.
    SetUpWith(EnergySeed(1200, 4000, 100, 5));
    LoadMap();
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Amount"), "12/40");
    const std::string first = Text("GameplayCanvas/EnergyBar/Refill");
    // Either reading is right, depending on how much of the first second passed while the map
    // loaded.
    EXPECT_TRUE(first == "00:05" || first == "00:04") << first;
    // Just over one second, so the shown number must have changed at least once.
    StepFrames(62);
    EXPECT_NE(Text("GameplayCanvas/EnergyBar/Refill"), first);
    EXPECT_TRUE(_bar->HasTime());
    // The kit refills one every 5 s of its clock; the bar asks it again when its countdown ends.
    Engine::WallClock::AdvanceSeconds(6);
    // The bar's countdown has to run out in frames as well, as that is what makes it ask the kit
    // again; moving the wall clock alone would not be enough.
    StepFrames(60 * 6);
    EXPECT_GE(_manager->CurrentEnergyAmount(), 13.0f);
    // Holds whether or not the pool is full: the text must read MAX exactly when the bar says so.
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Refill") == "MAX", _bar->IsMax());

    // Forty units on top of at least 13 exceed the maximum of 40, so the pool is full whatever the
    // refills added.
    _manager->GrantEnergy(40);
    StepFrames(70);
    EXPECT_TRUE(_bar->IsMax());
    EXPECT_EQ(Text("GameplayCanvas/EnergyBar/Refill"), "MAX");
}

TEST_F(EnergyBarTest, ThePopupTopsUpForThreeGemsAndRefusesFewerWithAMessage) {
    // The pool holds 3 and the day needs 10, so the popup's bar stands at 0.3 and the top-up is 7.
    SetUpWith(EnergySeed(300, 4000));
    LoadMap();
    NeedTenADay();
    ShowPopup();
    EXPECT_FLOAT_EQ(_popup->energyBarSlider.Get()->value(), 0.3f);
    EXPECT_FALSE(_manager->CanShowNotEnoughEnergy()) << "once a day";

    Engine::LogCapture log;
    _popup->OnGemClick();  // a new player has no gems: the shop would open, and this scene has none
    StepFrames(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the shop at 'Gems' does not open"));
    // The refused click changes neither the pool nor the lock, so the player can try again.
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), 3);
    EXPECT_TRUE(Interactable());

    QuorVella::CurrencyManager::Instance()->GrantGem(3);
    // The gems leave the wallet at once and the popup locks; the energy and the close follow while
    // the slider fills.
    _popup->OnGemClick();
    EXPECT_FALSE(Interactable());
    EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 0);
    StepFrames(100);  // the slider fills in 1.5 s, then the popup closes
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), 10) << "7 on top of 3";
    EXPECT_EQ(Queue()->ActiveUI(), nullptr);
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(_popup->RemainingAdCount(), 3) << "gems leave the video count alone";
}

TEST_F(EnergyBarTest, AVideoTopUpUsesOneOfTheDaysThreeAndClosingUnlocksAnUnpaidVideo) {
    // The pool holds 9 of the 10 needed, so a paid video adds just 1.
    SetUpWith(EnergySeed(900, 4000));
    LoadMap();
    NeedTenADay();
    ShowPopup();
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // A reward event counts only after a click on the video button, even if it carries the popup's
    // own name.
    bus->TriggerEvent("RewardAdsEvent", std::string("NotEnoughEnergy"));
    StepFrames(5);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), 9) << "no video was asked for";

    _popup->OnAdClick();
    EXPECT_FALSE(Interactable());
    bus->TriggerEvent("RewardAdsEvent", std::string("CashMultiplier"));  // another popup's
    EXPECT_EQ(_popup->RemainingAdCount(), 3);
    bus->TriggerEvent("RewardAdsEvent", std::string("NotEnoughEnergy"));
    StepFrames(100);
    EXPECT_FLOAT_EQ(_manager->CurrentEnergyAmount(), 10) << "a top-up of 1";
    EXPECT_EQ(_popup->RemainingAdCount(), 2);
    // The count is also written to the preferences. The default of -1 would give away a missing
    // key.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("remaining_energy_ad_count", -1), 2);
    EXPECT_EQ(Queue()->ActiveUI(), nullptr);

    // A video that never pays leaves the popup locked until it is closed.
    _popup->TriggerShow();
    StepFrames(1);
    _popup->OnAdClick();
    EXPECT_FALSE(Interactable());
    // Closing drops the pending video and unlocks the popup, so the reward sent afterwards finds
    // no request to pay.
    _popup->OnCloseClick();
    StepFrames(1);
    EXPECT_EQ(Queue()->ActiveUI(), nullptr);
    EXPECT_TRUE(Interactable());
    bus->TriggerEvent("RewardAdsEvent", std::string("NotEnoughEnergy"));
    StepFrames(100);
    EXPECT_EQ(_popup->RemainingAdCount(), 2) << "a late reward after closing pays nothing";
}

// The remaining videos are kept with the date they belong to. Each part writes both values and
// then loads the map, because the popup compares the dates at that moment.
TEST_F(EnergyBarTest, TheVideoCountRefillsOnlyWhenAMapLoadsOnALaterUtcDate) {
    SetUpWith(EnergySeed(999, 4000));
    const Engine::DateTime today = Engine::DateTime::FromUnixMilliseconds(Noon);
    const auto             stamp = [](Engine::DateTime at) {
        // The date is written in the round-trip format, which keeps the time and its UTC mark when
        // it is read back.
        Engine::PlayerPrefs::SetString("remaining_energy_ad_last_date", at.ToString("o"));
    };
    Engine::PlayerPrefs::SetInt("remaining_energy_ad_count", 0);
    stamp(today.AddDays(-1));
    LoadMap();
    EXPECT_EQ(_popup->RemainingAdCount(), 3) << "stamped yesterday";
    EXPECT_TRUE(_popup->remainingAdText.Get()->gameObject()->activeSelf());
    EXPECT_EQ(_popup->remainingAdText.Get()->text(), "3");

    Engine::PlayerPrefs::SetInt("remaining_energy_ad_count", 1);
    stamp(today);
    LoadMap();
    EXPECT_EQ(_popup->RemainingAdCount(), 1);
    EXPECT_FALSE(_popup->remainingAdText.Get()->gameObject()->activeSelf()) << "hidden at one left";
    EXPECT_TRUE(_popup->adButton.Get()->interactable());

    // With no videos left the button is locked and swaps its normal look for the one without an
    // ad.
    Engine::PlayerPrefs::SetInt("remaining_energy_ad_count", 0);
    stamp(today);
    LoadMap();
    EXPECT_EQ(_popup->RemainingAdCount(), 0);
    EXPECT_FALSE(_popup->adButton.Get()->interactable());
    EXPECT_FALSE(_popup->adButtonNormalState.Get()->activeSelf());
    EXPECT_TRUE(_popup->adButtonNoAdState.Get()->activeSelf());
    // The seed of 9.99 is just below the need of 10, enough for the popup to be allowed to show.
    NeedTenADay();
    ShowPopup();
    const std::string left = _popup->timerText.Get()->text();
    EXPECT_TRUE(left == "12:00:00" || left == "11:59:59") << left << ": noon to the next UTC midnight";
    // Midnight passes while the map stays: the count stays until the next map load.
    Engine::WallClock::AdvanceSeconds(13 * 3600);
    // Thirteen hours after noon is 01:00 on the next day. More than a second of frames gives the
    // popup's timer a chance to update, and the count must still be 0.
    StepFrames(70);
    EXPECT_EQ(_popup->RemainingAdCount(), 0);
    // The clock keeps its advance over the load, so the stored date is now yesterday's and the
    // count returns to three.
    LoadMap();
    EXPECT_EQ(_popup->RemainingAdCount(), 3);
}

TEST_F(EnergyBarTest, AtNightWithLowEnergyTheFirstStepOntoTheSwitchShowsThePopupAndTheNextStartsIt) {
    // The pool holds 4 of the 10 needed and nothing tops it up, so the second step succeeds while
    // the shortage is still there.
    SetUpWith(EnergySeed(400, 4000));
    LoadMap();
    NeedTenADay();
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    auto* const sw = Engine::FindObjectOfType<QuorVella::DayNightSwitch>(true);
    sw->gameObject()->SetActive(true);
    Engine::Collider* const player = Engine::GameObject::Find("Player")->GetComponent<Engine::Collider>();
    // The collider is handed to the switch directly, so the test does not depend on the player
    // walking or on physics contacts.
    sw->OnEnter(player);
    StepFrames(2);
    EXPECT_EQ(Queue()->ActiveUI(), _popup);
    EXPECT_FALSE(sw->InProgress());
    _popup->OnCloseClick();
    // The player steps off before the second try, so that the next enter counts as a new step onto
    // the switch.
    sw->OnExit(player);
    StepFrames(2);
    sw->OnEnter(player);
    StepFrames(2);
    EXPECT_TRUE(sw->InProgress()) << "the energy is still low, but the day's question was asked";
    EXPECT_EQ(Queue()->ActiveUI(), nullptr);
}

}  // namespace
}  // namespace ProgressionTests
