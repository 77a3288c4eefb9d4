/*
 * Feeds simulated touches, taps, keys and mouse input to Input and checks what each later frame
 * reports. Every test follows the same path: a Simulate call queues input, StepFrames lets the
 * engine take it in, and the getters are read, so the number of frames between feeding and
 * checking is part of what is tested. The last test follows taps further, past Input to a canvas
 * button or to a collider in the world, where WorldTapTarget counts them.
 */
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/ui/Button.h"
#include "tests/platform/engine/ui/UIFixture.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Counts the world pointer events that reach its object.
class WorldTapTarget : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
    ENGINE_COMPONENT("WorldTapTarget")
public:
    int  downs = 0;
    int  clicks = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
ENGINE_REGISTER_COMPONENT(WorldTapTarget);

class InputTest : public TestSupport::UIFixture {};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
    Input::SimulateTouchBegin(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // fed input shows in the next frame
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes an index into the current touches, not a finger id: finger 3 sits at index 0
    // because it is the only one.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves fed before one frame merge into a single Moved touch. Its delta runs from the
    // position of the last frame to the newest one, (130, 190) - (100, 200) = (30, -10), while
    // rawPosition stays where the finger first landed.
    Input::SimulateTouchMove(3, {110, 200});
    Input::SimulateTouchMove(3, {130, 190});
    StepFrames(1);
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, glm::vec2(130, 190));
    EXPECT_EQ(moved.deltaPosition, glm::vec2(30, -10));
    EXPECT_EQ(moved.rawPosition, glm::vec2(100, 200));
    // The stationary frame counts too: two steps of 1/60 s have passed since the touch last
    // changed.
    EXPECT_NEAR(moved.deltaTime, 2.0f / 60, 1e-4f);

    Input::SimulateTouchEnd(3);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // An ended touch is reported for exactly one frame; after that its index is out of range.
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST_F(InputTest, TwoFingersAndAQuickTapKeepTheirOwnPhases) {
    Input::SimulateTouchBegin(0, {10, 10});
    Input::SimulateTap({500, 500});  // takes finger 1, the lowest free id
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The tap queued its begin and end together, yet they show in successive frames, so its Ended
    // arrives in the same frame as the other finger's Canceled.
    Input::SimulateTouchCancel(0);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysGoDownStayHeldAndComeUpOnSeparateFrames) {
    Input::SimulateKeyPress(KeyCode::Space);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    // A press holds the key for one frame only; the release shows in the next without a further
    // Simulate call.
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    Input::SimulateKeyDown(KeyCode::LeftArrow);
    // With no key up fed, the key stays held, but GetKeyDown was true only in the first of these
    // three frames.
    StepFrames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));

    Input::SimulateMouseMove({300, 400});
    Input::SimulateMouseDown(0);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(300, 400, 0));
}

TEST_F(InputTest, AResetWorldForgetsTouchesKeysAndQueuedInput) {
    Input::SimulateKeyDown(KeyCode::A);
    Input::SimulateTouchBegin(0, {1, 1});
    StepFrames(1);
    // Still queued when the reset comes, so the test covers input that no frame has taken in yet
    // as well as the state already shown.
    Input::SimulateTouchMove(0, {2, 2});
    Runtime::Reset();
    StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesAwayFromTheUIReachCollidersInTheWorldAndUITakesItsOwn) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->set_tag("MainCamera");
    eye->AddComponent<Camera>();
    GameObject* machine = GameObject::Create("Machine");
    machine->transform()->set_position({0, 0, 10});
    machine->AddComponent<BoxCollider>()->set_size({4, 4, 4});
    auto* target = machine->AddComponent<WorldTapTarget>();
    // The 200-pixel button reaches 100 pixels from the centre, so the second tap, 150 pixels off,
    // clears it by 50.
    auto* button =
        MakeImage("Hud", MakeCanvas()->transform(), {0, 0}, {200, 200})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    // The screen's centre is over the button; a little off it, the ray still meets the machine.
    Input::SimulateTap(ScreenCenter());
    // One frame for the press and one for the release; the click needs both.
    StepFrames(2);
    EXPECT_EQ(clicks, 1);
    // The machine lies behind the button at this point, so a zero here shows that the UI kept the
    // press from the world.
    EXPECT_EQ(target->downs, 0);

    Input::SimulateTap(ScreenCenter({0, 150}));
    StepFrames(1);
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->clicks, 0);
    StepFrames(1);
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
