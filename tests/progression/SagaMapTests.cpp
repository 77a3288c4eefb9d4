/*
 * Drives the saga map from saved progress to what the player sees: which centres are open, what a
 * centre's card shows, when prestige is allowed, where the new-map popup leads and how reached
 * maps are counted. Most tests seed saved documents, load the scene, open the saga map and then
 * tap a city, in that order, because each step works on what the one before left. The new-map
 * popup has a scene of its own, and the reached-map test replaces the scene system instead of
 * opening any popup. Frame steps stand in for the waiting that checks and animations need.
 */
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/saga/NewMapPopUp.h"
#include "progression/saga/ReachedMaxMapData.h"
#include "progression/saga/SagaMapInfoBar.h"
#include "shop/hud/AnalyticButton.h"
#include "shop/hud/TextUpdate.h"
#include "tests/progression/SagaMapFixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::PrestigePopup;
using QuorVella::SagaMapCity;

// Turns a zero-based city index into a one-based map id: 0 gives "map01" and 6 gives "map07".
std::string MapId(size_t index) {
    return fmt::format("map{:02}", index + 1);
}

// Builds the whole lock text, markup included, since the label is compared as raw text. The level
// is fixed at 7, the level of the previous centre that opens the next one.
std::string Requirement(const std::string& lastMapName) {
    return "<color=\"lightblue\">Requirements:</color>\n" + lastMapName +
           " Level <color=\"yellow\">7</color>";
}

// ---- the saga map's centres ----

// What a city shows: closed, or open with a level, an icon and a line.
struct CityView {
    // A closed view leaves the three strings empty, and Shown returns the same for a closed city,
    // so the test can compare every field without a special case.
    bool        open = false;
    std::string level;
    std::string icon;  // "here", "upgrade" or "complete"
    std::string description;
};

struct StatusCase {
    const char*                    name;
    std::map<std::string, int32_t> stars;   // saved stars by map id; the others have none
    std::vector<CityView>          cities;  // maps 1 to 7
};

// GoogleTest finds this by argument type and prints the case name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const StatusCase& test, std::ostream* out) {
    *out << test.name;
}

const CityView Closed{};

class SagaMapStatusTest : public SagaMapFixture, public ::testing::WithParamInterface<StatusCase> {
protected:
    // Compares sprites by identity with the popup's own three icons, not by name. An unknown or
    // missing icon gives "none", which no case expects, so it fails the comparison.
    std::string IconName(const std::shared_ptr<Engine::Sprite>& sprite) const {
        if (sprite == _sagaMap->hereIcon) {
            return "here";
        }
        if (sprite == _sagaMap->upgradeIcon) {
            return "upgrade";
        }
        if (sprite == _sagaMap->completeIcon) {
            return "complete";
        }
        return "none";
    }

    // Stops at a closed city, so the info bar is read only where the centre is open.
    CityView Shown(const SagaMapCity& city) const {
        CityView view;
        view.open = city.IsOpen();
        if (!view.open) {
            return view;
        }
        const QuorVella::SagaMapInfoBar* const bar = city.infoBar.Get();
        view.level = bar->levelText.Get()->text();
        view.icon = IconName(bar->statusIcon.Get()->sprite());
        view.description = bar->description.Get()->text();
        return view;
    }
};

TEST_P(SagaMapStatusTest, ShowsEachCentreOpenOrClosedByTheSavedDocuments) {
    const StatusCase& test = GetParam();
    // Seeding comes before the load, so the saved documents are in place when the saga map opens.
    // Each call also moves the clock on, which keeps the seeded copy newer than the ones written
    // at start-up.
    for (const auto& [mapId, stars] : test.stars) {
        SeedMap(mapId, stars);
    }
    // A fatal assertion inside a helper ends only that helper. This wrapper ends the test as well,
    // which would otherwise go on with a null _sagaMap.
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());

    // Guards the loop, which indexes seven cities and seven expected views.
    ASSERT_EQ(_sagaMap->sagaMapCities.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(MapId(i));
        const SagaMapCity& city = City(i);
        const CityView&    expected = test.cities[i];
        const CityView     shown = Shown(city);
        EXPECT_EQ(shown.open, expected.open);
        EXPECT_EQ(shown.level, expected.level);
        EXPECT_EQ(shown.icon, expected.icon);
        EXPECT_EQ(shown.description, expected.description);
        // The button, the lock icon and the picture must all agree with the open state, so a city
        // that looks open but cannot be tapped fails here.
        EXPECT_EQ(city.button.Get()->interactable(), expected.open);
        EXPECT_EQ(city.button.Get()->gameObject()->name(), MapId(i) + "Select");
        EXPECT_EQ(city.LockIcon.Get()->activeSelf(), !expected.open);
        EXPECT_EQ(city.cityImage.Get()->sprite(), expected.open ? city.enabledCity : city.disabledCity);
        // The first centre has no centre before it, so its lock text is not checked. For the
        // others the index doubles as the number of the previous map: city index 1 is map02, and
        // value 1 names map01. The text is checked on open cities too.
        if (i > 0) {
            const std::string previous = QuorVella::SceneSystem::GetSceneNameFromMapsEnum(
                static_cast<QuorVella::SceneSystem::Maps>(i));
            EXPECT_EQ(city.lockText.Get()->text(), Requirement(previous));
        }
    }
}

// With no stars seeded, the loaded centre has its "You Are Here!" line but the upgrade icon. The
// cases that seed stars on map01 expect the "here" icon instead.
const CityView HereAtFirstLevel{true, "1", "upgrade", "You Are Here!"};

// The star counts sit on both sides of a level target: 66 stars give level 7 and open map02, while
// 65 give level 6 and do not. In the last case 420 stars give level 31 and "complete" on map02,
// and 419 give level 30 and "upgrade" on map03. Map03 is past level 7, so map04 is open at level
// 1, which in turn leaves map05 closed. The case names become part of the test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SagaMapStatusTest,
    ::testing::Values(
        StatusCase{"AFreshGameOpensTheFirstCentreOnly",
                   {},
                   {HereAtFirstLevel, Closed, Closed, Closed, Closed, Closed, Closed}},
        // Map 2 opens before it is visited; map 3 waits for map 2's own stars.
        StatusCase{"LevelSevenOpensTheNextCentreBeforeItIsVisited",
                   {{"map01", StarsForLevel7}},
                   {{true, "7", "here", "You Are Here!"},
                    {true, "1", "upgrade", "Summer Center"},
                    Closed,
                    Closed,
                    Closed,
                    Closed,
                    Closed}},
        StatusCase{"LevelSixOpensNothing",
                   {{"map01", StarsForLevel7 - 1}},
                   {{true, "6", "here", "You Are Here!"}, Closed, Closed, Closed, Closed, Closed, Closed}},
        StatusCase{"ACentreWithItsOwnStarsIsOpenWhateverTheOneBefore",
                   {{"map04", 12}},
                   {HereAtFirstLevel,
                    Closed,
                    Closed,
                    {true, "3", "upgrade", "Wild West Center"},
                    Closed,
                    Closed,
                    Closed}},
        // The last target reached: complete, except on the loaded centre.
        StatusCase{
            "TheLastTargetCompletesEveryCentreButTheLoadedOne",
            {{"map01", StarsForLastLevel}, {"map02", StarsForLastLevel}, {"map03", StarsForLastLevel - 1}},
            {{true, "31", "here", "You Are Here!"},
             {true, "31", "complete", "Summer Center"},
             {true, "30", "upgrade", "Cyber Center"},
             {true, "1", "upgrade", "Wild West Center"},
             Closed,
             Closed,
             Closed}}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// ---- the centre's card ----

struct GateCase {
    const char* name;
    int32_t     prestige;
    int32_t     stars;
    // Whether the prestige button can be pressed. The requirement text is empty exactly in the
    // cases where it can.
    bool        prestigeOn;
    std::string requirement;
    std::string level;  // the level text of the prestige level
};

void PrintTo(const GateCase& test, std::ostream* out) {
    *out << test.name;
}

class PrestigeGateTest : public SagaMapFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PrestigeGateTest, ThePrestigeButtonWaitsForTheLevelOfItsPrestige) {
    const GateCase& test = GetParam();
    // Only map02 is seeded. It is not the loaded map, so its stars and prestige are read from the
    // device copy, and map01 stays below the level that opens the next centre.
    SeedMap("map02", test.stars, test.prestige);
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    ASSERT_NO_FATAL_FAILURE(OpenCard("map02"));

    ASSERT_TRUE(_card->gameObject()->activeSelf());
    EXPECT_EQ(_card->SelectedMapId(), "map02");
    EXPECT_EQ(_card->PrestigeLevel(), test.prestige);
    EXPECT_EQ(_card->_mapName.Get()->text(), "Summer Center");
    EXPECT_EQ(_card->_prestigeButton.Get()->interactable(), test.prestigeOn);
    EXPECT_EQ(_card->_requirementText.Get()->text(), test.requirement);
    // The card has one level text for each prestige level and shows only the one whose index
    // equals the centre's prestige. At prestige 1, entry 1 is active and the others are hidden.
    for (size_t i = 0; i < _card->_levelText.size(); ++i) {
        const QuorVella::TextUpdate* const text = _card->_levelText[i].Get();
        EXPECT_EQ(text->gameObject()->activeSelf(), static_cast<int32_t>(i) == test.prestige) << i;
    }
    EXPECT_EQ(_card->_levelText.at(static_cast<size_t>(test.prestige)).Get()->Text(), test.level);
    // The card's buttons carry the id of the selected centre in their names. A later test taps
    // "map02PrestigeButton" by that name, so a change to the pattern affects both.
    EXPECT_EQ(_card->_prestigeButton.Get()->gameObject()->name(), "map02PrestigeButton");
    EXPECT_EQ(_card->_goButton.Get()->gameObject()->name(), "map02GoButton");
    // The city tapped and the card's buttons report their clicks: they are analytic buttons.
    EXPECT_NE(dynamic_cast<QuorVella::AnalyticButton*>(City(1).button.Get()), nullptr);
    EXPECT_NE(dynamic_cast<QuorVella::AnalyticButton*>(_card->_prestigeButton.Get()), nullptr);
    EXPECT_NE(dynamic_cast<QuorVella::AnalyticButton*>(_card->_goButton.Get()), nullptr);
}

// Each gate is tried one level below and at its limit: 104 stars are level 9 and 126 are level 10
// for prestige 0, then 246 are level 19 and 261 are level 20 for prestige 1. Prestige 2 is the
// top, so the button stays off at level 31 and at level 1 alike, with the same text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrestigeGateTest,
    ::testing::Values(
        GateCase{"NineAtPrestigeZero", 0, StarsForLevel9, false, "REACH LEVEL 10 TO UNLOCK", "9"},
        GateCase{"TenAtPrestigeZero", 0, StarsForLevel10, true, "", "10"},
        GateCase{"NineteenAtPrestigeOne", 1, StarsForLevel19, false, "REACH LEVEL 20 TO UNLOCK", "19"},
        GateCase{"TwentyAtPrestigeOne", 1, StarsForLevel20, true, "", "20"},
        GateCase{"PrestigeTwoAtTheTop", 2, StarsForLastLevel, false, "YOU REACHED MAX PRESTIGE", "31"},
        GateCase{"PrestigeTwoAtTheStart", 2, 0, false, "YOU REACHED MAX PRESTIGE", "1"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

class PrestigeCardTest : public SagaMapFixture {};

TEST_F(PrestigeCardTest, GoIsOffOnTheLoadedCentreOnly) {
    // Level 7 on map01 is what opens map02, so both cities can be tapped in this test.
    SeedMap("map01", StarsForLevel7);
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    ASSERT_NO_FATAL_FAILURE(OpenCard("map01"));
    EXPECT_FALSE(_card->_goButton.Get()->interactable());
    EXPECT_EQ(_card->_requirementText.Get()->text(), "REACH LEVEL 10 TO UNLOCK");
    _card->Hide();
    // One card serves all the centres, so this tap has to replace the map01 contents and turn the
    // go button back on.
    ASSERT_NO_FATAL_FAILURE(OpenCard("map02"));
    EXPECT_EQ(_card->SelectedMapId(), "map02");
    EXPECT_TRUE(_card->_goButton.Get()->interactable());
}

TEST_F(PrestigeCardTest, TheBarFillsToTheLevelAndPopsTheStarsItPasses) {
    SeedMap("map02", StarsForLevel15);
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    // Taps directly instead of through OpenCard, whose 150 frames would run past the opening state
    // checked next.
    ASSERT_TRUE(Tap("map02Select"));
    StepFrames(10);
    // The card opens faded, closed to input and with an empty bar.
    const Engine::Slider* const slider = _card->_levelSlider.Get();
    ASSERT_FLOAT_EQ(slider->maxValue(), 1.0f);
    EXPECT_FALSE(_card->canvasGroup.Get()->interactable());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    StepFrames(150);

    // The bar runs from 0 to 1, and level 15, from 190 stars, puts its target at 0.5. The slider
    // itself is compared with a tolerance because an animation brings it there.
    EXPECT_FLOAT_EQ(_card->CurrentSliderTarget(), 0.5f);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    EXPECT_TRUE(_card->canvasGroup.Get()->interactable());
    EXPECT_FLOAT_EQ(_card->canvasGroup.Get()->alpha(), 1.0f);
    EXPECT_NEAR(_card->background.Get()->localScale().x, 1.0f, 1e-4f);
    ASSERT_EQ(_card->stars.size(), 3u);
    // Half a bar passes the first of the three stars only. That star keeps its enlarged scale
    // after the pop, and the other two stay at 1.
    ASSERT_EQ(_card->TriggeredStars().size(), 1u);
    EXPECT_EQ(_card->TriggeredStars()[0].Get(), _card->stars[0].Get());
    EXPECT_NEAR(_card->stars[0].Get()->localScale().x, PrestigePopup::StarScale, 1e-3f);
    EXPECT_FLOAT_EQ(_card->stars[1].Get()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(_card->stars[2].Get()->localScale().x, 1.0f);
}

TEST_F(PrestigeCardTest, AnOfflineTapShowsTheCardWithTheContentsOfItsLastFill) {
    // The two centres are seeded to differ on the card: map02 at level 10 has the prestige button
    // on and no requirement, while map01 at level 7 would have it off with a text. Contents left
    // from the earlier fill can then be told from a new one.
    SeedMap("map01", StarsForLevel7);
    SeedMap("map02", StarsForLevel10);
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    ASSERT_NO_FATAL_FAILURE(OpenCard("map02"));
    _card->Hide();
    ASSERT_FALSE(_card->gameObject()->activeSelf());

    // The device loses its connection: the probe and the game backend both fail.
    Engine::Connectivity::SetOnline(false);
    _world->transport->SetOffline(true);
    ASSERT_NO_FATAL_FAILURE(OpenCard("map01"));
    EXPECT_TRUE(_card->gameObject()->activeSelf());
    // The tap was on map01, but the card still holds map02: without a connection it opens and is
    // not refilled.
    EXPECT_EQ(_card->SelectedMapId(), "map02");
    EXPECT_EQ(_card->_mapName.Get()->text(), "Summer Center");
    EXPECT_TRUE(_card->_prestigeButton.Get()->interactable());
    EXPECT_EQ(_card->_requirementText.Get()->text(), "");
    EXPECT_TRUE(_card->canvasGroup.Get()->interactable());  // its opening animation ran

    // Back online, the next tap fills the card again.
    _card->Hide();
    Engine::Connectivity::SetOnline(true);
    _world->transport->SetOffline(false);
    ASSERT_NO_FATAL_FAILURE(OpenCard("map01"));
    EXPECT_EQ(_card->SelectedMapId(), "map01");
    EXPECT_EQ(_card->_requirementText.Get()->text(), "REACH LEVEL 10 TO UNLOCK");
}

TEST_F(PrestigeCardTest, ThePrestigeButtonAsksToConfirmTheNextLevel) {
    // Prestige 1 with 261 stars is level 20, the gate for the next prestige, so the button can be
    // pressed. The confirmation must then aim at 1 + 1 = 2.
    SeedMap("map02", StarsForLevel20, 1);
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    ASSERT_NO_FATAL_FAILURE(OpenCard("map02"));
    // The card takes no input while it opens, so this tap relies on the frames OpenCard has
    // already run.
    ASSERT_TRUE(Tap("map02PrestigeButton"));
    StepFrames(1);
    QuorVella::PrestigeConfirmPopup* const confirm = _card->_prestigeConfirmPopup.Get();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->gameObject()->activeInHierarchy());
    EXPECT_EQ(confirm->SelectedMapId(), "map02");
    EXPECT_EQ(confirm->TargetPrestigeLevel(), 2);
}

TEST_F(PrestigeCardTest, TheCloseControlsHideTheirPopups) {
    ASSERT_NO_FATAL_FAILURE(LoadScene());
    ASSERT_NO_FATAL_FAILURE(OpenSagaMap());
    ASSERT_NO_FATAL_FAILURE(OpenCard("map01"));
    // Both popups have a child named CloseButton, so the full path picks the right one. The card
    // lies under the saga map and is closed first, while its parent is still shown.
    ASSERT_TRUE(Tap("GameplayCanvas/SagaMapPopup/PrestigePopup/Background/CloseButton"));
    StepFrames(1);
    EXPECT_FALSE(_card->gameObject()->activeSelf());
    ASSERT_TRUE(Tap("GameplayCanvas/SagaMapPopup/CloseButton"));
    StepFrames(1);
    EXPECT_FALSE(_sagaMap->gameObject()->activeSelf());
    // Hiding the saga map must also release its place in the queue, or it would still be the
    // active item.
    EXPECT_EQ(General::GameManager::Instance()->GetSystem<QuorVella::UIManager>()->ActiveUI(), nullptr);
}

// ---- the new-map popup ----

class NewMapPopUpTest : public SagaMapFixture {
protected:
    // The base set-up runs first because it routes the probe and adds the network check that the
    // continue button depends on. LoadScene is not called here, so _sagaMap and _card stay null
    // and the helpers that use them cannot be used in these tests.
    void SetUp() override {
        SagaMapFixture::SetUp();
        WriteContent("scenes/centre.json", R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
     {"name": "NewMapPopUp", "components": [{"type": "RectTransform"}, {"type": "NewMapPopUp", "fields": {
         "popupRoot": {"ref": "Canvas/NewMapPopUp"},
         "_newTag": {"ref": "Canvas/NewMapPopUp/New"},
         "_mapIcon": {"ref": "Canvas/NewMapPopUp/Icon", "component": "Image"},
         "_mapNameText": {"ref": "Canvas/NewMapPopUp/Name", "component": "TextLabel"},
         "_continueButton": {"ref": "Canvas/NewMapPopUp/Continue", "component": "Button"}}}],
      "children": [
         {"name": "New", "active": false, "components": [{"type": "RectTransform"}]},
         {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
         {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
         {"name": "Continue", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]})");
        Engine::SceneManager::LoadSceneNow("centre");
        StepFrames(1);
        _popup = Engine::FindObjectOfType<QuorVella::NewMapPopUp>();
        ASSERT_NE(_popup, nullptr);
    }

    QuorVella::NewMapPopUp* _popup = nullptr;
};

TEST_F(NewMapPopUpTest, ShowsTheCentreAndContinuesThereOnlyOnline) {
    const auto icon = Engine::Sprite::Create("icon", Engine::Rect{0, 0, 10, 10});
    // The id is turned into the centre's display name, and the last argument alone decides whether
    // the "new" tag shows. The second fill below turns the tag off again.
    _popup->SetPopupData("map03", icon, true);
    EXPECT_EQ(_popup->_mapNameText.Get()->text(), "Cyber Center");
    EXPECT_TRUE(_popup->_newTag.Get()->activeSelf());
    EXPECT_EQ(_popup->_mapIcon.Get()->sprite(), icon);
    _popup->SetPopupData("map03", icon, false);
    EXPECT_FALSE(_popup->_newTag.Get()->activeSelf());

    // Offline, the click must leave the player on map01. The 120 frames give a wrong map change
    // time to appear before the check.
    Engine::Connectivity::SetOnline(false);
    _popup->_continueButton.Get()->Click();
    StepFrames(120);
    EXPECT_EQ(_scenes->CurrentSceneId(), "map01");

    Engine::Connectivity::SetOnline(true);
    // Bound once, however often it is filled: one click is one map change.
    _popup->_continueButton.Get()->Click();
    StepFrames(120);
    EXPECT_EQ(_scenes->CurrentSceneId(), "map03");
    // The last map is the one just left, not the one arrived at.
    EXPECT_EQ(_scenes->LastMap(), "map01");
}

// ---- the maps reached ----

class ReachedMaxMapTest : public SagaMapFixture {
protected:
    // The player arrives on `mapId`: a new scene system on it, and the component created.
    void Arrive(const std::string& mapId) {
        const std::shared_ptr<MetaKit::SystemsContainer>& container =
            MetaKit::MetaKitCoordinator::Instance()->Container();
        // The old scene system is removed while _scenes still points to it, so the container never
        // holds two. The map id is stored before the new system initializes, since that is where
        // it takes its current scene from.
        container->Remove(_scenes.get());
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, mapId);
        _scenes = std::make_shared<QuorVella::SceneSystem>();
        _scenes->InitializeAsync().Forget();
        container->Add(_scenes);
        Engine::GameObject::Create("Arrival")->AddComponent<QuorVella::ReachedMaxMapData>();
    }

    // The default of -1 tells a count that was never written from a count of zero.
    int32_t Reached() const { return _saves->PlayerData()->GetInt("ReachedMaxMap", -1); }
};

TEST_F(ReachedMaxMapTest, EachMapCountsOnceOnThisDevice) {
    // The count rises only on the first arrival at a map, which a flag stored under the map's id
    // marks. Here map01 gives 1, map01 again stays at 1, map03 gives 2, map02 gives 3 and the
    // return to map03 adds nothing.
    Arrive("map01");
    EXPECT_EQ(Reached(), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("ReachedThisMapmap01"), 1);
    Arrive("map01");
    EXPECT_EQ(Reached(), 1);
    Arrive("map03");
    Arrive("map02");
    Arrive("map03");
    EXPECT_EQ(Reached(), 3);
}

}  // namespace
}  // namespace ProgressionTests
