/*
 * Checks how the UI system finds, shows, hides and refreshes screens in a tree of navigators, and
 * how it copies popups. A test lays out screen templates, hands them to the root navigator or to
 * one inside another screen, and then initialises the system, which makes the copies the tests
 * work with; the layout therefore has to come before Initialize(). The test screens write the
 * calls they receive into one shared journal, which shows who was called and in which order.
 * Errors and warnings are read from the memory logger or the engine log.
 */
#include "foundation/events_and_popups/popups/AbstractPopup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/ui/BaseScreen.h"
#include "ui_template/ui/IViewData.h"
#include "ui_template/ui/SwitchNavigator.h"
#include "ui_template/ui/UISystem.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplateScreensTests {
namespace {

using Lirra::UI::BaseScreen;
using Lirra::UI::IScreen;
using Lirra::UI::IViewData;
using Lirra::UI::SwitchNavigator;
using Lirra::UI::UISystem;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;

// One list serves all screens, because the screens under test are copies made by their navigators
// and a test cannot hand each of them a recorder. Being static, it outlives a test, so the fixture
// empties it before and after each one.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A screen that writes each show ("show:<name>:data" or ":none"), hide and refresh into the
// journal. Its Name is its class name unless the scene data gives another.
class TestScreen : public BaseScreen {
    ENGINE_COMPONENT("UITemplateScreensTests.TestScreen")

public:
    void Reflect(Engine::Fields& fields) override {
        BaseScreen::Reflect(fields);
        fields.Field("screenName", screenName);
    }
    // An empty screenName means that no name was given, and the class's default applies.
    std::string        Name() const override { return screenName.empty() ? DefaultName() : screenName; }
    Engine::Task<void> Show(IViewData* data) override {
        // The entry is written before the base class runs, so the journal gives the order in which
        // calls start, not the order in which they finish.
        Journal().push_back("show:" + Name() + (data != nullptr ? ":data" : ":none"));
        return BaseScreen::Show(data);
    }
    Engine::Task<void> Hide() override {
        Journal().push_back("hide:" + Name());
        return BaseScreen::Hide();
    }
    Engine::Task<void> Refresh(IViewData* data) override {
        Journal().push_back("refresh:" + Name());
        return BaseScreen::Refresh(data);
    }

    // Set on a template but read through Name() on the copy made from it, so the value has to
    // travel with the copy.
    std::string screenName;

protected:
    // Lets a subclass change its default name without repeating the journal code. One that leaves
    // it alone, such as DerivedScreen, is called "TestScreen" too.
    virtual std::string DefaultName() const { return "TestScreen"; }
};
ENGINE_REGISTER_COMPONENT(TestScreen);

// A second class with the same behaviour, so that the tests can tell a match by class from a match
// by name. It plays Settings in the standard tree.
class OtherScreen final : public TestScreen {
    ENGINE_COMPONENT("UITemplateScreensTests.OtherScreen")

protected:
    std::string DefaultName() const override { return "OtherScreen"; }
};
ENGINE_REGISTER_COMPONENT(OtherScreen);

// A subclass of TestScreen that even carries its name: it must not be found as a TestScreen.
class DerivedScreen final : public TestScreen {
    ENGINE_COMPONENT("UITemplateScreensTests.DerivedScreen")
};
ENGINE_REGISTER_COMPONENT(DerivedScreen);

// A component that can sit on an object but is no popup, for the case that InstantiatePopup has to
// refuse.
class NotAPopup final : public Engine::Behaviour {
    ENGINE_COMPONENT("UITemplateScreensTests.NotAPopup")
};
ENGINE_REGISTER_COMPONENT(NotAPopup);

// The least that makes a concrete popup: Open and Close finish at once, since the tests copy it
// but do not open it.
class PlainPopup final : public MetaKit::Tembu::UI::Popups::AbstractPopup<int> {
    ENGINE_COMPONENT("UITemplateScreensTests.PlainPopup")

public:
    Engine::Task<void> Open(bool) override { co_return; }
    Engine::Task<void> Close(bool, MetaKit::Tembu::UI::Popups::PopupCloseReason) override { co_return; }
};
ENGINE_REGISTER_COMPONENT(PlainPopup);

// Empty, because the tests ask only whether a screen was given data: a pointer that is not null
// turns ":none" into ":data".
struct TestData final : IViewData {};

// Screen templates live under an inactive holder, as a scene keeps them; the system's object holds
// a camera and, first, the root navigator.
class UISystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        // The holder is made inactive before a template is added to it, so no template is ever
        // active in the scene.
        _templates = Engine::GameObject::Create("Templates");
        _templates->SetActive(false);
        Engine::GameObject* const ui = Engine::GameObject::Create("UI");
        system = ui->AddComponent<UISystem>();
        // Created before the camera and before anything a test adds, so the navigator stays the
        // first child of the UI object.
        Engine::GameObject* const root = Engine::GameObject::Create("RootNavigator", ui->transform());
        rootNavigator = root->AddComponent<SwitchNavigator>();
        Engine::GameObject::Create("UICamera", ui->transform())->AddComponent<Engine::Camera>();
        logger = std::make_shared<MetaKit::MemoryLogger>();
        system->Setup(logger);
    }
    void TearDown() override {
        Journal().clear();
        EngineFixture::TearDown();
    }

    // Makes a template with the CanvasGroup that the visibility checks read. An empty name leaves
    // screenName empty, so the screen goes by its class default; just the object is then called
    // "Screen". The result has to be put in a navigator's list to take part.
    template <class S = TestScreen>
    S* Template(const std::string& screenName = "") {
        Engine::GameObject* const object =
            Engine::GameObject::Create(screenName.empty() ? "Screen" : screenName, _templates->transform());
        object->AddComponent<Engine::CanvasGroup>();
        S* const screen = object->AddComponent<S>();
        screen->screenName = screenName;
        return screen;
    }
    // Gives the screen template a navigator of its own, on a child object (or on `holder`).
    static SwitchNavigator* Inside(BaseScreen* screen, std::vector<BaseScreen*> templates,
                                   Engine::Transform* holder = nullptr) {
        Engine::GameObject* const object =
            Engine::GameObject::Create("Navigator", holder != nullptr ? holder : screen->transform());
        auto* const navigator = object->AddComponent<SwitchNavigator>();
        for (BaseScreen* const screenTemplate : templates) {
            navigator->_screenTemplates.emplace_back(screenTemplate);
        }
        // This link leads from a screen to the screens below it. When the navigator lives under
        // another holder, nothing else ties it to its screen.
        screen->childNavigator.Reset(navigator);
        return navigator;
    }
    // Adds to the root navigator's list, which must hold at least one screen when the system is
    // initialised.
    void Root(std::vector<BaseScreen*> templates) {
        for (BaseScreen* const screenTemplate : templates) {
            rootNavigator->_screenTemplates.emplace_back(screenTemplate);
        }
    }
    // For layouts that are expected to work; the test of a failing initialisation calls
    // InitializeAsync itself.
    void Initialize() {
        Engine::Task<void> init = system->InitializeAsync();
        TestSupport::Await(init);
        ASSERT_TRUE(system->IsInitialized());
    }
    // The standard tree: Home and Settings at the root; Audio and Account inside Settings; Deep
    // inside Account, three levels down.
    void BuildTree() {
        // Settings is an unnamed OtherScreen and Home an unnamed TestScreen, so they go by
        // "OtherScreen" and "TestScreen". The inner navigators are filled before Initialize()
        // makes the copies. The journal is cleared last, so that a test sees just the calls it
        // causes itself.
        TestScreen* const settings = Template<OtherScreen>();
        TestScreen* const account = Template("Account");
        Inside(settings, {Template("Audio"), account});
        Inside(account, {Template("Deep")});
        Root({Template(), settings});
        Initialize();
        Journal().clear();
    }
    // Awaits the show and returns the screen, or null when the lookup or the path to the screen
    // fails. Without arguments it asks for S under its default name and passes no data.
    template <class S>
    IScreen* Show(const std::string& name = "", IViewData* data = nullptr) {
        Engine::Task<IScreen*> show = system->ShowScreen<S>(name, data);
        return TestSupport::Await(show);
    }
    // Gives the names in registration order, the order the tests rely on when they index
    // ScreenPathInfos().
    std::vector<std::string> ScreenNames() const {
        std::vector<std::string> names;
        for (const UISystem::RegisteredScreen& entry : system->ScreenPathInfos()) {
            names.push_back(entry.Screen.Get()->Name());
        }
        return names;
    }

    // Both components belong to their game objects; the fixture merely points to them.
    UISystem*                              system = nullptr;
    SwitchNavigator*                       rootNavigator = nullptr;
    std::shared_ptr<MetaKit::MemoryLogger> logger;
    std::vector<std::string>               _shownNames;
    // Declared after _shownNames, so it is destroyed first and its handler cannot write to a list
    // that is gone.
    Engine::ScopedSignalConnection         _shown;

private:
    Engine::GameObject* _templates = nullptr;
};

TEST_F(UISystemTest, InitialisationRegistersEveryScreenDepthFirstHiddenWithItsPath) {
    BuildTree();

    // The screens below a screen follow it directly, before its next sibling: Settings has index
    // 1, Audio 2, Account 3, and Deep, which is inside Account, 4.
    EXPECT_THAT(ScreenNames(), ElementsAre("TestScreen", "OtherScreen", "Audio", "Account", "Deep"));
    const auto& entries = system->ScreenPathInfos();
    // A screen at the root has no parent list at all, rather than an empty one.
    EXPECT_EQ(entries[0].Path.ParentScreens, nullptr);
    EXPECT_EQ(entries[0].Path.ParentNavigator.Get(), rootNavigator);
    // The screens of one navigator share one list; Deep's leads from the root: Settings, Account.
    EXPECT_EQ(entries[2].Path.ParentScreens, entries[3].Path.ParentScreens);
    ASSERT_EQ(entries[4].Path.ParentScreens->size(), 2u);
    EXPECT_EQ((*entries[4].Path.ParentScreens)[0].Get(), entries[1].Screen.Get());
    EXPECT_EQ((*entries[4].Path.ParentScreens)[1].Get(), entries[3].Screen.Get());
    // Both values count: with alpha 0 alone, a hidden screen could not be seen but would still
    // catch the input meant for the one on display.
    for (const UISystem::RegisteredScreen& entry : entries) {
        const auto* const screen = dynamic_cast<BaseScreen*>(entry.Screen.Get());
        const auto* const group = screen->GetComponent<Engine::CanvasGroup>();
        EXPECT_EQ(group->alpha(), 0.0f) << screen->Name();
        EXPECT_FALSE(group->blocksRaycasts()) << screen->Name();
        EXPECT_EQ(entry.Path.ParentNavigator.Get()->CurrentActiveScreen(), nullptr);
    }
    // The copies are made under their navigators; the templates stay where they were.
    EXPECT_EQ(rootNavigator->transform()->childCount(), 2);
    EXPECT_NE(system->UiCamera(), nullptr);
    ASSERT_NE(system->Popups(), nullptr);

    // A second initialisation does nothing.
    Engine::Task<void> again = system->InitializeAsync();
    // If the screens were copied and registered a second time, the counts below would be 10 and 4
    // instead of 5 and 2.
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(system->ScreenPathInfos().size(), 5u);
    EXPECT_EQ(rootNavigator->transform()->childCount(), 2);
}

TEST_F(UISystemTest, AScreenIsFoundByItsExactClassAndItsNameTheShortClassNameByDefault) {
    // Takes the name that an unnamed TestScreen would have, so a lookup that went by name alone,
    // or that accepted subclasses, would return it.
    TestScreen* const derived = Template<DerivedScreen>("TestScreen");
    Root({Template<OtherScreen>(), derived, Template("Named")});
    Initialize();

    // Only the subclass carries the name "TestScreen": a TestScreen of that name does not exist.
    EXPECT_EQ(Show<TestScreen>(), nullptr);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Requested screen type TestScreen with name \"TestScreen\" doesn't exists"));
    EXPECT_EQ(Show<TestScreen>("Other"), nullptr);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Requested screen type TestScreen with name \"Other\" doesn't exists"));

    IScreen* const named = Show<TestScreen>("Named");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Name(), "Named");
    IScreen* const other = Show<OtherScreen>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Name(), "OtherScreen");
    EXPECT_EQ(system->GetScreen<OtherScreen>(), other);
    // The same screen is found once its exact class is asked for, so the earlier miss was due to
    // the class and not to a missing registration.
    EXPECT_EQ(system->GetScreen<DerivedScreen>("TestScreen")->Name(), "TestScreen");
    EXPECT_EQ(system->GetScreen<TestScreen>("Nope"), nullptr);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Requested screen type TestScreen with name \"Nope\" doesn't exists"));
}

TEST_F(UISystemTest, OfTwoEqualScreensTheOneRegisteredFirstDepthFirstIsAlwaysFound) {
    TestScreen* const holder = Template<OtherScreen>();
    Inside(holder, {Template("Twin")});
    Root({holder, Template("Twin")});
    Initialize();
    // Registration gives the holder index 0, the inner twin 1 and the outer twin 2, because the
    // holder's own screens come before its next sibling.
    const IScreen* const inner = system->ScreenPathInfos()[1].Screen.Get();
    const IScreen* const outer = system->ScreenPathInfos()[2].Screen.Get();
    ASSERT_NE(inner, outer);

    EXPECT_EQ(system->GetScreen<TestScreen>("Twin"), inner);
    // Shown twice to prove that the choice does not move on to the other twin once the first is
    // visible.
    EXPECT_EQ(Show<TestScreen>("Twin"), inner);
    EXPECT_EQ(Show<TestScreen>("Twin"), inner);
    EXPECT_TRUE(system->IsScreenActive<TestScreen>("Twin"));
    // The holder had to be shown to reach the inner twin. Had the outer one been chosen, "Twin"
    // would be current here.
    EXPECT_EQ(rootNavigator->CurrentActiveScreen()->Name(), "OtherScreen");
}

TEST_F(UISystemTest, AScreenThreeLevelsDownShowsItsHiddenAncestorsFirstWithoutData) {
    BuildTree();
    _shown = system->OnScreenShown.SubscribeScoped(
        [this](IScreen* screen) { _shownNames.push_back(screen->Name()); });
    // Something has to be current at the root first, so that the way to Deep includes hiding it.
    // Both records are then cleared to leave this first show out.
    ASSERT_NE(Show<TestScreen>(), nullptr);
    Journal().clear();
    _shownNames.clear();

    TestData       data;
    IScreen* const deep = Show<TestScreen>("Deep", &data);

    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->Name(), "Deep");
    // The way is walked from the root down: OtherScreen replaces TestScreen, then Account is
    // shown, then Deep. A parent is thus on display before the screen inside it.
    EXPECT_THAT(Journal(), ElementsAre("hide:TestScreen", "show:OtherScreen:none", "show:Account:none",
                                       "show:Deep:data"));
    // The event names the requested screen once and leaves out the two ancestors shown on the way.
    EXPECT_THAT(_shownNames, ElementsAre("Deep"));
    EXPECT_TRUE(system->IsScreenActive<TestScreen>("Deep"));
    const auto* const group = dynamic_cast<BaseScreen*>(deep)->GetComponent<Engine::CanvasGroup>();
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->blocksRaycasts());

    // Shown again: the ancestors are current, the screen only warns, and the event still comes.
    Journal().clear();
    EXPECT_EQ(Show<TestScreen>("Deep"), deep);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(logger->Contains(LogSeverity::Warning, "Screen Deep is already visible.."));
    EXPECT_THAT(_shownNames, ElementsAre("Deep", "Deep"));
}

TEST_F(UISystemTest, AScreenIsActiveOnlyWhileEveryScreenAboveItIsCurrent) {
    BuildTree();
    EXPECT_FALSE(system->IsScreenActive<TestScreen>("Deep"));
    // Showing TestScreen next switches the root navigator alone. Deep's own navigator would still
    // report it as current, so the answer has to come from the whole path.
    ASSERT_NE(Show<TestScreen>("Deep"), nullptr);
    ASSERT_NE(Show<TestScreen>(), nullptr);

    // Deep and Account are still current in their navigators, but Settings is hidden.
    EXPECT_FALSE(system->IsScreenActive<TestScreen>("Deep"));
    EXPECT_FALSE(system->IsScreenActive<TestScreen>("Account"));
    EXPECT_TRUE(system->IsScreenActive<TestScreen>());
    // A screen that does not exist counts as inactive, but asking for it also writes an error, so
    // this query is no silent test for existence.
    EXPECT_FALSE(system->IsScreenActive<TestScreen>("Nope"));
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Requested screen type TestScreen with name \"Nope\" doesn't exists"));
}

TEST_F(UISystemTest, RefreshReachesAHiddenScreenAndAMissingOneOnlyWritesTheError) {
    BuildTree();
    // Audio has not been shown in this test. The journal then holds the refresh and no show, so
    // refreshing makes neither the screen nor its ancestor visible.
    Engine::Task<void> refresh = system->RefreshScreen<TestScreen>("Audio", nullptr);
    TestSupport::Await(refresh);
    EXPECT_THAT(Journal(), ElementsAre("refresh:Audio"));

    // Audio exists, but as a TestScreen, so asking for it as an OtherScreen finds nothing. The
    // task still completes, and the log is where the miss can be seen.
    Engine::Task<void> missing = system->RefreshScreen<OtherScreen>("Audio", nullptr);
    TestSupport::Await(missing);
    EXPECT_THAT(Journal(), ElementsAre("refresh:Audio"));
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Requested screen type OtherScreen with name \"Audio\" doesn't exists"));
}

TEST_F(UISystemTest, AnAncestorThatIsGoneBreaksThePathOfTheScreensBelowIt) {
    // Settings' navigator lives beside the root navigator, so Deep outlives Settings.
    TestScreen* const         settings = Template<OtherScreen>();
    Engine::GameObject* const ui = system->gameObject();
    Inside(settings, {Template("Deep")}, ui->transform());
    Root({Template(), settings});
    Initialize();
    ASSERT_NE(Show<TestScreen>(), nullptr);
    auto* const settingsCopy = dynamic_cast<BaseScreen*>(system->ScreenPathInfos()[1].Screen.Get());
    // Destroyed at once rather than at the end of the frame, so the next call already meets the
    // gap. The registry was filled before: TestScreen is 0, Settings 1 and Deep 2.
    Engine::DestroyImmediate(settingsCopy->gameObject());
    Journal().clear();

    EXPECT_EQ(Show<TestScreen>("Deep"), nullptr);
    // TestScreen was current at the root, yet no hide is recorded for it: a broken path is noticed
    // before any screen is switched, so the visible one stays.
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Faulty screen path, (destroyed screen) with name \"Deep\" doesn't exists"));
    // Cleared so that the next match has to come from IsScreenActive and not from the failed show.
    logger->Clear();
    EXPECT_FALSE(system->IsScreenActive<TestScreen>("Deep"));
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "Faulty screen path"));
}

TEST_F(UISystemTest, ANavigatorWithoutScreensFailsTheInitialisationWhichTheKitReports) {
    // Root() is not called, so the root navigator's list is empty. The task is run to its end
    // first, and the fault is then read from the task itself.
    Engine::Task<void> init = system->InitializeAsync();
    TestSupport::StepUntilDone(init);
    ASSERT_TRUE(init.IsFaulted());
    EXPECT_FALSE(system->IsInitialized());
    try {
        init.Result();
        // Reached when Result() does not throw; without this line the test would pass although the
        // exception was missing.
        FAIL() << "the initialisation should have failed";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Navigator must have screens assigned to be initialized");
    }

    // A logger of its own, so that the single entry can be put down to InitializeFailedAsync. That
    // call reports the error and completes; it does not raise the exception again.
    MetaKit::MemoryLogger kitLogger;
    Engine::Task<void>    failed = system->InitializeFailedAsync(kitLogger, init.Exception());
    EXPECT_TRUE(failed.IsCompletedSuccessfully());
    ASSERT_EQ(kitLogger.Entries().size(), 1u);
    EXPECT_EQ(kitLogger.Entries()[0].severity, LogSeverity::Error);
    // Compares just the start: the fixed sentence, then the exception's type and message on the
    // next line. Further text may follow.
    EXPECT_THAT(
        kitLogger.Entries()[0].message,
        ::testing::StartsWith("UISystem initialization failed!\nArgumentException: Navigator must have "
                              "screens assigned to be initialized"));
}

TEST_F(UISystemTest, ANavigatorHidesItsCurrentScreenAndForgetsIt) {
    BuildTree();
    ASSERT_NE(Show<TestScreen>(), nullptr);
    Journal().clear();

    Engine::Task<void> hide = rootNavigator->HideScreen();
    TestSupport::Await(hide);

    EXPECT_THAT(Journal(), ElementsAre("hide:TestScreen"));
    EXPECT_EQ(rootNavigator->CurrentActiveScreen(), nullptr);
    EXPECT_FALSE(system->IsScreenActive<TestScreen>());
    // With no current screen there is nothing left to hide. The journal is not cleared in between,
    // so a second call to Hide() would show up as a second entry.
    Engine::Task<void> again = rootNavigator->HideScreen();
    TestSupport::Await(again);
    EXPECT_THAT(Journal(), ElementsAre("hide:TestScreen"));
}

TEST_F(UISystemTest, WithoutSetupTheSystemAndItsNavigatorsWriteToTheEngineLog) {
    // Takes away the logger given in SetUp(). This comes before BuildTree(), which initialises the
    // system and its navigators.
    system->Setup(nullptr);
    BuildTree();
    Engine::LogCapture log;

    ASSERT_NE(Show<TestScreen>(), nullptr);
    // The repeated show brings the warning, the unknown name after it the error, so both levels
    // are covered.
    ASSERT_NE(Show<TestScreen>(), nullptr);
    EXPECT_EQ(Show<TestScreen>("Nope"), nullptr);

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Screen TestScreen is already visible.."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Requested screen type TestScreen with name \"Nope\" doesn't exists"));
    // An empty list shows that nothing still writes to the logger from SetUp(), not even during
    // initialisation.
    EXPECT_TRUE(logger->Entries().empty());
}

TEST_F(UISystemTest, APopupCopyIsMadeUnderThePopupLayerAndOnlyFromAPopup) {
    Engine::GameObject* const layer = Engine::GameObject::Create("PopupsLayer", system->transform());
    // The system is not initialised in this test: copying a popup needs the layer, not the
    // registered screens.
    system->_popupsLayer.Reset(layer->AddComponent<Engine::RectTransform>());
    Engine::GameObject* const popupTemplate = Engine::GameObject::Create("Popup");
    auto* const               popup = popupTemplate->AddComponent<PlainPopup>();
    // Both components sit on the same object, so the refusal further down depends on the component
    // that is passed in, not on whether its object also carries a popup.
    auto* const               plain = popupTemplate->AddComponent<NotAPopup>();

    auto* const copy = system->InstantiatePopup(popup);
    ASSERT_NE(copy, nullptr);
    const auto* const component = dynamic_cast<PlainPopup*>(copy);
    ASSERT_NE(component, nullptr);
    // The template must stay apart from its copy, so that it can be used for further popups.
    EXPECT_NE(component, popup);
    EXPECT_EQ(component->transform()->parent(), layer->transform());

    try {
        system->InstantiatePopup(nullptr);
        FAIL() << "a missing popup should be refused";
    } catch (const Engine::ArgumentNullException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Popup cannot be null"));
    }
    try {
        system->InstantiatePopup(plain);
        FAIL() << "a component that is no popup should be refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Popup needs to be of type IPopup");
    }
}

}  // namespace
}  // namespace UITemplateScreensTests
