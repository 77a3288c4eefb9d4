#include "platform/engine/Application.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::Application;

// Every test starts from the device defaults (the test main resets the application around it).
class ApplicationTest : public ::testing::Test {};

TEST_F(ApplicationTest, ResetPutsEveryValueBackToTheDeviceDefaults) {
    Application::SetTargetFrameRate(30);
    Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    Application::SetVersion("2.3.4");
    Application::SetPersistentDataPath("/data/game");
    Application::SetContentPath("/content");
    Application::Quit(3);
    Application::OpenURL("https://example.com/terms");
    Application::SetClipboard("copied");
    Application::SetSystemLanguage(Engine::SystemLanguage::Turkish);
    Application::SetDeviceUniqueIdentifier("other-device");
    Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    Application::SetFocused(false);
    Application::SetRunInBackground(true);
    Application::SetIsEditor(true);

    Application::ResetForTests();

    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::platform(), Engine::RuntimePlatform::Android);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::persistentDataPath(), "");
    EXPECT_EQ(Application::contentPath(), "");
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 0);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::GetClipboard(), "");
    EXPECT_EQ(Application::systemLanguage(), Engine::SystemLanguage::English);
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "5f0c3e2a9b7d4e81a6c2f49d0b1e7a53");
    EXPECT_EQ(Application::internetReachability(), Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::runInBackground());
}

TEST_F(ApplicationTest, QuitAndOpenedAddressesAreRecordedForTheRunner) {
    Application::OpenURL("https://example.com/privacy");
    Application::OpenURL("market://details?id=game");
    Application::OpenURL("https://example.com/privacy");
    Application::Quit(2);

    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 2);
    const std::vector<std::string> expected = {"https://example.com/privacy", "market://details?id=game",
                                               "https://example.com/privacy"};
    EXPECT_EQ(Application::OpenedUrls(), expected);
}

TEST_F(ApplicationTest, StreamingAssetsPathIsTheContentFolder) {
    Application::SetContentPath("/opt/game/content");

    EXPECT_EQ(Application::streamingAssetsPath(), "/opt/game/content");
    EXPECT_EQ(Application::contentPath(), "/opt/game/content");
}

TEST(ApplicationEnums, PrintUnderTheirEnumeratorNames) {
    EXPECT_EQ(Engine::ToString(Engine::RuntimePlatform::IPhonePlayer), "IPhonePlayer");
    EXPECT_EQ(Engine::ToString(Engine::SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(Engine::ToString(Engine::SystemLanguage::Hindi), "Hindi");
    EXPECT_EQ(Engine::ToString(Engine::NetworkReachability::ReachableViaCarrierDataNetwork),
              "ReachableViaCarrierDataNetwork");
    EXPECT_EQ(static_cast<int>(Engine::RuntimePlatform::Android), 11);
    EXPECT_EQ(static_cast<int>(Engine::SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(Engine::SystemLanguage::Hindi), 42);
    EXPECT_EQ(static_cast<int>(Engine::SystemLanguage::Unknown), 43);
}

}  // namespace
