/*
 * Exercises the popup that offers cash for tokens, first its static figures without a scene, then
 * the whole popup in a token map put together as JSON. An offer comes through ShouldOpen, the
 * start check, the saga map or the new-map area, and is answered by a free claim, gems, a rewarded
 * video or a decline. Wallet, floor tokens, flying icons and stored preferences show the outcome.
 * Preferences and the wall clock carry the limits on videos, so tests prepare them before they
 * open the offer.
 */
#include "centre/tokens/TokenManager.h"
#include "centre/ui/TokenCollectPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/saga/NewMapArea.h"
#include "progression/saga/SagaMapPopup.h"
#include "tests/centre/TokenFixture.h"
#include "tests/support/TaskSupport.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace CentreTests {
namespace {

using Quorvella::Systems::Pool::PoolType;
using Quorvella::UI::TokenCollectPopup;
using Quorvella::UI::TokenCollectPopupType;

// A plain TEST without the fixture: these are static functions and need neither a scene nor a
// popup.
TEST(TokenCollectPopupFigures, IconsLockTextAndStoredDates) {
    struct Icons {
        int32_t value;
        int32_t icons;
    };
    // One icon for each full hundred, ten at most: 99 gives none, 150 one, 999 nine, and both 1000
    // and 2000 give ten.
    for (const Icons c : {Icons{99, 0}, Icons{150, 1}, Icons{999, 9}, Icons{1000, 10}, Icons{2000, 10}}) {
        EXPECT_EQ(TokenCollectPopup::CashIconCount(c.value), c.icons) << c.value;
    }
    // 12 hours less a second is 11 h 59 min 59 s: the seconds are dropped, not rounded up. Hours
    // and minutes are padded to two digits, so 65 minutes read "01H 05M".
    EXPECT_EQ(TokenCollectPopup::FormatLock(Engine::TimeSpan::FromSeconds(12 * 3600 - 1)), "11H 59M");
    EXPECT_EQ(TokenCollectPopup::FormatLock(Engine::TimeSpan::FromMinutes(65)), "01H 05M");

    // The lock's end is kept as the binary date: ticks below, the UTC kind in the top two bits.
    const Engine::DateTime end(2026, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
    const int64_t          binary = TokenCollectPopup::ToBinary(end);
    EXPECT_EQ(binary, end.Ticks() | (int64_t{1} << 62));
    // MinValue has no ticks and no kind bits, so it is stored as 0, the value that stands in the
    // preferences while no lock is set.
    EXPECT_EQ(TokenCollectPopup::ToBinary(Engine::DateTime::MinValue), 0);
    // Goes through text because the preference is a string; both the ticks and the UTC kind must
    // survive the round trip.
    const std::optional<Engine::DateTime> read = TokenCollectPopup::ParseResetTime(std::to_string(binary));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Ticks(), end.Ticks());
    EXPECT_EQ(read->Kind(), Engine::DateTimeKind::Utc);
    // "0" is a date that reads well, unlike the texts below, which give no date.
    EXPECT_EQ(TokenCollectPopup::ParseResetTime("0"), Engine::DateTime::MinValue);
    // Text that is no number, a local kind, or ticks past the calendar read as no date.
    const std::vector<std::string> bad = {"", "soon", "12x", std::to_string(end.Ticks() | (int64_t{2} << 62)),
                                          std::to_string(Engine::DateTime::MaxTicks + 1)};
    for (const std::string& text : bad) {
        EXPECT_FALSE(TokenCollectPopup::ParseResetTime(text).has_value()) << text;
    }
}

// The token map with the popup queue, a cash icon pool, a HUD cash counter and the lost-earnings
// popup with its two headers, buttons and decline group.
class TokenCollectPopupTest : public TokenFixture {
protected:
    // Takes the token scene as JSON, adds what the popup needs, writes it out and only then loads
    // it; changes made to the JSON after WriteContent would have no effect.
    void SetUp() override {
        TokenFixture::SetUp();
        // The clock is static and the lock test moves it by hours, so each test sets it back to
        // the same moment.
        Engine::WallClock::SetUtcNowMs(Engine::WallClock::kDefaultUtcNowMs);
        TokenMapOptions options;
        options.poolSize = 12;
        nlohmann::json scene = TokenScene(PopupRoots(), options);
        // Roots are changed by name and the others stay as they are. Inside a root the fields are
        // reached by position, so the component in question has to stay the first one of its
        // object.
        for (nlohmann::json& root : scene["objects"]) {
            const std::string name = root.value("name", "");
            if (name == "GameAssets") {
                nlohmann::json& fields = root["components"][0]["fields"];
                fields["cashResource"] = {{"ref", "CashCounter"}, {"component", "Transform"}};
                fields["tokenCollectPopup"] = {{"ref", "Canvas/TokenCollectPopup"},
                                               {"component", "TokenCollectPopup"}};
            }
            if (name != "GameManager") {
                continue;
            }
            // Both parts are needed: the reference names UIManager by its path, and the next
            // statement adds the child that this path leads to.
            root["components"][0]["fields"]["systemRefs"].push_back(
                {{"ref", "GameManager/UIManager"}, {"component", "UIManager"}});
            root["children"].push_back({{"name", "UIManager"}, {"components", {{{"type", "UIManager"}}}}});
            for (nlohmann::json& child : root["children"]) {
                if (child.value("name", "") != "PoolManager") {
                    continue;
                }
                // Registers the cash pool by its path under the key 11; the pool object itself is
                // appended to the same child just below.
                child["components"][0]["fields"]["typeHolder"].push_back(
                    {{"type", 11},
                     {"holder",
                      {{"ref", "GameManager/PoolManager/CashUIPool"}, {"component", "ResourceUIPool"}}}});
                // Appends to the children of `child`, not to the array being looped over, so the
                // loop stays valid. The pool's limit of 12 is above the ten icons that one claim
                // launches at most.
                child["children"].push_back(nlohmann::json::parse(R"({"name": "CashUIPool", "components": [
                    {"type": "ResourceUIPool", "fields": {
                       "poolObject": {"ref": "GameManager/PoolManager/CashUIPool/Template", "component": "Transform"},
                       "maxCount": 12, "parent": {"ref": "Canvas/Icons", "component": "Transform"}}}],
                    "children": [{"prefab": "Pools/CashUI", "name": "Template", "active": false}]})"));
            }
        }
        WriteContent("scenes/centre.json", scene.dump());
        Engine::SceneManager::LoadSceneNow("centre");
        // A frame passes after loading so that the new objects are running before the popup is
        // looked up.
        StepFrames(1);
        _popup = General::GameAssets::Instance()->tokenCollectPopup.Get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `_popup`
        // without checking it.
        ASSERT_NE(_popup, nullptr);
    }

    static std::string PopupRoots() {
        // A run of root objects separated by commas, without enclosing brackets, for TokenScene to
        // place among its own roots. References are paths from the root, so renaming an object
        // means changing each "ref" that passes through it. The popup and the saga map start
        // inactive.
        return R"({"name": "CashCounter", "transform": {"position": [100, 1900, 0]}},
  {"name": "SagaMapPopup", "active": false, "components": [{"type": "RectTransform"},
     {"type": "SagaMapPopup", "fields": {"popupRoot": {"ref": "SagaMapPopup"}}}]},
  {"name": "NewMapArea", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}},
     {"type": "TriggerHandler"}, {"type": "NewMapArea", "fields": {"time": 2}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Icons", "components": [{"type": "RectTransform"}]},
    {"name": "TokenCollectPopup", "active": false, "components": [{"type": "RectTransform"},
      {"type": "TokenCollectPopup", "fields": {
        "popupRoot": {"ref": "Canvas/TokenCollectPopup"},
        "tokenManager": {"ref": "GameManager/TokenManager", "component": "TokenManager"},
        "earnedCashValueText": {"ref": "Canvas/TokenCollectPopup/Value", "component": "TextLabel"},
        "gemCostText": {"ref": "Canvas/TokenCollectPopup/Gem/Cost", "component": "TextLabel"},
        "loseItGroup": {"ref": "Canvas/TokenCollectPopup/LoseIt", "component": "CanvasGroup"},
        "closeAreaButton": {"ref": "Canvas/TokenCollectPopup/CloseArea", "component": "Button"},
        "freeButton": {"ref": "Canvas/TokenCollectPopup/Free"},
        "gemButton": {"ref": "Canvas/TokenCollectPopup/Gem"},
        "cashIconTransform": {"ref": "Canvas/TokenCollectPopup/Value", "component": "Transform"},
        "adsButton": {"ref": "Canvas/TokenCollectPopup/Ad", "component": "Button"},
        "remainingAdViewsText": {"ref": "Canvas/TokenCollectPopup/Ad/Views", "component": "TextLabel"},
        "adsButtonTimerText": {"ref": "Canvas/TokenCollectPopup/Ad/Timer/Text", "component": "TextLabel"},
        "adsButtonTimerContent": {"ref": "Canvas/TokenCollectPopup/Ad/Timer"},
        "adsButtonClaimContent": {"ref": "Canvas/TokenCollectPopup/Ad/Claim"},
        "popupDataList": [
          {"tokenCollectPopupType": 0, "header": {"ref": "Canvas/TokenCollectPopup/LostHeader"},
           "description": {"ref": "Canvas/TokenCollectPopup/LostText"}},
          {"tokenCollectPopupType": 1, "header": {"ref": "Canvas/TokenCollectPopup/LeaveHeader"},
           "description": {"ref": "Canvas/TokenCollectPopup/LeaveText"}}],
        "animationObjects": [{"ref": "Canvas/TokenCollectPopup/Window", "component": "Transform"},
                             {"ref": "Canvas/TokenCollectPopup/Value", "component": "Transform"}]}}],
     "children": [
      {"name": "Window", "components": [{"type": "RectTransform"}]},
      {"name": "Value", "transform": {"position": [540, 1000, 0]}, "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"name": "LostHeader"}, {"name": "LostText"}, {"name": "LeaveHeader"}, {"name": "LeaveText"},
      {"name": "Free", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"name": "Gem", "components": [{"type": "RectTransform"}, {"type": "Button"}], "children": [
        {"name": "Cost", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]},
      {"name": "Ad", "components": [{"type": "RectTransform"}, {"type": "Button"}], "children": [
        {"name": "Views", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Claim"},
        {"name": "Timer", "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]},
      {"name": "CloseArea", "components": [{"type": "RectTransform"}, {"type": "Button"}]},
      {"name": "LoseIt", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
        {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]})";
    }

    // The name may be a path below the popup, such as "Ad/Timer".
    Engine::GameObject* Part(const std::string& name) const {
        return _popup->gameObject()->transform()->Find(name)->gameObject();
    }
    bool                 Shown() const { return _popup->gameObject()->activeSelf(); }
    Engine::CanvasGroup* LoseIt() const { return _popup->loseItGroup.Get(); }
    // Red tokens of 20 cash each, registered on the floor.
    void DropRed(int count) {
        // Tokens land two units apart, starting from x = 0 on each call. The wait that follows
        // gives them time to be registered, which the values and counts in the tests depend on.
        for (int i = 0; i < count; ++i) {
            Drop(PoolType::RedJeton, glm::vec3(2.0f * static_cast<float>(i), 0.3f, 6));
        }
        StepSeconds(1.2f);
    }
    // The cash icons out of their pool: the active ones under the icons' parent.
    static size_t IconsInFlight() {
        Engine::Transform* const icons = Engine::GameObject::Find("Canvas/Icons")->transform();
        size_t                   active = 0;
        for (int i = 0; i < icons->childCount(); ++i) {
            active += icons->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        }
        return active;
    }
    // Without this the next offer would be the free first one, with neither a gem nor a video
    // button to test.
    static void MarkFirstOfferShown() { Engine::PlayerPrefs::SetInt(TokenCollectPopup::FirstTimeKey(), 1); }
    static void Reward(const std::string& placement) {
        QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::any(placement));
    }
    void Offer(TokenCollectPopupType type, int32_t value) {
        // Goes past the hundred-cash threshold of ShouldOpen, so a test can name its value. The
        // task is let go, since nobody here waits for the popup to be answered; two frames bring
        // it on screen.
        _popup->InitializeAndShowPopup(type, value).Forget();
        StepFrames(2);
    }

    TokenCollectPopup* _popup = nullptr;
};

TEST_F(TokenCollectPopupTest, TheFirstOfferIsFreeWithoutDeclineAndALeaveBehindClaimEmptiesTheFloor) {
    DropRed(8);  // 160 cash
    const int64_t      before = Wallet()->GetCash();
    // The task is kept because it ends only when the offer has been answered; the test watches it
    // stay open and then complete.
    Engine::Task<void> opening = _popup->ShouldOpen(TokenCollectPopupType::LeaveBehind);
    StepFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(_popup->earnedCashValueText.Get()->text(), "160");
    EXPECT_EQ(_popup->gemCostText.Get()->text(), "3");
    // Eight tokens of 20 make 160, which must be both shown on the popup and remembered as the
    // last offer.
    EXPECT_EQ(TokenCollectPopup::LastOfferedValue(), 160);
    EXPECT_TRUE(Part("Free")->activeSelf());
    EXPECT_FALSE(Part("Gem")->activeSelf());
    EXPECT_FALSE(Part("Ad")->activeSelf());
    EXPECT_TRUE(Part("LeaveHeader")->activeSelf());
    EXPECT_FALSE(Part("LostHeader")->activeSelf());

    // The first showing never brings the decline control in, and marks the free offer as used.
    StepSeconds(2.5f);
    // Later offers have the decline fully visible after about 1.9 s, so at 2.5 s a zero alpha
    // means it isn't coming, not that it is late.
    EXPECT_EQ(LoseIt()->alpha(), 0.0f);
    EXPECT_FALSE(LoseIt()->interactable());
    EXPECT_FALSE(_popup->closeAreaButton.Get()->interactable());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("TokenCollectPopupFirstTimePopupShown", 0), 1);
    EXPECT_FALSE(opening.IsCompleted());

    _popup->FreeClaimButton();
    StepFrames(5);  // the one icon's launch, then the grant
    EXPECT_EQ(Wallet()->GetCash() - before, 160);
    // The icon is still in flight although the cash has arrived: the grant follows the launch and
    // doesn't wait for the landing.
    EXPECT_EQ(IconsInFlight(), 1u);
    StepFrames(3);
    EXPECT_FALSE(Shown());
    // The floor is emptied because this offer was for the tokens lying on it; otherwise they would
    // be paid for and still be there to collect.
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    EXPECT_EQ(_popup->LastTokensTotalValue(), 0);
    StepSeconds(0.3f);
    EXPECT_TRUE(opening.IsCompleted());
}

TEST_F(TokenCollectPopupTest, LaterOffersAskForVideoOrGemsShowTheDeclineAfterASecondAndAHalf) {
    MarkFirstOfferShown();
    // Worth 60 cash and unrelated to the 2000 on offer; they are there to show at the end that
    // this kind of claim leaves the floor alone.
    DropRed(3);
    Offer(TokenCollectPopupType::LostEarnings, 2000);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Part("Free")->activeSelf());
    EXPECT_TRUE(Part("Gem")->activeSelf());
    EXPECT_TRUE(Part("Ad")->activeSelf());
    EXPECT_TRUE(Part("LostText")->activeSelf());
    EXPECT_FALSE(Part("LeaveText")->activeSelf());
    EXPECT_EQ(_popup->remainingAdViewsText.Get()->text(), "3");
    // Checked at 1.4 s and again at 1.9 s, on both sides of the second and a half after which the
    // decline appears.
    StepSeconds(1.4f);
    EXPECT_EQ(LoseIt()->alpha(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(LoseIt()->alpha(), 1.0f);
    EXPECT_TRUE(LoseIt()->interactable());
    EXPECT_TRUE(_popup->closeAreaButton.Get()->interactable());

    // Without gems nothing is taken or granted; with them the claim pays the whole value.
    const int64_t before = Wallet()->GetCash();
    _popup->GemClaimButton();
    // 40 frames leave time for a grant that must not come.
    StepFrames(40);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Wallet()->GetCash(), before);
    // Exactly the price, so the claim goes through and the balance ends at 0.
    Wallet()->GrantGem(3);
    _popup->GemClaimButton();
    // 2000 cash launches ten icons, so the grant takes longer than with the single icon of the
    // test above.
    StepSeconds(0.6f);
    EXPECT_EQ(Wallet()->GetCash() - before, 2000);
    EXPECT_EQ(Wallet()->GetGemAmount(), 0);
    EXPECT_EQ(IconsInFlight(), 10u);
    StepFrames(2);
    EXPECT_FALSE(Shown());
    // The lost earnings' tokens no longer exist: the floor keeps what lies there now.
    EXPECT_EQ(Registry()->GetTokensCount(), 3);
}

TEST_F(TokenCollectPopupTest, AViewIsSpentByItsRewardAndTheThirdLocksThatTypeForTwelveHours) {
    MarkFirstOfferShown();
    const int64_t    before = Wallet()->GetCash();
    Engine::DateTime rewardedAt;
    // One view for each round: before the reward 3, 2 and 1 are left, after it 2, 1 and 0 are
    // stored. The cash grows by 200 each time.
    for (int view = 1; view <= 3; ++view) {
        Offer(TokenCollectPopupType::LostEarnings, 200);
        ASSERT_TRUE(_popup->adsButton.Get()->interactable()) << view;
        Reward("TokenCollectPopup");  // no click: not this popup's reward
        _popup->AdsClaimButton();
        EXPECT_EQ(_popup->AdView(TokenCollectPopupType::LostEarnings)->remainingAdViews, 4 - view)
            << "a click alone spends nothing";
        // After the click the popup is waiting for a reward, and one for another placement must
        // not be taken for its own.
        Reward("CashMultiplier");
        // Noted right before the reward that counts, as the lock runs from that moment. After the
        // loop it holds the time of the third reward, and the stored end is compared with it tick
        // for tick.
        rewardedAt = Engine::DateTime::UtcNow();
        Reward("TokenCollectPopup");
        StepSeconds(0.2f);
        EXPECT_EQ(Wallet()->GetCash() - before, 200 * view);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("AdViews_LostEarnings", -1), 3 - view);
        ASSERT_FALSE(Shown());
    }
    const Engine::DateTime lockEnd = rewardedAt.AddHours(12);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("AdResetTime_LostEarnings"),
              std::to_string(TokenCollectPopup::ToBinary(lockEnd)));

    // One second into the lock 11:59:59 remain, which is shown as "11H 59M".
    Engine::WallClock::AdvanceMs(1000);
    Offer(TokenCollectPopupType::LostEarnings, 200);
    EXPECT_FALSE(_popup->adsButton.Get()->interactable());
    EXPECT_TRUE(Part("Ad/Timer")->activeSelf());
    EXPECT_FALSE(Part("Ad/Claim")->activeSelf());
    EXPECT_EQ(_popup->adsButtonTimerText.Get()->text(), "11H 59M");
    EXPECT_EQ(_popup->remainingAdViewsText.Get()->text(), "0");
    // The handler is called directly, past the disabled button. A click during the lock must not
    // arm the popup for the reward that follows, so the total stays at 3 x 200 = 600.
    _popup->AdsClaimButton();
    Reward("TokenCollectPopup");
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Wallet()->GetCash() - before, 600);
    _popup->CloseButton();
    StepFrames(2);
    EXPECT_FALSE(Shown());

    // The other type keeps its own views.
    Offer(TokenCollectPopupType::LeaveBehind, 200);
    EXPECT_TRUE(_popup->adsButton.Get()->interactable());
    EXPECT_EQ(_popup->remainingAdViewsText.Get()->text(), "3");
    _popup->CloseButton();
    StepFrames(2);

    // Once the lock has run out, the next offer has three views again.
    Engine::WallClock::AdvanceMs(12 * 3600 * 1000);
    Offer(TokenCollectPopupType::LostEarnings, 200);
    EXPECT_TRUE(_popup->adsButton.Get()->interactable());
    EXPECT_EQ(_popup->remainingAdViewsText.Get()->text(), "3");
    // Opening the offer has also written the new state back: three views, and "0" for no lock.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AdViews_LostEarnings", -1), 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("AdResetTime_LostEarnings"), "0");
}

TEST_F(TokenCollectPopupTest, ShouldOpenNeedsAHundredAndTheStartCheckMoreThanAHundredOnce) {
    DropRed(4);  // 80 cash
    // 80 cash is below the threshold, so the task completes by itself without the popup; a caller
    // waiting for it can go straight on.
    Engine::Task<void> opening = _popup->ShouldOpen(TokenCollectPopupType::LeaveBehind);
    StepFrames(2);
    EXPECT_TRUE(opening.IsCompleted());
    EXPECT_FALSE(Shown());
    // A fifth token makes exactly 100, which is enough here.
    DropRed(1);  // 100 cash
    Engine::Task<void> second = _popup->ShouldOpen(TokenCollectPopupType::LeaveBehind);
    StepFrames(2);
    EXPECT_TRUE(Shown());
    _popup->CloseButton();
    StepSeconds(0.3f);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Registry()->GetTokensCount(), 5) << "a declined offer leaves the tokens on the floor";

    const std::string key = Registry()->GetLastTokensTotalValueSaveId();
    // The start check is stricter than ShouldOpen: a stored 100 opens nothing, 101 does. It reads
    // the preference, not the five tokens still on the floor.
    Engine::PlayerPrefs::SetInt(key, 100);
    Registry()->ShouldTriggerTokenCollectPopupForLastTokens();
    StepFrames(2);
    EXPECT_FALSE(Shown());
    Engine::PlayerPrefs::SetInt(key, 101);
    Registry()->ShouldTriggerTokenCollectPopupForLastTokens();
    StepFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(_popup->CurrentPopupType(), TokenCollectPopupType::LostEarnings);
    EXPECT_EQ(_popup->earnedCashValueText.Get()->text(), "101");
    // The key is kept: only the next pause overwrites it with what then lies on the floor.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(key, -1), 101);
    Registry()->OnApplicationPause(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(key, -1), Registry()->GetLastTokensTotalValue());
}

TEST_F(TokenCollectPopupTest, AStoredLockThatDoesNotReadCountsAsNone) {
    Engine::SceneManager::LoadSceneNow("centre");  // a fresh popup reads the preferences anew
    StepFrames(1);
    _popup = General::GameAssets::Instance()->tokenCollectPopup.Get();
    MarkFirstOfferShown();
    // No views left and a lock that can't be read would shut the video out for good; the offer has
    // to fall back to three views instead.
    Engine::PlayerPrefs::SetInt("AdViews_LeaveBehind", 0);
    Engine::PlayerPrefs::SetString("AdResetTime_LeaveBehind", "next tuesday");
    // Has to exist before the offer is opened, since the warning that names the key is logged
    // while the stored lock is read.
    Engine::LogCapture log;
    Offer(TokenCollectPopupType::LeaveBehind, 300);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "AdResetTime_LeaveBehind"));
    EXPECT_TRUE(_popup->adsButton.Get()->interactable());
    EXPECT_EQ(_popup->remainingAdViewsText.Get()->text(), "3");
}

TEST_F(TokenCollectPopupTest, LeavingThroughTheSagaMapOffersTheFloorFirstAndOpensTheMapOnceAnswered) {
    auto* const sagaMap = Engine::FindObjectOfType<QuorVella::SagaMapPopup>(true);
    ASSERT_NE(sagaMap, nullptr);
    DropRed(6);  // 120 cash
    // The task waits for the answer to the offer, so the map has to stay closed until then.
    sagaMap->SagaMapButton().Forget();
    StepFrames(3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(_popup->CurrentPopupType(), TokenCollectPopupType::LeaveBehind);
    EXPECT_FALSE(sagaMap->gameObject()->activeSelf());
    // This is the first offer, so the free claim is open to it; the next one in this test is
    // declined instead.
    _popup->FreeClaimButton();
    StepSeconds(0.5f);
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    EXPECT_TRUE(sagaMap->gameObject()->activeSelf());
    // The map is closed again so that its opening after the second offer can be seen.
    sagaMap->TriggerHide();
    StepFrames(2);

    // The new-map area waits for the offer the same way; a declined one leaves the tokens.
    DropRed(6);
    Engine::FindObjectOfType<QuorVella::NewMapArea>()->OnComplete().Forget();
    StepFrames(3);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(sagaMap->gameObject()->activeSelf());
    _popup->CloseButton();
    StepSeconds(0.5f);
    EXPECT_EQ(Registry()->GetTokensCount(), 6);
    EXPECT_TRUE(sagaMap->gameObject()->activeSelf());

    // With less than 100 on the floor the map opens at once.
    sagaMap->TriggerHide();
    StepFrames(2);
    // The declined offer left six tokens. With two more there would be eight, worth 160, and the
    // popup would come up; cleared first, the floor holds just 40.
    Registry()->RemoveAllTokenFromTokenStorage();
    DropRed(2);
    sagaMap->SagaMapButton().Forget();
    StepFrames(3);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(sagaMap->gameObject()->activeSelf());
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

class TokenCollectPopupAnalyticsTest : public TokenCollectPopupTest {
protected:
    void SetUp() override {
        // As in the other analytics fixture, the flag has to be set before the base SetUp runs.
        _withAnalytics = true;
        TokenCollectPopupTest::SetUp();
    }
};

// A claim reports its kind, the popup as what was claimed and the wallet after the grant.
TEST_F(TokenCollectPopupAnalyticsTest, AClaimReportsItsKindAndTheWalletAfterTheGrant) {
    DropRed(8);  // 160 cash
    // A known gem balance for the report. The claim below is the free one, so all five are still
    // there when it is sent.
    SetBalance("gem", 5);
    Engine::Task<void> opening = _popup->ShouldOpen(TokenCollectPopupType::LeaveBehind);
    StepSeconds(2.5f);
    ASSERT_TRUE(Shown());
    _popup->FreeClaimButton();
    StepSeconds(1.0f);
    ASSERT_TRUE(opening.IsCompleted());
    // The report takes time to arrive and is read only after that.
    _analytics->StepUntilArrived();
    const auto claims = _analytics->LiveOps("offerClaim");
    ASSERT_EQ(claims.size(), 1u);
    // Compared as a list, so the order of the properties counts as well as their values. The
    // expected money is read from the wallet now, after the grant, so a report made before it
    // would differ by the 160 cash.
    EXPECT_EQ(claims[0].properties, (std::vector<std::pair<std::string, std::string>>{
                                        {"claimType", "Free"},
                                        {"rewardType", "TokenCollectPopup"},
                                        {"dayState", "Day"},
                                        {"moneyInWallet", std::to_string(Wallet()->GetCash())},
                                        {"gemInWallet", "5"},
                                        {"mapId", "map01"}}));
}

}  // namespace
}  // namespace CentreTests
