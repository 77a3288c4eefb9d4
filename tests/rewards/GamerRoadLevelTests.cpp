/*
 * Checks how star totals become levels, first on a bare level bar and then on a gamer road built
 * from a small scene. The arithmetic tests set a total directly and read back level, text and
 * fill. The road tests write saved counts before loading the scene, raise a star event, then step
 * time past the launch delay, the flights and the bar's movement before reading the save, the
 * labels and the recorded reports. The saved total and saved level link the steps, so a test that
 * needs an earlier total must write it before the scene loads.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/achievements/AchievementReport.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "rewards/gamer_road/LevelManager.h"
#include "tests/rewards/RewardsFixture.h"
#include "tests/support/TaskSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::GamerRoadLevelManager;
using GamerRoadExp = QuorVella::GamerRoadLevelManager::GamerRoadExp;

// A level bar whose total a test sets.
class TestLevel final : public QuorVella::LevelManager {
    ENGINE_COMPONENT("RewardsTests.TestLevel")

public:
    // Changes the total alone. The level stays where it was until CheckLevelProgress runs, so a
    // test can look at the two steps apart.
    void SetToken(int32_t token) { _currentLevelToken = token; }
    int  levelUps = 0;

    // Counts the call, then lets the base class do the real step. Without the base call the level
    // would stay put and the count would no longer match the levels gained.
    void LevelUp() override {
        ++levelUps;
        LevelManager::LevelUp();
    }
};

// --- The level arithmetic ------------------------------------------------------------------------------

class LevelArithmeticTest : public TestSupport::EngineFixture {};

TEST_F(LevelArithmeticTest, ThresholdsAreRunningTotalsAndTheLastLevelShowsMax) {
    TestLevel* const bar = Engine::GameObject::Create("Bar")->AddComponent<TestLevel>();
    // Each entry is the total needed to leave that level, not the amount to add: leaving level 1
    // takes 25 stars in all, 15 more than leaving level 0.
    bar->expForLevelUpList = {10, 25, 45};
    struct Case {
        int32_t     total;
        int32_t     level;
        std::string text;
        float       progression;
    };
    // The rows share one bar and must stay in rising order, because the level reached by one row
    // is the starting point of the next. The fill measures the current step: at 24 it is (24 - 10)
    // / (25 - 10) = 14/15, while the text shows the running total against the next threshold.
    const Case cases[] = {
        {0, 0, "0/10", 0.0f},
        {7, 0, "7/10", 0.7f},
        {9, 0, "9/10", 0.9f},
        {10, 1, "10/25", 0.0f},
        {24, 1, "24/25", 14.0f / 15.0f},
        {25, 2, "MAX", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        bar->SetToken(c.total);
        bar->CheckLevelProgress();
        EXPECT_EQ(bar->Level(), c.level);
        EXPECT_EQ(bar->GetLevelProgressionText(), c.text);
        EXPECT_FLOAT_EQ(bar->GetLevelProgression(), c.progression);
    }
    // Six checks give two level-ups, at 10 and at 25. A check between thresholds must not raise
    // the level again.
    EXPECT_EQ(bar->levelUps, 2);
    EXPECT_TRUE(bar->IsMaxLevel());
    // MaxLevel counts the entries, so it is 3 while Level stops at 2. With these numbers the last
    // threshold, 45, is not needed to reach "MAX".
    EXPECT_EQ(bar->MaxLevel(), 3);
}

TEST_F(LevelArithmeticTest, AnEmptyListIsTheLastLevelAndAStepOfZeroReadsAsAFullBar) {
    TestLevel* const bar = Engine::GameObject::Create("Bar")->AddComponent<TestLevel>();
    EXPECT_TRUE(bar->IsMaxLevel());
    EXPECT_EQ(bar->GetLevelProgressionText(), "MAX");
    EXPECT_FLOAT_EQ(bar->GetLevelProgression(), 1.0f);
    // With no thresholds there is nothing to compare the total with, so a check must leave the
    // level alone and not index into the list.
    bar->CheckLevelProgress();
    EXPECT_EQ(bar->levelUps, 0);

    // At level 1 the step runs from entry 0 to entry 1, here 10 - 10 = 0. Dividing by that step
    // would give no usable fill, so the bar has to read as full.
    bar->expForLevelUpList = {10, 10, 20, 30};
    bar->set_Level(1);
    bar->SetToken(10);
    EXPECT_FLOAT_EQ(bar->GetLevelProgression(), 1.0f);
    // At level 0 there is no entry before the first, so the step is the first threshold itself. A
    // first threshold of 0 is the second way to get a step of zero.
    bar->expForLevelUpList = {0, 5, 9};
    bar->set_Level(0);
    bar->SetToken(0);
    EXPECT_FLOAT_EQ(bar->GetLevelProgression(), 1.0f);
}

// --- The gamer road --------------------------------------------------------------------------------------

// The HUD of a map scene as far as the gamer road uses it: the registry with the icon template,
// the parent of flying images, the button and its star point; the bridge with a recording
// handler; and the level manager, thresholds 10, 25, 45 unless a test gives its own.
std::string GamerRoadScene(const std::string& thresholds) {
    // The text goes through fmt, so each brace of the JSON is doubled and {0} is the one
    // placeholder, filled with the threshold list. A single brace added to the scene would be read
    // as a format field. References are paths of object names, so renaming an object means
    // changing the paths that lead to it.
    return fmt::format(R"({{"objects": [
  {{"name": "EventManager", "components": [{{"type": "EventManager"}}]}},
  {{"name": "AchievementManager", "components": [{{"type": "AchievementManager"}}]}},
  {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}}], "children": [
    {{"name": "FlyingIcons", "components": [{{"type": "RectTransform"}}]}},
    {{"name": "IconTemplate", "active": false, "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}},
    {{"name": "Button", "transform": {{"position": [100, 900, 0]}}, "components": [{{"type": "RectTransform"}}], "children": [
      {{"name": "Fill", "components": [{{"type": "RectTransform"}}, {{"type": "Image", "fields": {{"type": 3, "fillAmount": 0}}}}]}},
      {{"name": "LevelText", "components": [{{"type": "RectTransform"}}, {{"type": "TextLabel"}}]}},
      {{"name": "Warning", "active": false, "components": [{{"type": "RectTransform"}}]}},
      {{"name": "Point", "components": [{{"type": "RectTransform"}}]}}]}},
    {{"name": "Bar", "components": [{{"type": "RectTransform"}}, {{"type": "Slider"}}], "children": [
      {{"name": "Progress", "components": [{{"type": "RectTransform"}}, {{"type": "TextLabel"}}]}},
      {{"name": "Level", "components": [{{"type": "RectTransform"}}, {{"type": "TextLabel"}}]}}]}}]}},
  {{"name": "GameAssets", "components": [{{"type": "GameAssets", "fields": {{
      "imageTempParent": {{"ref": "Canvas/FlyingIcons", "component": "Transform"}},
      "bigIconTemplate": {{"ref": "Canvas/IconTemplate"}},
      "gamerRoadButton": {{"ref": "Canvas/Button"}},
      "gamerRoadResource": {{"ref": "Canvas/Button/Point", "component": "Transform"}}}}}}]}},
  {{"name": "GamerRoad", "components": [{{"type": "GamerRoadLevelManager", "fields": {{
      "expForLevelUpList": {0},
      "levelSlider": {{"ref": "Canvas/Bar", "component": "Slider"}},
      "sliderProgressText": {{"ref": "Canvas/Bar/Progress", "component": "TextLabel"}},
      "sliderInLevelText": {{"ref": "Canvas/Bar/Level", "component": "TextLabel"}},
      "levelWarning": {{"ref": "Canvas/Button/Warning"}},
      "gamerRoadTokenSprite": "UI/GamerRoad/GamerRoadStar",
      "gamerRoadFilledButton": {{"ref": "Canvas/Button/Fill", "component": "Image"}},
      "gamerRoadButtonLevelText": {{"ref": "Canvas/Button/LevelText", "component": "TextLabel"}}}}}}]}}]}})",
                       thresholds);
}

class GamerRoadTest : public RewardsFixture {
protected:
    // Starts the world but loads no scene. That gap lets a test put an old total into the save
    // before the level manager is created and reads it.
    void SetUp() override {
        RewardsFixture::SetUp();
        StartWorld();
    }

    void Load(const std::string& thresholds = "[10, 25, 45]") {
        // The level manager is created during this call, before the recording handler joins the
        // bridge below. Level-ups made at creation therefore do not appear in the handler's
        // reports.
        LoadScene(GamerRoadScene(thresholds));
        ASSERT_NE(Road(), nullptr);
        Bridge()->AddHandler(_handler);
    }

    void TearDown() override {
        // The handler is a member of this fixture, so it leaves the bridge before the base class
        // takes the world down. The check covers a test that ends with no bridge to leave.
        if (Bridge() != nullptr) {
            Bridge()->RemoveHandler(_handler);
        }
        RewardsFixture::TearDown();
    }

    static GamerRoadLevelManager* Road() { return Engine::FindObjectOfType<GamerRoadLevelManager>(); }
    static void                   Earn(int32_t stars) {
                          // Goes through the event and not through IncreaseStar, so the road's own
                          // subscription is tested as well. It also passes by the button check
                          // that RaiseGainExp makes.
                          QuorVella::EventManager::Instance()->TriggerEvent(
                              GamerRoadLevelManager::GainGamerRoadLevelExpEvent,
                              std::make_shared<GamerRoadExp>(stars, glm::vec3(0)));
    }
    int32_t Saved(const char* key) const {
        // A missing key reads as -1, which keeps "not written" apart from a saved 0.
        return static_cast<int32_t>(_saves->PlayerData()->FindWholeNumber(key).value_or(-1));
    }
    int LevelReports() const {
        int count = 0;
        for (const auto& [type, amount] : _handler.reports) {
            // Counts reports of exactly one level. Two levels sent as one report with amount 2
            // would count as 0 and fail the tests that expect a report for each step.
            count += type == AchievementProgressionType::GamerRoadLevel && amount == 1 ? 1 : 0;
        }
        return count;
    }
    static int FlyingStars() {
        return Engine::GameObject::Find("Canvas/FlyingIcons")->transform()->childCount();
    }

    RecordingHandler _handler;
};

TEST_F(GamerRoadTest, EachStarFliesFromTheTemplateAndCountsOnArrivalThenTheBarAndButtonFollow) {
    Load();
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadLevelKey), 0);  // written as 0 when read
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 0);
    Earn(3);
    Seconds(0.35f);
    EXPECT_EQ(FlyingStars(), 0);  // 400 ms before the first launch
    Seconds(0.2f);
    EXPECT_EQ(FlyingStars(), 3);  // launched 50 ms apart
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 0);
    EXPECT_EQ(Road()->PendingStars(), 3);
    Seconds(1.6f);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 3);
    EXPECT_EQ(Road()->PendingStars(), 0);
    // The landed stars are still to be removed from their parent, so one frame passes before the
    // children are counted.
    StepFrames(1);
    EXPECT_EQ(FlyingStars(), 0);  // each star is destroyed as it lands
    Seconds(0.6f);
    EXPECT_EQ(Engine::GameObject::Find("Canvas/Bar/Progress")->GetComponent<Engine::TextLabel>()->text(),
              "3/10");
    EXPECT_NEAR(Engine::GameObject::Find("Canvas/Bar")->GetComponent<Engine::Slider>()->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(Road()->gamerRoadFilledButton->fillAmount(), 0.3f, 1e-4f);
    EXPECT_EQ(Road()->gamerRoadButtonLevelText->text(), "1");
}

TEST_F(GamerRoadTest, StarsPassingTwoThresholdsGiveTwoLevelUpsEachReportedWithTheWarningOn) {
    // From 9, the first star reaches 10 and the sixteenth reaches 25, where the last level begins.
    // The seventeenth has nowhere to count, so the total stays at 25 and not 26.
    _saves->PlayerData()->SetData(GamerRoadLevelManager::GamerRoadCoinCountKey,
                                  QuorVella::SaveValue(int32_t{9}));
    Load();
    Earn(17);
    // Seventeen launches 50 ms apart after the 400 ms delay end at about 1.2 seconds, which leaves
    // the last star time to land before the checks.
    Seconds(3.0f);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadLevelKey), 2);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey),
              25);  // later stars dropped at the last level
    EXPECT_EQ(LevelReports(), 2);
    EXPECT_TRUE(Road()->levelWarning->activeSelf());
    EXPECT_EQ(Engine::GameObject::Find("Canvas/Bar/Progress")->GetComponent<Engine::TextLabel>()->text(),
              "MAX");
}

TEST_F(GamerRoadTest, AnOldTotalLevelsUpStepByStepAtCreation) {
    // No level is saved beside the total, so creation has to catch up: 30 passes both 10 and 25,
    // giving two steps and two reports and not one jump.
    _saves->PlayerData()->SetData(GamerRoadLevelManager::GamerRoadCoinCountKey,
                                  QuorVella::SaveValue(int32_t{30}));
    Load();
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadLevelKey), 2);
    EXPECT_EQ(LevelReports(), 0);  // reported before the test's handler joined: the bridge counted them
    EXPECT_EQ(Managers::AchievementReport::Reported(AchievementProgressionType::GamerRoadLevel), 2);
}

TEST_F(GamerRoadTest, AtTheLastLevelStarsAreIgnoredAndNothingIsSavedWhileAnAwardOfNoneStillSaves) {
    _saves->PlayerData()->SetData(GamerRoadLevelManager::GamerRoadCoinCountKey,
                                  QuorVella::SaveValue(int32_t{25}));
    Load();
    ASSERT_TRUE(Road()->IsMaxLevel());
    // Leaves the save with an unsaved change. If the ignored award did save, both the change mark
    // and the save time would show it.
    _saves->PlayerData()->SetData("Probe", QuorVella::SaveValue(int32_t{1}));  // something to save
    const int64_t before = _saves->LastSave();
    TestSupport::Await(Road()->IncreaseStar(std::make_shared<GamerRoadExp>(4, glm::vec3(0))));
    EXPECT_EQ(_saves->LastSave(), before);
    EXPECT_TRUE(_saves->DataChanged());
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 25);

    Road()->expForLevelUpList = {100, 200, 300};  // not at the last level any more
    Road()->set_Level(0);
    // Moves the clock on so that a save made from here carries a later time than the one noted
    // before, which the last check compares.
    Engine::WallClock::SetUtcNowMs(Engine::WallClock::UtcNowMs() + 5000);
    // An award of zero stars launches nothing but still waits out the 400 ms delay, so it is
    // unfinished at 0.35 seconds. It then ends with a save.
    Engine::Task<void> none = Road()->IncreaseStar(std::make_shared<GamerRoadExp>(0, glm::vec3(0)));
    Seconds(0.35f);
    EXPECT_FALSE(none.IsCompleted());
    TestSupport::Await(none);
    EXPECT_FALSE(_saves->DataChanged());
    EXPECT_GT(_saves->LastSave(), before);
}

TEST_F(GamerRoadTest, StarsStillFlyingWhenTheSceneGoesAreCountedAndLevelUpAtTheNextCreation) {
    Load();
    Earn(12);
    // At 0.6 seconds the launches have only been going for about 200 ms, so some of the 12 stars
    // are in the air and others have not started. Both kinds must be counted when the road is
    // destroyed.
    Seconds(0.6f);  // a few launched, none landed
    ASSERT_GT(Road()->PendingStars(), 0);
    Engine::Destroy(Road()->gameObject());
    StepFrames(1);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 12);
    // The saved 12 is above the first threshold of 10, so the new level manager steps up to level
    // 1 as it is created.
    Load();
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadLevelKey), 1);
}

TEST_F(GamerRoadTest, TheButtonsLevelTextShrinksFromLevelTen) {
    // Twelve thresholds keep levels 8 and 9 below the last one, level 11, so the button shows
    // ordinary numbers.
    Load("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]");
    // The label shows level + 1, so level 9 is the first with two digits and the smaller size.
    // Going back to 0 checks that the large size is restored.
    for (const auto& [level, size] : {std::pair{8, 72.0f}, std::pair{9, 45.0f}, std::pair{0, 72.0f}}) {
        Road()->set_Level(level);
        Road()->UpdateUI();
        EXPECT_EQ(Road()->gamerRoadButtonLevelText->text(), std::to_string(level + 1));
        EXPECT_FLOAT_EQ(Road()->gamerRoadButtonLevelText->fontSizeMax(), size);
    }
}

TEST_F(GamerRoadTest, StarsAreRaisedOnlyWhileTheGamerRoadButtonIsActive) {
    Load();
    Engine::GameObject* const button = Engine::GameObject::Find("Canvas/Button");
    button->SetActive(false);
    GamerRoadLevelManager::RaiseGainExp(2, glm::vec3(0));
    Seconds(2.5f);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 0);
    button->SetActive(true);
    // The same award and the same wait as before, now with the button active. That shows the
    // earlier 0 came from the inactive button and not from too short a wait.
    GamerRoadLevelManager::RaiseGainExp(2, glm::vec3(0));
    Seconds(2.5f);
    EXPECT_EQ(Saved(GamerRoadLevelManager::GamerRoadCoinCountKey), 2);
}

}  // namespace
}  // namespace RewardsTests
