/*
 * Drives the cash gift and the rating prompt that follows it, from the event that offers the gift
 * to the wallet, the counters and the PlayerPrefs flags left behind. A test writes the preferences
 * it needs, loads the scene, sets the zone count, fires the event with the missing cash and steps
 * frames until the result can be read. Taking the gift arms the prompt, and the next completed
 * night switch shows it. The gift system, the review controller and their popups leave the scene
 * when their work is done, so a null lookup is often the expected result.
 */
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/InAppReviewPopUp.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "progression/DayNightSwitch.h"
#include "shop/GiftOfferPopUp.h"
#include "shop/GiftOfferSystem.h"
#include "shop/InAppReviewController.h"
#include "shop/InAppReviewType.h"
#include "shop/ShopRunCounters.h"
#include "tests/centre/CentreFixture.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using QuorVella::GiftOfferPopUp;
using QuorVella::GiftOfferSystem;
using QuorVella::InAppReviewController;
using QuorVella::InAppReviewType;

// A map scene with the popup queue, the wallet, the shipped gift and review popups on the canvas,
// the gift system and the review controller, wired as map01 wires them; the ledger and the save
// system are signed in. Frames are 5 ms, so the icons' 25 ms gaps show.
class GiftAndReviewTest : public CentreTests::CentreFixture {
protected:
    // A 25 ms gap is five of these frames. With a frame longer than the gap, several icons could
    // leave in one step and the counts below would blur.
    static constexpr float Frame = 0.005f;

    void SetUp() override {
        // Set ahead of the base SetUp so the flag already holds while the fixture is being built;
        // SetZones works through _saves.
        _withSaves = true;
        CentreTests::CentreFixture::SetUp();
    }

    // Can be called again within one test: the looped cases rely on it to get a fresh gift system
    // and controller after the earlier ones have removed themselves.
    void Load() {
        WriteContent("scenes/gift.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/UIManager", "component": "UIManager"}],
      "joystick": {"ref": "GameplayCanvas/Joystick", "component": "Joystick"}}}],
   "children": [{"name": "UIManager", "components": [{"type": "UIManager"}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
    {"name": "CashCounter", "components": [{"type": "RectTransform"}]},
    {"name": "FlyingIcons", "components": [{"type": "RectTransform"}]},
    {"prefab": "UI/InAppReviewPopUp", "name": "InAppReviewPopUp"},
    {"prefab": "UI/GiftOfferPopUp", "name": "GiftOfferPopUp"}]},
  {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
      "cashResource": {"ref": "GameplayCanvas/CashCounter", "component": "Transform"},
      "imageTempParent": {"ref": "GameplayCanvas/FlyingIcons", "component": "Transform"}}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "GiftOfferSystem", "components": [{"type": "GiftOfferSystem", "fields": {
      "giftOfferPopup": {"ref": "GameplayCanvas/GiftOfferPopUp", "component": "GiftOfferPopUp"}}}]},
  {"name": "InAppReviewController", "components": [{"type": "InAppReviewController", "fields": {
      "inAppReviewPopUp": {"ref": "GameplayCanvas/InAppReviewPopUp", "component": "InAppReviewPopUp"},
      "giftOfferPopUp": {"ref": "GameplayCanvas/GiftOfferPopUp", "component": "GiftOfferPopUp"},
      "acceptControl": {"ref": "GameplayCanvas/InAppReviewPopUp/RateUsButton", "component": "Button"},
      "declineControl": {"ref": "GameplayCanvas/InAppReviewPopUp/CloseButton", "component": "Button"}}}]}]})");
        Engine::SceneManager::LoadSceneNow("gift");
        StepFrames(2, Frame);
    }

    // The count is kept in the player document and the other flags in PlayerPrefs, so the two are
    // prepared separately.
    void SetZones(int32_t zones) {
        _saves->PlayerData()->SetData(GiftOfferSystem::OpenedZoneCountKey, zones);
    }
    // Goes through the EventManager of the loaded scene, so Load has to come first. The argument
    // is the cash the player is short of, from which the gift is worked out.
    static void Trigger(int32_t missing) {
        QuorVella::EventManager::Instance()->TriggerEvent(GiftOfferSystem::INTERACTABLE_AREA_EVENT_ID,
                                                          missing);
    }
    // Rounds to the nearest frame, because the float division can land just under a whole number
    // and a plain cast would then drop a frame. For example, 0.1 s becomes 20 frames.
    static void Seconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / Frame)), Frame); }
    static std::string OnShow() {
        const General::GameManager* const host = General::GameManager::Instance();
        const QuorVella::UIManager* const queue = host->GetSystem<QuorVella::UIManager>();
        const QuorVella::IDisplayItem*    top = queue->ActiveUI();
        return top != nullptr ? top->PopupId() : "none";
    }
    // Passing true includes inactive objects, so null from these lookups means the object is gone
    // and not merely hidden.
    static GiftOfferPopUp*        Gift() { return Engine::FindObjectOfType<GiftOfferPopUp>(true); }
    static GiftOfferSystem*       System() { return Engine::FindObjectOfType<GiftOfferSystem>(true); }
    static InAppReviewController* Controller() {
        return Engine::FindObjectOfType<InAppReviewController>(true);
    }
    static QuorVella::Scripts::Core::UI::InAppReviewPopUp* Review() {
        return Engine::FindObjectOfType<QuorVella::Scripts::Core::UI::InAppReviewPopUp>(true);
    }
    // Dereferences the popup without a check, so read the amount while the popup still exists.
    static std::string Amount() { return Gift()->moneyText.Get()->text(); }
    static int         FlyingIcons() {
                return static_cast<int>(
            Engine::GameObject::Find("GameplayCanvas/FlyingIcons")->transform()->childCount());
    }
    // A failed ASSERT leaves Tap but not the test that called it, so the steps after a missed tap
    // still run.
    static void Tap(const char* control) {
        std::string failure;
        ASSERT_TRUE(Engine::UIInput::Click(control, &failure)) << failure;
    }
    // Raises the static event directly; the scene holds no DayNightSwitch object.
    static void NightSwitchCompleted() { QuorVella::DayNightSwitch::OnInteract.Invoke(); }

    // Shows the gift of `missing` cash, takes it and waits until the popup has gone.
    void TakeGift(int32_t missing = 300) {
        SetZones(2);
        Trigger(missing);
        // Three seconds outlast the fade, the pop-ins and the count-up, which the amount test sees
        // finished by about 2.6 s.
        Seconds(3.0f);
        ASSERT_EQ(OnShow(), GiftOfferPopUp::Id);
        Tap("GiftTakeButton");
        // Ten icons at 25 ms take 0.25 s and the popup closes after the last, so half a second
        // leaves room to spare.
        Seconds(0.5f);
        ASSERT_EQ(OnShow(), "none");
    }
};

TEST_F(GiftAndReviewTest, TheGiftIsTheMissingCashAndAtLeastAHundred) {
    struct GiftCase {
        int32_t missing;
        int32_t gift;
    };
    // The gift is the larger of the missing cash and 100: 37 is raised to 100, 100 sits on the
    // boundary and 250 passes unchanged.
    for (const GiftCase c : {GiftCase{37, 100}, GiftCase{100, 100}, GiftCase{250, 250}}) {
        SCOPED_TRACE(c.missing);
        Engine::PlayerPrefs::DeleteAll();
        Load();
        SetZones(2);
        Trigger(c.missing);
        StepFrames(2, Frame);
        EXPECT_EQ(OnShow(), GiftOfferPopUp::Id);
        EXPECT_TRUE(Gift()->HideCurrencyPlus());
        EXPECT_EQ(Gift()->GiftValue(), c.gift);
        EXPECT_EQ(System(), nullptr) << "the system goes once it handed the gift over";
    }
}

TEST_F(GiftAndReviewTest, TheGiftWaitsForTheSecondZone) {
    Load();
    SetZones(1);
    Trigger(300);
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), "none");
    // A refused trigger must leave the system in place and subscribed, or the later trigger in
    // this test could not succeed.
    ASSERT_NE(System(), nullptr);
    EXPECT_TRUE(System()->IsSubscribed());

    // Removes the key instead of storing zero, so that an absent value is covered as well as one
    // that is too low.
    _saves->PlayerData()->Data().Remove(GiftOfferSystem::OpenedZoneCountKey);
    Trigger(300);
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), "none") << "no count in the player document: ignored";

    SetZones(2);
    Trigger(300);
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), GiftOfferPopUp::Id);
}

TEST_F(GiftAndReviewTest, NoGiftOnceTheRatingPromptWasShownOrTheGiftGiven) {
    struct OverCase {
        const char* name;
        const char* preference;
        bool        removedAtStart;
    };
    for (const OverCase c :
         {OverCase{"the prompt was shown", InAppReviewController::InAppReviewAnswer, false},
          OverCase{"the gift was given", GiftOfferPopUp::CAN_GIVE_GIFT, true}}) {
        SCOPED_TRACE(c.name);
        Engine::PlayerPrefs::DeleteAll();
        // Stores 2 for the prompt's answer and 1 for the gift flag. It has to precede Load,
        // because the gift flag already takes effect at start-up.
        Engine::PlayerPrefs::SetInt(c.preference, 2 - (c.removedAtStart ? 1 : 0));
        Load();
        // A given gift removes the system during loading. A recorded answer leaves it there until
        // the trigger below, after which both cases end in the same state.
        EXPECT_EQ(System() == nullptr, c.removedAtStart);
        SetZones(2);
        Trigger(300);
        StepFrames(2, Frame);
        EXPECT_EQ(OnShow(), "none");
        EXPECT_EQ(System(), nullptr);
        EXPECT_EQ(Gift(), nullptr) << "the gift popup goes with the system";
    }
}

TEST_F(GiftAndReviewTest, TheAmountCountsUpAfterThePopIns) {
    Load();
    SetZones(2);
    Trigger(300);
    StepFrames(1, Frame);
    EXPECT_EQ(Amount(), "0");
    // The window fades in over 0.25 s, then four parts pop in 0.2 s apart: the count starts at 1.05 s.
    Seconds(1.0f);
    EXPECT_EQ(Amount(), "0");
    // About 1.8 s in, the count has run for some 0.75 s. The bounds are a third and two thirds of
    // 300, so the check does not hang on an exact frame.
    Seconds(0.8f);
    const int halfway = std::stoi(Amount());
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 200);
    Seconds(0.8f);
    EXPECT_EQ(Amount(), "300");
    EXPECT_TRUE(Gift()->textLoopAnimation.IsActive()) << "the amount pulses";
}

TEST_F(GiftAndReviewTest, TakingTheGiftGrantsItOnceAndSendsTenIconsBeforeClosing) {
    Load();
    SetZones(2);
    // 37 is below the minimum, so a grant of 100 can't be mistaken for the missing amount itself.
    Trigger(37);
    Seconds(3.0f);
    const int before = Wallet()->GetCash();
    Tap("GiftTakeButton");
    // No frame has passed since the tap: the cash is added within the click and does not wait for
    // the icons.
    EXPECT_EQ(Wallet()->GetCash(), before + 100);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GiftOfferPopUp::CAN_GIVE_GIFT), 1) << "written with the grant";
    EXPECT_EQ(QuorVella::ShopRunCounters::Current().giftGiven, 100);

    // 0.1 s divided by 0.025 s gives the four icons expected; the further 0.15 s below brings the
    // total to 0.25 s and ten.
    Seconds(0.1f);
    EXPECT_EQ(FlyingIcons(), 4) << "25 ms apart";
    Tap("GiftTakeButton");  // a second press while the icons fly
    EXPECT_EQ(Wallet()->GetCash(), before + 100);
    Seconds(0.15f);
    EXPECT_EQ(FlyingIcons(), 10);
    EXPECT_EQ(OnShow(), "none") << "the popup closes after the tenth icon";
    StepFrames(2, Frame);
    EXPECT_EQ(Gift(), nullptr);
    // The icons hang under FlyingIcons and not under the popup, so they survive its removal.
    EXPECT_EQ(FlyingIcons(), 10) << "the icons are still on their way";
    Seconds(1.2f);
    EXPECT_EQ(FlyingIcons(), 0) << "each goes on arrival";
    // Read again after the last arrival to show that landing icons add no cash of their own.
    EXPECT_EQ(Wallet()->GetCash(), before + 100);
    EXPECT_EQ(QuorVella::ShopRunCounters::Current().giftGiven, 100);
}

TEST_F(GiftAndReviewTest, ThePromptShowsAtTheFirstNightSwitchAfterTheGiftOnly) {
    Load();
    NightSwitchCompleted();
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), "none") << "not armed before the gift";

    // TakeGift's own assertions return from the helper alone; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(TakeGift());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::CanShowRateAppPopUpKey), 1);
    NightSwitchCompleted();
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), QuorVella::Scripts::Core::UI::InAppReviewPopUp::Id);
    // Declined is stored as soon as the prompt shows, before a button is pressed, so a prompt left
    // unanswered already counts as declined. The arming flag is cleared at the same time.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::InAppReviewAnswer),
              static_cast<int32_t>(InAppReviewType::Declined));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::InAppReviewDeclineCount), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::CanShowRateAppPopUpKey), 0);
    EXPECT_TRUE(QuorVella::ShopRunCounters::Current().reviewPromptShown);

    NightSwitchCompleted();  // while it shows
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::InAppReviewDeclineCount), 1);
    Seconds(2.0f);  // the close button fades in and becomes usable
    Tap("GameplayCanvas/InAppReviewPopUp/CloseButton");
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), "none");
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_EQ(Review(), nullptr);
    // The event is static and outlives the controller, so it is raised once more after its former
    // listener has gone.
    NightSwitchCompleted();
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), "none");
}

TEST_F(GiftAndReviewTest, TheArmedPromptOutlivesTheRun) {
    // Both flags are written before Load, as an earlier run would have left them: gift taken,
    // prompt armed but not yet shown.
    Engine::PlayerPrefs::SetInt(InAppReviewController::CanShowRateAppPopUpKey, 1);
    Engine::PlayerPrefs::SetInt(GiftOfferPopUp::CAN_GIVE_GIFT, 1);
    Load();
    EXPECT_TRUE(Controller()->CanShowRateAppPopUp());
    NightSwitchCompleted();
    StepFrames(2, Frame);
    EXPECT_EQ(OnShow(), QuorVella::Scripts::Core::UI::InAppReviewPopUp::Id);
}

TEST_F(GiftAndReviewTest, AnsweringRecordsTheAnswerAndClosesTheReviewPopup) {
    struct AnswerCase {
        const char*     control;
        InAppReviewType answer;
    };
    // No store review system is on this device: accepting records the answer and closes.
    for (const AnswerCase c :
         {AnswerCase{"GameplayCanvas/InAppReviewPopUp/RateUsButton", InAppReviewType::Accepted},
          AnswerCase{"GameplayCanvas/InAppReviewPopUp/CloseButton", InAppReviewType::Declined}}) {
        SCOPED_TRACE(c.control);
        // The first case leaves its answer stored, so the preferences are cleared and the prompt
        // armed anew.
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::SetInt(InAppReviewController::CanShowRateAppPopUpKey, 1);
        Load();
        NightSwitchCompleted();
        Seconds(2.0f);  // the close button fades in and becomes usable
        ASSERT_EQ(OnShow(), QuorVella::Scripts::Core::UI::InAppReviewPopUp::Id);
        Tap(c.control);
        StepFrames(2, Frame);
        // Showing the prompt has already stored Declined, so the Accepted case proves that a tap
        // overwrites it.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(InAppReviewController::InAppReviewAnswer),
                  static_cast<int32_t>(c.answer));
        EXPECT_EQ(OnShow(), "none");
        EXPECT_EQ(Controller(), nullptr);
        EXPECT_EQ(Review(), nullptr);
    }
}

}  // namespace
