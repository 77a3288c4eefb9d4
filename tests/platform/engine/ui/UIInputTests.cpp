/*
 * Checks how pointer input finds its way to UI controls, both through UIInput::Click, which looks
 * a control up by name or path, and through simulated touches that are handled as frames are
 * stepped. The fixture's buttons append their names to a shared list when clicked, so a test can
 * tell which controls reacted and in what order. The blocking cases share one parameterised test
 * that compares the reported failure text, and the raycast tests look at the front of the hit list
 * to see what is on top.
 */
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UIInput.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Records the pointer events that reach its object.
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
    ENGINE_COMPONENT("PointerRecorder")
public:
    // Kept in order of arrival, so a test can check the sequence as well as the set of events.
    std::vector<std::string> events;
    void                     OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void                     OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void                     OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
};
ENGINE_REGISTER_COMPONENT(PointerRecorder);

class UIInputTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
    }

    // Adds a 100 x 100 image button whose listener records its name. The name is captured by value
    // because the listener outlives this call; the fixture is captured by pointer, so it must
    // still exist whenever the button is clicked.
    Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 position = {0, 0}) {
        Button* button = MakeImage(name, parent, position)->gameObject()->AddComponent<Button>();
        button->onClick().AddListener([this, name] { clicked.push_back(name); });
        return button;
    }

    Canvas*                  canvas = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UIInputTest, ClickFindsTheControlByNameOrPathAndDeliversATap) {
    // Shop sits 300 pixels above the centre, clear of Close, so neither 100 x 100 image covers the
    // other. Popup is a bare rectangle with no image and so offers nothing for a pointer to hit.
    MakeButton("Shop", canvas->transform(), {0, 300});
    Button* close = MakeButton("Close", MakeRect("Popup", canvas->transform())->transform());
    // Sits on the same object as the Button, so one tap has to reach both the recorder and the
    // button's own listener.
    auto*   recorder = close->gameObject()->AddComponent<PointerRecorder>();

    EXPECT_TRUE(UIInput::Click("Shop"));
    EXPECT_TRUE(UIInput::Click("Canvas/Popup/Close"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Shop", "Close"}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"down", "up", "click"}));

    std::string failure;
    // The failure text is compared whole here; the parameterised test below looks for a fragment.
    EXPECT_FALSE(UIInput::Click("Missing", &failure));
    EXPECT_EQ(failure, "no active object named 'Missing'");
}

// One way to make a button unclickable. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores. The block member is a plain function pointer,
// so the lambdas given for it cannot capture anything; they reach the rest of the scene through
// the button.
struct BlockCase {
    const char* name;
    void (*block)(Button* button);
    const char* reason;
};

class UIInputBlockTest : public UIInputTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UIInputBlockTest, ClickRespectsWhatAPointerWouldRespect) {
    // The button gets a parent of its own so that the group cases can put a CanvasGroup on an
    // ancestor instead of on the button.
    Button* button = MakeButton("Buy", MakeRect("Panel", canvas->transform())->transform());
    GetParam().block(button);
    std::string failure;
    EXPECT_FALSE(UIInput::Click("Buy", &failure));
    EXPECT_TRUE(clicked.empty());
    // The reason is only part of the message, so it is searched for, and the whole message is
    // printed if it is absent.
    EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
}

// The cases fall into three kinds by their message: the control refuses input, no graphic of it
// can be hit, or nothing enabled handles the click. A CanvasGroup can cause either of the first
// two, depending on which of its flags is cleared.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIInputBlockTest,
    ::testing::Values(
        BlockCase{"NotInteractable", [](Button* b) { b->set_interactable(false); }, "is not interactable"},
        BlockCase{"GroupNotInteractable",
                  [](Button* b) {
                      b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->set_interactable(
                          false);
                  },
                  "is not interactable"},
        BlockCase{"GroupNotBlockingRaycasts",
                  [](Button* b) {
                      b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->set_blocksRaycasts(
                          false);
                  },
                  "no graphic a pointer can hit"},
        BlockCase{"RaycastTargetOff", [](Button* b) { b->GetComponent<Image>()->set_raycastTarget(false); },
                  "no graphic a pointer can hit"},
        BlockCase{"CanvasDisabled", [](Button* b) { b->GetComponentInParent<Canvas>()->set_enabled(false); },
                  "no graphic a pointer can hit"},
        BlockCase{"ButtonDisabled", [](Button* b) { b->set_enabled(false); },
                  "has no enabled click handler"}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(UIInputTest, AGraphicDrawnAboveBlocksTheControlUntilTheControlIsLiftedAboveIt) {
    // Both buttons are made before the panel, as siblings of it, which is what puts them
    // underneath.
    Button* hud = MakeButton("DailyTasks", canvas->transform(), {200, -600});
    MakeButton("Settings", canvas->transform(), {-200, -600});
    // A full-screen dimming panel drawn after the HUD (later in the hierarchy).
    RectTransform* panel = MakeImage("TutorialPanel", canvas->transform(), {0, 0}, {1080, 1920});
    auto*          group = panel->gameObject()->AddComponent<CanvasGroup>();

    std::string failure;
    EXPECT_FALSE(UIInput::Click("DailyTasks", &failure));
    EXPECT_EQ(failure, "'Canvas/DailyTasks' is covered by 'Canvas/TutorialPanel'");

    // Lifted into the panel, keeping its place on screen, the button is drawn above the dimming.
    hud->transform()->SetParent(panel->transform(), true);
    EXPECT_TRUE(UIInput::Click("DailyTasks"));
    // Settings was not moved, so the panel still covers it.
    EXPECT_FALSE(UIInput::Click("Settings"));

    // A panel that lets touches pass blocks nothing.
    group->set_blocksRaycasts(false);
    // DailyTasks is now a child of this group and loses its raycasts with it, as in the
    // GroupNotBlockingRaycasts case, so Settings is the control to try here.
    EXPECT_TRUE(UIInput::Click("Settings"));
    EXPECT_EQ(clicked, (std::vector<std::string>{"DailyTasks", "Settings"}));
}

TEST_F(UIInputTest, HigherSortingOrderIsOnTopAndOverlayIsAboveCameraCanvases) {
    MakeButton("Under", canvas->transform());
    Canvas* popups = MakeCanvas("Popups");
    MakeImage("Backdrop", popups->transform(), {0, 0}, {1080, 1920});

    // Both canvases still have the same sorting order, and the one made later is hit first.
    EXPECT_EQ(UIInput::RaycastAll(ScreenCenter()).front().gameObject->name(), "Backdrop");
    canvas->set_sortingOrder(5);
    EXPECT_EQ(UIInput::RaycastAll(ScreenCenter()).front().gameObject->name(), "Under");
    // The sorting order is still 5, yet the overlay canvas wins: the render mode is compared
    // before the order.
    canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(UIInput::RaycastAll(ScreenCenter()).front().gameObject->name(), "Backdrop");
    // RaycastAll reports covered graphics too, not just the front one.
    EXPECT_EQ(UIInput::RaycastAll(ScreenCenter()).size(), 2u);
    // Near the screen's corner only the full-screen backdrop is hit; the button spans 490 to 590
    // across and 910 to 1010 up.
    EXPECT_TRUE(UIInput::RaycastAll({5, 5}).size() == 1);
}

TEST_F(UIInputTest, TouchesPressAndClickTheControlUnderThem) {
    Toggle* toggle = MakeImage("Sound", canvas->transform())->gameObject()->AddComponent<Toggle>();
    Button* button = MakeButton("Play", canvas->transform(), {0, -300});

    Input::SimulateTap(ScreenCenter());
    // A simulated tap spans two frames: the press shows after the first, the release and the click
    // after the second. The toggle starts on, so one click turns it off.
    StepFrames(1);
    EXPECT_TRUE(toggle->IsPressed());
    StepFrames(1);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->IsPressed());

    // Released elsewhere: no click.
    Input::SimulateTouchBegin(0, ScreenCenter({0, -300}));
    // The touch ends over empty space, since the toggle is at the centre and the button 300 below
    // it. Begin, move and end are issued before any frame runs, so several frames follow to take
    // them in.
    Input::SimulateTouchMove(0, ScreenCenter({0, 300}));
    Input::SimulateTouchEnd(0);
    StepFrames(3);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(button->IsPressed());

    Input::SimulateTap(ScreenCenter({0, -300}));
    StepFrames(2);
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(UIInputTest, DraggingAScrollViewScrollsItAndAPressThatBecomesADragDoesNotClick) {
    RectTransform* view = MakeImage("List", canvas->transform(), {0, 0}, {600, 800});
    auto*          scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view->transform(), {0, 0}, {600, 2000});
    // Pivot and anchors all go to the top edge, after which a zero anchoredPosition lines up the
    // tops of content and view. The anchors coincide, so the size stays 600 x 2000.
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    content->set_anchoredPosition({0, 0});
    scroll->set_content(content);
    scroll->set_horizontal(false);
    // With inertia off the content stays where the drag left it, so the final position can be
    // compared exactly.
    scroll->set_inertia(false);
    MakeButton("Row", content->transform(), {0, -300});

    // Press on the row's button (inside the view), then drag up.
    const glm::vec2 row = ScreenCenter({0, 400 - 300});
    Input::SimulateTouchBegin(0, row);
    StepFrames(1);
    Input::SimulateTouchMove(0, row + glm::vec2(0, 5));  // below the drag threshold
    StepFrames(1);
    EXPECT_FALSE(scroll->isDragging());
    Input::SimulateTouchMove(0, row + glm::vec2(0, 200));  // the drag begins here
    StepFrames(1);
    EXPECT_TRUE(scroll->isDragging());
    // The drag began at an offset of 200, so this move scrolls by 350 - 200 = 150. That is well
    // within the hidden height of 2000 - 800 = 1200, so no end of the content interferes.
    Input::SimulateTouchMove(0, row + glm::vec2(0, 350));
    StepFrames(1);
    Input::SimulateTouchEnd(0);
    StepFrames(1);

    EXPECT_FALSE(scroll->isDragging());
    // The content follows the pointer from where the drag began, as the engine's does.
    EXPECT_NEAR(content->anchoredPosition().y, 150, 1e-3f);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
