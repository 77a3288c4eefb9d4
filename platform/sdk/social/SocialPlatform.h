#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk {

// How the social SDK answers the next Init.
struct SocialSdkSettings {
    // Unscaled ms from Init to its callback (0: the next scheduler pass); none: it never calls back.
    std::optional<int64_t> InitAfterMs = 0;
    bool                   InitSucceeds = true;  // the SDK reports itself initialised when it answers
};

// One thing the stand-in was asked or answered, in order.
struct SocialCall {
    std::string Operation;  // "Init", "InitCallback", "ActivateApp"
    std::string Detail;     // what it carried or how it ended

    bool operator==(const SocialCall&) const = default;
};

// The social network's SDK, as a process-wide stand-in. Its application identifiers are the
// SDK's own settings, not the program's, so nothing here takes them. Init answers on the main
// loop (never inside the call) after the settings' delay, or never; a successful answer leaves
// the SDK initialised for the rest of the process.
//
// Everything it is asked and every answer is recorded in memory (Calls) and, when the engine has
// a data directory (Application::persistentDataPath), appended to "social.jsonl" there as one JSON
// object a line.
class SocialPlatform {
public:
    static constexpr const char* RecordFileName = "social.jsonl";

    static bool IsInitialized();
    // `onInitialized` is called once, when the SDK answers (not at all when it never does); the
    // SDK's flag then tells how it went.
    static void Init(std::function<void()> onInitialized);
    // The app came to the foreground: counted once the SDK is initialised, ignored before.
    static void ActivateApp();
    static int  Activations();

    static void                     Configure(SocialSdkSettings settings);
    static const SocialSdkSettings& Settings();

    static const std::vector<SocialCall>& Calls();
    static int                            Count(const std::string& operation);
    static void                           ClearCalls();

    // A new start of the game: not initialised, no calls; answers still on their way are dropped.
    // The settings stay.
    static void Restart();
    // Restart with the default settings.
    static void Reset();
};

}  // namespace Sdk
