#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sdk {

// What the service's check of its native dependencies answers. Only Available lets it work.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name ("Available", "UnavailableMissing", ...); "Unknown" for a number that names none.
std::string_view ToString(DependencyStatus status);

// How the last remote-config fetch ended.
enum class LastFetchStatus { Success, Failure, Pending };
// Why it failed; Invalid for a failure of no known kind, and while nothing failed.
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the stand-in makes of the next fetch that asks its server.
enum class FetchOutcome { Success, Throttled, Error, Other, Pending };

std::string_view ToString(LastFetchStatus status);
std::string_view ToString(FetchFailureReason reason);
std::string_view ToString(FetchOutcome outcome);

// The remote configuration's state after the last fetch. Times are UTC unix milliseconds of the
// engine's wall clock.
struct ConfigInfo {
    LastFetchStatus    Status = LastFetchStatus::Pending;  // Pending until a fetch has ended
    FetchFailureReason FailureReason = FetchFailureReason::Invalid;
    int64_t            ThrottledEndTimeMs = 0;  // when a throttled service takes fetches again
    int64_t            FetchTimeMs = 0;         // the last successful fetch from the server; 0: none
};

// One parameter of an analytics event: a text or a number.
struct AnalyticsParameter {
    std::string                       Name;
    std::variant<std::string, double> Value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// One event the service was given.
struct AnalyticsEvent {
    std::string                     Name;
    std::vector<AnalyticsParameter> Parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// What the stand-in answers.
struct CloudAnalyticsSettings {
    DependencyStatus Dependency = DependencyStatus::Available;
    FetchOutcome     Fetch = FetchOutcome::Success;
    int64_t          ThrottleMs = 3600000;  // how long a throttled fetch keeps the service closed
    // Non-empty: a fetch fails with this message instead of ending, as a broken service would.
    std::string FetchError = {};
    // The values the service's server holds; a successful fetch takes them.
    Engine::Dictionary<std::string, std::string> ServerValues = {};
    // False: the installation id is answered empty, as a service that could not make one does.
    bool HasInstallationId = true;
    // Seeds the stand-in's own generator of installation ids (the game's random stream is never
    // touched), so runs under the same settings draw the same ids.
    uint32_t Seed = 1;
};

// One thing the stand-in was asked, in the order asked. Name is the event's, property's or
// parameter's name where the call has one; Detail what else it carried or answered.
struct CloudAnalyticsCall {
    std::string                     Operation;
    std::string                     Name;
    std::string                     Detail;
    std::vector<AnalyticsParameter> Parameters;  // an event's

    bool operator==(const CloudAnalyticsCall&) const = default;
};

// The cloud analytics service of the device with its remote configuration and crash reports, as a
// process-wide stand-in. Events, the user and user properties are kept; the remote configuration
// holds defaults, a fetched set and the activated set (the defaults under the activated values);
// the crash reports keep their user, the non-fatal errors and the log lines. The installation id
// is drawn once per data folder (kept in InstallationIdFileName there) and once per process
// without one, from a generator of the stand-in's own (Settings().Seed).
//
// Answers arrive as the service's would: later, on the main loop (in the next scheduler pass),
// never inside the call; each is made from the settings in force when the call was made.
//
// Everything it is asked is recorded in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "cloudanalytics.jsonl" there as one JSON object
// a line.
class CloudAnalyticsPlatform {
public:
    static constexpr const char* RecordFileName = "cloudanalytics.jsonl";
    static constexpr const char* InstallationIdFileName = "cloudanalytics_installation_id";

    // ---- dependencies ----
    static Engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();

    // ---- analytics ----
    static void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters = {});
    static void SetUserId(std::string userId);
    static void SetUserProperty(std::string name, std::string value);
    static Engine::Task<std::string> GetInstallationIdAsync();

    // ---- remote configuration ----
    static Engine::Task<void> SetDefaultsAsync(Engine::Dictionary<std::string, std::string> defaults);
    // Asks the server unless the last successful fetch is younger than the expiry (then it ends in
    // Success from that cache, the fetched values untouched) or the service is still throttled
    // (then it fails as Throttled again).
    static Engine::Task<void> FetchAsync(int64_t cacheExpirationSeconds);
    // Makes the fetched values active; true when there were fetched values not yet active.
    static Engine::Task<bool>         ActivateAsync();
    static const ConfigInfo&          Info();
    static std::optional<std::string> GetValue(std::string_view key);

    // ---- crash reports ----
    static void SetCrashUserId(std::string userId);
    static void RecordException(std::string description);
    static void Log(std::string message);

    // ---- what it holds, for tests and the report ----
    static const std::vector<CloudAnalyticsCall>&              Calls();
    static const std::vector<AnalyticsEvent>&                  Events();
    static const std::string&                                  UserId();
    static const Engine::Dictionary<std::string, std::string>& UserProperties();
    static const std::string&                                  CrashUserId();
    static const std::vector<std::string>&                     Exceptions();
    static const std::vector<std::string>&                     LogLines();
    static void                                                ClearCalls();  // and the events

    static void                          Configure(CloudAnalyticsSettings settings);
    static const CloudAnalyticsSettings& Settings();

    // Default settings, nothing asked or held, no installation id drawn.
    static void Reset();
};

}  // namespace Sdk
