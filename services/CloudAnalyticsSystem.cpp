/*
 * Turns typed game events into named events with text parameters, hands them to the cloud
 * analytics platform, and brings up its remote configuration. The standard event methods only
 * choose a name and a parameter list; LogEventAsync is the one place that converts the values,
 * through ParameterText, and sends them. InitializeAsync works in a fixed order, dependencies,
 * local defaults, fetch, activation, and raises the initialised flag last. Apart from
 * InitializeAsync and the status text, GetRemoteConfigValue is the only user of that flag here, so
 * user ids and crash reports are forwarded before it is raised as well.
 */
#include "services/CloudAnalyticsSystem.h"

#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"

#include <cmath>
#include <utility>
#include <vector>

namespace QuorVella {
namespace {

using MetaKit::AnalyticsParameters;
using Sdk::CloudAnalyticsPlatform;

// A remote-config default as the service keeps it: a text as it is, anything else as its JSON.
std::string DefaultText(const std::any& value) {
    // The pointer form of any_cast answers null for another type instead of throwing. A text has
    // to bypass the JSON writer, which would put it in quotation marks: the default blue would
    // then be stored with the marks as part of its value.
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    return MetaKit::Json::Write(value);
}

// Shared by the four purchase events, so they carry the same seven keys and differ only in the
// event name. The record is taken by value, which lets its texts be moved out without touching the
// caller's copy.
AnalyticsParameters PurchaseParameters(MetaKit::AnalyticsPurchase purchase) {
    return AnalyticsParameters{{"id", std::move(purchase.Id)},
                               {"product", std::move(purchase.Product)},
                               {"sku", std::move(purchase.Sku)},
                               {"store", std::move(purchase.Store)},
                               {"transactionId", std::move(purchase.TransactionId)},
                               {"testPurchase", purchase.TestPurchase},
                               {"source", std::move(purchase.Source)}};
}

}  // namespace

CloudAnalyticsSystem::CloudAnalyticsSystem(std::shared_ptr<MetaKit::ILogger> logger, double fetchIntervalSecs,
                                           std::string remoteConfigFileName)
    : AbstractAnalyticsSystem(SystemName), _logger(std::move(logger)),
      _remoteConfigFileName(std::move(remoteConfigFileName)), _fetchIntervalTimeSpan(0) {
    // Initialisation, event sending and config reads all log through this pointer without testing
    // it, so a null must not get past construction.
    if (_logger == nullptr) {
        throw Engine::ArgumentNullException("CloudAnalyticsSystem needs a logger. (Parameter 'logger')");
    }
    // The negated comparison also catches NaN, for which x >= 0 is false just as it is for -1.
    // Infinity passes that test and is caught by isfinite. Both must be kept out because llround
    // below has no meaningful result for them.
    if (!(fetchIntervalSecs >= 0) || !std::isfinite(fetchIntervalSecs)) {
        throw Engine::ArgumentOutOfRangeException(
            "The remote-config fetch interval must be a finite number of seconds, 0 or more. "
            "(Parameter 'fetchIntervalSecs')");
    }
    // Rounds to the nearest whole second, halves away from zero: 0.4 becomes 0, 0.5 becomes 1 and
    // 90.5 becomes 91. An interval under half a second therefore acts as 0.
    _fetchIntervalTimeSpan = static_cast<int64_t>(std::llround(fetchIntervalSecs));
}

std::string CloudAnalyticsSystem::ToString() const {
    return "IsInitialized: " + Engine::Text::Bool(_isInitialized) + ", Name: " + Name() +
           ", RemoteConfigFilename: " + _remoteConfigFileName;
}

// Tries one stored type after another, because any_cast matches the exact type and never converts:
// an int32_t is not found by the int64_t test. A new kind of parameter value needs its own branch
// here, or it falls through to the nullopt at the end.
std::optional<std::string> CloudAnalyticsSystem::ParameterText(const std::any& value) {
    // An absent value is an expected case and gives an empty text rather than nullopt, so
    // LogEventAsync sends it without a warning.
    if (!value.has_value()) {
        return std::string();
    }
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    // A string literal placed in a std::any is held as const char*, not as std::string, so it
    // needs a test of its own. The held pointer may itself be null, and a std::string must not be
    // built from that.
    if (const auto* text = std::any_cast<const char*>(&value)) {
        return *text != nullptr ? std::string(*text) : std::string();
    }
    if (const auto* text = std::any_cast<std::string_view>(&value)) {
        return std::string(*text);
    }
    if (const auto* flag = std::any_cast<bool>(&value)) {
        return Engine::Text::Bool(*flag);
    }
    if (const auto* number = std::any_cast<int32_t>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<int64_t>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<uint32_t>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<uint64_t>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<int16_t>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<double>(&value)) {
        return Engine::Text::ToString(*number);
    }
    if (const auto* number = std::any_cast<float>(&value)) {
        return Engine::Text::ToString(*number);
    }
    // Only the type is compared, since the JSON writer takes the whole std::any. An empty map
    // still counts as a value, so it is written as JSON and does not take the empty-text branch at
    // the top.
    if (value.type() == typeid(AnalyticsParameters) || value.type() == typeid(std::vector<std::any>)) {
        return MetaKit::Json::Write(value);
    }
    // Reached by types such as uint8_t or std::optional<int32_t>. This is why the level events
    // unwrap their optional numbers before building the parameters.
    return std::nullopt;
}

// ---- events ----

Engine::Task<void> CloudAnalyticsSystem::LogEventAsync(std::string         eventName,
                                                       AnalyticsParameters parameters) {
    // The converted list has one entry for each parameter passed in, so its final size is known
    // beforehand.
    std::vector<Sdk::AnalyticsParameter> sent;
    sent.reserve(static_cast<size_t>(parameters.Count()));
    for (const auto& [name, value] : parameters) {
        std::optional<std::string> text = ParameterText(value);
        if (!text) {
            _logger->Warning(
                "{0}: The parameter '{1}' of the event '{2}' has a value with no text form; it is "
                "sent as the empty text.",
                SystemName, name, eventName);
        }
        // Added even when there is no text form, so one unsuitable value costs neither the event
        // nor its other parameters. The service sees the same empty text for an absent value and
        // an unsupported one; only the warning tells them apart.
        sent.push_back(Sdk::AnalyticsParameter{name, text.value_or(std::string())});
    }
    // The name is given away only after the loop, because the warning there still prints it.
    CloudAnalyticsPlatform::LogEvent(std::move(eventName), std::move(sent));
    // The work is done by the time this returns, so the task is already complete. It says that the
    // event was handed over, not that it was delivered.
    return Engine::Task<void>::CompletedTask();
}

// Goes out as "logout", and AppLaunchAsync as "login"; these are the names to look for in the
// collected events, not the method names.
Engine::Task<void> CloudAnalyticsSystem::AppClosedAsync(AnalyticsParameters parameters) {
    return LogEventAsync("logout", std::move(parameters));
}

Engine::Task<void> CloudAnalyticsSystem::AppLaunchAsync(AnalyticsParameters parameters) {
    return LogEventAsync("login", std::move(parameters));
}

// The three ad events do not share one naming pattern: "banner_show", "interstitial_shown" and
// "rv_show". Whatever reads the events has to match each exact text. A banner also carries no
// level, unlike the other two.
Engine::Task<void> CloudAnalyticsSystem::BannerShownAsync(std::string id, std::string placement,
                                                          std::string network) {
    return LogEventAsync(
        "banner_show",
        {{"id", std::move(id)}, {"placement", std::move(placement)}, {"network", std::move(network)}});
}

// Both numbers are sent without a unit or scaling, so a duration of 90 arrives as the text "90"
// and the caller decides what it measures.
Engine::Task<void> CloudAnalyticsSystem::GameplayDurationAsync(int32_t duration, int32_t sessionCount) {
    return LogEventAsync("gameplay_duration", {{"duration", duration}, {"sessionCount", sessionCount}});
}

Engine::Task<void> CloudAnalyticsSystem::InterstitialShownAsync(std::string id, std::string placement,
                                                                std::string network, int32_t level) {
    return LogEventAsync("interstitial_shown", {{"id", std::move(id)},
                                                {"placement", std::move(placement)},
                                                {"network", std::move(network)},
                                                {"level", level}});
}

// An attempt number or move count of 0 in the collected events can mean either a real zero or a
// value the caller did not have, because value_or merges the two. Abandon and restart send the
// same five keys; type, tutorial flag and score belong to other level events.
Engine::Task<void> CloudAnalyticsSystem::LevelAbandonAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                           std::string variant, std::optional<int32_t> moves,
                                                           std::string levelSessionId) {
    return LogEventAsync("level_abandon", {{"level", level},
                                           {"attemptNum", attemptNum.value_or(0)},
                                           {"variant", std::move(variant)},
                                           {"moves", moves.value_or(0)},
                                           {"levelSessionId", std::move(levelSessionId)}});
}

// The reward is a nested map, so ParameterText turns it into a single JSON text under "reward"
// instead of spreading its entries among the event's own parameters. An entry named "level" inside
// it therefore cannot clash with the level above.
Engine::Task<void> CloudAnalyticsSystem::LevelCompleteAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                            std::string type, bool isTutorial, int32_t score,
                                                            AnalyticsParameters reward, std::string variant,
                                                            std::optional<int32_t> moves,
                                                            std::string            levelSessionId) {
    return LogEventAsync("level_complete", {{"level", level},
                                            {"attemptNum", attemptNum.value_or(0)},
                                            {"type", std::move(type)},
                                            {"isTutorial", isTutorial},
                                            {"score", score},
                                            {"reward", std::move(reward)},
                                            {"variant", std::move(variant)},
                                            {"moves", moves.value_or(0)},
                                            {"levelSessionId", std::move(levelSessionId)}});
}

// Carries the keys of the completion event except "reward", so the two outcomes can be compared
// key by key. A key added to one of them usually concerns the other as well.
Engine::Task<void> CloudAnalyticsSystem::LevelFailAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                        std::string type, bool isTutorial, int32_t score,
                                                        std::string variant, std::optional<int32_t> moves,
                                                        std::string levelSessionId) {
    return LogEventAsync("level_fail", {{"level", level},
                                        {"attemptNum", attemptNum.value_or(0)},
                                        {"type", std::move(type)},
                                        {"isTutorial", isTutorial},
                                        {"score", score},
                                        {"variant", std::move(variant)},
                                        {"moves", moves.value_or(0)},
                                        {"levelSessionId", std::move(levelSessionId)}});
}

Engine::Task<void> CloudAnalyticsSystem::LevelRestartAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                           std::string variant, std::optional<int32_t> moves,
                                                           std::string levelSessionId) {
    return LogEventAsync("level_restart", {{"level", level},
                                           {"attemptNum", attemptNum.value_or(0)},
                                           {"variant", std::move(variant)},
                                           {"moves", moves.value_or(0)},
                                           {"levelSessionId", std::move(levelSessionId)}});
}

// Has the type and tutorial flag of the two outcome events but no score. The levelSessionId is
// present in each level event and in the power-up event, which allows the records of one play of a
// level to be joined.
Engine::Task<void> CloudAnalyticsSystem::LevelStartAsync(int32_t level, std::optional<int32_t> attemptNum,
                                                         std::string type, bool isTutorial,
                                                         std::string variant, std::optional<int32_t> moves,
                                                         std::string levelSessionId) {
    return LogEventAsync("level_start", {{"level", level},
                                         {"attemptNum", attemptNum.value_or(0)},
                                         {"type", std::move(type)},
                                         {"isTutorial", isTutorial},
                                         {"variant", std::move(variant)},
                                         {"moves", moves.value_or(0)},
                                         {"levelSessionId", std::move(levelSessionId)}});
}

// Sends no attempt number, so the levelSessionId is what ties the use of a power-up to a
// particular attempt.
Engine::Task<void> CloudAnalyticsSystem::PowerUpUsedAsync(int32_t level, std::string name, bool isTutorial,
                                                          std::string levelSessionId) {
    return LogEventAsync("powerup_activate", {{"level", level},
                                              {"name", std::move(name)},
                                              {"isTutorial", isTutorial},
                                              {"levelSessionId", std::move(levelSessionId)}});
}

Engine::Task<void> CloudAnalyticsSystem::PurchaseAcceptedAsync(MetaKit::AnalyticsPurchase purchase) {
    return LogEventAsync("purchase_accepted", PurchaseParameters(std::move(purchase)));
}

Engine::Task<void> CloudAnalyticsSystem::PurchaseCanceledAsync(MetaKit::AnalyticsPurchase purchase) {
    return LogEventAsync("purchase_canceled", PurchaseParameters(std::move(purchase)));
}

Engine::Task<void> CloudAnalyticsSystem::PurchaseFailedAsync(MetaKit::AnalyticsPurchase purchase) {
    return LogEventAsync("purchase_failed", PurchaseParameters(std::move(purchase)));
}

Engine::Task<void> CloudAnalyticsSystem::PurchaseInitiatedAsync(MetaKit::AnalyticsPurchase purchase) {
    return LogEventAsync("purchase_initiated", PurchaseParameters(std::move(purchase)));
}

Engine::Task<void> CloudAnalyticsSystem::RewardedVideoShownAsync(std::string id, std::string placement,
                                                                 std::string network, int32_t level) {
    return LogEventAsync("rv_show", {{"id", std::move(id)},
                                     {"placement", std::move(placement)},
                                     {"network", std::move(network)},
                                     {"level", level}});
}

// Both keys are sent even when there was no earlier screen; an empty screenBefore arrives as the
// empty text, not as a missing key.
Engine::Task<void> CloudAnalyticsSystem::ScreenViewedAsync(std::string screenName, std::string screenBefore) {
    return LogEventAsync("screen_viewed",
                         {{"screenName", std::move(screenName)}, {"screenBefore", std::move(screenBefore)}});
}

Engine::Task<void> CloudAnalyticsSystem::SdkInitializationAsync(std::string name, std::string result,
                                                                int32_t duration) {
    return LogEventAsync("sdk_initialization",
                         {{"name", std::move(name)}, {"result", std::move(result)}, {"duration", duration}});
}

Engine::Task<void> CloudAnalyticsSystem::SignUpAsync(std::string method) {
    return LogEventAsync("sign_up", {{"method", std::move(method)}});
}

Engine::Task<void> CloudAnalyticsSystem::TutorialBeginAsync(std::string id) {
    return LogEventAsync("tutorial_begin", {{"id", std::move(id)}});
}

// The event is named "tutorial_complete", although the method speaks of the end; its id should be
// the one given to TutorialBeginAsync if the two events are to be paired.
Engine::Task<void> CloudAnalyticsSystem::TutorialEndAsync(std::string id) {
    return LogEventAsync("tutorial_complete", {{"id", std::move(id)}});
}

Engine::Task<void> CloudAnalyticsSystem::TutorialStepCompletedAsync(std::string id, std::string stepId) {
    return LogEventAsync("tutorial_step_complete", {{"id", std::move(id)}, {"stepId", std::move(stepId)}});
}

// ---- user ----

void CloudAnalyticsSystem::SetUser(const std::shared_ptr<MetaKit::IUserSystem>& user) {
    // The id is read once and the user object is not kept, so a later change of user needs another
    // call. Crash reports hold their own id, set by SetCrashLogUser, and this call does not touch
    // it.
    CloudAnalyticsPlatform::SetUserId(user != nullptr ? user->UserId() : std::string());
}

Engine::Task<void> CloudAnalyticsSystem::SetUserPropertyAsync(std::string name, std::string value) {
    CloudAnalyticsPlatform::SetUserProperty(std::move(name), std::move(value));
    return Engine::Task<void>::CompletedTask();
}

// ---- initialisation ----

Engine::Task<void> CloudAnalyticsSystem::InitializeAsync() {
    // Only a completed run raises the flag, so after an unavailable dependency or an exception a
    // later call goes through all the steps again. The coroutine uses its members after each wait,
    // so this object must outlive the returned task.
    if (_isInitialized) {
        co_return;
    }
    try {
        Engine::Task<Sdk::DependencyStatus> check = CloudAnalyticsPlatform::CheckAndFixDependenciesAsync();
        const Sdk::DependencyStatus         status = co_await check;
        // Leaves before any remote-config call is made. The task still ends normally, so a caller
        // learns of the failure from IsInitialized and not from an exception.
        if (status != Sdk::DependencyStatus::Available) {
            _logger->Error("{0}: Could not initialize system. Dependency status = {1}", SystemName,
                           Sdk::ToString(status));
            co_return;
        }

        // The defaults: the resource request is looked at once per frame until it is done.
        Engine::Task<std::optional<Engine::TextAsset>> load =
            Engine::Resources::LoadTextAsync(_remoteConfigFileName);
        while (!load.IsCompleted()) {
            co_await Engine::NextFrame();
        }
        // The request is complete by now, so this only collects its result. A missing resource is
        // not fatal: it is logged at debug level and the fetch goes ahead without local defaults.
        const std::optional<Engine::TextAsset> resource = co_await load;
        if (resource) {
            Engine::Dictionary<std::string, std::string> defaults;
            for (const auto& [key, value] : MetaKit::Json::ParseObject(resource->text)) {
                // The defaults are texts, so a number, flag or nested object from the resource is
                // flattened to its JSON form here.
                defaults.Set(key, DefaultText(value));
            }
            // Awaited before the fetch starts, so the local values are already in place if the
            // fetch brings nothing.
            Engine::Task<void> setDefaults = CloudAnalyticsPlatform::SetDefaultsAsync(std::move(defaults));
            co_await setDefaults;
            _logger->Debug("{0}: Default remote config values are set.", SystemName);
        } else {
            _logger->Debug("{0}: Failed to set default remote config.", SystemName);
        }

        Engine::Task<void> fetch = CloudAnalyticsPlatform::FetchAsync(_fetchIntervalTimeSpan);
        co_await fetch;
        // The outcome of the fetch is taken from this record, not from the awaited task, which
        // carries no result.
        const Sdk::ConfigInfo info = CloudAnalyticsPlatform::Info();
        switch (info.Status) {
        // The only status that activates fetched values; for the others the switch just logs, and
        // initialisation carries on.
        case Sdk::LastFetchStatus::Success: {
            Engine::Task<bool> activate = CloudAnalyticsPlatform::ActivateAsync();
            co_await activate;
            _logger->Debug("{0}: Remote config activated successfully.", SystemName);
            break;
        }
        case Sdk::LastFetchStatus::Failure:
            // The throttle end time is read for this reason only. A failure with a reason other
            // than the two tested here passes without a log line.
            if (info.FailureReason == Sdk::FetchFailureReason::Throttled) {
                _logger->Warning("{0}: Remote config fetch throttled until {1}", SystemName,
                                 Engine::DateTime::FromUnixMilliseconds(info.ThrottledEndTimeMs).ToString());
            } else if (info.FailureReason == Sdk::FetchFailureReason::Error) {
                _logger->Warning("{0}: Remote config fetch failed for unknown reason.", SystemName);
            }
            break;
        case Sdk::LastFetchStatus::Pending:
            _logger->Debug("{0}: Last remote config fetch call still pending.", SystemName);
            break;
        }
        // Reached after each fetch status, failures included, since config reads can then fall
        // back on the defaults.
        _isInitialized = true;
    } catch (const std::exception& error) {
        // Swallowing the exception keeps a broken analytics start from failing whoever awaits this
        // task. The flag is still false here, because raising it is the last step of the try
        // block.
        _logger->Error("{0}: Could not initialize system.\n{1}", SystemName, std::string(error.what()));
    } catch (...) {
        // Catches thrown objects that do not derive from std::exception and so have no message to
        // print.
        _logger->Error("{0}: Could not initialize system.\n{1}", SystemName, std::string("unknown error"));
    }
}

Engine::Task<void> CloudAnalyticsSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                               std::exception_ptr /*error*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> CloudAnalyticsSystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

// ---- crash reports ----

void CloudAnalyticsSystem::SetCrashLogUser(const std::shared_ptr<MetaKit::IUserSystem>& user) {
    // Kept apart from the analytics user id, so both setters must be called when the user changes.
    // A null user clears the id to the empty text.
    CloudAnalyticsPlatform::SetCrashUserId(user != nullptr ? user->UserId() : std::string());
}

void CloudAnalyticsSystem::SendException(std::exception_ptr error) {
    // SendExceptionAsync is not a coroutine and records the error before it returns, so dropping
    // its task loses no work.
    SendExceptionAsync(std::move(error)).Forget();
}

Engine::Task<void> CloudAnalyticsSystem::SendExceptionAsync(std::exception_ptr error) {
    // The platform receives a text description, not the exception object itself.
    CloudAnalyticsPlatform::RecordException(Engine::Debug::Describe(error));
    return Engine::Task<void>::CompletedTask();
}

void CloudAnalyticsSystem::SendLog(std::string_view message) {
    // The view is copied into an owned string because SendLogAsync takes its message by value and
    // moves it on; the caller's buffer is not needed afterwards.
    SendLogAsync(std::string(message)).Forget();
}

Engine::Task<void> CloudAnalyticsSystem::SendLogAsync(std::string message) {
    CloudAnalyticsPlatform::Log(std::move(message));
    return Engine::Task<void>::CompletedTask();
}

// ---- remote configuration ----

std::string CloudAnalyticsSystem::GetRemoteConfigValue(std::string_view key) const {
    // Before initialisation the platform is not asked at all, so even a key that has a local
    // default gives the empty text.
    if (!_isInitialized) {
        _logger->Warning("{0}: System must be initialized before using GetRemoteConfigValue.", SystemName);
        return std::string();
    }
    std::optional<std::string> value = CloudAnalyticsPlatform::GetValue(key);
    // A key that exists with an empty value is returned without a warning. The caller gets the
    // same empty text in both cases and cannot tell them apart from the result.
    if (!value) {
        _logger->Warning("{0}: Does not contain a value for key '{1}'.", SystemName, key);
        return std::string();
    }
    // The explicit move avoids a copy: the returned expression is the optional's content, not the
    // local variable itself, so it would not be moved automatically.
    return std::move(*value);
}

}  // namespace QuorVella
