/*
 * Checks how the main menu's bottom bar follows the page being shown, using the sample scene that
 * the base fixture starts. Tests show screens through the UI system or click tabs by name, step
 * frames so the tweens advance, then read tab states, widths and the highlight box. The helpers
 * look the bar up again on each call. A derived fixture removes one tab between the scene's
 * loading and its start to test a bar that doesn't match its pages.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/tween/Tweens.h"
#include "tests/support/TaskSupport.h"
#include "tests/ui_template/SampleSceneFixture.h"
#include "ui_template/main_menu/BottomBarButton.h"
#include "ui_template/main_menu/HomeScreen.h"
#include "ui_template/main_menu/MainMenuButtomBar.h"
#include "ui_template/main_menu/MainMenuScreen.h"
#include "ui_template/sample/SampleListScreen.h"
#include "ui_template/sample/SampleSettingsScreen.h"
#include "ui_template/ui/AbstractNavigator.h"
#include "ui_template/ui/UISystem.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplateMainMenuTests {
namespace {

using Lirra::UI::IScreen;
using Lirra::UI::Template::BottomBarButton;
using Lirra::UI::Template::MainMenuButtomBar;
using Lirra::UI::Template::MainMenuScreen;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;

// The sample's main menu: Home, Challenges and List pages with one tab each.
class MainMenuTest : public UITemplateTests::SampleSceneFixture {
protected:
    MainMenuButtomBar* Bar() const {
        // Null when the UI system holds no main menu; the other helpers dereference the bar
        // unchecked, so they need the menu to exist.
        auto* const menu = dynamic_cast<MainMenuScreen*>(Sample()->uiSystem->GetScreen<MainMenuScreen>());
        return menu != nullptr ? menu->_buttomBar.Get() : nullptr;
    }
    BottomBarButton* TabOf(int index) const {
        return Bar()->_bottomBarButtons[static_cast<size_t>(index)].Get();
    }
    std::string Selected() const {
        const BottomBarButton* const tab = Bar()->CurrentActiveButton();
        return tab != nullptr ? tab->Label() : "none";
    }
    static float Width(const BottomBarButton* tab) {
        // The width asked of the layout, which is what the tab's switch animates, not the width of
        // its rect.
        return tab->GetComponent<Engine::LayoutElement>()->preferredWidth();
    }
    Engine::RectTransform* Highlight() const { return Bar()->_highlightBox.Get(); }
    template <class S>
    void Show() {
        // Bypasses the tabs, so a test can show a page that is already selected or a screen that
        // has no tab.
        Engine::Task<IScreen*> show = Sample()->uiSystem->ShowScreen<S>(nullptr);
        TestSupport::Await(show);
    }
};

TEST_F(MainMenuTest, TheFirstHomePageSelectsTheFirstTabWhichFixesNoOffset) {
    EXPECT_TRUE(Bar()->IsInitialized());
    EXPECT_EQ(Selected(), "Home");
    EXPECT_TRUE(TabOf(0)->Active());
    // 1.4 has no exact float form, so this comparison tolerates rounding.
    EXPECT_FLOAT_EQ(Width(TabOf(0)), 420.0f);  // 300 widened 1.4 times
    EXPECT_EQ(Bar()->ButtonOffset(), 0.0f);
    // The highlight took the first tab's width and place.
    EXPECT_EQ(Highlight()->rect().width, 300.0f);
    EXPECT_EQ(Highlight()->anchoredPosition().x, -360.0f);
}

TEST_F(MainMenuTest, ShowingTheSelectedPageAgainShakesTheHighlightAndChangesNothingElse) {
    // Rules out a tween left over from opening the menu, so the one seen below must come from the
    // second show.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(Highlight()->transform()));
    Show<Lirra::UI::Template::HomeScreen>();
    EXPECT_TRUE(Tweening::Tweens::IsTweening(Highlight()->transform()));
    EXPECT_EQ(Selected(), "Home");
    EXPECT_TRUE(TabOf(0)->Active());
    EXPECT_FALSE(TabOf(1)->Active());
}

TEST_F(MainMenuTest, TheSelectedTabIgnoresClicksAndAnotherShowsItsPage) {
    // The click does reach the tab; the unchanged list of shown screens proves that it was
    // ignored.
    EXPECT_TRUE(Engine::UIInput::Click("HomeTab"));
    StepFrames(5);
    EXPECT_THAT(Sample()->ScreensShown(), ElementsAre("HomeScreen"));

    Tap("ChallengesTab");
    // At 60 frames a second this is 0.5 s, enough for the 0.25 s width change to end.
    StepFrames(30);
    EXPECT_THAT(Sample()->ScreensShown(), ElementsAre("HomeScreen", "ChallengesScreen"));
    EXPECT_EQ(Selected(), "Challenges");
    EXPECT_FALSE(TabOf(0)->Active());
    EXPECT_FLOAT_EQ(Width(TabOf(0)), 300.0f);
    EXPECT_FLOAT_EQ(Highlight()->anchoredPosition().x, 0.0f);
}

TEST_F(MainMenuTest, AScreenOutsideTheMenuLeavesTheBarAlone) {
    Show<Lirra::UI::Sample::SampleSettingsScreen>();
    StepFrames(30);
    EXPECT_EQ(Selected(), "Home");
    EXPECT_TRUE(TabOf(0)->Active());
    // The menu's hide hid its page too.
    auto* const menu = dynamic_cast<MainMenuScreen*>(Sample()->uiSystem->GetScreen<MainMenuScreen>());
    EXPECT_EQ(menu->ChildNavigator()->CurrentActiveScreen(), nullptr);
}

TEST_F(MainMenuTest, ATabSwitchedOffDuringItsSwitchOnAnimatesBackFromWhereItStood) {
    EXPECT_TRUE(Engine::UIInput::Click("ChallengesTab"));
    StepFrames(6);  // 0.1 s into the 0.25 s of widening
    EXPECT_TRUE(Engine::UIInput::Click("HomeTab"));
    // Read before another frame runs, so this is the width at the moment of switching off.
    const float stood = Width(TabOf(1));
    EXPECT_GT(stood, 300.0f);
    EXPECT_LT(stood, 420.0f);
    EXPECT_FALSE(TabOf(1)->Active());
    StepFrames(1);
    // Already narrower after one frame, so the tab did not finish widening or jump back to 420
    // first.
    EXPECT_LT(Width(TabOf(1)), stood);
    StepFrames(30);
    EXPECT_FLOAT_EQ(Width(TabOf(1)), 300.0f);
    EXPECT_EQ(Selected(), "Home");
}

// The scene's menu with a tab too few for its pages.
class MainMenuShortBarTest : public MainMenuTest {
protected:
    // Once the scene is built, before its starter runs.
    void BeforeStart() override {
        // The labels keep their three entries while the tabs drop to two, which gives the counts
        // in the expected error.
        _loaded = Engine::SceneManager::sceneLoaded.SubscribeScoped([](Engine::Scene, Engine::LoadSceneMode) {
            for (MainMenuButtomBar* const bar : Engine::FindObjectsOfType<MainMenuButtomBar>(true)) {
                bar->_bottomBarButtons.pop_back();
            }
        });
    }

    // Kept as a member because the subscription has to outlive BeforeStart and last until the
    // scene loads.
    Engine::ScopedSignalConnection _loaded;
};

TEST_F(MainMenuShortBarTest, APageWithoutATabLeavesTheBarUntouched) {
    EXPECT_EQ(logger->Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "has 2 tabs and 3 labels for 3 pages"));
    // The third page, at index 2, is the one whose tab was removed.
    Show<Lirra::UI::Sample::SampleListScreen>();
    StepFrames(30);
    EXPECT_EQ(Selected(), "Home");
    // Still the single error from startup: showing the page adds none.
    EXPECT_EQ(logger->Count(LogSeverity::Error), 1u);
}

}  // namespace
}  // namespace UITemplateMainMenuTests
