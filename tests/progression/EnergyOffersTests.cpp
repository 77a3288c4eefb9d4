/*
 * Follows the free, video and gem energy offers from their config record and saved usage to the
 * popup's labels, the wallet and the energy pool. A test prepares the world with SetUpWith, then
 * calls LoadMap, which builds the scene and looks the popup up; another LoadMap stands for
 * entering the next scene with the save kept. Claims go through the popup's buttons and handlers,
 * video rewards through the event bus. Their effect is read back as label text, stored counts and
 * the difference in pool energy. A derived fixture takes the same path with records that switch
 * the offers off.
 */
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/EnergySystemManager.h"
#include "progression/offers/EnergyOfferPopup.h"
#include "progression/offers/EnergyOffers.h"
#include "tests/progression/ProgressionFixture.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::EnergyOfferPopup;
using QuorVella::EnergyOffers;
using QuorVella::EnergyOfferType;

TEST(EnergyOfferFigures, IconsAndCountdown) {
    for (const auto& [amount, icons] :
         {std::pair{25, 10}, std::pair{4, 4}, std::pair{10, 10}, std::pair{0, 0}}) {
        // One icon per unit of energy up to ten: 4 gives 4, 25 is cut to 10, and 0 gives none.
        EXPECT_EQ(EnergyOfferPopup::EnergyIconCount(amount), icons) << amount;
    }
    EXPECT_EQ(EnergyOfferPopup::FormatCountdown(Engine::TimeSpan::FromSeconds(5)), "00:00:05");
    EXPECT_EQ(EnergyOfferPopup::FormatCountdown(Engine::TimeSpan::FromSeconds(86395)), "23:59:55");
}

// The first map's energy at 10 of 1000, the other centres' full.
std::string LowEnergySeed() {
    std::string others;
    for (const char* id :
         {"summer_center_energy", "cyber_center_energy", "wild_west_center_energy", "candy_center_energy",
          "retro_center_energy", "space_center_energy", "no_ads_energy", "robot_helper_energy"}) {
        others += std::string(R"(, ")") + id + R"(": {"max_count": 10000})";
    }
    // Amounts in the seed are hundredths, so 1000 reads as 10 and 100000 as 1000. With the refill
    // at zero the pool moves by what the test claims and not by itself.
    return R"({"energies": {"city_center_energy": {"max_count": 100000, "start_count": 1000,
                 "refill_count": 0, "refill_time_sec": 0})" +
           others + "}}";
}

// A map scene with the bus, the popup queue, the energy manager, an energy icon pool, the wallet,
// the HUD's energy bar and offer button, and the offers with their popup.
class EnergyOffersTest : public ProgressionFixture {
protected:
    // Empty because GoogleTest calls SetUp before the body, when the test has not chosen its
    // record yet. SetUpWith runs the base set-up instead, so a test must call it before anything
    // else.
    void SetUp() override {}

    void SetUpWith(const std::string& offersRecord = "") {
        // Seed and config text have to be in place before the base SetUp runs. Without a record
        // the fixture's own config text stays.
        _energiesSeed = LowEnergySeed();
        if (!offersRecord.empty()) {
            _remoteConfigText = RemoteConfigWith(EnergyOffers::ConfigKey, offersRecord);
        }
        ProgressionFixture::SetUp();
    }

    void LoadMap() {
        // The popup starts inactive and the HUD button opens it through a persistent call, so that
        // wiring is tested as scene data. The icon pool has Canvas/Icons as its parent, where
        // IconsInFlight counts, and its limit of 12 exceeds the ten icons of one claim.
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"systemRefs": [
      {"ref": "GameManager/UIManager", "component": "UIManager"},
      {"ref": "GameManager/PoolManager", "component": "PoolManager"},
      {"ref": "GameManager/EnergySystemManager", "component": "EnergySystemManager"}]}}],
   "children": [
     {"name": "UIManager", "components": [{"type": "UIManager"}]},
     {"name": "EnergySystemManager", "components": [{"type": "EnergySystemManager"}]},
     {"name": "PoolManager", "components": [{"type": "PoolManager", "fields": {"typeHolder": [
        {"type": 14, "holder": {"ref": "GameManager/PoolManager/EnergyUIIconPool", "component": "ResourceUIPool"}}]}}],
      "children": [{"name": "EnergyUIIconPool", "components": [{"type": "ResourceUIPool", "fields": {
          "poolObject": {"ref": "GameManager/PoolManager/EnergyUIIconPool/Template", "component": "Transform"},
          "maxCount": 12, "parent": {"ref": "Canvas/Icons", "component": "Transform"}}}],
        "children": [{"prefab": "Pools/EnergyUIIcon", "name": "Template", "active": false}]}]}]},
  {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
      "EnergySliderTransform": {"ref": "Canvas/EnergyBar", "component": "Transform"}}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Icons", "components": [{"type": "RectTransform"}]},
    {"name": "EnergyBar", "transform": {"position": [540, 1850, 0]}, "components": [{"type": "RectTransform"}]},
    {"name": "EnergyOfferButton", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {
        "onClick": {"persistentCalls": [{"target": {"ref": "Canvas/EnergyOfferPopup", "component": "EnergyOfferPopup"},
                                         "method": "TriggerShow"}]}}}],
     "children": [{"name": "Alert", "active": false}]},
    {"name": "EnergyOffers", "components": [{"type": "EnergyOffers", "fields": {
        "energyOfferPopup": {"ref": "Canvas/EnergyOfferPopup", "component": "EnergyOfferPopup"},
        "mainAlertIcon": {"ref": "Canvas/EnergyOfferButton/Alert"}}}]},
    {"name": "EnergyOfferPopup", "active": false, "components": [{"type": "RectTransform"},
      {"type": "EnergyOfferPopup", "fields": {
        "popupRoot": {"ref": "Canvas/EnergyOfferPopup"},
        "freeButton": {"ref": "Canvas/EnergyOfferPopup/Free", "component": "Button"},
        "adsButton": {"ref": "Canvas/EnergyOfferPopup/Ad", "component": "Button"},
        "gemButton": {"ref": "Canvas/EnergyOfferPopup/Gem", "component": "Button"},
        "freeRewardAmount": {"ref": "Canvas/EnergyOfferPopup/Free/Reward", "component": "TextLabel"},
        "adsRewardAmount": {"ref": "Canvas/EnergyOfferPopup/Ad/Reward", "component": "TextLabel"},
        "gemRewardAmount": {"ref": "Canvas/EnergyOfferPopup/Gem/Reward", "component": "TextLabel"},
        "remainedAdsAmount": {"ref": "Canvas/EnergyOfferPopup/Ad/Left", "component": "TextLabel"},
        "remainedGemAmount": {"ref": "Canvas/EnergyOfferPopup/Gem/Left", "component": "TextLabel"},
        "timer": {"ref": "Canvas/EnergyOfferPopup/Timer", "component": "TextLabel"},
        "adsTimer": {"ref": "Canvas/EnergyOfferPopup/Ad/Timer", "component": "TextLabel"},
        "gemTimer": {"ref": "Canvas/EnergyOfferPopup/Gem/Timer", "component": "TextLabel"},
        "freeButtonText": {"ref": "Canvas/EnergyOfferPopup/Free/Text", "component": "TextLabel"},
        "adsButtonText": {"ref": "Canvas/EnergyOfferPopup/Ad/Text"},
        "adsButtonTimeIcon": {"ref": "Canvas/EnergyOfferPopup/Ad/TimeIcon"},
        "adsButtonMainIcon": {"ref": "Canvas/EnergyOfferPopup/Ad/MainIcon"},
        "alertIcon": {"ref": "Canvas/EnergyOfferPopup/Free/Alert"},
        "freeIconPosition": {"ref": "Canvas/EnergyOfferPopup/Free", "component": "Transform"}}}],
     "children": [
      {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
      {"name": "Free", "transform": {"position": [300, 900, 0]}, "components": [{"type": "RectTransform"}, {"type": "Button"}],
       "children": [{"name": "Reward", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
                    {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
                    {"name": "Alert"}]},
      {"name": "Ad", "components": [{"type": "RectTransform"}, {"type": "Button"}], "children": [
        {"name": "Reward", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Left", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Text"}, {"name": "TimeIcon"}, {"name": "MainIcon"}]},
      {"name": "Gem", "components": [{"type": "RectTransform"}, {"type": "Button"}], "children": [
        {"name": "Reward", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Left", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(12);  // the offers' first frame and the energy manager's first kit answers
        // The argument true includes inactive objects, which the popup is at this point. The
        // lookup is repeated for each load, so a popup pointer copied before a reload must not be
        // used after it.
        _popup = Engine::FindObjectOfType<EnergyOfferPopup>(true);
        ASSERT_NE(_popup, nullptr);
    }

    // The path is relative to the popup and must exist, since the found transform is used without
    // a check.
    Engine::GameObject* Part(const std::string& path) const {
        return _popup->gameObject()->transform()->Find(path)->gameObject();
    }
    std::string Text(const std::string& path) const {
        return Part(path)->GetComponent<Engine::TextLabel>()->text();
    }
    bool Interactable(const Engine::Ref<Engine::Button>& button) const {
        return button.Get()->interactable();
    }
    float Energy() const {
        return General::GameManager::Instance()
            ->GetSystem<QuorVella::EnergySystemManager>()
            ->CurrentEnergyAmount();
    }
    // The document's value without stamping a default; -100 when absent.
    int32_t Stored(const char* key) const {
        std::optional<QuorVella::SaveValue> value;
        // A missing key stays missing here, so tests can tell that nothing was written. A value of
        // another type gives -200 below; neither number can be mistaken for a count of claims.
        if (!_saves->PlayerData()->GetData(key, value) || !value.has_value()) {
            return -100;
        }
        const int32_t* const number = std::get_if<int32_t>(&*value);
        return number != nullptr ? *number : -200;
    }
    static Engine::GameObject* MainAlert() {
        return Engine::FindObjectOfType<EnergyOffers>()->mainAlertIcon.Get();
    }
    static void Reward(const std::string& placement) {
        // The std::any holds a std::string, and any_cast matches the exact type; a string literal
        // put in directly would be stored as a const char* and not match.
        QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent", std::any(placement));
    }
    static size_t IconsInFlight() {
        Engine::Transform* const icons = Engine::GameObject::Find("Canvas/Icons")->transform();
        size_t                   active = 0;
        for (int i = 0; i < icons->childCount(); ++i) {
            active += icons->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        }
        return active;
    }

    EnergyOfferPopup* _popup = nullptr;
};

TEST_F(EnergyOffersTest, AFirstStartSetsEveryOfferToItsLimitAndClaimsCountDownToClaimed) {
    SetUpWith();
    // Nothing is stored before the first scene, so the values below come from the offers' own
    // start.
    ASSERT_EQ(Stored(EnergyOffers::DateKey), -100);
    LoadMap();
    EXPECT_EQ(Stored(EnergyOffers::DateKey), EnergyOffers::TodayNumber());
    // The stored figures are claims left, not claims made: they start at the limits 1, 3 and 5 and
    // go down.
    EXPECT_EQ(Stored(EnergyOffers::FreeUsageKey), 1);
    EXPECT_EQ(Stored(EnergyOffers::AdsUsageKey), 3);
    EXPECT_EQ(Stored(EnergyOffers::GemUsageKey), 5);
    EXPECT_EQ(Text("Free/Text"), "CLAIM");
    EXPECT_EQ(Text("Free/Reward"), "20");
    EXPECT_EQ(Text("Ad/Reward"), "30");
    EXPECT_EQ(Text("Gem/Reward"), "50");
    EXPECT_EQ(Text("Ad/Left"), "Left Today : 3");
    EXPECT_EQ(Text("Gem/Left"), "Left Today : 5");
    EXPECT_TRUE(MainAlert()->activeSelf());
    EXPECT_TRUE(Part("Ad/Text")->activeSelf());
    EXPECT_FALSE(Part("Ad/Timer")->activeSelf());

    // The HUD control opens the popup through the queue.
    Engine::GameObject::Find("Canvas/EnergyOfferButton")->GetComponent<Engine::Button>()->Click();
    StepFrames(2);
    ASSERT_TRUE(_popup->gameObject()->activeSelf());

    const float before = Energy();
    _popup->freeButton.Get()->Click();
    StepFrames(36);  // every icon launched, none landed yet
    // The 20 is in the pool while all ten icons are still flying, so the grant does not wait for
    // the animation.
    EXPECT_FLOAT_EQ(Energy() - before, 20.0f);
    EXPECT_EQ(IconsInFlight(), 10u);
    EXPECT_EQ(Text("Free/Text"), "CLAIMED");
    EXPECT_FALSE(Interactable(_popup->freeButton));
    EXPECT_FALSE(Part("Free/Alert")->activeSelf());
    EXPECT_FALSE(MainAlert()->activeSelf());
    EXPECT_EQ(Stored(EnergyOffers::FreeUsageKey), 0);
    // The button is disabled by now, so the handler is called directly to test its own guard and
    // not the button's.
    _popup->OnFreeButtonClicked();  // nothing is left to claim
    StepFrames(12);
    EXPECT_FLOAT_EQ(Energy() - before, 20.0f);

    // Three videos pay; the button then shows the countdown, and a fourth reward pays nothing.
    for (int view = 1; view <= 3; ++view) {
        _popup->OnAdsButtonClicked();
        // The button locks as soon as a video is asked for, before any reward has come.
        EXPECT_FALSE(Interactable(_popup->adsButton));
        // A reward for another placement must not count. If it did, the first view would already
        // leave 1 instead of 2.
        Reward("CashMultiplier");
        Reward("EnergyRecover");
        StepFrames(12);
        EXPECT_EQ(Text("Ad/Left"), "Left Today : " + std::to_string(3 - view));
    }
    // 20 from the free offer and 3 x 30 from the videos.
    EXPECT_FLOAT_EQ(Energy() - before, 110.0f);
    EXPECT_FALSE(Interactable(_popup->adsButton));
    EXPECT_TRUE(Part("Ad/Timer")->activeSelf());
    EXPECT_TRUE(Part("Ad/TimeIcon")->activeSelf());
    EXPECT_FALSE(Part("Ad/Text")->activeSelf());
    EXPECT_FALSE(Part("Ad/MainIcon")->activeSelf());
    Reward("EnergyRecover");
    StepFrames(12);
    EXPECT_FLOAT_EQ(Energy() - before, 110.0f);

    // Without gems the gem offer takes and grants nothing and stays open; with them it pays.
    _popup->OnGemButtonClicked();
    StepFrames(12);
    // A refused payment must not use up a claim: the count stays at 5 and the button stays usable
    // for a later try.
    EXPECT_TRUE(Interactable(_popup->gemButton));
    EXPECT_EQ(Text("Gem/Left"), "Left Today : 5");
    QuorVella::CurrencyManager::Instance()->GrantGem(3);
    StepFrames(4);
    _popup->OnGemButtonClicked();
    StepFrames(12);
    // The 110 so far plus the 50 of one gem claim, whose price empties the wallet of its 3 gems.
    EXPECT_FLOAT_EQ(Energy() - before, 160.0f);
    EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 0);
    EXPECT_EQ(Text("Gem/Left"), "Left Today : 4");
    // Still pressable with no gems left, so the button follows the claims left and not the wallet.
    EXPECT_TRUE(Interactable(_popup->gemButton));
}

TEST_F(EnergyOffersTest, ANewUtcDateResetsTheOffersAtTheNextSceneAlsoAYearToTheDayLater) {
    // Just before 23:59:55 UTC: the countdown reads five seconds, then ten seconds later almost a day.
    SetUpWith();
    // Set before LoadMap, because the offers take the date when the scene starts. The time is 5.05
    // seconds before midnight; stepping frames moves this clock on as well.
    Engine::WallClock::SetUtcNowMs(
        Engine::DateTime(2026, 3, 10, 23, 59, 54, 950, Engine::DateTimeKind::Utc).ToUnixMilliseconds());
    LoadMap();
    EXPECT_EQ(Text("Timer"), "00:00:05");
    _popup->OnFreeButtonClicked();
    StepFrames(2);
    EXPECT_EQ(Text("Free/Text"), "CLAIMED");
    StepFrames(600);  // ten seconds
    // About five seconds past midnight, the rest of the day is near 23:59:55. Comparing seven
    // characters accepts any second from 50 to 59, so the exact frame of the last label update
    // does not matter.
    EXPECT_EQ(Text("Timer").substr(0, 7), "23:59:5");
    EXPECT_EQ(Text("Ad/Timer"), Text("Timer"));
    EXPECT_EQ(Text("Free/Text"), "CLAIMED") << "midnight itself resets nothing";

    // The next scene on the new date offers everything again.
    LoadMap();
    EXPECT_EQ(Text("Free/Text"), "CLAIM");
    EXPECT_EQ(Stored(EnergyOffers::DateKey), EnergyOffers::TodayNumber());

    // On the same date nothing resets; one year later, on the same day of the year, it does.
    _popup->OnFreeButtonClicked();
    StepFrames(2);
    LoadMap();
    EXPECT_EQ(Text("Free/Text"), "CLAIMED");
    // The product is 31536000000, too large for 32 bits, hence the 64-bit factor. No leap day lies
    // in between, so the day of the year is the same again, and a stored number without the year
    // would miss the change.
    Engine::WallClock::AdvanceMs(int64_t{365} * 86400000);
    LoadMap();
    EXPECT_EQ(Text("Free/Text"), "CLAIM");
    EXPECT_EQ(Stored(EnergyOffers::FreeUsageKey), 1);

    // A stored day of the year from an older game is simply another day.
    _popup->OnFreeButtonClicked();
    StepFrames(2);
    // 70 is also the day of the year that the test's clock shows by now, so the reset proves that
    // the stored number is not compared as a mere day of the year.
    _saves->PlayerData()->SetData(EnergyOffers::DateKey, QuorVella::SaveValue(int32_t{70}));
    LoadMap();
    EXPECT_EQ(Text("Free/Text"), "CLAIM");
}

// Loads the map under `record` and finds every offer off: no claim grants energy or takes gems.
class EnergyOffersOffTest : public EnergyOffersTest {
protected:
    void ExpectEveryOfferOff(const std::string& record) {
        SetUpWith(record);
        LoadMap();
        EXPECT_FALSE(Interactable(_popup->freeButton));
        EXPECT_FALSE(Interactable(_popup->adsButton));
        EXPECT_FALSE(Interactable(_popup->gemButton));
        EXPECT_FALSE(MainAlert()->activeSelf());
        const float before = Energy();
        _popup->OnFreeButtonClicked();
        Reward("EnergyRecover");
        // Three gems paid for a claim in the first scene test, so keeping all three here shows a
        // refusal and not a lack of gems.
        QuorVella::CurrencyManager::Instance()->GrantGem(3);
        StepFrames(4);
        _popup->OnGemButtonClicked();
        StepFrames(12);
        EXPECT_FLOAT_EQ(Energy(), before);
        EXPECT_EQ(QuorVella::CurrencyManager::Instance()->GetGemAmount(), 3);
        // No start count was saved for the free offer either, unlike a first start with the offers
        // on.
        EXPECT_EQ(Stored(EnergyOffers::FreeUsageKey), -100);
    }
};

TEST_F(EnergyOffersOffTest, ARecordWithoutTheGemOffer) {
    // Free and Rv are complete here, yet the missing Gem entry turns them off too: the record
    // counts as a whole or not at all.
    ExpectEveryOfferOff(R"({"data": {"config": {"Free": {"offerEnergyAmount": 20, "claimLimit": 1},
        "Rv": {"offerEnergyAmount": 30, "claimLimit": 3}}}, "enable": true, "minBuildNum": 0})");
}

TEST_F(EnergyOffersOffTest, ADisabledRecord) {
    // All three offers are complete, so enable alone decides.
    ExpectEveryOfferOff(R"({"data": {"config": {"Free": {"offerEnergyAmount": 20, "claimLimit": 1},
        "Rv": {"offerEnergyAmount": 30, "claimLimit": 3}, "Gem": {"offerEnergyAmount": 50, "claimLimit": 5}}},
        "enable": false, "minBuildNum": 0})");
}

}  // namespace
}  // namespace ProgressionTests
