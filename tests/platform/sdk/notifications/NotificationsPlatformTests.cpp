#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace NotificationsPlatformTests {
namespace {

using namespace Sdk::Notifications;

class NotificationsPlatformTest : public TestSupport::EngineFixture {
protected:
    static void Channel(const std::string& id, const std::string& name = "Name") {
        NotificationChannel channel;
        channel.Id = id;
        channel.Name = name;
        NotificationsPlatform::RegisterNotificationChannel(channel);
    }
    static Notification Titled(const std::string& title) {
        Notification notification;
        notification.Title = title;
        notification.FireTime = Engine::DateTime(2026, 1, 1, 4, 0, 0);
        return notification;
    }
};

TEST_F(NotificationsPlatformTest, ARegisteredIdIsUpdatedAndAnUnknownChannelIsRefused) {
    Channel("c", "first");
    Channel("c", "second");
    ASSERT_EQ(NotificationsPlatform::Channels().size(), 1u);
    EXPECT_EQ(NotificationsPlatform::Channels()[0].Name, "second");

    EXPECT_EQ(NotificationsPlatform::SendNotification(Titled("lost"), "other"), 1);
    EXPECT_TRUE(NotificationsPlatform::Scheduled().empty());
    EXPECT_EQ(NotificationsPlatform::SendNotification(Titled("kept"), "c"), 2);
    EXPECT_EQ(NotificationsPlatform::Scheduled().size(), 1u);
}

TEST_F(NotificationsPlatformTest, AnExplicitIdReplacesTheNotificationUnderIt) {
    Channel("c");
    NotificationsPlatform::SendNotificationWithExplicitID(Titled("old"), "c", 9);
    NotificationsPlatform::Display(9);
    NotificationsPlatform::SendNotificationWithExplicitID(Titled("new"), "c", 9);

    ASSERT_EQ(NotificationsPlatform::Scheduled().size(), 1u);
    EXPECT_EQ(NotificationsPlatform::Scheduled()[0].Notification.Title, "new");
    EXPECT_TRUE(NotificationsPlatform::Displayed().empty());
}

TEST_F(NotificationsPlatformTest, APermissionRequestIsPendingUntilItsFramesPassThenHoldsTheAnswer) {
    NotificationsPlatform::Configure(
        {.PermissionGranted = false, .RequestAnswer = PermissionStatus::Allowed, .RequestFrames = 2});
    EXPECT_FALSE(
        NotificationsPlatform::HasUserPermission(NotificationsPlatform::PostNotificationsPermission));
    const auto request = NotificationsPlatform::RequestPermission();
    StepFrames(1);
    EXPECT_EQ(request->Status(), PermissionStatus::RequestPending);
    StepFrames(1);
    EXPECT_EQ(request->Status(), PermissionStatus::Allowed);
    EXPECT_TRUE(NotificationsPlatform::HasUserPermission(NotificationsPlatform::PostNotificationsPermission));
    EXPECT_FALSE(NotificationsPlatform::HasUserPermission("android.permission.CAMERA"));
}

TEST_F(NotificationsPlatformTest, EveryCallIsAppendedToTheRecordFile) {
    TestSupport::TempFolder folder("notifications");
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    Channel("c");
    NotificationsPlatform::CancelAllNotifications();
    NotificationsPlatform::SendNotification(Titled("Hello"), "c");

    std::ifstream               file(folder.Path() / NotificationsPlatform::RecordFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].at("operation"), "CancelAllNotifications");
    EXPECT_EQ(lines[2].at("operation"), "SendNotification");
    EXPECT_EQ(lines[2].at("detail").at("title"), "Hello");
    EXPECT_EQ(lines[2].at("detail").at("fireTime"), "2026-01-01T04:00:00");
}

}  // namespace
}  // namespace NotificationsPlatformTests
