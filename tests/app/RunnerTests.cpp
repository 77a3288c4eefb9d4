#include "app/HeadlessRunner.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Drives its body with the scene's joystick, as the player controller will.
class JoystickMover : public Engine::Behaviour {
    ENGINE_COMPONENT("TestJoystickMover")
public:
    static inline float           s_lastZ = 0;
    Engine::Ref<Engine::Joystick> joystick;
    float                         speed = 5;
    void                          Reflect(Engine::Fields& fields) override {
        fields.Field("joystick", joystick);
        fields.Field("speed", speed);
    }
    void FixedUpdate() override {
        const glm::vec2 direction = joystick->Direction();
        GetComponent<Engine::Rigidbody>()->set_velocity(glm::vec3(direction.x, 0, direction.y) * speed);
        s_lastZ = transform()->position().z;
    }
};
ENGINE_REGISTER_COMPONENT(JoystickMover);

// Counts the bodies that pass through its trigger.
class GateCounter : public Engine::Behaviour {
    ENGINE_COMPONENT("TestGateCounter")
public:
    static inline int s_enters = 0;
    static inline int s_exits = 0;
    void              OnTriggerEnter(Engine::Collider*) override { ++s_enters; }
    void              OnTriggerExit(Engine::Collider*) override { ++s_exits; }
};
ENGINE_REGISTER_COMPONENT(GateCounter);

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(HeadlessRunnerTest, PlaysAnInputScriptThatWalksABodyThroughATrigger) {
    TestSupport::TempFolder folder("arcade-runner");
    const auto              content = folder.Path() / "content";
    Write(content / "scenes" / "walk.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Joystick", "components": [{"type": "FixedJoystick"}]}]},
      {"name": "Player", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.5}},
        {"type": "TestJoystickMover", "fields": {"joystick": {"ref": "Canvas/Joystick"}, "speed": 5}}]},
      {"name": "Gate", "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": "TestGateCounter"}]}
    ]})");
    Write(folder.Path() / "walk-input.json", R"([{"at": 0, "joystick": [0, 1]}, {"at": 2, "joystick": [0, 0]},
      {"at": 2.5, "tap": "NoSuchButton"}])");

    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = content.string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = (folder.Path() / "walk-input.json").string();
    options.scene = "walk";
    options.seconds = 3;
    JoystickMover::s_lastZ = 0;
    GateCounter::s_enters = GateCounter::s_exits = 0;

    ArcadeCentre::HeadlessRunner runner(options);
    EXPECT_EQ(runner.Play(), 0);

    // Two seconds at five units a second, from the origin, through the gate at z = 5.
    EXPECT_NEAR(JoystickMover::s_lastZ, 10.0f, 0.5f);
    EXPECT_EQ(GateCounter::s_enters, 1);
    EXPECT_EQ(GateCounter::s_exits, 1);
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["scene"], "walk");
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["input_actions_missed"], 1);
}

TEST(HeadlessRunnerTest, AFirstRunCreatesTheAccountAndASecondRestoresIt) {
    TestSupport::TempFolder folder("arcade-runner-boot");
    auto                    run = [&](const std::string& reportName, const std::string& map) {
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder.Path() / "data").string();
        options.contentDir = ARCADE_CONTENT_DIR;
        options.reportPath = (folder.Path() / reportName).string();
        options.seconds = 8;  // the splash, the loading screen and the map's load
        options.map = map;
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
        return nlohmann::json::parse(std::ifstream(options.reportPath));
    };
    const auto first = run("first.json", "map03");
    const auto second = run("second.json", "");
    // The first run plays the map it was given; the second resumes on the map the first left.
    EXPECT_EQ(first["map"], "map03");
    EXPECT_EQ(first["scene"], "map03");
    EXPECT_EQ(second["map"], "map03");
    EXPECT_EQ(second["scene"], "map03");
    EXPECT_TRUE(first["account_created"].get<bool>());
    EXPECT_FALSE(second["account_created"].get<bool>());
    ASSERT_FALSE(first["user_id"].get<std::string>().empty());
    EXPECT_EQ(first["user_id"], second["user_id"]);
    // Every system built so far initialised, in the coordinator's order.
    ASSERT_GE(first["systems"].size(), 4u);
    EXPECT_EQ(first["systems"][0]["name"], "CheckNetworkSystem");
    EXPECT_EQ(first["systems"][1]["name"], "ResourcesSystem");
    EXPECT_EQ(first["systems"][2]["name"], "GooglePlaySystem");
    EXPECT_EQ(first["systems"][3]["name"], "BackendSystem");
    // The map announced itself ready with the entities its document places.
    EXPECT_TRUE(second["map_ready"].get<bool>());
    EXPECT_GT(second["entities"].get<int>(), 0);
    for (const auto& system : second["systems"]) {
        EXPECT_TRUE(system["initialised"].get<bool>()) << system["name"];
    }
}

TEST(HeadlessRunnerTest, ADeviceThatStartsOfflineWaitsAtTheDialogAndGoesOnWhenTheNetworkReturns) {
    TestSupport::TempFolder   folder("arcade-runner-offline");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    options.seconds = 14;
    options.offlineSeconds = 4;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const auto        report = nlohmann::json::parse(std::ifstream(options.reportPath));

    const auto at = [&printed](const std::string& line) { return printed.find(line + "\n"); };
    ASSERT_NE(at("splash: playing"), std::string::npos) << printed;
    ASSERT_NE(at("no-connection dialog: shown"), std::string::npos) << printed;
    ASSERT_NE(at("network: back on"), std::string::npos) << printed;
    ASSERT_NE(at("no-connection dialog: hidden"), std::string::npos) << printed;
    ASSERT_NE(at("loading: " + report["user_id"].get<std::string>()), std::string::npos) << printed;
    // Nothing got past the network check while offline: the first system after it starts only
    // once the network is back.
    EXPECT_LT(at("network: back on"), at("system ResourcesSystem: initialised"));
    EXPECT_LT(at("no-connection dialog: hidden"), at("loaded scene: map01"));
    EXPECT_EQ(report["scene"], "map01");
    EXPECT_TRUE(report["map_ready"].get<bool>());
}

TEST(HeadlessRunnerTest, AnUnknownMapStopsTheRunBeforeAnythingStarts) {
    TestSupport::TempFolder   folder("arcade-runner-map");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.map = "Map03";
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data"));
}

}  // namespace
