/*
 * Simulates a device's notification service on one process-wide state object. A send checks the
 * channel, then puts the notification in the scheduled list; Display copies it to the shown list,
 * and Respond takes it from there and keeps its intent data. Nothing advances by itself: fire
 * times are stored but not acted on, and a permission request settles only when its status is
 * polled on or after its due frame. Requests that change notifications or channels are logged, to
 * disk when a data directory exists and to memory in any case.
 */
#include "platform/sdk/notifications/NotificationsPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk::Notifications {
namespace {

struct PlatformState {
    NotificationsSettings            settings;
    std::vector<NotificationsCall>   calls;
    std::vector<NotificationChannel> channels;
    std::vector<HeldNotification>    scheduled;
    std::vector<HeldNotification>    displayed;
    // Unset until the first successful Respond; after that it keeps the latest intent data until
    // Reset.
    std::optional<std::string>       lastIntent;
    int32_t                          lastId = 0;
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

// The detail is either a plain string or a JSON object. Memory keeps a string without quotes, such
// as "7: cancelled", and an object as its compact dump, while the file nests the value as it is.
void Record(std::string operation, nlohmann::json detail) {
    // Must be taken before the detail is moved into the line below.
    const std::string text = detail.is_string() ? detail.get<std::string>() : detail.dump();
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json line = {
            {"operation", operation}, {"detail", std::move(detail)}, {"atFrame", Engine::Time::frameCount()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / NotificationsPlatform::RecordFileName;
        // Opened in append mode for each record, so lines from earlier calls and runs stay in
        // place.
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        if (!file) {
            // The record is for inspection; the notifications do not depend on it.
            Engine::Debug::LogWarning(fmt::format(
                "NotificationsPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back({std::move(operation), text});
}

nlohmann::json Describe(const HeldNotification& held) {
    const Notification& notification = held.Notification;
    nlohmann::json      detail = {{"id", held.Id},
                                  {"channel", held.ChannelId},
                                  {"title", notification.Title},
                                  {"text", notification.Text},
                                  {"fireTime", notification.FireTime.ToString("s")},
                                  {"smallIcon", notification.SmallIcon},
                                  {"largeIcon", notification.LargeIcon},
                                  {"intentData", notification.IntentData}};
    // Tests whether an interval is present, not its length, so an interval of zero still writes
    // repeatSeconds. Without one the key is absent rather than null.
    if (notification.RepeatInterval) {
        detail["repeatSeconds"] = notification.RepeatInterval->TotalSeconds();
    }
    return detail;
}

// Reports whether something was erased, which the cancel methods turn into their record text.
// Erasing keeps the order of the rest but invalidates iterators and references from that element
// on.
bool Remove(std::vector<HeldNotification>& held, int32_t id) {
    const auto it =
        std::find_if(held.begin(), held.end(), [id](const HeldNotification& n) { return n.Id == id; });
    if (it == held.end()) {
        return false;
    }
    held.erase(it);
    return true;
}

void Send(const Notification& notification, const std::string& channelId, int32_t id, const char* operation) {
    PlatformState&         state = State();
    // A full copy, made before either list changes, so a caller may pass a notification that
    // itself lives in Scheduled or Displayed.
    const HeldNotification held{id, channelId, notification};
    nlohmann::json         detail = Describe(held);
    // Checked before anything is removed: a refused send leaves an earlier notification under the
    // same id as it was. The record keeps the full description plus the reason.
    if (NotificationsPlatform::FindChannel(channelId) == nullptr) {
        detail["refused"] = "no channel of that id is registered";
        Record(operation, std::move(detail));
        return;
    }
    // An id names one notification: a new one under it replaces the old, scheduled or shown.
    Remove(state.scheduled, id);
    Remove(state.displayed, id);
    state.scheduled.push_back(held);
    Record(operation, std::move(detail));
}

}  // namespace

const char* ToString(PermissionStatus status) {
    switch (status) {
    case PermissionStatus::NotRequested:
        return "NotRequested";
    case PermissionStatus::Allowed:
        return "Allowed";
    case PermissionStatus::Denied:
        return "Denied";
    case PermissionStatus::DeniedDontAskAgain:
        return "DeniedDontAskAgain";
    case PermissionStatus::RequestPending:
        return "RequestPending";
    case PermissionStatus::NotificationsBlockedForApp:
        return "NotificationsBlockedForApp";
    }
    return "Unknown";
}

// Example: a request made on frame 100 with three frames to wait has the due frame 103. Polls on
// frames 100 to 102 give RequestPending, and the first poll from 103 on records the answer and, if
// it is Allowed, grants the permission. Without a poll the permission is not granted, however many
// frames pass.
PermissionStatus PermissionRequest::Status() {
    if (Engine::Time::frameCount() < _dueFrame) {
        return PermissionStatus::RequestPending;
    }
    // Makes the record and the grant happen once per request. Otherwise each later poll would
    // grant again and undo a Configure that had taken the permission away.
    if (!_answered) {
        _answered = true;
        Record("PermissionAnswered", ToString(_answer));
        if (_answer == PermissionStatus::Allowed) {
            NotificationsPlatform::GrantPermission();
        }
    }
    return _answer;
}

void NotificationsPlatform::RegisterNotificationChannel(const NotificationChannel& channel) {
    std::vector<NotificationChannel>& channels = State().channels;
    const auto                        it = std::find_if(channels.begin(), channels.end(),
                                                        [&channel](const NotificationChannel& c) { return c.Id == channel.Id; });
    // An update overwrites the channel in place, so its position in Channels and pointers to it
    // remain good; a new id is appended, which may move the whole list.
    if (it != channels.end()) {
        *it = channel;
    } else {
        channels.push_back(channel);
    }
    // Both enums are cast to their numbers, so a High importance appears in the record as 4.
    Record("RegisterNotificationChannel",
           nlohmann::json{{"id", channel.Id},
                          {"name", channel.Name},
                          {"description", channel.Description},
                          {"importance", static_cast<int32_t>(channel.Importance)},
                          {"canBypassDnd", channel.CanBypassDnd},
                          {"canShowBadge", channel.CanShowBadge},
                          {"enableLights", channel.EnableLights},
                          {"enableVibration", channel.EnableVibration},
                          {"vibrationPattern", channel.VibrationPattern},
                          {"group", channel.Group},
                          {"lockScreenVisibility", static_cast<int32_t>(channel.LockScreenVisibility)}});
}

const std::vector<NotificationChannel>& NotificationsPlatform::Channels() {
    return State().channels;
}

// The pointer goes into the live channel list. Use it at once: registering another channel or
// calling Reset can leave it dangling. Null means the id is unknown, which is how Send detects a
// refusal.
const NotificationChannel* NotificationsPlatform::FindChannel(const std::string& id) {
    const std::vector<NotificationChannel>& channels = State().channels;
    const auto                              it = std::find_if(channels.begin(), channels.end(),
                                                              [&id](const NotificationChannel& c) { return c.Id == id; });
    return it != channels.end() ? &*it : nullptr;
}

int32_t NotificationsPlatform::SendNotification(const Notification& notification,
                                                const std::string&  channelId) {
    // Incremented before the channel check, so a refused send uses up its id: if the first send is
    // refused, the next one gets 2.
    const int32_t id = ++State().lastId;
    Send(notification, channelId, id, "SendNotification");
    return id;
}

void NotificationsPlatform::SendNotificationWithExplicitID(const Notification& notification,
                                                           const std::string& channelId, int32_t id) {
    // The automatic counter is neither read nor moved here.
    Send(notification, channelId, id, "SendNotificationWithExplicitID");
}

// Affects the scheduled list only; a copy already shown stays. A miss is recorded too, for example
// "7: none scheduled".
void NotificationsPlatform::CancelScheduledNotification(int32_t id) {
    const bool removed = Remove(State().scheduled, id);
    Record("CancelScheduledNotification",
           fmt::format("{}: {}", id, removed ? "cancelled" : "none scheduled"));
}

void NotificationsPlatform::CancelDisplayedNotification(int32_t id) {
    const bool removed = Remove(State().displayed, id);
    Record("CancelDisplayedNotification", fmt::format("{}: {}", id, removed ? "cancelled" : "none shown"));
}

void NotificationsPlatform::CancelAllNotifications() {
    // Counted before the lists are emptied. A repeating notification that is both scheduled and
    // shown counts twice.
    const size_t count = State().scheduled.size() + State().displayed.size();
    State().scheduled.clear();
    State().displayed.clear();
    Record("CancelAllNotifications", fmt::format("{} cancelled", count));
}

void NotificationsPlatform::CancelAllScheduledNotifications() {
    const size_t count = State().scheduled.size();
    State().scheduled.clear();
    Record("CancelAllScheduledNotifications", fmt::format("{} cancelled", count));
}

void NotificationsPlatform::CancelAllDisplayedNotifications() {
    const size_t count = State().displayed.size();
    State().displayed.clear();
    Record("CancelAllDisplayedNotifications", fmt::format("{} cancelled", count));
}

const std::vector<HeldNotification>& NotificationsPlatform::Scheduled() {
    return State().scheduled;
}

const std::vector<HeldNotification>& NotificationsPlatform::Displayed() {
    return State().displayed;
}

// Ignores FireTime, so a notification can be shown early. An unknown id returns false and leaves
// no record.
bool NotificationsPlatform::Display(int32_t id) {
    PlatformState& state = State();
    const auto     it = std::find_if(state.scheduled.begin(), state.scheduled.end(),
                                     [id](const HeldNotification& n) { return n.Id == id; });
    if (it == state.scheduled.end()) {
        return false;
    }
    // The copy has to come before the erase below, which invalidates the iterator. Growing the
    // shown list does not affect it, since it points into the scheduled one.
    state.displayed.push_back(*it);
    // A repeating notification stays scheduled for its next time.
    if (!it->Notification.RepeatInterval) {
        state.scheduled.erase(it);
    }
    Record("Displayed", fmt::format("{}", id));
    return true;
}

std::optional<std::string> NotificationsPlatform::GetLastNotificationIntent() {
    return State().lastIntent;
}

void NotificationsPlatform::Respond(int32_t id) {
    PlatformState& state = State();
    const auto     it = std::find_if(state.displayed.begin(), state.displayed.end(),
                                     [id](const HeldNotification& n) { return n.Id == id; });
    if (it == state.displayed.end()) {
        Record("Respond", fmt::format("{}: none shown", id));
        return;
    }
    // Copied out before the entry is erased. A notification with empty intent data still sets the
    // value, so the getter then returns an empty string rather than nullopt.
    state.lastIntent = it->Notification.IntentData;
    state.displayed.erase(it);
    Record("Respond", fmt::format("{}", id));
}

bool NotificationsPlatform::HasUserPermission(const std::string& permission) {
    // Any permission name other than the notification one gives false, whatever the settings say.
    return permission == PostNotificationsPermission && State().settings.PermissionGranted;
}

std::shared_ptr<PermissionRequest> NotificationsPlatform::RequestPermission() {
    const NotificationsSettings& settings = State().settings;
    // At least one frame, so a setting of 0 or less still shows RequestPending on the frame of the
    // request: asked on frame 100, it is due on 101.
    const int                    frames = std::max(1, settings.RequestFrames);
    Record("RequestPermission",
           fmt::format("{} answered after {} frames", ToString(settings.RequestAnswer), frames));
    // The answer is copied into the request, so a later Configure does not change a dialog that is
    // already open.
    return std::make_shared<PermissionRequest>(Engine::Time::frameCount() + frames, settings.RequestAnswer);
}

void NotificationsPlatform::GrantPermission() {
    // Stored in the settings themselves, so Settings reflects the grant and a later Configure
    // overwrites it.
    State().settings.PermissionGranted = true;
}

// Replaces the whole struct, PermissionGranted included. To change one value and keep a granted
// permission, start from a copy of Settings.
void NotificationsPlatform::Configure(NotificationsSettings settings) {
    State().settings = settings;
}

const NotificationsSettings& NotificationsPlatform::Settings() {
    return State().settings;
}

const std::vector<NotificationsCall>& NotificationsPlatform::Calls() {
    return State().calls;
}

// Matches the operation name exactly. Refused sends and cancels that found nothing are counted as
// well, because they are recorded under the same names.
int NotificationsPlatform::Count(const std::string& operation) {
    const std::vector<NotificationsCall>& calls = State().calls;
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(),
                      [&operation](const NotificationsCall& call) { return call.Operation == operation; }));
}

// Empties the in-memory log only; notifications, channels, the id counter and the record file
// remain.
void NotificationsPlatform::ClearCalls() {
    State().calls.clear();
}

void NotificationsPlatform::Reset() {
    // The id counter returns to 0, so the next automatic id is 1 again. Permission requests
    // already handed out live outside this state and can still be polled afterwards.
    State() = PlatformState{};
}

}  // namespace Sdk::Notifications
