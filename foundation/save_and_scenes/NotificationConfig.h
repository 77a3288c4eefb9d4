#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <string>
#include <vector>

namespace QuorVella {

// One local notification text.
struct NotificationData {
    std::string title;        // "title"
    std::string description;  // "description"

    void Reflect(RCDataReader& json) {
        json("title", title);
        json("description", description);
    }
};

// The record of "Notifications": for each delay in hours (as decimal text) the messages one of
// which is scheduled at start-up, in document order.
struct NotificationConfig {
    Engine::Dictionary<std::string, std::vector<NotificationData>> config;  // "notificationConfig"

    void Reflect(RCDataReader& json) { json("notificationConfig", config); }
};

}  // namespace QuorVella
