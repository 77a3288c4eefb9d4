/*
 * Tests the camera's projection maths and the rig that steers a camera from virtual cameras. The
 * first group places a camera, converts points between world, viewport and screen, and compares
 * them with values worked out by hand. The second group adds a brain to the camera's object: on
 * each stepped frame it takes the live virtual camera, by priority and then by latest enabling,
 * and cuts or blends the real camera's position and lens to it. Selection is visible at once
 * through VirtualCamera::Live, but the real camera changes only when frames are stepped.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/CameraBrain.h"
#include "platform/engine/camera/VirtualCamera.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The tolerance is absolute and applies to each component separately, so pixel values need a wider
// one than viewport values.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public TestSupport::EngineFixture {
protected:
    static Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        GameObject* object = GameObject::Create(name);
        object->set_tag(tag);
        return object->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* overlay = MakeCamera("Overlay", "Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The list leaves out the disabled camera and the one on an inactive object, but pays no
    // regard to the tag.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{overlay});
}

TEST_F(CameraTest, AspectAndPixelsFollowTheScreen) {
    Camera* camera = MakeCamera("Main Camera");
    // The fixture starts with a portrait screen of 1080 by 1920, which other expected values here
    // rely on too.
    EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6f);
    Screen::SetResolution(1920, 1080);
    EXPECT_NEAR(camera->aspect(), 1920.0f / 1080.0f, 1e-6f);
    EXPECT_EQ(camera->pixelWidth(), 1920);
    // An aspect set by hand wins over the screen's until ResetAspect, which goes back to following
    // the current 1920 by 1080.
    camera->set_aspect(2);
    EXPECT_EQ(camera->aspect(), 2.0f);
    camera->ResetAspect();
    EXPECT_NEAR(camera->aspect(), 1920.0f / 1080.0f, 1e-6f);
}

TEST_F(CameraTest, ViewportAndScreenPointsFollowTheEnginesConventions) {
    Camera* camera = MakeCamera("Main Camera");
    camera->transform()->set_position({0, 10, -10});
    camera->transform()->set_eulerAngles({45, 0, 0});  // pitched down towards the origin
    // The camera is 10 up and 10 back from the origin, so the distance is sqrt(100 + 100), about
    // 14.14. At a 45 degree pitch the origin lies on the view axis, hence the centre of the view
    // and a depth equal to that distance.
    const float distance = std::sqrt(200.0f);

    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, distance});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, distance}, 1e-2f);
    // The top edge of a 60 degree view, 10 units out.
    const glm::vec3 top = camera->transform()->position() + camera->transform()->forward() * 10.0f +
                          camera->transform()->up() * (10.0f * std::tan(30.0f * Mathf::Deg2Rad));
    // Half of 60 degrees is 30, so 10 units out the top edge is 10 * tan(30), about 5.77, above
    // the axis. The depth stays 10 because it is measured along forward, not along the line to the
    // point.
    ExpectNear(camera->WorldToViewportPoint(top), {0.5f, 1.0f, 10});
    // Something behind the camera reads a negative depth.
    EXPECT_LT(camera->WorldToViewportPoint({0, 20, -20}).z, 0);
}

TEST_F(CameraTest, PointsRoundTripThroughViewportAndScreen) {
    struct Case {
        const char* name;
        bool        orthographic;
        glm::vec3   euler;
    };
    const Case cases[] = {
        {"perspective, straight", false, {0, 0, 0}},
        {"perspective, turned", false, {10, 20, 10}},
        {"orthographic, turned", true, {50, 45, 0}},
    };
    // All three points lie in front of the camera in every case, which the direction check at the
    // end of the loop depends on.
    const glm::vec3 points[] = {{0, 0, 0}, {3, -2, 7}, {-4, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Camera* camera = MakeCamera("Main Camera");
        camera->set_orthographic(c.orthographic);
        camera->set_orthographicSize(8);
        camera->transform()->set_position({1, 2, -30});
        camera->transform()->set_eulerAngles(c.euler);
        for (const glm::vec3& point : points) {
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(point)), point, 1e-3f);
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point)), point, 1e-3f);
            // A ray through the point's screen position passes through the point.
            const glm::vec3 screen = camera->WorldToScreenPoint(point);
            const Ray       ray = camera->ScreenPointToRay(screen);
            const glm::vec3 toPoint = point - ray.origin;
            // For a direction of unit length, the length of this cross product is the distance
            // from the point to the ray's line. It can't tell ahead from behind, so the dot
            // product below checks that.
            EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-2f);
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
        }
    }
}

TEST_F(CameraTest, OrthographicViewSpansTwiceItsSizeUpAndDown) {
    Camera* camera = MakeCamera("Main Camera");
    camera->set_orthographic(true);
    camera->set_orthographicSize(5);
    // The size is half the height: with 5 the view spans y from -5 to 5, so y = 5 is the top edge.
    // Depth does not affect the position, only the z that comes back.
    ExpectNear(camera->WorldToViewportPoint({0, 5, 3}), {0.5f, 1.0f, 3});
    ExpectNear(camera->WorldToViewportPoint({5 * camera->aspect(), -5, 9}), {1.0f, 0.0f, 9});
    const Ray ray = camera->ViewportPointToRay({0, 0, 0});
    // Orthographic rays all run along forward; the viewport point moves only the origin, here to
    // the lower left corner of the near plane.
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.origin, {-5 * camera->aspect(), -5, camera->nearClipPlane()});
}

class CameraRigTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camera = MakeCamera("Main Camera");
        brain = camera->gameObject()->AddComponent<CameraBrain>();
        // One second is 60 of the frames stepped below, so 30 frames are half a blend.
        brain->defaultBlend().time = 1;
        player = GameObject::Create("Player")->transform();
        player->set_position({2, 0, 3});
    }

    // The object's rotation fixes the viewing direction, and following places the camera at the
    // given distance behind the target along it. A pitch of 90 therefore puts it straight above
    // the player.
    VirtualCamera* MakeRigCamera(const char* name, float distance, float pitch) {
        GameObject* object = GameObject::Create(name);
        object->transform()->set_eulerAngles({pitch, 0, 0});
        auto* rigCamera = object->AddComponent<VirtualCamera>();
        rigCamera->set_Follow(player);
        rigCamera->framing().cameraDistance = distance;
        return rigCamera;
    }

    Camera*      camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform*   player = nullptr;
};

TEST_F(CameraRigTest, TheFirstLiveCameraIsCutToAndFramesItsTarget) {
    VirtualCamera* follow = MakeRigCamera("Follow", 10, 90);  // straight down
    follow->framing().trackedObjectOffset = {0, 1, 0};
    follow->lens().fieldOfView = 40;
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    // There is no earlier live camera to blend from, so the first one is cut to even though the
    // default blend lasts a second.
    EXPECT_FALSE(brain->IsBlending());
    // The tracked point is the player at (2, 0, 3) plus the offset, (2, 1, 3); 10 units above it
    // is y = 11.
    ExpectNear(camera->transform()->position(), {2, 11, 3});
    EXPECT_EQ(camera->fieldOfView(), 40.0f);

    player->set_position({5, 0, 5});
    StepFrames(1);
    ExpectNear(camera->transform()->position(), {5, 11, 5});
    ExpectNear(follow->transform()->position(), {5, 11, 5});
}

TEST_F(CameraRigTest, ActivatingAnotherCameraBlendsOverTheDefaultBlendTime) {
    VirtualCamera* main = MakeRigCamera("Main", 10, 90);
    VirtualCamera* show = MakeRigCamera("Show", 4, 90);
    show->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), main);

    // Both switches happen between two steps, so the brain sees only the change from one live
    // camera to the other.
    main->gameObject()->SetActive(false);
    show->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), show);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(camera->transform()->position(), {2, 10, 3});  // the blend starts where the view was

    StepFrames(30);  // half way: ease-in-out is at one half too
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-3f);
    // Half way between the old height of 10 and the new one of 4.
    EXPECT_NEAR(camera->transform()->position().y, 7.0f, 1e-2f);

    StepFrames(30);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camera->transform()->position(), {2, 4, 3});
}

TEST_F(CameraRigTest, PriorityDecidesAndTheLatestEnabledWinsATie) {
    VirtualCamera* low = MakeRigCamera("Low", 10, 90);
    VirtualCamera* high = MakeRigCamera("High", 5, 90);
    high->set_Priority(20);
    // Only the priority of 20 can decide here, and no frame has been stepped: Live reflects the
    // change directly.
    EXPECT_EQ(VirtualCamera::Live(), high);
    VirtualCamera* late = MakeRigCamera("Late", 5, 90);
    late->set_Priority(20);
    EXPECT_EQ(VirtualCamera::Live(), late);
    // Enabling again makes this camera the latest of the two with priority 20, although it was
    // created earlier.
    high->set_enabled(false);
    high->set_enabled(true);
    EXPECT_EQ(VirtualCamera::Live(), high);
    (void)low;
}

TEST_F(CameraRigTest, ACutBlendOrZeroTimeSwitchesAtOnce) {
    VirtualCamera* main = MakeRigCamera("Main", 10, 90);
    StepFrames(1);
    // The style overrides the time, which the fixture has set to one second.
    brain->defaultBlend().style = CameraBlendDefinition::Style::Cut;
    // Main stays enabled; at equal priority the new camera takes over because it was enabled
    // later.
    VirtualCamera* show = MakeRigCamera("Show", 4, 90);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), show);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camera->transform()->position(), {2, 4, 3});
    (void)main;
}

TEST_F(CameraRigTest, LensAndLookAtReachTheCamera) {
    VirtualCamera* rig = MakeRigCamera("Ortho", 10, 0);
    // With a target to follow, the framing would set the position; without one, the position given
    // below is kept.
    rig->set_Follow(nullptr);
    rig->transform()->set_position({0, 5, -5});
    rig->set_LookAt(player);
    rig->lens().orthographic = true;
    rig->lens().orthographicSize = 7;
    rig->lens().nearClipPlane = 1;
    rig->lens().farClipPlane = 50;
    StepFrames(1);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->orthographicSize(), 7.0f);
    EXPECT_EQ(camera->nearClipPlane(), 1.0f);
    EXPECT_EQ(camera->farClipPlane(), 50.0f);
    // The player stands at (2, 0, 3), so the view must run along (2, -5, 8) normalized, although
    // the rig was made with no pitch.
    ExpectNear(camera->transform()->forward(), glm::normalize(player->position() - glm::vec3(0, 5, -5)));
}

}  // namespace
