/*
 * Plays the device's attribution service inside the process, with one static state holding the
 * settings, the start configuration and what has been sent. A request first goes through Record,
 * which appends a JSON line to a file when there is a data folder and then adds the call to a list
 * in memory; after that the state changes. Advertising id requests are answered through the main
 * scheduler, and those made before Start wait in a queue that Start empties. The shared state has
 * no lock, so it is for use from one thread.
 */
#include "platform/sdk/attribution/AttributionPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

// Reset returns to the beginning by assigning a fresh PlatformState, so a new field needs a
// default that means nothing has happened yet.
struct PlatformState {
    AttributionSettings                           settings;
    std::optional<AttributionConfig>              config;
    Engine::Dictionary<std::string, std::string>  callbackParameters;
    std::vector<AttributionEvent>                 events;
    std::vector<AttributionAdRevenue>             revenues;
    std::vector<AttributionCall>                  calls;
    std::vector<std::function<void(std::string)>> waitingForStart;  // id requests made before Start
    uint64_t                                      generation = 0;   // grows with each Reset
};

// The object is built on first use and later only assigned to, never replaced, so a reference to
// it stays valid across Record and Reset.
PlatformState& State() {
    static PlatformState state;
    return state;
}

void Record(std::string operation, std::string detail) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json line = {
            {"operation", operation}, {"detail", detail}, {"atMs", Engine::Scheduler::Main().NowMs()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / AttributionPlatform::RecordFileName;
        std::ofstream file(path, std::ios::app | std::ios::binary);
        // The replace handler turns invalid UTF-8 into U+FFFD. With the default handler dump would
        // throw on such text, and the caller's request would end there.
        file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Pushes the buffered text out now, so the check below sees a failed write as well as a
        // failed open.
        file.flush();
        if (!file) {
            // The record is for inspection; the service does not depend on it.
            Engine::Debug::LogWarning(fmt::format(
                "AttributionPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    // Runs whether or not the file could be written. The strings are moved only here, because the
    // JSON line above still needed them.
    State().calls.push_back(AttributionCall{std::move(operation), std::move(detail)});
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Answers an id request in the next pass, unless the stand-in was reset meanwhile.
void AnswerLater(std::function<void(std::string)> callback, std::string adId) {
    // Taken when the answer is posted and compared when it runs. A Reset in between has raised the
    // number, so the callback of an earlier life is not called.
    const uint64_t generation = State().generation;
    Engine::Scheduler::Main().Post([generation, callback = std::move(callback), adId = std::move(adId)] {
        if (State().generation == generation) {
            callback(adId);
        }
    });
}

}  // namespace

std::string_view ToString(AttributionEnvironment environment) {
    switch (environment) {
    case AttributionEnvironment::Sandbox:
        return "Sandbox";
    case AttributionEnvironment::Production:
        return "Production";
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // still warn when a new enumerator is not handled.
    return "Unknown";
}

std::string_view ToString(AttributionLogLevel level) {
    switch (level) {
    case AttributionLogLevel::Verbose:
        return "Verbose";
    case AttributionLogLevel::Debug:
        return "Debug";
    case AttributionLogLevel::Info:
        return "Info";
    case AttributionLogLevel::Warn:
        return "Warn";
    case AttributionLogLevel::Error:
        return "Error";
    case AttributionLogLevel::Assert:
        return "Assert";
    case AttributionLogLevel::Suppress:
        return "Suppress";
    }
    return "Unknown";
}

std::string AttributionConfig::ToString() const {
    // The token's text never enters the result, which Start writes to the record file. The calls
    // need the Sdk:: prefix because the member ToString hides the free functions of that name.
    return fmt::format("AppToken: {}, Environment: {}, LogLevel: {}, AllowSuppressLogLevel: {}, "
                       "SendInBackground: {}, LaunchDeferredDeeplink: {}, ExternalDeviceId: {}",
                       AppToken.empty() ? "(none)" : MaskedToken, Sdk::ToString(Environment),
                       Sdk::ToString(LogLevel), TrueFalse(AllowSuppressLogLevel), TrueFalse(SendInBackground),
                       TrueFalse(LaunchDeferredDeeplink), ExternalDeviceId);
}

void AttributionPlatform::Start(AttributionConfig config) {
    PlatformState& state = State();
    // Must come before the move below, which takes the configuration's strings away.
    Record("Start", config.ToString());
    state.config = std::move(config);
    // What was asked before the start is answered now that the service runs.
    std::vector<std::function<void(std::string)>> waiting = std::move(state.waitingForStart);
    // A moved-from vector is only promised to be valid, so it is emptied explicitly. This happens
    // even when no id is set, so a later Start does not answer these requests.
    state.waitingForStart.clear();
    if (state.settings.AdId) {
        for (std::function<void(std::string)>& callback : waiting) {
            AnswerLater(std::move(callback), *state.settings.AdId);
        }
    }
}

bool AttributionPlatform::IsStarted() {
    return State().config.has_value();
}

const std::optional<AttributionConfig>& AttributionPlatform::StartedConfig() {
    return State().config;
}

void AttributionPlatform::AddGlobalCallbackParameter(std::string key, std::string value) {
    Record("AddGlobalCallbackParameter", key + "=" + value);
    State().callbackParameters.Set(std::move(key), std::move(value));
}

const Engine::Dictionary<std::string, std::string>& AttributionPlatform::GlobalCallbackParameters() {
    return State().callbackParameters;
}

// The settings are checked before the start, so without an id a request is recorded and dropped
// rather than queued. An empty callback is still recorded but goes no further, since calling it
// would throw.
void AttributionPlatform::GetAdid(std::function<void(std::string)> callback) {
    PlatformState& state = State();
    if (!state.settings.AdId) {
        Record("GetAdid", "never answered");
        return;
    }
    if (!state.config) {
        Record("GetAdid", "answered once started");
        if (callback) {
            state.waitingForStart.push_back(std::move(callback));
        }
        return;
    }
    Record("GetAdid", *state.settings.AdId);
    if (callback) {
        AnswerLater(std::move(callback), *state.settings.AdId);
    }
}

void AttributionPlatform::TrackEvent(AttributionEvent event) {
    std::string detail = event.EventToken;
    if (event.Revenue) {
        // A revenue of 1.5 in USD on the token "abc" gives "abc revenue=1.5 USD". The currency is
        // left out of the text when there is no revenue, but stays in the stored event.
        detail += fmt::format(" revenue={} {}", *event.Revenue, event.Currency);
    }
    if (!event.TransactionId.empty()) {
        detail += " transaction=" + event.TransactionId;
    }
    if (!event.ProductId.empty()) {
        detail += " product=" + event.ProductId;
    }
    Record("TrackEvent", std::move(detail));
    State().events.push_back(std::move(event));
}

void AttributionPlatform::TrackAdRevenue(AttributionAdRevenue revenue) {
    Record("TrackAdRevenue",
           fmt::format("{} {} {} network={} unit={} placement={}", revenue.Source, revenue.Revenue,
                       revenue.Currency, revenue.Network, revenue.AdUnit, revenue.Placement));
    State().revenues.push_back(std::move(revenue));
}

const std::vector<AttributionEvent>& AttributionPlatform::Events() {
    // This is the live list, not a copy: later events appear in it, and iterators into it may not
    // survive the next TrackEvent.
    return State().events;
}

const std::vector<AttributionAdRevenue>& AttributionPlatform::AdRevenues() {
    return State().revenues;
}

const std::vector<AttributionCall>& AttributionPlatform::Calls() {
    return State().calls;
}

void AttributionPlatform::ClearCalls() {
    // The configuration, the callback parameters, the settings and the waiting id requests stay as
    // they are.
    State().calls.clear();
    State().events.clear();
    State().revenues.clear();
}

void AttributionPlatform::Configure(AttributionSettings settings) {
    // Answers already posted carry their own copy of the id and do not change; queued requests get
    // the id that is set when Start runs.
    State().settings = std::move(settings);
}

const AttributionSettings& AttributionPlatform::Settings() {
    return State().settings;
}

void AttributionPlatform::Reset() {
    // The number is carried over the assignment, which would set it back to 0. From generation 0
    // the state goes to 1, so an answer posted under 0 no longer matches.
    const uint64_t generation = State().generation;
    State() = PlatformState{};
    State().generation = generation + 1;
}

}  // namespace Sdk
