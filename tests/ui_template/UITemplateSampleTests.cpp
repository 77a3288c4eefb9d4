/*
 * Plays the sample scene from the outside: tests tap buttons by name, step frames, and then read
 * the screens and popup results the sample has recorded. Around that walk they check that the UI
 * system is the one held by the kit container, that it leaves the container when destroyed, and
 * that messages go to the fixture's `logger` and not to the engine's log. The steps of a walk
 * depend on each other, since a button can be tapped only while its screen shows and no popup
 * covers it.
 */
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/EngineFixture.h"
#include "tests/ui_template/SampleSceneFixture.h"
#include "ui_template/main_menu/HomeScreen.h"
#include "ui_template/main_menu/MainMenuScreen.h"
#include "ui_template/popups/ChangeUsernamePopup.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/LoadingPopup.h"
#include "ui_template/sample/SampleAccountScreen.h"
#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/ui/UISystem.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplateSampleTests {
namespace {

using Lirra::UI::UISystem;
using Lirra::UI::Sample::UITemplateSample;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;
using UITemplateSampleTest = UITemplateTests::SampleSceneFixture;
using UITemplateTests::KitContainer;

TEST_F(UITemplateSampleTest, TheSampleRegistersTheSystemWithTheKitAndShowsTheHomeScreen) {
    UISystem* const system = Sample()->uiSystem.Get();
    // Comparing addresses proves that the container holds the scene's own instance and not a
    // second system.
    EXPECT_EQ(KitContainer()->GetSystem<UISystem>().get(), system);
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_THAT(Sample()->ScreensShown(), ElementsAre("HomeScreen"));
    EXPECT_TRUE(system->IsScreenActive<Lirra::UI::Template::HomeScreen>());
    // The system writes through the coordinator's logger.
    Engine::Task<Lirra::UI::IScreen*> again =
        system->ShowScreen<Lirra::UI::Template::MainMenuScreen>(nullptr);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(logger->Contains(LogSeverity::Warning, "Screen MainMenuScreen is already visible.."));
    // A hidden screen's controls take no tap.
    EXPECT_FALSE(Engine::UIInput::Click("SettingsHomeButton"));
}

TEST_F(UITemplateSampleTest, ItsButtonsWalkTheScreensAndAnswerThePopups) {
    Tap("HomeAccountButton");
    EXPECT_TRUE(Sample()->uiSystem->IsScreenActive<Lirra::UI::Sample::SampleAccountScreen>());
    // Back to the home screen first, because the message button belongs to it and a hidden
    // screen's controls take no tap.
    Tap("SettingsHomeButton");
    Tap("HomeMessageButton");
    // While the message box is open it covers the screen's controls.
    EXPECT_FALSE(Engine::UIInput::Click("HomeSettingsButton"));
    Tap("MessageAction1Button");
    // The message box destroyed itself on close, as its data asks.
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>(), nullptr);

    Tap("HomeAccountButton");
    Tap("AccountRenameButton");
    auto* const rename = Engine::FindObjectOfType<Lirra::UI::Template::ChangeUsernamePopup>();
    // An ASSERT, because the pointer is dereferenced right below.
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->_inputField->text(), "Player");
    // The field is activated before the typing, and typed text is appended: "Player" and " Two"
    // give "Player Two".
    rename->_inputField->ActivateInputField();
    rename->_inputField->Type(" Two");
    Tap("RenameSubmitButton");
    EXPECT_EQ(Sample()->Username(), "Player Two");
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::ChangeUsernamePopup>(), nullptr);

    Tap("AccountLoadingButton");
    auto* const loading = Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>();
    ASSERT_NE(loading, nullptr);
    // For 20 frames to cover 0.5 s, a frame must last at least 25 ms; with a shorter step the
    // alpha would be read in the middle of the fade.
    StepFrames(20);  // 0.3 s of delay and 0.2 s of fade have passed by now
    EXPECT_EQ(loading->_canvasGroup->alpha(), 1.0f);
    // The popup is destroyed during these frames, so `loading` must not be used after them.
    StepFrames(60);
    EXPECT_EQ(Engine::FindObjectOfType<Lirra::UI::Template::LoadingPopup>(), nullptr);

    // Popups do not count as screens, so opening three of them adds nothing to this list.
    EXPECT_THAT(Sample()->ScreensShown(),
                ElementsAre("HomeScreen", "SampleAccountScreen", "HomeScreen", "SampleAccountScreen"));
    // Results come in closing order; the loading popup, which no button answers, adds none.
    EXPECT_THAT(Sample()->PopupResults(), ElementsAre("Action1", "Submit"));
}

TEST_F(UITemplateSampleTest, ThePopupsWriteThroughTheCoordinatorsLogger) {
    // The capture begins before the popup is made, so anything sent to the engine's log would be
    // seen.
    Engine::LogCapture log;
    auto* const        copy = dynamic_cast<Lirra::UI::Template::GeneralPopup*>(
        Sample()->uiSystem->InstantiatePopup(Sample()->generalPopup.Get()));
    ASSERT_NE(copy, nullptr);
    // Null data is passed on purpose: it is what makes the popup write an error.
    copy->Initialize(nullptr);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "Can't have null data passed to the GeneralPopup"));
    EXPECT_FALSE(log.Contains("Can't have null data"));
}

TEST_F(UITemplateSampleTest, ADestroyedSystemLeavesTheContainerBeforeItGoes) {
    UISystem* const system = Sample()->uiSystem.Get();
    // The object goes within this call, so the container can be checked without stepping a frame.
    // `system` is dangling from here on.
    Engine::DestroyImmediate(system->gameObject());
    EXPECT_EQ(KitContainer()->GetSystem<UISystem>(), nullptr);
    // Shutting down afterwards shows that the container no longer has to deal with the destroyed
    // system: it completes at once and logs no error.
    Engine::Task<void> shutdown = KitContainer()->ShutdownAsync();
    EXPECT_TRUE(shutdown.IsCompletedSuccessfully());
    EXPECT_EQ(logger->Count(LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace UITemplateSampleTests
