#pragma once

#include "platform/engine/Dictionary.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// Where the service files what it is sent: the test area or the live one.
enum class AttributionEnvironment { Sandbox, Production };

// How much the service writes to the device log; Suppress writes nothing.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

std::string_view ToString(AttributionEnvironment environment);
std::string_view ToString(AttributionLogLevel level);

// The service's start-up configuration. The app token identifies the app to the service: it is a
// credential, and the record's text shows only whether one is set.
struct AttributionConfig {
    static constexpr const char* MaskedToken = "********";

    std::string            AppToken;
    AttributionEnvironment Environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel    LogLevel = AttributionLogLevel::Info;
    bool                   AllowSuppressLogLevel = false;
    bool                   SendInBackground = false;
    bool                   LaunchDeferredDeeplink = true;
    std::string            ExternalDeviceId;

    // "AppToken: ********, Environment: Sandbox, LogLevel: Info, AllowSuppressLogLevel: False, ...";
    // the token reads "(none)" when empty.
    std::string ToString() const;
};

// One attribution event: its token names the event kind; revenue, transaction and product are
// optional.
struct AttributionEvent {
    std::string           EventToken;
    std::optional<double> Revenue = {};
    std::string           Currency = {};
    std::string           TransactionId = {};
    std::string           ProductId = {};

    void SetRevenue(double amount, std::string currency) {
        Revenue = amount;
        Currency = std::move(currency);
    }
    bool operator==(const AttributionEvent&) const = default;
};

// What one shown ad earned, as the ad mediation reports it.
struct AttributionAdRevenue {
    std::string Source = {};  // the mediation that reports it
    double      Revenue = 0;
    std::string Currency = {};
    std::string Network = {};
    std::string AdUnit = {};
    std::string Placement = {};

    bool operator==(const AttributionAdRevenue&) const = default;
};

// What the stand-in answers: the device's advertising id, or none for a service that never
// learns one.
struct AttributionSettings {
    std::optional<std::string> AdId = std::string("7d3f9a2c5e8b4f61a0c2e4b6d8f0a1c3");
};

// One thing the stand-in was asked, in the order asked; Detail is what it carried (never the
// app token).
struct AttributionCall {
    std::string Operation;  // "Start", "AddGlobalCallbackParameter", "GetAdid", "TrackEvent", ...
    std::string Detail;

    bool operator==(const AttributionCall&) const = default;
};

// The attribution service of the device, as a process-wide stand-in. Start takes the
// configuration; global callback parameters, events and ad revenue are kept in the order given.
// The advertising id is answered on the main loop in the scheduler pass after the request (after
// Start when asked before it), never inside the call, or never when the settings have none.
//
// Everything it is asked is recorded in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "attribution.jsonl" there as one JSON object a
// line.
class AttributionPlatform {
public:
    static constexpr const char* RecordFileName = "attribution.jsonl";

    static void                                    Start(AttributionConfig config);
    static bool                                    IsStarted();
    static const std::optional<AttributionConfig>& StartedConfig();

    static void AddGlobalCallbackParameter(std::string key, std::string value);
    static const Engine::Dictionary<std::string, std::string>& GlobalCallbackParameters();

    static void GetAdid(std::function<void(std::string)> callback);

    static void TrackEvent(AttributionEvent event);
    static void TrackAdRevenue(AttributionAdRevenue revenue);

    static const std::vector<AttributionEvent>&     Events();
    static const std::vector<AttributionAdRevenue>& AdRevenues();
    static const std::vector<AttributionCall>&      Calls();
    static void                                     ClearCalls();  // and the events and revenues

    static void                       Configure(AttributionSettings settings);
    static const AttributionSettings& Settings();

    // Default settings, not started, nothing asked or held; id requests still waiting are dropped.
    static void Reset();
};

}  // namespace Sdk
