/*
 * Imitates a session-recording SDK by logging each operation and holding a few flags. Setup has to
 * succeed before StartRecording is accepted, while the user id and the tracking calls work in any
 * state. Each operation passes through Record, which appends to the file and then to the in-memory
 * list. All of it sits in one process-wide state that Reset returns to its defaults.
 */
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

// The unnamed namespace keeps this type and State private to the file, so another source file in
// Sdk can use the same names without a clash.
struct PlatformState {
    std::vector<SessionRecordingCall> calls;
    std::string                       userId;
    bool                              setUp = false;
    bool                              recording = false;
    bool                              refuseSetup = false;
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

// Takes its texts by value and moves them into the list last, after the file line has copied them.
// Callers must mask a key beforehand, as nothing is masked here.
void Record(std::string operation, std::string first, std::string second = {}) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json        line = {{"operation", operation},
                                            {"first", first},
                                            {"second", second},
                                            {"atFrame", Engine::Time::frameCount()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / SessionRecordingPlatform::RecordFileName;
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        // Tested after the flush, so that a file that could not be opened and a write that failed
        // late both give the warning. The call is still added to the list.
        if (!file) {
            // The record is for inspection; the service does not depend on it.
            Engine::Debug::LogWarning(fmt::format(
                "SessionRecordingPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back({std::move(operation), std::move(first), std::move(second)});
}

}  // namespace

std::string_view ToString(NavigationDirection direction) {
    // Any value other than Enter reads as "exit".
    return direction == NavigationDirection::Enter ? "enter" : "exit";
}

std::string SessionRecordingPlatform::MaskKey(std::string_view key) {
    if (key.empty()) {
        return {};
    }
    if (key.size() <= 8) {
        return "***";
    }
    // The view's tail is copied into a string because the result must outlive the caller's text.
    // For example, "key-123456" gives "***3456".
    return "***" + std::string(key.substr(key.size() - 4));
}

void SessionRecordingPlatform::Setup(const SessionRecordingOptions& options) {
    PlatformState& state = State();
    // Logged before the refusal is thrown, so a refused setup still appears in Calls, with
    // "refused" as its second text.
    Record("Setup", MaskKey(options.ApiKey), state.refuseSetup ? "refused" : "");
    if (state.refuseSetup) {
        // A refusal leaves setUp as it was, so an earlier successful setup stays in force.
        throw Engine::InvalidOperationException("The session-recording service refused its setup.");
    }
    state.setUp = true;
}

void SessionRecordingPlatform::StartRecording() {
    PlatformState& state = State();
    // Unlike a refused Setup, a start that comes too early throws before Record and leaves no
    // trace in Calls. Repeated starts after setup are accepted and logged each time.
    if (!state.setUp) {
        throw Engine::InvalidOperationException(
            "The session-recording service is not set up: call Setup with the project's key first.");
    }
    Record("StartRecording", "");
    state.recording = true;
}

void SessionRecordingPlatform::SetUserIdentifier(std::string userId) {
    // Record gets a copy here, since the id itself is moved into the state on the next line.
    Record("SetUserIdentifier", userId);
    State().userId = std::move(userId);
}

void SessionRecordingPlatform::TrackCustomEvent(std::string eventName, std::string properties) {
    Record("TrackCustomEvent", std::move(eventName), std::move(properties));
}

void SessionRecordingPlatform::TrackNavigationEvent(std::string screenName, NavigationDirection direction) {
    Record("TrackNavigationEvent", std::move(screenName), std::string(ToString(direction)));
}

bool SessionRecordingPlatform::IsSetUp() {
    return State().setUp;
}

bool SessionRecordingPlatform::IsRecording() {
    return State().recording;
}

// The reference is to the live state: a later SetUserIdentifier or Reset changes what it shows.
// Copy the text to keep it.
const std::string& SessionRecordingPlatform::UserIdentifier() {
    return State().userId;
}

void SessionRecordingPlatform::RefuseSetup(bool refuse) {
    State().refuseSetup = refuse;
}

const std::vector<SessionRecordingCall>& SessionRecordingPlatform::Calls() {
    return State().calls;
}

void SessionRecordingPlatform::ClearCalls() {
    // Clears only the list. The flags, the user id and the lines already in the file remain.
    State().calls.clear();
}

void SessionRecordingPlatform::Reset() {
    State() = PlatformState{};
}

}  // namespace Sdk
