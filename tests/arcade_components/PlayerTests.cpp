/*
 * Checks that one call to Initialize on the player sets up its motor, its input controller and
 * both cameras, and that stick deflection then becomes body velocity. SetUp builds a small world
 * from prefab text and keeps pointers to the follow camera, the canvas camera and the player. A
 * test calls Start with a camera configuration and a joystick, advances the engine with Steps, and
 * reads the result from the components. The last test needs no player: it reads an engine joystick
 * through the adapter, also after that joystick is destroyed.
 */
#include "arcade_components/characters/GenericCharacterMotor.h"
#include "arcade_components/player/IJoystick.h"
#include "arcade_components/player/Player.h"
#include "arcade_components/player/PlayerCamera.h"
#include "arcade_components/player/PlayerCameraConfig.h"
#include "arcade_components/player/PlayerInputController.h"
#include "arcade_components/sample/EngineJoystickAdapter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/VirtualCamera.h"
#include "platform/engine/input/FixedJoystick.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using namespace TembuPavro::Arcade;

// A stick the test holds at a deflection.
class HeldJoystick final : public IJoystick {
public:
    float     Horizontal() const override { return deflection.x; }
    float     Vertical() const override { return deflection.y; }
    glm::vec2 Direction() const override { return deflection; }
    // The player is given a shared pointer to the stick, so a test can change this value after
    // Start and the next steps read the new deflection.
    glm::vec2 deflection{0, 0};
};

class FrameworkPlayerTest : public FrameworkTests::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Gravity is off for the hero, so its velocity comes from the motor alone and can be
        // compared with zero exactly. The hero starts away from the origin so that a camera placed
        // without adding the player's position would be noticed.
        const auto prefab = Engine::Prefab::FromText("World", R"({"name": "World", "children": [
            {"name": "Follow", "components": [{"type": "VirtualCamera"}, {"type": "PlayerCamera"}]},
            {"name": "CanvasCamera", "tag": "WorldCanvasCam", "transform": {"position": [1, 2, 3]},
             "components": [{"type": "Camera"}]},
            {"name": "Hero", "transform": {"position": [4, 0, -2]}, "components": [
              {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "GenericCharacterMotor"},
              {"type": "PlayerInputController"},
              {"type": "TembuPavro.Arcade.Player",
               "fields": {"_playerCamera": {"ref": "Follow", "component": "PlayerCamera"}}}]}]})");
        Engine::GameObject* const world = Engine::Instantiate(*prefab);
        camera = world->transform()->Find("Follow")->gameObject()->GetComponent<PlayerCamera>();
        canvasCamera = world->transform()->Find("CanvasCamera")->gameObject()->GetComponent<Engine::Camera>();
        player = world->transform()->Find("Hero")->gameObject()->GetComponent<Player>();
    }

    // The numbers all differ from one another, so a value copied into the wrong lens or framing
    // field makes a comparison fail.
    static PlayerCameraConfig Config(std::string projection) {
        PlayerCameraConfig config;
        config.Projection = std::move(projection);
        config.Position = {0, 10, -8};
        config.Rotation = {45, 0, 0};
        config.FOV = 35;
        config.Size = 7;
        config.Near = 0.5f;
        config.Far = 300;
        config.Distance = 18;
        config.FramingOffset = {0, 1, 0};
        return config;
    }

    void Start(const PlayerCameraConfig& config, std::shared_ptr<IJoystick> joystick) {
        player->Initialize(6, config, std::move(joystick));
    }

    PlayerCamera*   camera = nullptr;
    Engine::Camera* canvasCamera = nullptr;
    Player*         player = nullptr;
};

TEST_F(FrameworkPlayerTest, InitialisePlacesTheCameraAndGivesTheCanvasCameraTheLensOnly) {
    Start(Config("orthographic"), std::make_shared<HeldJoystick>());
    EXPECT_TRUE(player->CharacterMotor()->IsInitialized());
    EXPECT_EQ(player->CharacterMotor()->MovementSpeed(), 6.0f);
    EXPECT_TRUE(player->InputController()->IsInitialized());

    const Engine::Transform* const placed = camera->transform();
    // The configured position is an offset from the player: (4, 0, -2) plus (0, 10, -8) gives (4,
    // 10, -10).
    EXPECT_NEAR(glm::distance(placed->position(), glm::vec3(4, 10, -10)), 0.0f, 1e-4f);
    EXPECT_NEAR(Engine::Quaternion::Angle(placed->rotation(), Engine::Quaternion::Euler(45, 0, 0)), 0.0f,
                1e-2f);
    const Engine::VirtualCamera* const follow = camera->VirtualCamera();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->enabled());
    EXPECT_TRUE(follow->lens().orthographic);
    EXPECT_EQ(follow->lens().fieldOfView, 35.0f);
    EXPECT_EQ(follow->lens().orthographicSize, 7.0f);
    EXPECT_EQ(follow->lens().nearClipPlane, 0.5f);
    EXPECT_EQ(follow->lens().farClipPlane, 300.0f);
    EXPECT_EQ(follow->framing().cameraDistance, 18.0f);
    EXPECT_EQ(follow->framing().trackedObjectOffset, glm::vec3(0, 1, 0));

    EXPECT_TRUE(canvasCamera->orthographic());
    EXPECT_EQ(canvasCamera->fieldOfView(), 35.0f);
    EXPECT_EQ(canvasCamera->orthographicSize(), 7.0f);
    EXPECT_EQ(canvasCamera->nearClipPlane(), 0.5f);
    EXPECT_EQ(canvasCamera->farClipPlane(), 300.0f);
    // The canvas camera keeps the position from the prefab, since it takes over the lens values
    // but not the placement.
    EXPECT_EQ(canvasCamera->transform()->position(), glm::vec3(1, 2, 3));
}

TEST_F(FrameworkPlayerTest, OnlyTheExactOrthographicTextGivesAnOrthographicLens) {
    for (const char* projection : {"Orthographic", "ORTHOGRAPHIC", "perspective", ""}) {
        // The same player is initialised again on each pass, so this also relies on Initialize
        // accepting repeated calls with a new configuration and stick.
        Start(Config(projection), std::make_shared<HeldJoystick>());
        EXPECT_FALSE(camera->VirtualCamera()->lens().orthographic) << projection;
        EXPECT_FALSE(canvasCamera->orthographic()) << projection;
    }
}

TEST_F(FrameworkPlayerTest, TheJoystickMovesThePlayerOnlyPastTheThreshold) {
    const auto stick = std::make_shared<HeldJoystick>();
    Start(Config("perspective"), stick);
    Engine::Rigidbody* const body = player->GetComponent<Engine::Rigidbody>();
    stick->deflection = {0.1f, 0.15f};  // 0.18 long
    Steps(3);
    // Exact equality is intended: below the threshold the input is dropped, not scaled down to a
    // slow drift.
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    stick->deflection = {0, 1};
    Steps(3);
    // Full deflection on the stick's vertical axis becomes movement along world z at the
    // configured speed: 1 times 6.
    EXPECT_NEAR(body->velocity().z, 6.0f, 1e-4f);
    EXPECT_GT(player->transform()->position().z, -2.0f);
    // The motor's step may come before the input's in a step: the stop shows one step later.
    stick->deflection = {0, 0};
    Steps(2);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
}

TEST_F(FrameworkPlayerTest, AnInputControllerWithoutJoystickOrMotorStaysInert) {
    // A null joystick must leave only the input controller uninitialised; the call itself still
    // has to return normally.
    Start(Config("perspective"), nullptr);
    EXPECT_FALSE(player->InputController()->IsInitialized());
    Engine::GameObject* const bare = Engine::GameObject::Create("Bare");
    auto* const               input = bare->AddComponent<PlayerInputController>();
    // The bare object has no character motor, so a valid joystick alone is not enough to
    // initialise the controller.
    input->Initialize(std::make_shared<HeldJoystick>());
    EXPECT_FALSE(input->IsInitialized());
    // Nothing is compared after these steps: they show that an uninitialised controller can be
    // stepped without touching the motor or joystick it lacks.
    Steps(2);
}

TEST_F(FrameworkPlayerTest, TheSceneJoystickReadsThroughTheAdapter) {
    Engine::GameObject* const canvas = Engine::GameObject::Create("Stick");
    auto* const               stick = canvas->AddComponent<Engine::FixedJoystick>();
    EngineJoystickAdapter     adapter(stick);
    // The vector has length 1 (0.36 + 0.64), so limiting the input to the unit circle would leave
    // both components as they are.
    stick->SetInput({0.6f, -0.8f});
    EXPECT_NEAR(adapter.Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(adapter.Vertical(), -0.8f, 1e-5f);
    EXPECT_NEAR(adapter.Direction().y, -0.8f, 1e-5f);
    Engine::DestroyImmediate(canvas);
    // The adapter outlives the joystick it was built on and must notice the destruction, reading
    // zero instead of following a stale pointer.
    EXPECT_EQ(adapter.Horizontal(), 0.0f);
}

}  // namespace
