#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/SceneChangeConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <string>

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
    StepFrames(120);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "map01");

    console->OnUIEvent("SceneChange", "Candy");
    ASSERT_TRUE(StepUntilScene("map05"));
    EXPECT_EQ(Coordinator()->GetSystem<QuorVella::SceneSystem>()->CurrentSceneId(), "map05");
    EXPECT_TRUE(_log.Contains("scene change clicked"));
}

TEST_F(SceneChangeConsoleTest, AProductionBuildSwitchesTheSwitcherOff) {
    WriteConfiguration(1);
    Boot();
    SceneChangeConsole* const console =
        Engine::GameObject::Create("Switcher")->AddComponent<SceneChangeConsole>();
    EXPECT_FALSE(console->gameObject()->activeSelf());
}

}  // namespace
}  // namespace StartupTests
