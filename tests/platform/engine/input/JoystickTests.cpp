/*
 * Checks how joysticks turn pointer positions into a direction, a handle position and, for the
 * kinds that show it on a press, a background. MakeJoystick builds the canvas, area, background
 * and handle and runs one frame, so Start is over before a test uses the joystick. Tests then call
 * the pointer handlers with events from At, or SetInput, which skips the event system; the last
 * test instead sends touches through Input and the UI. The option cases share one parameterised
 * body.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/input/DynamicJoystick.h"
#include "platform/engine/input/FixedJoystick.h"
#include "platform/engine/input/FloatingJoystick.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Image.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A joystick covering the lower half of the screen, its 200-wide background (radius 100) at the
// screen's centre and a handle inside it.
class JoystickTest : public TestSupport::UIFixture {
protected:
    // T is the joystick component under test; it sits on the area, with the background as the
    // area's child and the handle as the background's.
    template <class T>
    T* MakeJoystick() {
        RectTransform* area = MakeImage("Joystick", MakeCanvas()->transform(), {0, 0}, {1080, 1920});
        // Alpha 0 makes the area invisible, yet it must still catch pointers: the touch test
        // presses 400 pixels below the centre, far outside the background.
        area->gameObject()->GetComponent<Image>()->set_color(Color(1, 1, 1, 0));
        RectTransform* background = MakeImage("Background", area->transform(), {0, 0}, {200, 200});
        RectTransform* handle = MakeImage("Handle", background->transform(), {0, 0}, {80, 80});
        T*             joystick = area->gameObject()->AddComponent<T>();
        // Both parts are handed over before the frame that runs Start, so Start already finds
        // them.
        joystick->set_background(background);
        joystick->set_handle(handle);
        StepFrames(1);  // Start
        return joystick;
    }

    // Fills in only the position, given in pixels from the screen's centre; the other event fields
    // keep their defaults.
    static PointerEventData At(glm::vec2 offset) {
        PointerEventData data;
        data.position = ScreenCenter(offset);
        return data;
    }
};

TEST_F(JoystickTest, DeflectionIsRelativeToTheRadiusAndAtMostOneLong) {
    auto* joystick = MakeJoystick<FixedJoystick>();
    // 50 pixels of a 100-pixel radius give 0.5, and the handle moves by the same 50 pixels.
    joystick->OnPointerDown(At({50, 0}));
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0);
    EXPECT_EQ(joystick->handle()->anchoredPosition(), glm::vec2(50, 0));

    // The offset is 500 pixels long, five radii, so it is cut to length one in the same direction:
    // (300, 400) / 500 = (0.6, 0.8). The handle stops at 0.6 x 100 = 60 pixels across.
    joystick->OnDrag(At({300, 400}));
    EXPECT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.8f, 1e-5f);
    EXPECT_NEAR(joystick->handle()->anchoredPosition().x, 60, 1e-3f);

    // The release position plays no part: direction and handle both return to zero although the
    // pointer is still far out.
    joystick->OnPointerUp(At({300, 400}));
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(joystick->handle()->anchoredPosition(), glm::vec2(0, 0));
}

// One row of the option table. The name becomes the suffix of the generated test, so it must be
// unique and made of letters and digits; snap is applied to both axes alike.
struct OptionCase {
    const char*           name;
    Joystick::AxisOptions axes;
    float                 deadZone;
    bool                  snap;
    glm::vec2             drag;  // pixels from the centre
    glm::vec2             expected;
};

class JoystickOptionTest : public JoystickTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(JoystickOptionTest, DeadZoneAxesAndSnapping) {
    const OptionCase& c = GetParam();
    auto*             joystick = MakeJoystick<FixedJoystick>();
    joystick->set_axisOptions(c.axes);
    joystick->set_DeadZone(c.deadZone);
    joystick->set_SnapX(c.snap);
    joystick->set_SnapY(c.snap);
    // Drags without a press first, which is enough for a fixed joystick because its background is
    // already in place.
    joystick->OnDrag(At(c.drag));
    EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-5f);
}

// With a radius of 100, {10, 10} has length 0.14 and falls inside the 0.2 dead zone, while {30, 0}
// gives 0.3 unchanged, not rescaled from the zone's edge. Snapping may exceed length one, as {1,
// 1} shows, and it looks at more than the sign: {5, 40} leans slightly right, yet x becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickOptionTest,
    ::testing::Values(
        OptionCase{"InsideDeadZone", Joystick::AxisOptions::Both, 0.2f, false, {10, 10}, {0, 0}},
        OptionCase{"PastDeadZone", Joystick::AxisOptions::Both, 0.2f, false, {30, 0}, {0.3f, 0}},
        OptionCase{"HorizontalOnly", Joystick::AxisOptions::Horizontal, 0, false, {30, 40}, {0.3f, 0}},
        OptionCase{"VerticalOnly", Joystick::AxisOptions::Vertical, 0, false, {30, 40}, {0, 0.4f}},
        OptionCase{"SnappedDiagonal", Joystick::AxisOptions::Both, 0, true, {30, 40}, {1, 1}},
        OptionCase{"SnappedNearlyUp", Joystick::AxisOptions::Both, 0, true, {5, 40}, {0, 1}}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, SetInputIsProcessedAsADragAndZeroReleases) {
    auto* joystick = MakeJoystick<FixedJoystick>();
    joystick->SetInput({0, 0.5f});
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.5f);
    // Input is in radii and is cut to length one just as a drag is: (3, 4) / 5 = (0.6, 0.8).
    joystick->SetInput({3, 4});
    EXPECT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);
    joystick->SetInput({0, 0});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
    // Deflects the stick again so that ResetInput has something to clear.
    joystick->SetInput({1, 0});
    joystick->ResetInput();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, DynamicBackgroundAppearsUnderThePressAndFollowsALongDrag) {
    auto* joystick = MakeJoystick<DynamicJoystick>();
    EXPECT_FALSE(joystick->background()->gameObject()->activeSelf());

    joystick->OnPointerDown(At({-300, -500}));
    EXPECT_TRUE(joystick->background()->gameObject()->activeSelf());
    EXPECT_EQ(joystick->background()->anchoredPosition(), glm::vec2(-300, -500));
    // The background is centred on the press, so the press itself causes no deflection.
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));

    // 300 pixels right is three radii: the background is pulled two radii along.
    joystick->OnDrag(At({0, -500}));
    EXPECT_EQ(joystick->background()->anchoredPosition(), glm::vec2(-100, -500));
    // Seen from the moved background, the pointer is 100 pixels to the right, which is one full
    // radius.
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1);

    joystick->OnPointerUp(At({0, -500}));
    EXPECT_FALSE(joystick->background()->gameObject()->activeSelf());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, TouchesDriveTheJoystickThroughTheUI) {
    auto* joystick = MakeJoystick<FloatingJoystick>();
    Input::SimulateTouchBegin(0, ScreenCenter({0, -400}));
    StepFrames(1);
    EXPECT_TRUE(joystick->background()->gameObject()->activeSelf());
    Input::SimulateTouchMove(0, ScreenCenter({0, -350}));  // past the drag threshold
    StepFrames(1);
    // Measured from where the finger landed, not from the screen's centre: 50 pixels up is half
    // the radius.
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.5f);
    Input::SimulateTouchEnd(0);
    StepFrames(1);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(joystick->background()->gameObject()->activeSelf());
}

}  // namespace
