/*
 * Tests the general, change-username and loading popups, mostly through the popup manager and in
 * the order Initialize, OpenAsync, InteractAsync, CloseAsync. The helpers build each popup's
 * objects in code and fill in its references. Initialize sets the content and the closed look, a
 * click completes the waiting InteractAsync, and a close ends a wait that got no answer. Some
 * tests leave out Initialize or its data to pin down what is logged and what becomes of the popup.
 * A popup that may be destroyed on closing is watched through an Engine::Ref.
 */
#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/popups/ChangeUsernamePopup.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/LoadingPopup.h"
#include "ui_template/popups/LoadingRotatingIconAnimation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplatePopupsTests {
namespace {

using Lirra::UI::Template::ChangeUsernamePopup;
using Lirra::UI::Template::GeneralPopup;
using Lirra::UI::Template::LoadingPopup;
using Lirra::UI::Template::LoadingRotatingIconAnimation;
using MetaKit::Tembu::UI::Popups::PopupCloseReason;
using Interaction = GeneralPopup::InteractionType;
using Size = GeneralPopup::GeneralPopupSize;

// Gives the object a RectTransform and leaves it as created; callers that need a size or a
// position set it themselves.
Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* const object = Engine::GameObject::Create(name, parent->transform());
    object->AddComponent<Engine::RectTransform>();
    return object;
}

// The label starts as "template text", so a test can tell a label the popup never wrote from one
// it has set.
Engine::Button* ButtonWithLabel(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* const object = Child(parent, name);
    object->AddComponent<Engine::Image>();
    auto* const button = object->AddComponent<Engine::Button>();
    Child(object, "Label")->AddComponent<Engine::TextLabel>()->set_text("template text");
    return button;
}

class TemplatePopupTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        logger = std::make_shared<MetaKit::MemoryLogger>();
        // A new manager for each test, so no popup counts as open from the test before.
        popups = std::make_unique<MetaKit::Tembu::UI::Popups::Popups>(logger);
    }
    void TearDown() override {
        // The manager goes first, while the game objects of popups it may still hold exist.
        popups.reset();
        EngineFixture::TearDown();
    }

    // A message box laid out as the sample scene lays it out: a backdrop that is also the
    // backdrop-close control, and a panel with a header bar, a body, an icon and three buttons.
    GeneralPopup* MakeGeneralPopup() {
        // Each call builds another box and points action1, action2, close and backdropClose at its
        // buttons. After a second call they no longer belong to the first popup.
        Engine::GameObject* const root = Engine::GameObject::Create("GeneralPopup");
        root->AddComponent<Engine::RectTransform>();
        auto* const               popup = root->AddComponent<GeneralPopup>();
        Engine::GameObject* const backdrop = Child(root, "Backdrop");
        popup->_backdrop.Reset(backdrop->AddComponent<Engine::CanvasGroup>());
        backdrop->AddComponent<Engine::Image>();
        backdropClose = backdrop->AddComponent<Engine::Button>();
        Engine::GameObject* const content = Child(root, "Content");
        popup->_content.Reset(content->GetComponent<Engine::RectTransform>());
        // A size and a position off the centre, so that both the resizing and the centring done by
        // Initialize can be seen.
        content->GetComponent<Engine::RectTransform>()->set_sizeDelta({100, 100});
        content->GetComponent<Engine::RectTransform>()->set_anchoredPosition({30, -40});
        popup->_headerText.Reset(
            Child(Child(content, "HeaderBar"), "Header")->AddComponent<Engine::TextLabel>());
        popup->_informationText.Reset(Child(content, "Information")->AddComponent<Engine::TextLabel>());
        popup->_icon.Reset(Child(content, "Icon")->AddComponent<Engine::Image>());
        // Marks an icon that was never replaced, which is how the test of a missing icon
        // recognises it.
        popup->_icon->set_sprite(startSprite);
        action1 = ButtonWithLabel(content, "Action1Button");
        action2 = ButtonWithLabel(content, "Action2Button");
        close = ButtonWithLabel(content, "CloseButton");
        popup->_buttons = {{Interaction::Action1, action1},
                           {Interaction::Action2, action2},
                           {Interaction::Close, close},
                           {Interaction::BackDropClose, backdropClose}};
        // Large has no entry; the sizing test relies on that.
        popup->_popupSizes = {{Size::Small, {300, 200}}, {Size::Medium, {500, 400}}};
        popup->_iconsList = {{"Info", infoSprite}, {"Warning", warningSprite}};
        return popup;
    }

    // The defaults give a full box: two actions, an exit, an icon, the medium size and destruction
    // on close. The header and body are fixed, so a test that needs them empty builds its
    // PopupData itself.
    static GeneralPopup::PopupData Data(std::string action1Text = "Yes", std::string action2Text = "No",
                                        bool hasExit = true, std::string icon = "Info",
                                        Size size = Size::Medium, bool destroyOnClose = true) {
        return GeneralPopup::PopupData("Header", "Body", std::move(action1Text), std::move(action2Text),
                                       hasExit, std::move(icon), size, destroyOnClose);
    }

    // Needs a button with a label below it, which the backdrop does not have. The true argument
    // takes in inactive objects, since labels of hidden buttons are read too.
    static std::string LabelOf(const Engine::Button* button) {
        return button->GetComponentInChildren<Engine::TextLabel>(true)->text();
    }
    // Asks for the object's own flag, so the answer does not depend on whether its parents are
    // active.
    static bool Shown(const Engine::Component* component) { return component->gameObject()->activeSelf(); }

    // Returns once the manager's task has ended. A test that looks at the frames in between calls
    // OpenAsync itself and steps them.
    template <class T>
    void Open(MetaKit::Tembu::UI::Popups::IPopup<T>* popup, bool animate = false) {
        Engine::Task<void> open = popups->OpenAsync(popup, animate);
        TestSupport::Await(open);
    }
    // The popup may be destroyed by this, so a test that asks about it afterwards takes a Ref
    // before the call.
    template <class T>
    void Close(MetaKit::Tembu::UI::Popups::IPopup<T>* popup, bool animate = false) {
        Engine::Task<void> closing = popups->CloseAsync(popup, animate, PopupCloseReason::CompletedNormally);
        TestSupport::Await(closing);
    }

    std::shared_ptr<MetaKit::MemoryLogger>              logger;
    std::unique_ptr<MetaKit::Tembu::UI::Popups::Popups> popups;
    // Member initialisers run in the constructor, before SetUp, so the sprites exist by the time
    // MakeGeneralPopup hands them out.
    std::shared_ptr<Engine::Sprite> startSprite = Engine::Sprite::Create("start", Engine::Rect(0, 0, 10, 10));
    std::shared_ptr<Engine::Sprite> infoSprite = Engine::Sprite::Create("info", Engine::Rect(0, 0, 10, 10));
    std::shared_ptr<Engine::Sprite> warningSprite =
        Engine::Sprite::Create("warning", Engine::Rect(0, 0, 10, 10));
    Engine::Button* action1 = nullptr;
    Engine::Button* action2 = nullptr;
    Engine::Button* close = nullptr;
    Engine::Button* backdropClose = nullptr;
};

// The first three fields go into the popup's data, and the last two say which action buttons must
// then be visible. The close button needs no field, as it follows hasExit.
struct ButtonsCase {
    std::string action1Text;
    std::string action2Text;
    bool        hasExit;
    bool        action1Shown;
    bool        action2Shown;
};

TEST_F(TemplatePopupTest, TheGeneralPopupShowsTheButtonsItsDataNames) {
    // Each action button depends on its own text alone: with "" and "No" the first is hidden and
    // the second shown, whatever hasExit says.
    const std::vector<ButtonsCase> cases = {
        {"Yes", "No", true, true, true},
        {"Yes", "", false, true, false},
        {"", "", true, false, false},
        {"", "No", false, false, true},
    };
    for (const ButtonsCase& c : cases) {
        SCOPED_TRACE(c.action1Text + "/" + c.action2Text + (c.hasExit ? "/exit" : "/no exit"));
        GeneralPopup* const           popup = MakeGeneralPopup();
        const GeneralPopup::PopupData data = Data(c.action1Text, c.action2Text, c.hasExit);
        popup->Initialize(&data);

        EXPECT_EQ(Shown(action1), c.action1Shown);
        EXPECT_EQ(Shown(action2), c.action2Shown);
        // The label of a hidden button is left alone, so it still reads "template text".
        EXPECT_EQ(LabelOf(action1), c.action1Shown ? c.action1Text : "template text");
        EXPECT_EQ(LabelOf(action2), c.action2Shown ? c.action2Text : "template text");
        EXPECT_EQ(Shown(close), c.hasExit);
        // The backdrop stays; it reacts to touches only with an exit.
        EXPECT_TRUE(Shown(backdropClose));
        EXPECT_EQ(backdropClose->interactable(), c.hasExit);
    }
}

TEST_F(TemplatePopupTest, EachControlOfTheGeneralPopupSelectsItsInteraction) {
    const std::vector<std::pair<bool, Interaction>> cases = {{true, Interaction::Action1},
                                                             {true, Interaction::Action2},
                                                             {true, Interaction::Close},
                                                             {true, Interaction::BackDropClose}};
    for (const auto& [hasExit, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(expected));
        GeneralPopup* const           popup = MakeGeneralPopup();
        const GeneralPopup::PopupData data = Data("Yes", "No", hasExit);
        popup->Initialize(&data);
        Open(popup);
        // The wait has to begin before the click, since the click answers the wait that is
        // pending.
        Engine::Task<Interaction> choice = popups->InteractAsync(popup);
        Engine::Button* const     controls[] = {action1, action2, close, backdropClose};
        // The enum's value is the index, so the array must list the controls in the order of
        // Interaction, from Action1 to BackDropClose.
        controls[static_cast<int>(expected)]->Click();
        // No frame is stepped in between: the click itself must complete the task.
        ASSERT_TRUE(choice.IsCompleted());
        EXPECT_EQ(choice.Result(), expected);
        // Closed before the next round opens its own popup. The data asks for destruction on
        // close, so this one goes with it.
        Close(popup);
    }

    // Without an exit the backdrop takes no touch: the wait goes on until a real answer.
    GeneralPopup* const           popup = MakeGeneralPopup();
    const GeneralPopup::PopupData data = Data("Yes", "No", false);
    popup->Initialize(&data);
    Open(popup);
    Engine::Task<Interaction> choice = popups->InteractAsync(popup);
    // hasExit was false, so the backdrop is not interactable and its click must not reach the
    // waiting task.
    backdropClose->Click();
    EXPECT_FALSE(choice.IsCompleted());
    action2->Click();
    ASSERT_TRUE(choice.IsCompleted());
    EXPECT_EQ(choice.Result(), Interaction::Action2);
}

TEST_F(TemplatePopupTest, TheGeneralPopupSizesCentresAndFillsItsBody) {
    GeneralPopup* const           popup = MakeGeneralPopup();
    const GeneralPopup::PopupData medium = Data();
    popup->Initialize(&medium);
    EXPECT_EQ(popup->_content->sizeDelta(), glm::vec2(500, 400));
    EXPECT_EQ(popup->_content->anchoredPosition(), glm::vec2(0, 0));
    // Initialize already puts the popup into its closed look, with scale 0 and alpha 0, so that
    // opening has somewhere to start from.
    EXPECT_EQ(popup->_content->transform()->localScale(), glm::vec3(0));
    EXPECT_EQ(popup->_backdrop->alpha(), 0.0f);
    EXPECT_EQ(popup->_headerText->text(), "Header");
    // The bar is the parent of the header text. It is checked here because an empty header hides
    // the bar and not just the text.
    EXPECT_TRUE(popup->_headerText->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(popup->_informationText->text(), "Body");
    EXPECT_EQ(popup->_icon->sprite(), infoSprite);

    // A size without an entry keeps the panel's size and still centres it; empty texts hide
    // their parts, the header's whole bar.
    GeneralPopup* const           other = MakeGeneralPopup();
    const GeneralPopup::PopupData large("", "", "Ok", "", false, "", Size::Large, true);
    other->Initialize(&large);
    EXPECT_EQ(other->_content->sizeDelta(), glm::vec2(100, 100));
    EXPECT_EQ(other->_content->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_FALSE(other->_headerText->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(other->_informationText.Get()));
    EXPECT_FALSE(Shown(other->_icon.Get()));
}

TEST_F(TemplatePopupTest, TheIconIsFoundIgnoringCaseAndAMissingOneIsAnError) {
    // Declared before Initialize is called, so that the messages logged from there on are
    // captured.
    Engine::LogCapture  log;
    GeneralPopup* const popup = MakeGeneralPopup();
    // "WARNING" has to find the "Warning" entry of the icon list.
    const auto          upper = Data("Yes", "No", true, "WARNING");
    popup->Initialize(&upper);
    EXPECT_EQ(popup->_icon->sprite(), warningSprite);

    GeneralPopup* const missing = MakeGeneralPopup();
    const auto          star = Data("Yes", "No", true, "Star");
    missing->Initialize(&star);
    // A name that is not in the list leaves the sprite from the set-up in place, and the icon
    // stays visible. Only an empty name hides it.
    EXPECT_EQ(missing->_icon->sprite(), startSprite);
    EXPECT_TRUE(Shown(missing->_icon.Get()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Couldn't find icon: Star in the IconsList"));
    // It still opens and answers.
    Open(missing);
    EXPECT_EQ(missing->_backdrop->alpha(), 1.0f);
}

TEST_F(TemplatePopupTest, AGeneralPopupWithoutDataStaysUninitialisedAndItsCloseDestroysIt) {
    Engine::LogCapture  log;
    GeneralPopup* const popup = MakeGeneralPopup();
    popup->Initialize(nullptr);
    EXPECT_FALSE(popup->IsInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can't have null data passed to the GeneralPopup"));

    // A value that is neither 0 nor 1, so a write from the opening would show, whichever end of
    // the fade it set.
    popup->_backdrop->set_alpha(0.5f);
    Open(popup);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[General Popup] was not initialized"));
    EXPECT_EQ(popup->_backdrop->alpha(), 0.5f);
    // Taken before the close, as the popup pointer may not be used once the object is destroyed.
    const Engine::Ref<GeneralPopup> ref(popup);
    Close(popup);
    // One frame lets the destruction take effect.
    StepFrames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(TemplatePopupTest, AnimatedOpenAndCloseRunTheSharedPanelSequence) {
    GeneralPopup* const           popup = MakeGeneralPopup();
    // The last argument, false, keeps the popup after its close, which is why its alpha and scale
    // can still be read at the end.
    const GeneralPopup::PopupData data = Data("Yes", "No", true, "Info", Size::Small, false);
    popup->Initialize(&data);

    Engine::Task<void> open = popups->OpenAsync(popup, true);
    StepFrames(3);
    // 0.05 s in: the backdrop is half faded in and the panel has not begun to grow.
    EXPECT_FALSE(open.IsCompleted());
    EXPECT_GT(popup->_backdrop->alpha(), 0.0f);
    EXPECT_LT(popup->_backdrop->alpha(), 1.0f);
    EXPECT_LT(popup->_content->transform()->localScale().x, 0.01f);
    // Ten frames in all, about 0.17 s, must be enough for both the fade and the growth.
    StepFrames(7);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(popup->_backdrop->alpha(), 1.0f);
    EXPECT_EQ(popup->_content->transform()->localScale(), glm::vec3(1));

    Engine::Task<void> closing = popups->CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
    // The close gets the same ten frames to bring scale and alpha back to 0.
    StepFrames(10);
    EXPECT_TRUE(closing.IsCompletedSuccessfully());
    EXPECT_EQ(popup->_backdrop->alpha(), 0.0f);
    EXPECT_EQ(popup->_content->transform()->localScale(), glm::vec3(0));
    // Its data keeps it: the caller gets rid of it.
    const Engine::Ref<GeneralPopup> ref(popup);
    StepFrames(1);
    EXPECT_NE(ref.Get(), nullptr);
}

TEST_F(TemplatePopupTest, TheChangeNamePopupAnswersWithTheTextAsTyped) {
    Engine::GameObject* const root = Engine::GameObject::Create("ChangeUsernamePopup");
    auto* const               popup = root->AddComponent<ChangeUsernamePopup>();
    Engine::GameObject* const backdrop = Child(root, "Backdrop");
    popup->_backdrop.Reset(backdrop->AddComponent<Engine::CanvasGroup>());
    // The popup's parts are the same as in the general one, a backdrop to fade and a panel of
    // content, with an input field added.
    Engine::GameObject* const content = Child(root, "Content");
    popup->_content.Reset(content->GetComponent<Engine::RectTransform>());
    popup->_inputField.Reset(Child(content, "Name")->AddComponent<Engine::InputField>());
    Engine::Button* const submit = ButtonWithLabel(content, "Submit");
    Engine::Button* const closeButton = ButtonWithLabel(content, "Close");
    popup->_statelessButtons = {{ChangeUsernamePopup::InteractionType::Submit, submit},
                                {ChangeUsernamePopup::InteractionType::Close, closeButton}};

    // Opened before Initialize: only the warning.
    Engine::LogCapture log;
    popup->_backdrop->set_alpha(0.25f);
    // Animation is asked for, yet the alpha has to stay at 0.25: without Initialize the opening
    // must not touch the look.
    Open(popup, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Changeusername Popup] was not initialized"));
    EXPECT_EQ(popup->_backdrop->alpha(), 0.25f);
    // This close leaves the popup alive, since the same object is initialised and opened again
    // below.
    Close(popup);

    popup->Initialize("Player");
    EXPECT_EQ(popup->_inputField->text(), "Player");
    Open(popup);
    popup->_inputField->ActivateInputField();
    // Typing adds to the end of the text. "Player" and two spaces must come back as "Player  ",
    // with nothing trimmed.
    popup->_inputField->Type("  ");
    Engine::Task<std::optional<ChangeUsernamePopup::Interaction>> submitted = popups->InteractAsync(popup);
    submit->Click();
    ASSERT_TRUE(submitted.IsCompleted());
    ASSERT_TRUE(submitted.Result().has_value());
    EXPECT_EQ(submitted.Result()->CurrentInteraction, ChangeUsernamePopup::InteractionType::Submit);
    EXPECT_EQ(submitted.Result()->NewUsername, "Player  ");

    // The same open popup can be asked again, and each InteractAsync takes one click. Close brings
    // the text along too, so a caller has to look at CurrentInteraction before it uses
    // NewUsername.
    popup->_inputField->Type("One");
    Engine::Task<std::optional<ChangeUsernamePopup::Interaction>> closed = popups->InteractAsync(popup);
    closeButton->Click();
    ASSERT_TRUE(closed.Result().has_value());
    EXPECT_EQ(closed.Result()->CurrentInteraction, ChangeUsernamePopup::InteractionType::Close);
    EXPECT_EQ(closed.Result()->NewUsername, "Player  One");

    // A wait that the close ends reads as no answer, not as an empty name submitted.
    Engine::Task<std::optional<ChangeUsernamePopup::Interaction>> unanswered = popups->InteractAsync(popup);
    // No button is clicked, so it is the close that has to complete the pending task; otherwise
    // its caller would wait for ever.
    Close(popup);
    ASSERT_TRUE(unanswered.IsCompleted());
    EXPECT_FALSE(unanswered.Result().has_value());
}

// Adds a builder for the loading popup to the base fixture's logger, manager and open and close
// helpers.
class LoadingPopupTest : public TemplatePopupTest {
protected:
    // Gives each of the two contents its own spinning icon, so a test can check that only the one
    // in use turns. The canvas group on the root covers both.
    LoadingPopup* MakeLoadingPopup() {
        Engine::GameObject* const root = Engine::GameObject::Create("LoadingPopup");
        auto* const               popup = root->AddComponent<LoadingPopup>();
        popup->_canvasGroup.Reset(root->AddComponent<Engine::CanvasGroup>());
        Engine::GameObject* const transparent = Child(root, "Transparent");
        Engine::GameObject* const opaque = Child(root, "Opaque");
        popup->_transparentLoadingContent.Reset(transparent);
        popup->_opaqueLoadingContent.Reset(opaque);
        transparentIcon = Spinner(transparent);
        opaqueIcon = Spinner(opaque);
        return popup;
    }
    // The animation sits on the content and turns the icon below it. The icon's transform is
    // returned because the tween has that as its target, so IsTweening must be asked about it. One
    // turn takes 1 s.
    static Engine::Transform* Spinner(Engine::GameObject* content) {
        Engine::GameObject* const icon = Child(content, "Icon");
        auto* const               animation = content->AddComponent<LoadingRotatingIconAnimation>();
        animation->_loadingIcon.Reset(icon->GetComponent<Engine::RectTransform>());
        animation->_convolutionDuration = 1.0f;
        return icon->transform();
    }

    Engine::Transform* transparentIcon = nullptr;
    Engine::Transform* opaqueIcon = nullptr;
};

TEST_F(LoadingPopupTest, WithoutADelayTheContentFadesInRightAfterOpening) {
    LoadingPopup* const popup = MakeLoadingPopup();
    // The first argument picks the transparent content over the opaque one, and the second is the
    // delay in milliseconds.
    popup->Initialize(true, 0);
    EXPECT_TRUE(popup->_transparentLoadingContent->activeSelf());
    EXPECT_FALSE(popup->_opaqueLoadingContent->activeSelf());
    EXPECT_EQ(popup->_canvasGroup->alpha(), 0.0f);

    Open(popup, true);
    // 13 frames are about 0.22 s, by which time the fade must be over.
    StepFrames(13);
    EXPECT_EQ(popup->_canvasGroup->alpha(), 1.0f);
    // Only the shown content's icon turns, backwards past 360 degrees and for ever.
    EXPECT_TRUE(Tweening::Tweens::IsTweening(transparentIcon));
    EXPECT_FALSE(Tweening::Tweens::IsTweening(opaqueIcon));

    const Engine::Ref<LoadingPopup> ref(popup);
    Engine::Task<void> closing = popups->CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
    // Asked before any frame is stepped: the icon stops within the call to CloseAsync, not at the
    // end of the fade.
    EXPECT_FALSE(Tweening::Tweens::IsTweening(transparentIcon));
    StepFrames(14);
    EXPECT_TRUE(closing.IsCompletedSuccessfully());
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LoadingPopupTest, AClosedDuringItsDelayNeverShowsItsContent) {
    LoadingPopup* const popup = MakeLoadingPopup();
    // The opaque content is switched on at once, although it stays unseen: the delay holds back
    // the alpha, not the choice of content.
    popup->Initialize(false, 500);
    EXPECT_TRUE(popup->_opaqueLoadingContent->activeSelf());
    Open(popup, true);
    StepFrames(12);  // 200 ms

    const Engine::Ref<LoadingPopup> ref(popup);
    Engine::Task<void> closing = popups->CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
    // Looks at every frame up to the destruction, so even a short flash of the content would fail.
    // The Ref is checked before each use of the popup, and the limit of 60 frames, 1 s, ends the
    // loop if the popup never goes.
    for (int frame = 0; frame < 60 && ref.Get() != nullptr; ++frame) {
        EXPECT_EQ(popup->_canvasGroup->alpha(), 0.0f);
        StepFrames(1);
    }
    EXPECT_TRUE(closing.IsCompletedSuccessfully());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(opaqueIcon));
    StepFrames(30);  // past the 500 ms: nothing wakes up
}

TEST_F(LoadingPopupTest, OpenedBeforeInitialiseTheAddOnCatchesTheErrorAndClosesIt) {
    LoadingPopup* const             popup = MakeLoadingPopup();
    const Engine::Ref<LoadingPopup> ref(popup);
    // OpenAsync is called without Initialize. The task must still end well: the error goes to the
    // manager's logger and does not reach the caller.
    Engine::Task<void>              open = popups->OpenAsync(popup, true);
    StepFrames(20);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "[Loading Popup] must be initialized first."));
    EXPECT_EQ(ref.Get(), nullptr);
    // The popup must be gone from the manager as well as from the scene, or it would still count
    // as open.
    EXPECT_FALSE(popups->AnyOpen());
}

TEST_F(LoadingPopupTest, TheIconTurnsBackwardsAndStopsWhereItStands) {
    LoadingPopup* const popup = MakeLoadingPopup();
    auto* const animation = popup->_transparentLoadingContent->GetComponent<LoadingRotatingIconAnimation>();
    // Drives the animation without a popup. Show has to complete once the turning has begun, as
    // the turning itself has no end to wait for.
    TestSupport::Await(animation->Show());
    StepFrames(30);  // half a turn, eased in and out: about -180 degrees
    const float halfway = transparentIcon->localEulerAngles().z;
    // An angle may read as -180 or as 180. Adding 360 and taking the remainder gives 180 for both:
    // -180 becomes 180, and 180 becomes 540 and then 180. The 10 degrees allow for the easing
    // around the half.
    EXPECT_NEAR(std::fmod(halfway + 360.0f, 360.0f), 180.0f, 10.0f);
    StepFrames(45);  // into the second turn: it loops
    // 75 frames are 1.25 s, so an animation of a single 1 s turn would have ended by now.
    EXPECT_TRUE(Tweening::Tweens::IsTweening(transparentIcon));

    TestSupport::Await(animation->Hide());
    // Read right after Hide, so the comparison below shows that the icon neither turns on nor
    // springs back to its start.
    const float stopped = transparentIcon->localEulerAngles().z;
    StepFrames(10);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(transparentIcon));
    EXPECT_EQ(transparentIcon->localEulerAngles().z, stopped);
}

}  // namespace
}  // namespace UITemplatePopupsTests
