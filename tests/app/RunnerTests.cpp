/*
 * Plays scenes through HeadlessRunner and judges the runs by what they leave behind: the exit
 * code, the JSON report, the printed text, the calendar file and a few static values. The small
 * components at the top are registered with the engine so that scene text written by a test can
 * place them by type name. A test makes a temporary folder, fills in PlayOptions pointing at it,
 * plays, then reads the results back. The components' static values and the process's file size
 * limit outlive a run, so tests that depend on them reset or restore them. The shipped content is
 * copied before a test alters it.
 */
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include <sys/resource.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Drives its body with the scene's joystick, as the player controller will.
class JoystickMover : public Engine::Behaviour {
    // Scene text names the component by this string, not by the class name: the walk scene's
    // "type": "TestJoystickMover" has to change together with it.
    ENGINE_COMPONENT("TestJoystickMover")
public:
    // Static because a test never holds the component that the scene creates; this is how the last
    // position gets out. It keeps its value between runs, so the test zeroes it before playing.
    static inline float           s_lastZ = 0;
    Engine::Ref<Engine::Joystick> joystick;
    float                         speed = 5;
    // The names given here are the keys under "fields" in the scene text. The joystick arrives
    // there as a reference by path, {"ref": "Canvas/Joystick"}.
    void                          Reflect(Engine::Fields& fields) override {
        fields.Field("joystick", joystick);
        fields.Field("speed", speed);
    }
    void FixedUpdate() override {
        // The reference is used without a check, so a scene that places this component has to fill
        // in its joystick.
        const glm::vec2 direction = joystick->Direction();
        // The stick's y becomes world z: a stick at [0, 1] with speed 5 gives the velocity (0, 0,
        // 5).
        GetComponent<Engine::Rigidbody>()->set_velocity(glm::vec3(direction.x, 0, direction.y) * speed);
        s_lastZ = transform()->position().z;
    }
};
ENGINE_REGISTER_COMPONENT(JoystickMover);

// Counts the bodies that pass through its trigger.
class GateCounter : public Engine::Behaviour {
    ENGINE_COMPONENT("TestGateCounter")
public:
    // Both counts cover every GateCounter in the process and carry over from run to run, so a test
    // sets them to zero first.
    static inline int s_enters = 0;
    static inline int s_exits = 0;
    // The collider is not looked at, so anything that enters counts. The walk scene has a single
    // moving body, which makes one enter and one exit the exact result.
    void              OnTriggerEnter(Engine::Collider*) override { ++s_enters; }
    void              OnTriggerExit(Engine::Collider*) override { ++s_exits; }
};
ENGINE_REGISTER_COMPONENT(GateCounter);

// Moves its body as a player's movement reads the joystick: along the main camera's right and
// forward on the ground plane, taken once at the start.
class CameraRelativeMover : public Engine::Behaviour {
    ENGINE_COMPONENT("TestCameraRelativeMover")
public:
    // Minus one means that the joystick has not moved yet. Frame numbers are not negative, so the
    // first one stored here stays until a test puts -1 back.
    static inline int             s_firstMoveFrame = -1;
    static inline float           s_lastX = 0;
    Engine::Ref<Engine::Joystick> joystick;
    float                         speed = 5;
    void                          Reflect(Engine::Fields& fields) override {
        fields.Field("joystick", joystick);
        fields.Field("speed", speed);
    }
    // The camera has to exist by now, as main() is used without a check. The axes are kept from
    // this moment on, so turning the camera later does not change the direction of the walk.
    void Start() override {
        const Engine::Camera* const camera = Engine::Camera::main();
        _right = Ground(camera->transform()->right());
        _forward = Ground(camera->transform()->forward());
    }
    void FixedUpdate() override {
        const glm::vec2 input = joystick->Direction();
        // Either axis away from zero counts as a move. Once a frame is stored the first condition
        // is false, so later input cannot overwrite it.
        if (s_firstMoveFrame < 0 && (input.x != 0 || input.y != 0)) {
            s_firstMoveFrame = Engine::Time::frameCount();
        }
        // Both axes lie flat, so the velocity has no vertical part however steeply the camera
        // looks down.
        GetComponent<Engine::Rigidbody>()->set_velocity((_right * input.x + _forward * input.y) * speed);
        s_lastX = transform()->position().x;
    }

private:
    // Drops the height and scales what is left back to length one. Without the scaling a camera
    // pitched down by 45 degrees would have a forward of about 0.71 on the ground, and speed 5
    // would become about 3.5. The vector needs some horizontal part, since the division is by its
    // length on the ground.
    static glm::vec3 Ground(glm::vec3 vector) {
        vector.y = 0;
        return vector / std::sqrt(vector.x * vector.x + vector.z * vector.z);
    }
    glm::vec3 _right{1, 0, 0};
    glm::vec3 _forward{0, 0, 1};
};
ENGINE_REGISTER_COMPONENT(CameraRelativeMover);

// Asks the application to stop with a code on its first frame, as a force-update popup does.
class Quitter : public Engine::Behaviour {
    ENGINE_COMPONENT("TestQuitter")
public:
    // Zero unless the scene sets it; the quit test sets 3 and expects the run to exit with that
    // number.
    int  code = 0;
    void Reflect(Engine::Fields& fields) override { fields.Field("code", code); }
    void Update() override { Engine::Application::Quit(code); }
};
ENGINE_REGISTER_COMPONENT(Quitter);

// Fills the disk once the run has played a second: from then on no file can grow.
class DiskFiller : public Engine::Behaviour {
    ENGINE_COMPONENT("TestDiskFiller")
public:
    void Update() override {
        // Runs play 60 frames to a simulated second. Testing for equality makes the change happen
        // once, and leaves the first second of the run with a disk that works.
        if (Engine::Time::frameCount() == 60) {
            // Growing a file past the limit raises SIGXFSZ, whose default action ends the process.
            // Ignored, it turns into a failed write, which is what the runner has to cope with
            // here.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            // The present limits are read first so that the hard limit goes back unchanged. An
            // unprivileged process may raise its soft limit again only as far as the hard one, and
            // the test relies on doing that afterwards.
            getrlimit(RLIMIT_FSIZE, &limit);
            // The limit belongs to the whole process, not to this component: test output that goes
            // to a file is hit as well.
            limit.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    }
};
ENGINE_REGISTER_COMPONENT(DiskFiller);

// Replaces the file if it exists and creates the folders above it. The stream is a temporary that
// closes at the end of its statement, so the text is on file before a runner starts to read it.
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
    // Pushes the stick forward for two seconds, lets go, and then taps a button that the scene
    // does not have, to see how a missed action is counted.
    Write(folder.Path() / "walk-input.json", R"([{"at": 0, "joystick": [0, 1]}, {"at": 2, "joystick": [0, 0]},
      {"at": 2.5, "tap": "NoSuchButton"}])");

    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = content.string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = (folder.Path() / "walk-input.json").string();
    options.scene = "walk";
    // One second longer than the walk, so that the body has come to rest and the tap at 2.5 has
    // had its turn.
    options.seconds = 3;
    JoystickMover::s_lastZ = 0;
    GateCounter::s_enters = GateCounter::s_exits = 0;

    ArcadeCentre::HeadlessRunner runner(options);
    // The missed tap alone does not fail the run: the exit code stays 0 and the miss shows up in
    // the report's count.
    EXPECT_EQ(runner.Play(), 0);

    // Two seconds at five units a second, from the origin, through the gate at z = 5.
    EXPECT_NEAR(JoystickMover::s_lastZ, 10.0f, 0.5f);
    // The gate is two units deep around z = 5, so it spans 4 to 6. A sphere of radius 0.5 touches
    // it from z = 3.5 to 6.5, which at five units a second is from about 0.7 to 1.3 seconds, well
    // before the stick is released.
    EXPECT_EQ(GateCounter::s_enters, 1);
    EXPECT_EQ(GateCounter::s_exits, 1);
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    EXPECT_EQ(report["scene"], "walk");
    // Three seconds at 60 frames each.
    EXPECT_EQ(report["frames"], 180);
    EXPECT_EQ(report["input_actions_missed"], 1);
}

TEST(HeadlessRunnerTest, AFirstRunCreatesTheAccountAndASecondRestoresIt) {
    TestSupport::TempFolder folder("arcade-runner-boot");
    // Both calls use the same data folder and build a runner of their own, so whatever the second
    // run knows of the first has come through the files in that folder.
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
    // Checked before the two ids are compared, because two empty ids would be equal as well.
    ASSERT_FALSE(first["user_id"].get<std::string>().empty());
    EXPECT_EQ(first["user_id"], second["user_id"]);
    // Every system built so far initialised, in the coordinator's order.
    ASSERT_GE(first["systems"].size(), 4u);
    // Order matters here, not just presence: the network check has to come first, as the offline
    // test below depends on it holding back the systems after it.
    EXPECT_EQ(first["systems"][0]["name"], "CheckNetworkSystem");
    EXPECT_EQ(first["systems"][1]["name"], "ResourcesSystem");
    EXPECT_EQ(first["systems"][2]["name"], "GooglePlaySystem");
    EXPECT_EQ(first["systems"][3]["name"], "CloudAnalyticsSystem");
    // The map announced itself ready with the entities its document places.
    EXPECT_TRUE(second["map_ready"].get<bool>());
    EXPECT_GT(second["entities"].get<int>(), 0);
    // All but the session recording (named ""), which the shipped threshold "99" leaves off.
    for (const auto& system : second["systems"]) {
        EXPECT_EQ(system["initialised"].get<bool>(), system["name"] != "") << system["name"];
    }
}

TEST(HeadlessRunnerTest, ADeviceThatStartsOfflineWaitsAtTheDialogAndGoesOnWhenTheNetworkReturns) {
    TestSupport::TempFolder   folder("arcade-runner-offline");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = ARCADE_CONTENT_DIR;
    options.reportPath = (folder.Path() / "report.json").string();
    // Four seconds offline leave ten for the boot and the map's load once the network is back.
    options.seconds = 14;
    options.offlineSeconds = 4;
    ::testing::internal::CaptureStdout();
    // Standard output is captured around this call, so the printed lines can serve as a timeline
    // of the run.
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const auto        report = nlohmann::json::parse(std::ifstream(options.reportPath));

    // Gives the offset of a line in the printed text. The added line break keeps a longer line
    // that merely begins with the same words from matching. A smaller offset means printed
    // earlier, which is how the order is compared below.
    const auto at = [&printed](const std::string& line) { return printed.find(line + "\n"); };
    // These stop the test at the first missing line and show the whole output, since the order of
    // events means nothing if one of them never happened.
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
    // Differs from the real map03 by its capital letter alone, so map names have to match exactly.
    options.map = "Map03";
    EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), 2);
    // The runner must not even have created the data folder: the refusal comes before anything is
    // written.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data"));
}

// Returns the file's text unchanged, so that a test can tell whether a file was touched at all. A
// file that cannot be opened gives an empty string, not an error.
std::string Read(const std::filesystem::path& path) {
    std::ifstream     in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using AppTests::Names;
using AppTests::PlayWith;
using AppTests::RunResult;

struct FailingRunCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    const char* content;  // "real": the game's content; "missing": a folder that does not exist;
                          // otherwise the boot scene's text in a folder of its own
    const char* scene;
    double      seconds;
    const char* named;  // a part of the failure the report lists
};

class HeadlessRunnerFailureTest : public ::testing::TestWithParam<FailingRunCase> {};

// Each case has to fail in three places that agree: the exit code, the report's failures and the
// error output. A run that cannot even find its content still has to write a report.
TEST_P(HeadlessRunnerFailureTest, ExitsNonZeroAndTheReportNamesWhatFailed) {
    const FailingRunCase&     param = GetParam();
    TestSupport::TempFolder   folder("arcade-runner-fails");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.scene = param.scene;
    options.seconds = param.seconds;
    const std::string content = param.content;
    if (content == "real") {
        options.contentDir = ARCADE_CONTENT_DIR;
    } else if (content == "missing") {
        // The folder is never created, and its name is part of the message that the case expects.
        options.contentDir = (folder.Path() / "no-content").string();
    } else {
        // Whatever is neither of the two words is taken as scene text. It is stored as boot.json,
        // so such a case has to ask for the scene "boot".
        Write(folder.Path() / "content" / "scenes" / "boot.json", content);
        options.contentDir = (folder.Path() / "content").string();
    }
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << result.errors;
    // Without a report there is nothing to look up, so the test stops here and shows the error
    // output instead.
    ASSERT_TRUE(result.report.is_object()) << result.errors;
    EXPECT_TRUE(Names(result.report, param.named)) << result.report["failures"].dump();
    EXPECT_NE(result.errors.find(param.named), std::string::npos) << "stderr: " << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessRunnerFailureTest,
    ::testing::Values(FailingRunCase{"MissingContentFolder", "missing", "boot", 1,
                                     "no-content does not exist"},
                      FailingRunCase{"UnknownScene", "real", "nosuchscene", 1, "unknown scene 'nosuchscene'"},
                      FailingRunCase{"BrokenBootScene", R"({"objects": [)", "boot", 1,
                                     "the scene 'boot' could not be loaded"},
                      // The boot has not got as far as a map in a second.
                      FailingRunCase{"NoMapReady", "real", "boot", 1, "no map became ready in 1.00"}),
    [](const ::testing::TestParamInfo<FailingRunCase>& info) { return std::string(info.param.name); });

TEST(HeadlessRunnerTest, ASystemWhoseInitialisationThrowsFailsTheRun) {
    // Without its local defaults the remote configuration's system throws while it initialises.
    TestSupport::TempFolder folder("arcade-runner-system");
    const auto              content = folder.Path() / "content";
    // Works on a copy, because removing the file from the shared content folder would break the
    // other tests that play it.
    std::filesystem::copy(ARCADE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    // remove() returns false when there was no such file. If the defaults are ever renamed, the
    // test stops here and does not go on with content that is still complete.
    ASSERT_TRUE(std::filesystem::remove(content / "resources" / "DefaultRemoteConfig.json"));
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = content.string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.seconds = 10;
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << result.errors;
    EXPECT_TRUE(Names(result.report, "system Remote Config System failed to initialise"))
        << result.report["failures"].dump();
}

// A map whose scene has no token exchange is refused as it loads: the run fails at once with the
// error naming the map and the component, and no map became ready.
TEST(HeadlessRunnerTest, AMapSceneWithoutItsTokenExchangeFailsTheRunAsItLoads) {
    TestSupport::TempFolder folder("arcade-runner-refused-map");
    const auto              content = folder.Path() / "content";
    std::filesystem::copy(ARCADE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const auto     scenePath = content / "scenes" / "map03.json";
    // The stream is a temporary and is closed once the scene is parsed, so the same file can be
    // written again further down.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(scenePath));
    size_t         removed = 0;
    // Looks at the components of the root objects' direct children and no deeper. A token exchange
    // placed on a root object or further down would not be found, and the count below would show
    // it.
    for (nlohmann::json& root : scene.at("objects")) {
        if (root.contains("children")) {
            for (nlohmann::json& child : root.at("children")) {
                if (child.contains("components")) {
                    nlohmann::json& components = child.at("components");
                    const auto      before = components.size();
                    // remove_if moves the components to keep to the front and erase cuts off the
                    // rest. The drop in size is then the number taken out.
                    components.erase(std::remove_if(components.begin(), components.end(),
                                                    [](const nlohmann::json& c) {
                                                        return c.at("type") == "TokenExchange";
                                                    }),
                                     components.end());
                    removed += before - components.size();
                }
            }
        }
    }
    // Exactly one has to go. With none removed the map would load normally, and the test would be
    // checking an intact scene.
    ASSERT_EQ(removed, 1u);
    std::ofstream(scenePath) << scene.dump();

    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = content.string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.map = "map03";
    // Far more than the refusal needs. A run that carried on regardless would simulate the full 60
    // seconds and so miss the limit of 30 checked at the end.
    options.seconds = 60;
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << result.errors;
    EXPECT_TRUE(Names(result.report, "The map map03 cannot be played: its scene has no TokenExchange"))
        << result.report["failures"].dump();
    EXPECT_EQ(result.report["map_ready"], false);
    EXPECT_LT(result.report["simulated_seconds"].get<double>(), 30.0) << "the run went on after the refusal";
}

TEST(HeadlessRunnerTest, RefusedOptionsExitBeforeAnythingStarts) {
    TestSupport::TempFolder folder("arcade-runner-options");
    const double            nan = std::numeric_limits<double>::quiet_NaN();
    const double            inf = std::numeric_limits<double>::infinity();
    // The first three pairs have a bad length, the last three a good length with a bad offline
    // time. NaN needs its own case because it compares false with everything, so a plain test for
    // less than zero would let it pass.
    for (const auto& [seconds, offline] : std::vector<std::pair<double, double>>{
             {nan, 0}, {inf, 0}, {-1, 0}, {10, nan}, {10, inf}, {10, -2}}) {
        ArcadeCentre::PlayOptions options;
        options.dataDir = (folder.Path() / "data").string();
        options.contentDir = ARCADE_CONTENT_DIR;
        options.seconds = seconds;
        options.offlineSeconds = offline;
        ::testing::internal::CaptureStderr();
        // The error output is captured afresh on each turn, and reading it ends the capture; a
        // second capture cannot start while one is still open.
        EXPECT_EQ(ArcadeCentre::HeadlessRunner(options).Play(), ArcadeCentre::kExitBadOptions)
            << seconds << " " << offline;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("seconds must be a number"),
                  std::string::npos);
    }
    // Checked once after all six turns: if any of them had created the folder, it would still be
    // there.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data"));
}

TEST(HeadlessRunnerTest, AStopTheGameAsksForExitsWithItsCodeAndIsNoFailure) {
    TestSupport::TempFolder folder("arcade-runner-quit");
    Write(
        folder.Path() / "content" / "scenes" / "boot.json",
        R"({"objects": [{"name": "Popup", "components": [{"type": "TestQuitter", "fields": {"code": 3}}]}]})");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = (folder.Path() / "content").string();
    options.reportPath = (folder.Path() / "report.json").string();
    // No length is set, so the run has the default one and the low frame count below has to come
    // from the quit.
    const RunResult result = PlayWith(options);
    // The request was made through a static call and not on this runner, so it is cleared for the
    // tests that follow. This comes before the checks, because reading a report of the wrong shape
    // can throw and would skip it.
    Engine::Application::ResetForTests();
    EXPECT_EQ(result.code, 3);
    EXPECT_TRUE(result.report["failures"].empty()) << result.report["failures"].dump();
    EXPECT_LT(result.report["frames"].get<int>(), 5);
}

// ---- The calendar file ------------------------------------------------------------------------

ArcadeCentre::PlayOptions SmallRun(const TestSupport::TempFolder& folder) {
    // One object with no components: nothing in the scene can fail, so a failure in the tests that
    // use this comes from the condition they set up.
    Write(folder.Path() / "content" / "scenes" / "boot.json", R"({"objects": [{"name": "Empty"}]})");
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = (folder.Path() / "content").string();
    options.reportPath = (folder.Path() / "report.json").string();
    // The calendar tests count on this length: each run that succeeds adds 2000 ms.
    options.seconds = 2;
    return options;
}

int64_t ClockMs(const std::filesystem::path& dataDir) {
    return nlohmann::json::parse(Read(dataDir / "clock.json"))["utc_ms"].get<int64_t>();
}

TEST(HeadlessRunnerClockTest, ARunMovesTheCalendarOnThroughANewFile) {
    TestSupport::TempFolder         folder("arcade-runner-clock");
    const ArcadeCentre::PlayOptions options = SmallRun(folder);
    ASSERT_EQ(PlayWith(options).code, 0);
    // There is no clock.json before this run, so the first number is where a new calendar starts
    // and 2000 is the run's two seconds.
    EXPECT_EQ(ClockMs(options.dataDir), 1767225600000 + 2000);
    ASSERT_EQ(PlayWith(options).code, 0);
    // The second run goes on from the saved value. Had it started afresh, the sum would be 2000
    // again.
    EXPECT_EQ(ClockMs(options.dataDir), 1767225600000 + 4000);
    // A run that saved its calendar leaves no temporary file beside it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(options.dataDir) / "clock.json.tmp"));
}

TEST(HeadlessRunnerClockTest, AClockOutsideTheCalendarIsRefusedAndLeftAsItIs) {
    TestSupport::TempFolder         folder("arcade-runner-clock-range");
    const ArcadeCentre::PlayOptions options = SmallRun(folder);
    const auto                      clock = std::filesystem::path(options.dataDir) / "clock.json";
    // The last instant every zone can still show, and one past it; a value no integer holds.
    const int64_t latest = 253402300799999 - 14 * 3600 * 1000;
    // The last text is itself within range, but two seconds of play would carry it 1000 ms past
    // the latest instant, so it has to be refused too. The value 18446744073709551615 fits an
    // unsigned 64-bit integer but not a signed one, where a careless conversion would turn it into
    // -1.
    for (const std::string& text :
         {fmt::format(R"({{"utc_ms": {}}})", latest + 1), std::string(R"({"utc_ms": -62135596800001})"),
          std::string(R"({"utc_ms": 1e300})"), std::string(R"({"utc_ms": 18446744073709551615})"),
          fmt::format(R"({{"utc_ms": {}}})", latest - 1000)}) {
        // Also creates the data folder, as no run has done so yet on the first turn.
        Write(clock, text);
        const RunResult result = PlayWith(options);
        EXPECT_EQ(result.code, ArcadeCentre::kExitFailed) << text;
        EXPECT_TRUE(Names(result.report, "clock.json")) << text << result.report["failures"].dump();
        // Compared as text and not as a number, so even rewriting the same value in another form
        // would show.
        EXPECT_EQ(Read(clock), text);
    }
}

TEST(HeadlessRunnerClockTest, AClockThatIsALinkIsNeitherReadNorWritten) {
    TestSupport::TempFolder         folder("arcade-runner-clock-link");
    const ArcadeCentre::PlayOptions options = SmallRun(folder);
    const auto                      target = folder.Path() / "elsewhere.json";
    // The target holds a value that is good in itself, so the failure can be put down to the link.
    Write(target, R"({"utc_ms": 1767225600000})");
    // The link needs its folder to exist, and here no run has created it beforehand.
    std::filesystem::create_directories(options.dataDir);
    std::filesystem::create_symlink(target, std::filesystem::path(options.dataDir) / "clock.json");
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed);
    EXPECT_TRUE(Names(result.report, "symbolic link")) << result.report["failures"].dump();
    // A run that wrote through the link would have left 2000 ms more in the target.
    EXPECT_EQ(Read(target), R"({"utc_ms": 1767225600000})");
}

TEST(HeadlessRunnerClockTest, AnUnwritableReportStillLetsTheCalendarBeSaved) {
    TestSupport::TempFolder   folder("arcade-runner-report");
    ArcadeCentre::PlayOptions options = SmallRun(folder);
    // The folder is left out on purpose, so opening the report for writing fails.
    options.reportPath = (folder.Path() / "no-such-folder" / "report.json").string();
    const RunResult result = PlayWith(options);
    EXPECT_EQ(result.code, ArcadeCentre::kExitFailed);
    // With no report to read, the failure can be seen in the error output and the exit code alone.
    EXPECT_NE(result.errors.find("cannot write the report"), std::string::npos) << result.errors;
    // The calendar moves on by the full two seconds although the run counts as failed: one failed
    // write must not hold back the other.
    EXPECT_EQ(ClockMs(options.dataDir), 1767225600000 + 2000);
}

TEST(HeadlessRunnerClockTest, ADiskThatFillsMidRunFailsTheRunAndKeepsTheLastCalendar) {
    TestSupport::TempFolder   folder("arcade-runner-disk");
    ArcadeCentre::PlayOptions options = SmallRun(folder);
    // A normal run first, so that there is a saved calendar for the failing run to keep.
    ASSERT_EQ(PlayWith(options).code, 0);
    Write(folder.Path() / "content" / "scenes" / "boot.json",
          R"({"objects": [{"name": "Disk", "components": [{"type": "TestDiskFiller"}]}]})");
    // The disk is emptied again when the test ends, however it ends.
    struct Restore {
        rlimit before{};
        // Takes the limits before the run lowers them; the object therefore has to be created
        // ahead of Play().
        Restore() { getrlimit(RLIMIT_FSIZE, &before); }
        ~Restore() {
            // Raises the soft limit again, which is allowed because the hard limit was left alone.
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
            // A write to a stream that goes to a file failed meanwhile and left it failed.
            std::cerr.clear();
            // A stream marked as failed drops everything sent to it, so without this the output of
            // later tests would be lost.
            std::cout.clear();
        }
    } restore;
    // Nothing can be captured from stderr meanwhile: the capture is a file too.
    const int code = ArcadeCentre::HeadlessRunner(options).Play();
    EXPECT_EQ(code, ArcadeCentre::kExitFailed);
    // Still the first run's value. A save that had worked would read 4000 ms past the start, and
    // one that wrote over the old file in place could have left it empty.
    EXPECT_EQ(ClockMs(options.dataDir), 1767225600000 + 2000);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(options.dataDir) / "clock.json.tmp"));
}

// ---- Input script steps -----------------------------------------------------------------------

// A field and a flag ten units along +x, with the camera turned a quarter to the right: its
// forward on the ground is +x, so only a camera-relative joystick reaches the flag.
constexpr const char* kWalkScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera",
   "transform": {"position": [-8, 10, 0], "rotation": [45, 90, 0]}, "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [{"type": "FixedJoystick"}]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "SphereCollider", "fields": {"radius": 0.5}},
    {"type": "TestCameraRelativeMover", "fields": {"joystick": {"ref": "Canvas/Joystick"}, "speed": 5}}]},
  {"name": "Flag", "transform": {"position": [10, 0, 0]}}
]})";

struct WalkRun {
    RunResult result;
    glm::vec3 player{0};
};

// Plays kWalkScene with the given input script and returns the exit code, error output and report.
// Where the player went is left in CameraRelativeMover's static values, so a test has to read
// those before the next walk resets them.
WalkRun PlayWalk(const TestSupport::TempFolder& folder, const std::string& script, double seconds) {
    Write(folder.Path() / "content" / "scenes" / "walk.json", kWalkScene);
    Write(folder.Path() / "script.json", script);
    ArcadeCentre::PlayOptions options;
    options.dataDir = (folder.Path() / "data").string();
    options.contentDir = (folder.Path() / "content").string();
    options.reportPath = (folder.Path() / "report.json").string();
    options.inputPath = (folder.Path() / "script.json").string();
    options.scene = "walk";
    options.seconds = seconds;
    // The component stores a frame only while this is negative, so a number left over from an
    // earlier walk would hide the new one.
    CameraRelativeMover::s_firstMoveFrame = -1;
    CameraRelativeMover::s_lastX = 0;
    WalkRun run;
    ::testing::internal::CaptureStderr();
    ArcadeCentre::HeadlessRunner runner(options);
    run.result.code = runner.Play();
    // Ends the capture before the report is parsed: if parsing throws, the error output is already
    // back to normal.
    run.result.errors = ::testing::internal::GetCapturedStderr();
    run.result.report = nlohmann::json::parse(std::ifstream(options.reportPath));
    return run;
}

TEST(HeadlessRunnerScriptTest, AWaitForAFieldThenAWalkArrivesThroughTheCamerasGroundAxes) {
    TestSupport::TempFolder folder("arcade-runner-steps");
    const WalkRun           run = PlayWalk(folder, R"([
        {"wait_for": "frames", "value": 60, "limit": 5},
        {"walk_to": "Flag", "within": 0.5, "limit": 4},
        {"wait_for": "scene", "value": "walk", "limit": 1}])",
                                           5);
    EXPECT_EQ(run.result.code, 0) << run.result.errors;
    // A wait or a walk that ends within its limit does not count as missed.
    EXPECT_EQ(run.result.report["input_actions_missed"], 0);
    EXPECT_TRUE(run.result.report["failures"].empty()) << run.result.report["failures"].dump();
    // The field is read four times a second, so the walk begins within a quarter second of frame 60.
    EXPECT_GE(CameraRelativeMover::s_firstMoveFrame, 60);
    // A quarter of a second is 15 frames, so frame 75 is the expected latest start, with one frame
    // to spare.
    EXPECT_LE(CameraRelativeMover::s_firstMoveFrame, 76);
    // The walk ends within 0.5 of the flag at x = 10, hence 9.5. At five units a second that takes
    // about 1.9 seconds, inside the step's limit of 4.
    EXPECT_NEAR(CameraRelativeMover::s_lastX, 9.5f, 0.2f);
}

TEST(HeadlessRunnerScriptTest, AStepPastItsLimitStopsTheScriptAndFailsTheRun) {
    TestSupport::TempFolder folder("arcade-runner-steps-late");
    // Ten units at five a second take two seconds: one is not enough.
    const WalkRun run = PlayWalk(folder, R"([
        {"wait": 0.1},
        {"walk_to": "Flag", "within": 0.5, "limit": 1},
        {"wait": 1},
        {"at": 0, "tap": "NoSuchButton"}])",
                                 3);
    EXPECT_EQ(run.result.code, ArcadeCentre::kExitFailed);
    // The wait that follows the walk is never reached and is not counted.
    EXPECT_EQ(run.result.report["input_actions_missed"], 2);  // the tap and the walk
    // Entries are numbered from zero, so the walk, second in the list, is entry 1.
    EXPECT_TRUE(Names(run.result.report, "entry 1: walk_to 'Flag' not reached within 1 s"))
        << run.result.report["failures"].dump();
    // The player stopped where the script stopped, about five units along.
    EXPECT_NEAR(CameraRelativeMover::s_lastX, 5.0f, 0.3f);
}

}  // namespace
