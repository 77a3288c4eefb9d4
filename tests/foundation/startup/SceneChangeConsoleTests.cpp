/*
 * Exercises the development switcher that jumps between map scenes, from the theme lookup up to
 * real taps on the screen. A theme name becomes a map id, and a scene change follows over several
 * frames, so the tests step frames until the expected scene is active or a limit runs out. Events
 * are sent to a console built by the test, while taps go through the input system to the buttons
 * the map scenes contain. The last test boots with the production environment, where the switcher
 * must turn itself off.
 */
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/SceneChangeConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UIInput.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <array>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::SceneChangeConsole;

TEST(SceneChangeConsoleThemes, NamesMatchExactly) {
    EXPECT_EQ(SceneChangeConsole::MapIdOfTheme("City"), "map01");
    EXPECT_EQ(SceneChangeConsole::MapIdOfTheme("Candy"), "map05");
    EXPECT_EQ(SceneChangeConsole::MapIdOfTheme("Space"), "map07");
    EXPECT_EQ(SceneChangeConsole::MapIdOfTheme("candy"), std::nullopt);
    EXPECT_EQ(SceneChangeConsole::MapIdOfTheme(""), std::nullopt);
}

class SceneChangeConsoleTest : public StartupFixture {
protected:
    // Returns at once when the scene is already active. The name is compared again after the loop,
    // so a change on the very last frame still counts.
    bool StepUntilScene(const std::string& name, int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames && Engine::SceneManager::GetActiveScene().name() != name;
             ++frame) {
            StepFrames(1);
        }
        return Engine::SceneManager::GetActiveScene().name() == name;
    }
};

TEST_F(SceneChangeConsoleTest, ASwitcherButtonLoadsTheCentreOfItsTheme) {
    Boot();
    ASSERT_TRUE(StepUntilScene("map01"));
    SceneChangeConsole* const console =
        Engine::GameObject::Create("Switcher")->AddComponent<SceneChangeConsole>();
    ASSERT_TRUE(console->gameObject()->activeSelf()) << "a development build keeps the switcher";

    console->OnUIEvent("SceneChange", "candy");  // another letter case is no theme
    // Nothing should happen, so there is no event to wait for; 120 frames give a wrongly started
    // load time to show.
    StepFrames(120);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map01");

    console->OnUIEvent("SceneChange", "Candy");
    ASSERT_TRUE(StepUntilScene("map05"));
    // The game's own record of the current scene has to agree with the engine's active scene.
    EXPECT_EQ(Coordinator()->GetSystem<QuorVella::SceneSystem>()->CurrentSceneId(), "map05");
    EXPECT_TRUE(_log.Contains("scene change clicked"));
}

// Every button of the real map scenes' switcher is a tap target of its own: a tap on the middle of
// each one loads its theme's map, from whichever map scene is showing.
TEST_F(SceneChangeConsoleTest, EachSwitcherButtonOfTheMapScenesCanBeTapped) {
    Boot();
    ASSERT_TRUE(StepUntilScene("map01"));
    // The order matters: each tap starts on the map the previous one loaded, and no entry names
    // the map already showing, since StepUntilScene would then succeed without a change. Candy
    // comes twice, reached once from map04 and once from map01.
    const std::array<std::pair<const char*, const char*>, 8> taps{{{"Beach", "map02"},
                                                                   {"Cyber", "map03"},
                                                                   {"Wild", "map04"},
                                                                   {"Candy", "map05"},
                                                                   {"Retro", "map06"},
                                                                   {"Space", "map07"},
                                                                   {"City", "map01"},
                                                                   {"Candy", "map05"}}};
    for (const auto& [button, map] : taps) {
        SCOPED_TRACE(button);
        // Looked up anew in each round, because the previous tap replaced the scene and its
        // buttons.
        Engine::GameObject* const object =
            Engine::GameObject::Find(std::string("GameplayCanvas/DevMapSwitcher/") + button);
        ASSERT_NE(object, nullptr);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (0, 0) and (100,
        // 40) give (50, 20).
        const auto      corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 middle =
            Engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
        // The map's cloud transition covers the screen until it has opened.
        const auto topmost = [&middle] {
            // The first hit is the one in front; null stands for a point that no widget covers.
            const std::vector<Engine::UIRaycastResult> hits = Engine::UIInput::RaycastAll(middle);
            return hits.empty() ? nullptr : hits.front().gameObject;
        };
        for (int frame = 0; frame < 600 && topmost() != object; ++frame) {
            StepFrames(1);
        }
        ASSERT_EQ(topmost(), object) << "another widget covers the button";

        Engine::Input::SimulateTap(middle);
        ASSERT_TRUE(StepUntilScene(map));
    }
}

TEST_F(SceneChangeConsoleTest, AProductionBuildSwitchesTheSwitcherOff) {
    // Has to come before Boot, which reads the file. It replaces the environment 2 that SetUp
    // wrote with 1, production.
    WriteConfiguration(1);
    Boot();
    SceneChangeConsole* const console =
        Engine::GameObject::Create("Switcher")->AddComponent<SceneChangeConsole>();
    EXPECT_FALSE(console->gameObject()->activeSelf());
}

}  // namespace
}  // namespace StartupTests
