#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace SessionRecordingPlatformTests {
namespace {

using Sdk::NavigationDirection;
using Sdk::SessionRecordingCall;
using Sdk::SessionRecordingPlatform;
using SessionRecordingPlatformTest = TestSupport::EngineFixture;

TEST_F(SessionRecordingPlatformTest, ItRecordsOnlyOnceSetUpAndStartedAndKeepsEveryCallWithTheKeyMasked) {
    EXPECT_THROW(SessionRecordingPlatform::StartRecording(), Engine::InvalidOperationException);
    SessionRecordingPlatform::SetUserIdentifier("player-1");  // taken before any setup
    SessionRecordingPlatform::Setup({"sr-live-key-12345678"});
    EXPECT_FALSE(SessionRecordingPlatform::IsRecording());
    SessionRecordingPlatform::StartRecording();
    EXPECT_TRUE(SessionRecordingPlatform::IsRecording());
    SessionRecordingPlatform::TrackCustomEvent("gameplay_duration", "12, 3");
    SessionRecordingPlatform::TrackNavigationEvent("Shop", NavigationDirection::Enter);

    EXPECT_EQ(SessionRecordingPlatform::UserIdentifier(), "player-1");
    EXPECT_EQ(SessionRecordingPlatform::Calls(),
              (std::vector<SessionRecordingCall>{{"SetUserIdentifier", "player-1", ""},
                                                 {"Setup", "***5678", ""},
                                                 {"StartRecording", "", ""},
                                                 {"TrackCustomEvent", "gameplay_duration", "12, 3"},
                                                 {"TrackNavigationEvent", "Shop", "enter"}}));
}

TEST_F(SessionRecordingPlatformTest, ARefusedSetupThrowsAndLeavesItOff) {
    SessionRecordingPlatform::RefuseSetup(true);
    EXPECT_THROW(SessionRecordingPlatform::Setup({"key"}), Engine::InvalidOperationException);
    EXPECT_FALSE(SessionRecordingPlatform::IsSetUp());
    EXPECT_THROW(SessionRecordingPlatform::StartRecording(), Engine::InvalidOperationException);
}

TEST_F(SessionRecordingPlatformTest, KeysAreMaskedWhateverTheirLength) {
    EXPECT_EQ(SessionRecordingPlatform::MaskKey(""), "");
    EXPECT_EQ(SessionRecordingPlatform::MaskKey("short"), "***");
    EXPECT_EQ(SessionRecordingPlatform::MaskKey("12345678"), "***");
    EXPECT_EQ(SessionRecordingPlatform::MaskKey("123456789"), "***6789");
}

TEST_F(SessionRecordingPlatformTest, TheRecordFileHoldsOneLineACallAndNeverTheKey) {
    TestSupport::TempFolder data("sessionrecording-data");
    Engine::Application::SetPersistentDataPath(data.Path().string());
    SessionRecordingPlatform::Setup({"secret-session-key"});
    SessionRecordingPlatform::TrackNavigationEvent("Map", NavigationDirection::Exit);

    std::ifstream            file(data.Path() / SessionRecordingPlatform::RecordFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("secret-session-key"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["first"], "***-key");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["second"], "exit");
}

}  // namespace
}  // namespace SessionRecordingPlatformTests
