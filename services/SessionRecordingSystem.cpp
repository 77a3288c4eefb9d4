/*
 * Compares a remote threshold with the player's number to decide whether a session is recorded,
 * and turns analytics calls into calls on the static SessionRecordingPlatform. InitializeAsync
 * gets the limit from Threshold(), which reads the flag's text and has ParseWhole convert it, then
 * sets the platform up and starts it. LogEventAsync and ScreenViewedAsync flatten their arguments
 * and pass them through TrackCustomEvent and TrackNavigationEvent. Nothing here is awaited: the
 * work is done before a method returns, and the task it hands back is already completed.
 */
#include "services/SessionRecordingSystem.h"

#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "platform/engine/Errors.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "services/CloudAnalyticsSystem.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {
namespace {

// A whole decimal number with an optional sign, blanks around it allowed; none otherwise.
std::optional<int32_t> ParseWhole(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off by hand: "+7"
    // is parsed as "7". Without the inner check "+-7" would turn into "-7" and pass as a number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end position has to be
    // checked too: "12abc" yields 12 but is refused, and so is "3.5". A number beyond 32 bits,
    // such as "3000000000", comes back with an error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

SessionRecordingSystem::SessionRecordingSystem(std::shared_ptr<MetaKit::ILogger> logger, std::string apiKey,
                                               std::shared_ptr<RemoteConfigSystem> remoteConfig,
                                               int32_t                             playerProbability)
    : AbstractAnalyticsSystem(std::string()), _logger(std::move(logger)), _apiKey(std::move(apiKey)),
      _remoteConfigSystem(std::move(remoteConfig)), _playerProbability(playerProbability) {}

std::string SessionRecordingSystem::ToString() const {
    return fmt::format("IsInitialized: {}, Name: {}", _isInitialized ? "True" : "False", Name());
}

int32_t SessionRecordingSystem::Threshold() const {
    // A missing config system is treated like a missing flag: both leave the text empty and end in
    // the ArgumentNullException below.
    const std::optional<std::string> text =
        _remoteConfigSystem != nullptr
            ? _remoteConfigSystem->GetData(RemoteConfigSystem::SessionRecordingThresholdFlag)
            : std::nullopt;
    if (!text) {
        throw Engine::ArgumentNullException(
            fmt::format("Value cannot be null: there is no \"{}\" flag and no local default for it.",
                        RemoteConfigSystem::SessionRecordingThresholdFlag));
    }
    const std::optional<int32_t> threshold = ParseWhole(*text);
    if (!threshold) {
        throw Engine::FormatException(fmt::format("The \"{}\" flag \"{}\" is not a whole number.",
                                                  RemoteConfigSystem::SessionRecordingThresholdFlag, *text));
    }
    return *threshold;
}

// This is not a coroutine, so an exception from Threshold() leaves the call itself instead of
// travelling in the task. The platform has not been touched by then and the flag is still false.
Engine::Task<void> SessionRecordingSystem::InitializeAsync() {
    // The flag is set only once a recording has started, so a player who was left out is compared
    // again at a later call, with the threshold of that moment.
    if (_isInitialized) {
        return Engine::Task<void>::CompletedTask();
    }
    // A number equal to the threshold is not recorded.
    if (Threshold() < _playerProbability) {
        // With a player number of 40, a threshold of 39 gets here and one of 40 does not. The key
        // goes in through Setup before recording starts, and the flag comes last, so a throw from
        // either call leaves the system uninitialised.
        Sdk::SessionRecordingPlatform::Setup(Sdk::SessionRecordingOptions{_apiKey});
        Sdk::SessionRecordingPlatform::StartRecording();
        _isInitialized = true;
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SessionRecordingSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                                 std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SessionRecordingSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SessionRecordingSystem::LogEventAsync(std::string                  eventName,
                                                         MetaKit::AnalyticsParameters parameters) {
    std::string properties;
    for (const auto& [key, value] : parameters) {
        if (!properties.empty()) {
            properties += ", ";
        }
        // A value for which ParameterText has no text adds an empty text instead of failing the
        // event.
        properties += CloudAnalyticsSystem::ParameterText(value).value_or(std::string());
    }
    TrackCustomEvent(std::move(eventName), std::move(properties));
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SessionRecordingSystem::ScreenViewedAsync(std::string screenName,
                                                             std::string /*screenBefore*/) {
    TrackNavigationEvent(std::move(screenName), Sdk::NavigationDirection::Enter);
    return Engine::Task<void>::CompletedTask();
}

// Goes through LogEventAsync, so the names "duration" and "sessionCount" are dropped and just the
// two values reach the service.
Engine::Task<void> SessionRecordingSystem::GameplayDurationAsync(int32_t duration, int32_t sessionCount) {
    MetaKit::AnalyticsParameters parameters;
    parameters["duration"] = duration;
    parameters["sessionCount"] = sessionCount;
    return LogEventAsync("gameplay_duration", std::move(parameters));
}

void SessionRecordingSystem::SetUser(const std::shared_ptr<MetaKit::IUserSystem>& user) {
    // Without a user the call is still made, with an empty identifier.
    Sdk::SessionRecordingPlatform::SetUserIdentifier(user != nullptr ? user->UserId() : std::string());
}

void SessionRecordingSystem::TrackCustomEvent(std::string eventName, std::string properties) {
    Sdk::SessionRecordingPlatform::TrackCustomEvent(std::move(eventName), std::move(properties));
}

void SessionRecordingSystem::TrackNavigationEvent(std::string              screenName,
                                                  Sdk::NavigationDirection direction) {
    Sdk::SessionRecordingPlatform::TrackNavigationEvent(std::move(screenName), direction);
}

}  // namespace QuorVella
