/*
 * Checks the popup that shows a day's earnings, from its static number helpers to its timed claim,
 * closing and opening sequences. The fixtures load a small JSON scene; a test then puts the
 * earnings into a static store, records the day as ended and shows the popup, in that order. After
 * stepping frames it reads the outcome from the wallet, the list of ended days, the labels or the
 * closing event. The earnings and the list outlive a scene, so the fixtures reset them. Frame
 * counts stand for time at sixty frames a second.
 */
#include "centre/tokens/TokenExchange.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/DayNightCycle.h"
#include "progression/EndOfDayPopUp.h"
#include "progression/MultiplierController.h"
#include "progression/ProgressionReport.h"
#include "tests/progression/ProgressionFixture.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::EndOfDayPopUp;
using QuorVella::MultiplierController;
using Money = ::TokenAndMoneySystem::TokenExchange;

// One icon stands for each full hundred, up to ten. 1099 gives ten by division alone, while 1100
// would give eleven and 50000 five hundred, so those two cases prove the cap. 99 shows that part
// of a hundred gives no icon.
TEST(EndOfDayFigures, CashIconsAndCountTexts) {
    EXPECT_EQ(EndOfDayPopUp::CashIconCount(250), 2);
    EXPECT_EQ(EndOfDayPopUp::CashIconCount(1099), 10);
    EXPECT_EQ(EndOfDayPopUp::CashIconCount(99), 0);
    EXPECT_EQ(EndOfDayPopUp::CashIconCount(1100), 10);
    EXPECT_EQ(EndOfDayPopUp::CashIconCount(50000), 10);
    EXPECT_EQ(EndOfDayPopUp::FormatCount(12345), "12,345");
    EXPECT_EQ(EndOfDayPopUp::FormatCount(100), "100");
    EXPECT_EQ(EndOfDayPopUp::FormatCount(1234567), "1,234,567");
}

// Counts the closing events and keeps the time of the latest one. The fixture hands its address to
// the event bus, so it must leave the bus before the fixture is destroyed.
class CloseCounter final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view /*eventType*/, const std::any& /*eventData*/) override {
        ++count;
        // The tests read this same clock for paidAt and closedAt, so the times can be subtracted
        // from each other.
        at = Engine::Time::unscaledTimeAsDouble();
    }
    int    count = 0;
    double at = 0;
};

// A map scene with the popup queue, the wallet and the results popup with three bands over a
// slider from 0 to 1: x2 on [0, 0.5], x3 on [0.5, 0.8], x5 on [0.8, 1].
class PopUpTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // The list of ended days is shared by the tests of one process. A day left over from an
        // earlier test could keep the first day here from being a record.
        QuorVella::ResetEndedDays();
        // The popup's object starts inactive and carries both the popup and its controller. The
        // bands touch at 0.5 and 0.8, so a slider value on a bound lies in two of them and the
        // order of the configs matters.
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/UIManager", "component": "UIManager"}]}}],
   "children": [{"name": "UIManager", "components": [{"type": "UIManager"}]}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "EndOfDayPopUp", "active": false, "components": [
     {"type": "EndOfDayPopUp", "fields": {"popupRoot": {"ref": "EndOfDayPopUp"},
        "multiplierController": {"ref": "EndOfDayPopUp", "component": "MultiplierController"},
        "earningText": {"ref": "EndOfDayPopUp/Earning", "component": "TextLabel"},
        "headerText": {"ref": "EndOfDayPopUp/Header", "component": "TextLabel"},
        "adsButtonText": {"ref": "EndOfDayPopUp/Ad", "component": "TextLabel"}}},
     {"type": "MultiplierController", "fields": {
        "multiplierSlider": {"ref": "EndOfDayPopUp/Slider", "component": "Slider"},
        "sliderConfigs": [
          {"minSliderValue": 0, "maxSliderValue": 0.5, "multiplierValue": 2,
           "multiplierText": {"ref": "EndOfDayPopUp/X2", "component": "TextLabel"}},
          {"minSliderValue": 0.5, "maxSliderValue": 0.8, "multiplierValue": 3,
           "multiplierText": {"ref": "EndOfDayPopUp/X3", "component": "TextLabel"}},
          {"minSliderValue": 0.8, "maxSliderValue": 1, "multiplierValue": 5,
           "multiplierText": {"ref": "EndOfDayPopUp/X5", "component": "TextLabel"}}]}}],
   "children": [
     {"name": "X2", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "X3", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "X5", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "Earning", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "Ad", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
     {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(3);
        // The argument true includes inactive objects; the popup is inactive until a day ends, so
        // a plain search would miss it.
        _popup = Engine::FindObjectOfType<EndOfDayPopUp>(true);
        ASSERT_NE(_popup, nullptr);
        _controller = _popup->multiplierController.Get();
        QuorVella::EventManager::Instance()->AddListener(EndOfDayPopUp::CloseEvent, &_closes);
    }

    void TearDown() override {
        // The check covers a bus that does not exist, for instance when set-up stopped early. The
        // listener is a member of this fixture, so it is taken off before the base tear-down and
        // before its memory goes away.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->RemoveListener(EndOfDayPopUp::CloseEvent, &_closes);
        }
        // The day's earnings are static and would otherwise carry over into the next test.
        Money::ResetTodayEarningMoney();
        ProgressionFixture::TearDown();
    }

    // A day ends with these earnings and its results show.
    void EndDay(int32_t earnings) {
        // The earnings must be in place before the popup shows, because its count-up and bonus
        // start from them. The single frame at the end lets the popup open before a test looks at
        // it.
        Money::set_TodayEarningMoney(earnings);
        QuorVella::RecordEndedDay(QuorVella::DayNightCycle::DayCounter);
        _popup->TriggerShow();
        StepFrames(1);
    }

    void SetSlider(float value) {
        // The sweep is stopped first, or it would move the slider on from the value set here. The
        // frame that follows lets the controller pick the band for the new value, which
        // EarningMoney() then reflects.
        _controller->SetMovingState(false);
        _controller->multiplierSlider.Get()->set_value(value);
        StepFrames(1);
    }

    static int64_t                    Cash() { return QuorVella::CurrencyManager::Instance()->GetCash(); }
    // Needs at least one recorded day, since back() on an empty list is undefined; the tests call
    // it after EndDay.
    static const QuorVella::EndedDay& LastDay() { return QuorVella::EndedDaysThisRun().back(); }

    EndOfDayPopUp*        _popup = nullptr;
    MultiplierController* _controller = nullptr;
    CloseCounter          _closes;
};

TEST_F(PopUpTest, ASharedBandBoundBelongsToTheEarlierBand) {
    EndDay(1000);
    struct Case {
        float   value;
        int32_t bonus;
    };
    for (const Case c : {Case{0.0f, 2000}, Case{0.5f, 2000}, Case{0.51f, 3000}, Case{0.8f, 3000},
                         Case{0.81f, 5000}, Case{1.0f, 5000}}) {
        SetSlider(c.value);
        EXPECT_EQ(_popup->EarningMoney(), c.bonus) << "slider " << c.value;
    }
    // The loop ended at 1.0, so the button shows the x5 bonus. Unlike the earnings text, it has no
    // thousands comma.
    EXPECT_EQ(_popup->adsButtonText.Get()->text(), "5000");
}

TEST_F(PopUpTest, TheSweptBandScalesItsLabelUpOverATenthOfASecondAndTheBandItLeftScalesBack) {
    EndDay(1000);
    std::vector<QuorVella::SliderValues>& bands = _controller->sliderConfigs;
    const Engine::Transform* const        first = bands[0].multiplierText.Get()->transform();
    const Engine::Transform* const        second = bands[1].multiplierText.Get()->transform();
    // The sweep starts in the lowest band, so one frame after the popup shows, the x2 label is
    // already growing.
    ASSERT_TRUE(bands[0].isAnimationPlayed);
    EXPECT_FLOAT_EQ(bands[0].labelTween.Duration(), MultiplierController::LabelScaleSeconds);
    EXPECT_LT(first->localScale().x, MultiplierController::LabelScale);  // a tween, not a switch
    // Eight frames are about 0.13 s, just past the 0.1 s tween, so the label has reached its full
    // scale.
    StepFrames(8);
    EXPECT_FLOAT_EQ(first->localScale().x, MultiplierController::LabelScale);

    // The slider is left to sweep by itself until it passes 0.5. SetSlider would not do here, as
    // it stops the movement.
    ASSERT_TRUE(StepUntil([&bands] { return bands[1].isAnimationPlayed; }));
    EXPECT_FALSE(bands[0].isAnimationPlayed);
    EXPECT_FLOAT_EQ(bands[0].labelTween.Duration(), MultiplierController::LabelScaleSeconds);
    EXPECT_FLOAT_EQ(bands[1].labelTween.Duration(), MultiplierController::LabelScaleSeconds);
    // A scale still above 1 in the frame of the change shows that the old label shrinks by a tween
    // too and does not jump back.
    EXPECT_GT(first->localScale().x, 1.0f);
    StepFrames(8);
    EXPECT_FLOAT_EQ(first->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(second->localScale().x, MultiplierController::LabelScale);
    // The sweep has not reached 0.8 yet, so the third label is untouched.
    EXPECT_FLOAT_EQ(bands[2].multiplierText.Get()->transform()->localScale().x, 1.0f);
}

// Earnings of 40 are raised to a base of 100, so the x2 band pays 200 and not 80. The record still
// compares days: the first has nothing to beat, and a second day of 40 only equals it, which is
// not enough.
TEST_F(PopUpTest, TheFirstDayIsARecordEqualEarningsAreNotAndSmallDaysPayAsHundred) {
    EndDay(40);
    EXPECT_TRUE(_popup->IsRecord());
    EXPECT_TRUE(LastDay().record);
    StepFrames(200);  // the count-up follows the header, the moon and the earnings background
    EXPECT_EQ(_popup->earningText.Get()->text(), "100");  // counted up to the base of 100
    SetSlider(0.2f);
    EXPECT_EQ(_popup->EarningMoney(), 200);

    // The first popup is closed and given a few frames before the next day ends, so that the
    // second EndDay opens it afresh.
    _popup->OnNoThanksClick();
    StepFrames(5);
    EndDay(40);
    EXPECT_FALSE(_popup->IsRecord());
    EXPECT_FALSE(LastDay().record);
}

// Slider 0.3 lies in the x2 band, so 12345 pays 24690. The same figure must appear in the wallet
// and in the day's entry.
TEST_F(PopUpTest, TheGemClaimPaysTheBandsBonusAndClosesTheClosingEventComesTwoSecondsLater) {
    EndDay(12345);
    StepFrames(200);  // the count-up follows the header, the moon and the earnings background
    EXPECT_EQ(_popup->earningText.Get()->text(), "12,345");
    // Three gems are exactly the price of the claim, so a balance of zero afterwards proves the
    // full price was taken.
    QuorVella::CurrencyManager::Instance()->GrantGem(3);
    SetSlider(0.3f);
    const int64_t before = Cash();
    _popup->TakeMoneyButton();
    StepFrames(2);
    EXPECT_EQ(Cash() - before, 24690);
    EXPECT_EQ(LastDay().bonus, 24690);
    EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 0);
    const double paidAt = Engine::Time::unscaledTimeAsDouble();
    ASSERT_TRUE(StepUntil([this] { return !_popup->gameObject()->activeSelf(); }));
    const double closedAt = Engine::Time::unscaledTimeAsDouble();
    EXPECT_NEAR(closedAt - paidAt, 0.7, 0.05);  // the close follows 700 ms after the payout
    // These 110 frames are about 1.8 s, short of the two seconds; the next 15 bring the total to
    // about 2.1 s, so the event must fall between the two checks.
    StepFrames(110);
    EXPECT_EQ(_closes.count, 0);
    StepFrames(15);
    ASSERT_EQ(_closes.count, 1);
    EXPECT_NEAR(_closes.at - closedAt, 2.0, 0.1);
}

TEST_F(PopUpTest, AGemClaimWithFewerThanThreeGemsPaysNothingAndLeavesTheSliderStopped) {
    EndDay(1000);
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    wallet->GrantGem(2);
    // The slider sweeps for a third of a second first, so the claim stops it while it is moving.
    StepFrames(20);
    const int64_t before = Cash();
    _popup->TakeMoneyButton();
    StepFrames(2);
    // The stopped position and its bonus are kept for comparison, since the test does not choose
    // where the sweep halts.
    const float   stoppedAt = _controller->multiplierSlider.Get()->value();
    const int32_t offered = _popup->EarningMoney();
    // A full second passes, long enough for a slider that was still moving to show a different
    // value and for a close 0.7 s after a payout to have happened.
    StepFrames(60);
    EXPECT_EQ(wallet->GetGemAmount(), 2);
    EXPECT_EQ(Cash(), before);
    EXPECT_TRUE(_popup->gameObject()->activeSelf());
    EXPECT_FALSE(_controller->IsMoving());
    EXPECT_EQ(_controller->multiplierSlider.Get()->value(), stoppedAt);
    EXPECT_EQ(_popup->EarningMoney(), offered);  // the offer stays on the stopped band

    // With the third gem the same claim pays that band's bonus.
    wallet->GrantGem(1);
    StepFrames(2);
    _popup->TakeMoneyButton();
    StepFrames(2);
    EXPECT_EQ(wallet->GetGemAmount(), 0);
    EXPECT_EQ(Cash() - before, offered);
}

TEST_F(PopUpTest, NoThanksClosesWithoutBonusAndALateVideoRewardPaysNothing) {
    EndDay(500);
    const int64_t before = Cash();
    // The video claim is opened and then dropped by closing the popup, so the reward event sent
    // below finds no open claim.
    _popup->PlayRewardedAd();
    _popup->OnNoThanksClick();
    StepFrames(2);
    EXPECT_FALSE(_popup->gameObject()->activeSelf());
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("CashMultiplier"));
    // 130 frames outlast the two seconds between closing and the closing event, so the count of
    // one below belongs to the no-thanks close.
    StepFrames(130);
    EXPECT_EQ(Cash(), before);
    EXPECT_EQ(LastDay().bonus, 0);
    EXPECT_EQ(_closes.count, 1);

    // A reward that arrives while the claim by video is open pays.
    EndDay(500);
    // 0.9 lies in the x5 band, so 500 pays 2500. The cash from before the first day still serves
    // as the base, because that day paid nothing.
    SetSlider(0.9f);
    _popup->PlayRewardedAd();
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::string("CashMultiplier"));
    StepFrames(2);
    EXPECT_EQ(Cash() - before, 2500);
}

// The shipped popup on a canvas: its opening sequence brings the parts in one after another.
class ShippedPopUpTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        QuorVella::ResetEndedDays();
        // Here the popup comes from its prefab with its own parts and bands, where the other
        // fixture builds a minimal one by hand.
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/UIManager", "component": "UIManager"}]}}],
   "children": [{"name": "UIManager", "components": [{"type": "UIManager"}]}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"prefab": "UI/EndOfDayPopUp", "name": "EndOfDayPopUp"}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(3);
        _popup = Engine::FindObjectOfType<EndOfDayPopUp>(true);
        ASSERT_NE(_popup, nullptr);
    }

    void TearDown() override {
        Money::ResetTodayEarningMoney();
        ProgressionFixture::TearDown();
    }

    EndOfDayPopUp* _popup = nullptr;
};

TEST_F(ShippedPopUpTest, TheOpeningSequenceBringsThePartsInAndUnlocksTheButtonsLast) {
    // The resting places are read before the popup shows, because the opening moves the header and
    // the buttons away from them.
    const glm::vec3 headerPlace = _popup->header.Get()->localPosition();
    const glm::vec3 buttonsPlace = _popup->buttonsCanvas.Get()->transform()->localPosition();
    Money::set_TodayEarningMoney(2345);
    QuorVella::RecordEndedDay(QuorVella::DayNightCycle::DayCounter);
    _popup->TriggerShow();
    StepFrames(1);
    Engine::CanvasGroup* const buttons = _popup->buttonsCanvas.Get();
    Engine::CanvasGroup* const noThanks = _popup->noThanksGroup.Get();
    EXPECT_EQ(_popup->header.Get()->localPosition(), _popup->headerStartTransform.Get()->localPosition());
    EXPECT_FALSE(buttons->interactable());
    EXPECT_FLOAT_EQ(buttons->alpha(), 0.0f);
    // The buttons start 300 units below their resting place, invisible and locked, and rise into
    // it later.
    EXPECT_FLOAT_EQ(buttons->transform()->localPosition().y, buttonsPlace.y - 300);
    EXPECT_FALSE(_popup->recordText.Get()->activeSelf());

    StepFrames(150);  // 2.5 s: past the header, the moon and the earnings background, counting up
    EXPECT_EQ(_popup->header.Get()->localPosition(), headerPlace);
    EXPECT_FALSE(buttons->interactable());
    const std::string counting = _popup->earningText.Get()->text();
    // The text must be filled but not final, which shows that the figure is counted up and not set
    // at once.
    EXPECT_NE(counting, "2,345");
    EXPECT_FALSE(counting.empty());

    StepFrames(180);  // 5.5 s: the count, the record and the wheel are through, the buttons in
    EXPECT_EQ(_popup->earningText.Get()->text(), "2,345");
    EXPECT_TRUE(_popup->recordText.Get()->activeSelf());  // the game's first day is a record
    EXPECT_TRUE(buttons->interactable());
    EXPECT_FLOAT_EQ(buttons->alpha(), 1.0f);
    // The height is compared with a small tolerance, as the movement may end a rounding error away
    // from the stored place.
    EXPECT_NEAR(buttons->transform()->localPosition().y, buttonsPlace.y, 1e-3f);
    EXPECT_FALSE(noThanks->interactable());  // no thanks comes 1.2 s after the buttons

    // Two more seconds cover the 1.2 s wait and leave time for the group to fade in fully.
    StepFrames(120);
    EXPECT_TRUE(noThanks->interactable());
    EXPECT_FLOAT_EQ(noThanks->alpha(), 1.0f);
}

}  // namespace
}  // namespace ProgressionTests
