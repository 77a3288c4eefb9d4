/*
 * Runs the boot scene frame by frame, from the splash through the loading screen to a map, and
 * checks what is shown on the way and what stops it. A test first prepares saved data, remote
 * flags or transport delay, then loads "boot" and steps until the loading screen can be found.
 * From there it reads the screen's bar and labels through Engine::Ref handles, which read as null
 * once their object is gone. The stepping helpers have a frame limit, so a start-up that hangs
 * fails a check instead of blocking the run.
 */
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "foundation/startup/SplashScreenController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/media/video/VideoPlayer.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::GameLoadingSystem;
using QuorVella::SplashScreenController;

// The boot scene as a device starts it: the splash plays, then the loading screen takes over and
// loads the saved map.
class GameLoadingTest : public StartupFixture {
protected:
    // The minimum is passed as text, so a case can also send something that is no number. For "58"
    // the flags read {"flags":{"MinBuildNumber":"58"}}.
    void SetMinBuildNumber(const std::string& value) {
        _liveOps->LoadFlags(nlohmann::json{{"flags", {{"MinBuildNumber", value}}}}.dump());
    }

    // Looks the screen up afresh on each call. Null means that no such object was found or that it
    // lacks the component; the stepping helper below takes it as "not on yet".
    GameLoadingSystem* Loading() const {
        Engine::GameObject* const screen = Engine::GameObject::Find("LoadingScreen");
        return screen != nullptr ? screen->GetComponent<GameLoadingSystem>() : nullptr;
    }

    // Steps until the loading screen is on; the splash hands over when its video ends.
    GameLoadingSystem* StepUntilLoadingScreen(int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames && Loading() == nullptr; ++frame) {
            StepFrames(1);
        }
        // Still null when the frames ran out, so callers assert on the result before using it.
        return Loading();
    }

    // Steps until the active scene is `name`; true when it got there.
    bool StepUntilScene(const std::string& name, int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (Engine::SceneManager::GetActiveScene().name() == name) {
                return true;
            }
            StepFrames(1);
        }
        // The loop tests before it steps, so a scene reached by the very last step is noticed only
        // here.
        return Engine::SceneManager::GetActiveScene().name() == name;
    }

    // A label that went away with its scene yields "(gone)", which makes a comparison fail with
    // readable text instead of dereferencing null.
    static std::string TextOf(const Engine::Ref<Engine::TextLabel>& label) {
        return label.Get() != nullptr ? label.Get()->text() : std::string("(gone)");
    }
};

TEST_F(GameLoadingTest, TheSplashHandsOverAndTheLoadingScreenLoadsTheSavedMap) {
    // Written before the boot scene loads. The tests that save no scene end in map01, so arriving
    // in map04 shows that the saved key was used.
    Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, "map04");
    Engine::SceneManager::LoadSceneNow("boot");
    ASSERT_NE(Engine::GameObject::Find("Splash"), nullptr);
    EXPECT_EQ(Loading(), nullptr) << "the loading screen waits for the splash";

    GameLoadingSystem* const loading = StepUntilLoadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(Engine::GameObject::Find("Splash") != nullptr) << "the splash switched itself off";
    EXPECT_EQ(TextOf(loading->versionText), "v" + Engine::Application::version() + "  57");

    // The bar goes up in its steps while the screen waits for the systems, then shows the player.
    std::vector<float>                   bars;
    const Engine::Ref<Engine::Slider>    bar = loading->loadingBar;
    const Engine::Ref<Engine::TextLabel> user = loading->userId;
    std::string                          shownUser;
    for (int frame = 0; frame < 900 && Engine::SceneManager::GetActiveScene().name() == "boot"; ++frame) {
        StepFrames(1);
        // Records changes only: a bar showing 0.2, 0.2, 0.5 leaves 0.2, 0.5. The null test matters
        // because the step just taken may have removed the screen.
        if (bar.Get() != nullptr && (bars.empty() || bar.Get()->value() != bars.back())) {
            bars.push_back(bar.Get()->value());
        }
        if (user.Get() != nullptr) {
            // Overwritten each frame, so it keeps the last text the label had before it
            // disappeared.
            shownUser = user.Get()->text();
        }
    }
    ASSERT_FALSE(bars.empty());
    EXPECT_FLOAT_EQ(bars.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    // std::find compares exactly, so the bar has to stand at 0.2 and at 0.5 for a frame, not just
    // pass near them.
    EXPECT_NE(std::find(bars.begin(), bars.end(), 0.2f), bars.end());
    EXPECT_NE(std::find(bars.begin(), bars.end(), 0.5f), bars.end());

    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map04");
    // Without this, two empty strings would satisfy the next comparison.
    EXPECT_FALSE(UserOf(*Coordinator()).empty());
    EXPECT_EQ(shownUser, UserOf(*Coordinator())) << "the player's id is the last text before the map";
}

TEST_F(GameLoadingTest, WhileTheSystemsStartTheConnectionTextCyclesItsDots) {
    // A slow backend keeps the systems busy well past the splash.
    _transport->SetDelayMs(1500);
    Engine::SceneManager::LoadSceneNow("boot");
    GameLoadingSystem* const loading = StepUntilLoadingScreen();
    ASSERT_NE(loading, nullptr);
    const Engine::Ref<Engine::TextLabel> text = loading->userId;

    std::vector<std::string> seen;
    for (int frame = 0; frame < 240; ++frame) {
        StepFrames(1);
        const std::string now = TextOf(text);
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
    }
    // The dots go none, one, two and back to none. The fourth entry proves the wrap-around.
    const std::vector<std::string> cycle = {"Trying To Connect Server", "Trying To Connect Server.",
                                            "Trying To Connect Server..", "Trying To Connect Server"};
    // (The screen may show its empty text for a frame before the first test of the flag.)
    const auto first = std::find(seen.begin(), seen.end(), cycle.front());
    // Also guards the std::equal below, which reads four entries from `first` and would run past
    // the end of a shorter list.
    ASSERT_GE(std::distance(first, seen.end()), static_cast<std::ptrdiff_t>(cycle.size()))
        << ::testing::PrintToString(seen);
    EXPECT_TRUE(std::equal(cycle.begin(), cycle.end(), first)) << ::testing::PrintToString(seen);

    _transport->SetDelayMs(0);
    ASSERT_TRUE(StepUntilScene("map01"));
}

struct MinBuildCase {
    const char* name;
    const char* minBuildNumber;  // the build under test is 57
    bool        mapLoads;
    bool        errorLogged;
    // Relies on mapLoads being declared earlier and so already set: "Newer" has mapLoads false and
    // gets true here, "Equal" gets false.
    bool        forceUpdate = !mapLoads;  // an unreadable minimum stops without the popup
};

class MinBuildTest : public GameLoadingTest, public ::testing::WithParamInterface<MinBuildCase> {};

TEST_P(MinBuildTest, OnlyABuildOlderThanTheRemoteMinimumStopsBeforeTheMap) {
    const MinBuildCase& test = GetParam();
    SetMinBuildNumber(test.minBuildNumber);
    Engine::SceneManager::LoadSceneNow("boot");
    GameLoadingSystem* const loading = StepUntilLoadingScreen();
    ASSERT_NE(loading, nullptr);
    const Engine::Ref<GameLoadingSystem> screen(loading);

    // A case that must stop uses up all 600 frames before the answer is false, so a late map load
    // would still be caught.
    EXPECT_EQ(StepUntilScene("map01", 600), test.mapLoads);
    if (!test.mapLoads) {
        ASSERT_NE(screen.Get(), nullptr);
        EXPECT_EQ(screen.Get()->ForceUpdateShown(), test.forceUpdate);
        EXPECT_FALSE(screen.Get()->MapLoadStarted());
    }
    EXPECT_EQ(_log.Contains(Engine::LogLevel::Error, "MinBuildNumber"), test.errorLogged);
}

// The build under test is 57. "57x" must count as unreadable, not as 57. The twenty-digit minimum
// exceeds a 64-bit integer, yet it must act like any newer minimum: the update popup shows and no
// error is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinBuildTest,
    ::testing::Values(MinBuildCase{"Equal", "57", true, false}, MinBuildCase{"Newer", "58", false, false},
                      MinBuildCase{"NotANumber", "fifty", false, true, false},
                      MinBuildCase{"TrailingText", "57x", false, true, false},
                      MinBuildCase{"PastAnyBuild", "99999999999999999999", false, false}),
    [](const ::testing::TestParamInfo<MinBuildCase>& info) { return std::string(info.param.name); });

TEST_F(GameLoadingTest, ASplashThatLosesFocusResumesWhereItWas) {
    Engine::SceneManager::LoadSceneNow("boot");
    StepFrames(30);
    Engine::GameObject* const splash = Engine::GameObject::Find("Splash");
    ASSERT_NE(splash, nullptr);
    Engine::VideoPlayer* const video = splash->GetComponent<Engine::VideoPlayer>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->isPlaying());

    SplashScreenController* const controller = splash->GetComponent<SplashScreenController>();
    const double                  before = video->time();
    controller->OnApplicationFocus(false);
    EXPECT_FALSE(video->isPlaying());
    // Sixty frames pass without focus. Had the video kept running, its time would be far outside
    // the 0.05 second window checked below.
    StepFrames(60);
    controller->OnApplicationFocus(true);
    StepFrames(1);  // the stopped video is prepared again
    EXPECT_TRUE(video->isPlaying());
    EXPECT_GE(video->time(), before);
    EXPECT_LT(video->time(), before + 0.05);
}

}  // namespace
}  // namespace StartupTests
