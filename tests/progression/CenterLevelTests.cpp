/*
 * Runs the centre level through a small map scene and checks the manager, the save document and
 * the HUD texts against each other. Each test writes its stars with SaveStars, builds the scene
 * with LoadMap and, where needed, sends awards over the event bus. An award is saved at once,
 * while the manager's count and the level follow when the flying stars land, so frames are stepped
 * between the two groups of checks. One fixture has three small targets for levels, texts and the
 * bar; the other has thirty even targets for the caps. CenterLevel counts from zero, and the HUD
 * shows one more.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/LevelUpPopUp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/CenterExp.h"
#include "progression/CenterLevelManager.h"
#include "tests/progression/ProgressionFixture.h"

#include <any>
#include <string>
#include <vector>

namespace ProgressionTests {

namespace {

using QuorVella::CenterExp;
using QuorVella::CenterLevelManager;

// Levels whose targets are 10, 20, 30, ...: displayed level n + 1 is reached at 10 n stars.
std::string TenStarLevels(int count) {
    // Entries are joined by hand with a comma before each one except the first, since JSON allows
    // no stray comma. A count of 2 gives the targets 10 and 20.
    std::string levels;
    for (int i = 1; i <= count; ++i) {
        // The std::string wrapper is needed because the comma choice and the raw literal are both
        // plain character pointers, which cannot be added.
        levels += (i > 1 ? "," : "") + std::string(R"({"target": )") + std::to_string(10 * i) +
                  R"(, "energyValues": {"maxEnergy": 100, "refillSec": 60, "refillCount": 1}})";
    }
    return R"({"data": {"MaxLevelThresholds": [10, 20, 30], "levelDatas": [)" + levels +
           R"(]}, "enable": true, "minBuildNum": 0})";
}

// Hears the level-ups.
class LevelUpRecorder final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view, const std::any& data) override {
        // The cast accepts exactly int32_t and throws std::bad_any_cast for another payload type,
        // so the event has to keep sending that type.
        levels.push_back(std::any_cast<int32_t>(data));
    }
    // Kept in order of arrival, so comparing with {1} also catches a level-up that is reported
    // twice.
    std::vector<int32_t> levels;
};

// A map scene with the bus, the host with the star pool and the centre level manager, and the
// HUD: the star, the level and star texts, the slider and the level-up popup.
class CenterLevelTest : public ProgressionFixture {
protected:
    // Builds the scene from the save document as it stands, so SaveStars has to come first. A test
    // may call it again; _manager then belongs to the newest scene. It must return void, because
    // gtest's ASSERT macros leave the function with a bare return.
    void LoadMap() {
        // The refs are full object paths, so renaming an object here means changing each ref
        // through it and the paths the tests pass to Find and Text.
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/PoolManager", "component": "PoolManager"},
                     {"ref": "GameManager/CenterLevelManager", "component": "CenterLevelManager"}]}}],
   "children": [
     {"name": "PoolManager", "components": [{"type": "PoolManager", "fields": {"typeHolder": [
        {"type": 1, "holder": {"ref": "GameManager/PoolManager/StarUIPool", "component": "ResourceUIPool"}}]}}],
      "children": [{"name": "StarUIPool", "components": [{"type": "ResourceUIPool", "fields": {
          "poolObject": {"ref": "GameManager/PoolManager/StarUIPool/StarUITemplate", "component": "Transform"},
          "maxCount": 20, "parent": {"ref": "GameplayCanvas/FlyingIcons", "component": "Transform"}}}],
        "children": [{"prefab": "Pools/StarUI", "name": "StarUITemplate", "active": false}]}]},
     {"name": "CenterLevelManager", "components": [{"type": "CenterLevelManager", "fields": {
        "levelText": {"ref": "GameplayCanvas/CenterLevel/LevelText", "component": "TextLabel"},
        "sliderText": {"ref": "GameplayCanvas/CenterLevel/StarText", "component": "TextLabel"},
        "levelSlider": {"ref": "GameplayCanvas/CenterLevel/Slider", "component": "Slider"},
        "centerLevelStarTransform": {"ref": "GameplayCanvas/CenterLevel/Star", "component": "Transform"},
        "levelUpPopup": {"ref": "GameplayCanvas/LevelUpPopUp", "component": "LevelUpPopUp"}}}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "CenterLevel", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Star", "components": [{"type": "RectTransform"}]},
        {"name": "LevelText", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "StarText", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]},
     {"prefab": "UI/LevelUpPopUp", "name": "LevelUpPopUp"},
     {"name": "FlyingIcons", "components": [{"type": "RectTransform"}]}]},
  {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
      "MainCam": {"ref": "Main Camera", "component": "Camera"},
      "GameplayCanvas": {"ref": "GameplayCanvas", "component": "RectTransform"}}}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 18, -14], "rotation": [50, 0, 0]},
   "components": [{"type": "Camera"}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _manager = General::GameManager::Instance()->GetSystem<CenterLevelManager>();
        ASSERT_NE(_manager, nullptr);
        ASSERT_TRUE(_manager->IsInitialized());
    }

    // Sets the prestige on each call too, so leaving it out puts the document back to prestige 0
    // instead of keeping an earlier value.
    void SaveStars(int32_t stars, int32_t prestige = 0) {
        MapDocument().SetData(CenterLevelManager::GainedStarKey, QuorVella::SaveValue(stars));
        MapDocument().SetData(CenterLevelManager::PrestigeLevelKey, QuorVella::SaveValue(prestige));
    }

    // The fallback of -1 keeps a missing entry from passing for a saved count of zero.
    int32_t SavedStars() { return MapDocument().GetInt(CenterLevelManager::GainedStarKey, -1); }

    // Goes through the bus rather than calling the manager, so the manager's subscription is
    // tested as well. The scene must be loaded first, since the EventManager is one of its
    // objects.
    static void Award(int32_t stars) {
        QuorVella::EventManager::Instance()->TriggerEvent(QuorVella::GainCenterLevelExpEvent,
                                                          std::any(CenterExp(stars, {0, 0, 0})));
    }

    // Long enough for every star of an award to land.
    static void LetStarsLand() { StepFrames(180); }

    // The path must name an existing object that has a TextLabel, as both lookups are used
    // directly.
    static std::string Text(const char* path) {
        return Engine::GameObject::Find(path)->GetComponent<Engine::TextLabel>()->text();
    }

    CenterLevelManager* _manager = nullptr;
};

class TargetsTest : public CenterLevelTest {
protected:
    void SetUp() override {
        // The config text is set before the base SetUp runs, so it is in place for the whole of
        // the set-up and for each later LoadMap.
        _remoteConfigText = RemoteConfigWith(CenterLevelManager::CenterLevelExpKey, R"({"data": {
            "MaxLevelThresholds": [10, 20, 30],
            "levelDatas": [{"target": 5}, {"target": 12}, {"target": 20}]}, "enable": true, "minBuildNum": 0})");
        CenterLevelTest::SetUp();
    }
};

TEST_F(TargetsTest, TheLevelIsTheNumberOfTargetsTheSavedStarsReach) {
    // Each target is tried just below and exactly on it where that matters: 4 stars stay at level
    // 0 and 5 give level 1. With 40 stars no next target is left, so the text keeps the last one,
    // 20, and shows the stars uncut.
    const struct {
        int32_t     stars;
        int32_t     level;
        const char* starText;
    } cases[] = {{0, 0, "0/5"},    {4, 0, "4/5"},    {5, 1, "5/12"},
                 {11, 1, "11/12"}, {12, 2, "12/20"}, {40, 3, "40/20"}};
    for (const auto& [stars, level, starText] : cases) {
        SaveStars(stars);
        LoadMap();
        EXPECT_EQ(CenterLevelManager::CenterLevel, level) << stars << " stars";
        EXPECT_EQ(Text("GameplayCanvas/CenterLevel/LevelText"), std::to_string(level + 1))
            << stars << " stars";
        EXPECT_EQ(Text("GameplayCanvas/CenterLevel/StarText"), starText) << stars << " stars";
        EXPECT_EQ(CenterLevelManager::FindLevelFromGainedStar(stars), level) << stars << " stars";
    }
    // The last target is 20, and reaching it exactly already counts.
    EXPECT_FALSE(CenterLevelManager::IsReachedMaxLevel(19));
    EXPECT_TRUE(CenterLevelManager::IsReachedMaxLevel(20));
}

TEST_F(TargetsTest, ArrivingStarsFillTheBarAndLevelUpOnceTheTargetIsReached) {
    SaveStars(3);
    LoadMap();
    LevelUpRecorder recorder;
    // Registered after LoadMap, because the bus comes with the scene.
    QuorVella::EventManager::Instance()->AddListener(CenterLevelManager::CenterLevelUpEvent, &recorder);
    QuorVella::Scripts::Core::UI::LevelUpPopUp* const popup = _manager->levelUpPopup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // 3 saved and 3 awarded stars make 6, which passes the first target of 5 but not the second of
    // 12.
    Award(3);
    // Saved at once, before the stars land.
    EXPECT_EQ(SavedStars(), 6);
    // The level still stands at 0 although the save already holds 6: it waits for the landing.
    EXPECT_EQ(CenterLevelManager::CenterLevel, 0);
    LetStarsLand();

    EXPECT_EQ(_manager->StarCount(), 6);
    EXPECT_EQ(CenterLevelManager::CenterLevel, 1);
    EXPECT_EQ(recorder.levels, std::vector<int32_t>{1});
    EXPECT_EQ(popup->TargetLevel(), 1);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/LevelText"), "2");
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/StarText"), "6/12");
    // The bar gets some more frames to reach its value before it is read.
    StepFrames(30);
    const float slider = Engine::GameObject::Find("GameplayCanvas/CenterLevel/Slider")
                             ->GetComponent<Engine::Slider>()
                             ->value();
    // The bar measures progress between two targets, not from zero: (6 - 5) / (12 - 5) = 1/7.
    EXPECT_NEAR(slider, 1.0f / 7.0f, 1e-4f);
    // The bus was given the address of a local object, so the recorder is removed before it goes
    // out of scope.
    QuorVella::EventManager::Instance()->RemoveListener(CenterLevelManager::CenterLevelUpEvent, &recorder);
}

TEST_F(TargetsTest, WithoutTheHudStarTheSavedStarsLandAtOnceAndLevelUpWithOneWarning) {
    SaveStars(3);
    LoadMap();
    LevelUpRecorder recorder;
    QuorVella::EventManager::Instance()->AddListener(CenterLevelManager::CenterLevelUpEvent, &recorder);
    Engine::Destroy(Engine::GameObject::Find("GameplayCanvas/CenterLevel/Star"));
    // One frame lets the destruction take effect before the first award.
    StepFrames(1);

    // Capture starts after the star is destroyed, so the count below covers only what the awards
    // log.
    Engine::LogCapture log;
    Award(3);
    EXPECT_EQ(SavedStars(), 6);
    // No frame has been stepped since the award: without a star to fly to, the count, the level,
    // the event and the text all change inside the Award call.
    EXPECT_EQ(_manager->StarCount(), 6);
    EXPECT_EQ(CenterLevelManager::CenterLevel, 1);
    EXPECT_EQ(recorder.levels, std::vector<int32_t>{1});
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/StarText"), "6/12");
    // 6 + 2 = 8 stays below 12, so no second level-up is due. The second award also shows that the
    // warning is not repeated.
    Award(2);
    StepFrames(2);
    EXPECT_EQ(SavedStars(), 8);
    EXPECT_EQ(_manager->StarCount(), 8);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "centerLevelStarTransform"));
    QuorVella::EventManager::Instance()->RemoveListener(CenterLevelManager::CenterLevelUpEvent, &recorder);
}

class CapTest : public CenterLevelTest {
protected:
    void SetUp() override {
        // Thirty levels match the highest threshold, 30, so the caps of 10 and 20 tested below
        // both lie inside the table.
        _remoteConfigText = RemoteConfigWith(CenterLevelManager::CenterLevelExpKey, TenStarLevels(30));
        CenterLevelTest::SetUp();
    }
};

TEST_F(CapTest, AnAwardBelowACapFliesOnlyTheStarsTheCapLevelNeedsAndTheCapIgnoresTheRest) {
    SaveStars(87);  // displayed level 9, three stars short of level 10, prestige 0's cap
    LoadMap();
    ASSERT_EQ(CenterLevelManager::CenterLevel, 8);

    // Displayed level 10 needs 90 stars, so 3 of the 10 are granted and the other 7 are dropped,
    // in the save as well.
    Award(10);
    EXPECT_EQ(SavedStars(), 90);
    LetStarsLand();
    EXPECT_EQ(_manager->StarCount(), 90);
    EXPECT_EQ(CenterLevelManager::CenterLevel, 9);
    EXPECT_TRUE(_manager->IsLevelMax());
    // At the cap both texts give way to words; the level would otherwise read 10 and the stars
    // 90/100.
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/LevelText"), "MAX");
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/StarText"), "FULL");

    // An award at the cap must change neither the save nor the count.
    Award(5);
    LetStarsLand();
    EXPECT_EQ(SavedStars(), 90);
    EXPECT_EQ(_manager->StarCount(), 90);
    EXPECT_EQ(CenterLevelManager::CenterLevel, 9);
}

TEST_F(CapTest, OverlappingAwardsKeepEveryStarAndNeverPassTheCap) {
    SaveStars(80);
    LoadMap();
    // Two awards while nothing has landed: the second is cut against the stars already granted.
    Award(6);
    // 80 + 6 = 86 are already granted, so only 4 of these 6 fit. Measured against the 80 that have
    // landed, both awards would fit and the save would reach 92.
    Award(6);
    EXPECT_EQ(SavedStars(), 90);
    LetStarsLand();
    EXPECT_EQ(_manager->StarCount(), 90);
    EXPECT_EQ(CenterLevelManager::CenterLevel, 9);

    // Far from a cap, overlapping awards add up.
    SaveStars(0);
    LoadMap();
    Award(3);
    Award(4);
    EXPECT_EQ(SavedStars(), 7);
    LetStarsLand();
    EXPECT_EQ(_manager->StarCount(), 7);
}

// Each prestige moves the cap to the next entry of MaxLevelThresholds: 10 at prestige 0 and 20 at
// prestige 1. The same 90 stars are loaded under both, so the prestige alone makes the difference.
TEST_F(CapTest, APrestigeRaisesTheCapAndShiftsLevelConditions) {
    SaveStars(90, 0);
    LoadMap();
    EXPECT_EQ(CenterLevelManager::GetCalculatedCenterLevelAfterPrestige(5), 5);
    EXPECT_EQ(_manager->GetCurrentMaxLevel(), 10);
    // Prestige 0 has no earlier threshold, and the previous cap then equals the current one.
    EXPECT_EQ(_manager->GetPreviousMaxLevel(), 10);

    SaveStars(90, 1);
    LoadMap();
    EXPECT_EQ(CenterLevelManager::CenterLevel, 9);
    EXPECT_FALSE(_manager->IsLevelMax());
    EXPECT_EQ(_manager->GetCurrentMaxLevel(), 20);
    EXPECT_EQ(_manager->GetPreviousMaxLevel(), 10);
    // A level condition moves up by the previous cap: 5 + 10 = 15.
    EXPECT_EQ(CenterLevelManager::GetCalculatedCenterLevelAfterPrestige(5), 15);
    // Twelve awards offer 120 stars, but only 100 fit between 90 and the 190 of displayed level
    // 20, so the last two run into the cap.
    for (int award = 0; award < 12; ++award) {
        Award(10);
        LetStarsLand();
    }
    EXPECT_EQ(CenterLevelManager::CenterLevel, 19);
    EXPECT_EQ(SavedStars(), 190);
    EXPECT_EQ(Text("GameplayCanvas/CenterLevel/LevelText"), "MAX");
}

}  // namespace
}  // namespace ProgressionTests
