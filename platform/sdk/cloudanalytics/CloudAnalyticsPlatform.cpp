/*
 * Plays a cloud analytics service with remote configuration and crash reports inside the process,
 * on one static state without a lock. Requests are recorded in memory and, given a data folder, in
 * a JSON lines file; then the state is changed or an answer is made. The asynchronous calls decide
 * their answer first, wait one frame and then apply or return it. Remote values pass through three
 * maps: a fetch fills the fetched set, activation copies it into the active one, and lookups try
 * the active values before the defaults. The installation id is kept in a file of its own, so it
 * outlasts the process.
 */
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrivateFile.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Scheduler.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

// Default-constructed, this is the state after Reset, so each field's default has to mean that
// nothing was asked or held yet.
struct PlatformState {
    CloudAnalyticsSettings                       settings;
    std::vector<CloudAnalyticsCall>              calls;
    std::vector<AnalyticsEvent>                  events;
    std::string                                  userId;
    Engine::Dictionary<std::string, std::string> userProperties;
    Engine::Dictionary<std::string, std::string> defaults;
    Engine::Dictionary<std::string, std::string> fetched;  // taken by the last fetch, not yet active
    Engine::Dictionary<std::string, std::string> active;   // activated values; over the defaults
    // Tells whether the fetched map still waits for activation. The map is not emptied when it is
    // activated, so its contents cannot tell.
    bool                                         fetchedPending = false;
    ConfigInfo                                   info;
    std::string                                  crashUserId;
    std::vector<std::string>                     exceptions;
    std::vector<std::string>                     logLines;
    // The installation id and the data folder it belongs to ("" for the process without one).
    std::optional<std::string>  installationId;
    // Compared with the current data folder on each request, so that a change of folder leads to
    // that folder's id and not to the one held.
    std::string                 installationFolder;
    std::optional<std::mt19937> generator;  // seeded on the first draw
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

// The file comes first and the list in memory last, because the strings and parameters are moved
// into the list. Without a data folder only the list grows.
void Record(std::string operation, std::string name, std::string detail,
            std::vector<AnalyticsParameter> parameters = {}) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        // In the order given, as the service took them.
        nlohmann::ordered_json line = {{"operation", operation}, {"name", name}, {"detail", detail}};
        // An empty parameter list leaves the key out of the line instead of writing an empty
        // object.
        if (!parameters.empty()) {
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            for (const AnalyticsParameter& parameter : parameters) {
                // The visit keeps each value's type, so a text becomes a JSON string and a double
                // a JSON number. If two parameters share a name, the line holds only the later
                // value, while the list in memory keeps both.
                std::visit([&values, &parameter](const auto& value) { values[parameter.Name] = value; },
                           parameter.Value);
            }
            line["parameters"] = std::move(values);
        }
        line["atMs"] = Engine::Scheduler::Main().NowMs();
        const std::filesystem::path path =
            std::filesystem::path(directory) / CloudAnalyticsPlatform::RecordFileName;
        std::ofstream file(path, std::ios::app | std::ios::binary);
        // Invalid UTF-8 is replaced, since dump would otherwise throw and stop the request being
        // recorded.
        file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Without the flush a write error could stay hidden in the buffer until after the check
        // below.
        file.flush();
        if (!file) {
            // The record is for inspection; the service does not depend on it.
            Engine::Debug::LogWarning(fmt::format(
                "CloudAnalyticsPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back(
        CloudAnalyticsCall{std::move(operation), std::move(name), std::move(detail), std::move(parameters)});
}

// 22 characters of the URL-safe alphabet, as the service's installation ids look, from the
// stand-in's own generator.
std::string DrawInstallationId() {
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    PlatformState& state = State();
    // Seeding waits for the first draw so that it uses the seed then in force. Later draws
    // continue the same sequence, so a second id under one seed differs from the first.
    if (!state.generator) {
        state.generator.emplace(state.settings.Seed);
    }
    // Both bounds are inclusive: the alphabet has 64 characters, so the indexes run from 0 to 63.
    // The standard fixes the output of mt19937 but not that of this distribution, so another
    // standard library may draw other ids from the same seed.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(Alphabet.size()) - 1);
    std::string                        id;
    for (int i = 0; i < 22; ++i) {
        id += Alphabet[static_cast<size_t>(pick(*state.generator))];
    }
    return id;
}

// Has to accept whatever DrawInstallationId makes; if length or alphabet changed in one place
// only, stored ids would be thrown away and drawn again. A trailing newline already makes a text
// of 23 characters and fails the test.
bool IsInstallationId(std::string_view text) {
    return text.size() == 22 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                       "0123456789-_") == std::string_view::npos;
}

// The id of this data folder (read from its file, or drawn and written there on its first use),
// or of the process when there is no data folder.
std::string InstallationId() {
    PlatformState&    state = State();
    const std::string folder = Engine::Application::persistentDataPath();
    // Without a data folder both sides are empty strings and match, so the process keeps its one
    // id. The optional is tested first, because the held folder is also empty before any id
    // exists.
    if (state.installationId && state.installationFolder == folder) {
        return *state.installationId;
    }
    std::string id;
    if (!folder.empty()) {
        const std::filesystem::path path =
            std::filesystem::path(folder) / CloudAnalyticsPlatform::InstallationIdFileName;
        try {
            const std::optional<std::string> stored = Engine::PrivateFile::Read(path);
            // A file with unusable content is treated like an absent one: a new id is drawn and
            // written over it.
            if (stored && IsInstallationId(*stored)) {
                id = *stored;
            } else {
                id = DrawInstallationId();
                Engine::PrivateFile::Write(path, id);
            }
        } catch (const Engine::IOException& error) {
            // The service then makes a new installation of this start, as it would on a device
            // whose storage failed.
            Engine::Debug::LogWarning(fmt::format(
                "CloudAnalyticsPlatform: the installation id could not be kept: {}", error.what()));
            // The id is empty here if reading failed, and already drawn if writing failed. In the
            // second case it is kept, so one request does not draw twice.
            if (id.empty()) {
                id = DrawInstallationId();
            }
        }
    } else {
        id = DrawInstallationId();
    }
    // Held even when the file could not be written, so later requests in this process get the same
    // id while the folder stays the same.
    state.installationId = id;
    state.installationFolder = folder;
    return id;
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Only a number cast to the enumeration without a matching enumerator gets here; the switch
    // has no default, which lets compilers point out a missing case.
    return "Unknown";
}

std::string_view ToString(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    return "Unknown";
}

std::string_view ToString(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::Invalid:
        return "Invalid";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        return "Error";
    }
    return "Unknown";
}

std::string_view ToString(FetchOutcome outcome) {
    switch (outcome) {
    case FetchOutcome::Success:
        return "Success";
    case FetchOutcome::Throttled:
        return "Throttled";
    case FetchOutcome::Error:
        return "Error";
    case FetchOutcome::Other:
        return "Other";
    case FetchOutcome::Pending:
        return "Pending";
    }
    return "Unknown";
}

Engine::Task<DependencyStatus> CloudAnalyticsPlatform::CheckAndFixDependenciesAsync() {
    // Copied before the wait, so a Configure during that frame does not change this answer.
    const DependencyStatus status = State().settings.Dependency;
    Record("CheckAndFixDependencies", "", std::string(ToString(status)));
    co_await Engine::NextFrame();
    co_return status;
}

void CloudAnalyticsPlatform::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
    // Record gets copies, because the next line moves the name and the parameters into the event.
    Record("LogEvent", name, "", parameters);
    State().events.push_back(AnalyticsEvent{std::move(name), std::move(parameters)});
}

void CloudAnalyticsPlatform::SetUserId(std::string userId) {
    Record("SetUserId", "", userId);
    State().userId = std::move(userId);
}

void CloudAnalyticsPlatform::SetUserProperty(std::string name, std::string value) {
    Record("SetUserProperty", name, value);
    State().userProperties.Set(std::move(name), std::move(value));
}

Engine::Task<std::string> CloudAnalyticsPlatform::GetInstallationIdAsync() {
    // When the settings withhold the id, InstallationId is not called at all: nothing is drawn and
    // no file is read or written.
    const std::string id = State().settings.HasInstallationId ? InstallationId() : std::string();
    Record("GetInstallationId", "", id);
    co_await Engine::NextFrame();
    co_return id;
}

Engine::Task<void>
CloudAnalyticsPlatform::SetDefaultsAsync(Engine::Dictionary<std::string, std::string> defaults) {
    Record("SetDefaults", "", fmt::format("{} values", defaults.Count()));
    co_await Engine::NextFrame();
    // Replaces the whole map, so defaults from an earlier call that are missing here are gone.
    // Until the frame has passed, GetValue still sees the old ones.
    State().defaults = std::move(defaults);
}

// Four cases are tried in this order: a fresh enough cache, a running throttle, a configured
// error, and the configured outcome. The choice and its record come before the wait, the effect on
// the state after it. A configured error therefore does not show while the cache or the throttle
// answers.
Engine::Task<void> CloudAnalyticsPlatform::FetchAsync(int64_t cacheExpirationSeconds) {
    PlatformState&               state = State();
    // A full copy, since the settings may be replaced during the wait and the outcome, the server
    // values and the throttle time are read after it.
    const CloudAnalyticsSettings settings = state.settings;
    // Read once and used for both the checks and the stored times, so a fetch counts from when it
    // was asked, not from when it was answered. With an expiry of 60 seconds and a fetch at
    // 1000000 ms, a request at 1059999 is cached (59999 < 60000), and one at 1060000 asks again.
    const int64_t                now = Engine::WallClock::UtcNowMs();
    const bool                   cached =
        state.info.FetchTimeMs > 0 && now - state.info.FetchTimeMs < cacheExpirationSeconds * 1000;
    // The end itself is no longer throttled. A refused request leaves the end where it is, so
    // repeated tries do not prolong the wait.
    const bool  throttled = !cached && now < state.info.ThrottledEndTimeMs;
    std::string detail = fmt::format("cacheExpiration={}s: ", cacheExpirationSeconds);
    if (cached) {
        detail += "cached";
    } else if (throttled) {
        detail += "still throttled";
    } else if (!settings.FetchError.empty()) {
        detail += "fails: " + settings.FetchError;
    } else {
        detail += ToString(settings.Fetch);
    }
    Record("Fetch", "", detail);
    co_await Engine::NextFrame();

    PlatformState& answered = State();
    if (cached) {
        // The fetch time stays that of the real fetch; renewing it here would let frequent
        // requests keep the cache alive for ever.
        answered.info.Status = LastFetchStatus::Success;
        answered.info.FailureReason = FetchFailureReason::Invalid;
        co_return;
    }
    if (throttled) {
        answered.info.Status = LastFetchStatus::Failure;
        answered.info.FailureReason = FetchFailureReason::Throttled;
        co_return;
    }
    if (!settings.FetchError.empty()) {
        // Thrown after the wait, so the failure too arrives a frame later. The info keeps what the
        // fetch before it left.
        throw Engine::InvalidOperationException(settings.FetchError);
    }
    switch (settings.Fetch) {
    case FetchOutcome::Success:
        // Replaces the whole info: the 0 clears an earlier throttle end, and now becomes the time
        // the cache is measured from.
        answered.info = ConfigInfo{LastFetchStatus::Success, FetchFailureReason::Invalid, 0, now};
        answered.fetched = settings.ServerValues;
        // Set even if the values equal those already active, so the next activation still answers
        // true.
        answered.fetchedPending = true;
        break;
    case FetchOutcome::Throttled:
        answered.info.Status = LastFetchStatus::Failure;
        answered.info.FailureReason = FetchFailureReason::Throttled;
        // With the default of 3600000 ms, fetches are refused for an hour from the request. The
        // time of the last success is kept, so a long enough expiry is still served from the cache
        // meanwhile.
        answered.info.ThrottledEndTimeMs = now + settings.ThrottleMs;
        break;
    case FetchOutcome::Error:
        answered.info.Status = LastFetchStatus::Failure;
        answered.info.FailureReason = FetchFailureReason::Error;
        break;
    case FetchOutcome::Other:
        answered.info.Status = LastFetchStatus::Failure;
        answered.info.FailureReason = FetchFailureReason::Invalid;
        break;
    case FetchOutcome::Pending:
        answered.info.Status = LastFetchStatus::Pending;
        answered.info.FailureReason = FetchFailureReason::Invalid;
        break;
    }
}

Engine::Task<bool> CloudAnalyticsPlatform::ActivateAsync() {
    // The answer is fixed before the wait, and so agrees with what is recorded.
    const bool changed = State().fetchedPending;
    Record("Activate", "", changed ? "True" : "False");
    co_await Engine::NextFrame();
    PlatformState& state = State();
    // Looked at again because the state may have changed during the wait: another activation may
    // already have taken the set, or a Reset dropped it.
    if (state.fetchedPending) {
        // The active map is not cleared first, so a key from an earlier activation that this set
        // lacks keeps its value.
        for (const auto& [key, value] : state.fetched) {
            state.active.Set(key, value);
        }
        state.fetchedPending = false;
    }
    co_return changed;
}

const ConfigInfo& CloudAnalyticsPlatform::Info() {
    return State().info;
}

std::optional<std::string> CloudAnalyticsPlatform::GetValue(std::string_view key) {
    const PlatformState& state = State();
    const std::string    name(key);
    // An activated value wins even when it is an empty string; only a key that is absent here
    // falls through to the defaults. The result is a copy, so later changes to the maps do not
    // reach it.
    if (const std::string* value = state.active.Find(name)) {
        return *value;
    }
    if (const std::string* value = state.defaults.Find(name)) {
        return *value;
    }
    return std::nullopt;
}

void CloudAnalyticsPlatform::SetCrashUserId(std::string userId) {
    Record("SetCrashUserId", "", userId);
    State().crashUserId = std::move(userId);
}

void CloudAnalyticsPlatform::RecordException(std::string description) {
    Record("RecordException", "", description);
    State().exceptions.push_back(std::move(description));
}

void CloudAnalyticsPlatform::Log(std::string message) {
    Record("Log", "", message);
    State().logLines.push_back(std::move(message));
}

const std::vector<CloudAnalyticsCall>& CloudAnalyticsPlatform::Calls() {
    return State().calls;
}

const std::vector<AnalyticsEvent>& CloudAnalyticsPlatform::Events() {
    return State().events;
}

const std::string& CloudAnalyticsPlatform::UserId() {
    return State().userId;
}

const Engine::Dictionary<std::string, std::string>& CloudAnalyticsPlatform::UserProperties() {
    return State().userProperties;
}

const std::string& CloudAnalyticsPlatform::CrashUserId() {
    return State().crashUserId;
}

const std::vector<std::string>& CloudAnalyticsPlatform::Exceptions() {
    return State().exceptions;
}

const std::vector<std::string>& CloudAnalyticsPlatform::LogLines() {
    return State().logLines;
}

void CloudAnalyticsPlatform::ClearCalls() {
    // Only the calls and events go. The user, the properties, the remote values, the exceptions
    // and the log lines stay until Reset.
    State().calls.clear();
    State().events.clear();
}

void CloudAnalyticsPlatform::Configure(CloudAnalyticsSettings settings) {
    // Checked before anything is assigned, so a refused configuration leaves the old settings and
    // generator in force. Zero is allowed and gives a throttle that ends at once.
    if (settings.ThrottleMs < 0) {
        throw Engine::ArgumentOutOfRangeException("CloudAnalyticsSettings.ThrottleMs must not be negative.");
    }
    // An installation id already held is not dropped, so a new seed shows only when another id has
    // to be drawn.
    State().settings = std::move(settings);
    State().generator.reset();  // the next draw starts from the new seed
}

const CloudAnalyticsSettings& CloudAnalyticsPlatform::Settings() {
    return State().settings;
}

void CloudAnalyticsPlatform::Reset() {
    // The id file on disk is not touched: with the same data folder, the next request reads the
    // stored id back instead of drawing a new one.
    State() = PlatformState{};
}

}  // namespace Sdk
