#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// The service's setup options.
struct SessionRecordingOptions {
    std::string ApiKey;  // the project's SDK key: a credential, never recorded in the clear
};

// Which way a navigation event went.
enum class NavigationDirection {
    Enter,
    Exit,
};

// "enter" or "exit".
std::string_view ToString(NavigationDirection direction);

// One thing the stand-in was asked, in the order asked.
struct SessionRecordingCall {
    std::string Operation;  // "Setup", "StartRecording", "SetUserIdentifier", "TrackCustomEvent",
                            // "TrackNavigationEvent"
    std::string First;      // the masked key, the user id, the event's name or the screen
    std::string Second;     // the event's properties text or the direction; empty otherwise

    bool operator==(const SessionRecordingCall&) const = default;
};

// The session-recording service, as a process-wide stand-in: nothing is recorded of the screen.
// It is set up with the project's key, then started; user ids, custom events and navigation events
// are taken whether or not it was started (the service keeps them for a recording to come).
//
// Everything it is asked is kept in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "sessionrecording.jsonl" there as one JSON object
// a line. The key is recorded masked (MaskKey).
class SessionRecordingPlatform {
public:
    static constexpr const char* RecordFileName = "sessionrecording.jsonl";

    // InvalidOperationException when the switch RefuseSetup is on (the service rejects the key).
    static void Setup(const SessionRecordingOptions& options);
    // InvalidOperationException before a successful Setup.
    static void StartRecording();
    static void SetUserIdentifier(std::string userId);
    static void TrackCustomEvent(std::string eventName, std::string properties);
    static void TrackNavigationEvent(std::string screenName, NavigationDirection direction);

    static bool               IsSetUp();
    static bool               IsRecording();
    static const std::string& UserIdentifier();

    // Test switch: the next setups are refused.
    static void RefuseSetup(bool refuse);

    static const std::vector<SessionRecordingCall>& Calls();
    static void                                     ClearCalls();

    // The key as it may be shown: its last four characters after "***" when it is longer than
    // eight, "***" otherwise, "" for none.
    static std::string MaskKey(std::string_view key);

    // Not set up, not recording, no user, no calls, setups accepted.
    static void Reset();
};

}  // namespace Sdk
