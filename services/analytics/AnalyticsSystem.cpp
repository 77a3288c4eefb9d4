/*
 * Turns game events into sends to the live-ops, cloud analytics and attribution services. An event
 * method builds a PropertyMap and usually passes it to LogEvent, which feeds
 * LogCustomLiveOpsEvent, where values become text, and LogCloudEvent, where they keep their types.
 * These two start coroutines that are not awaited and that log their own failures, while
 * attribution calls run directly inside a try block. Sends that succeed are counted in the shared
 * AnalyticsRunFigures. Live-ops sends also carry a token from SendToken, which ends them when
 * their owner goes.
 */
#include "services/analytics/AnalyticsSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Text.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/AbstractAnalyticsSystem.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/liveops/LiveOpsRecords.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/analytics/AnalyticsRunFigures.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Lirra::Analytics {
namespace {

// An exception_ptr cannot be read directly, so it is rethrown to get at its message. The last
// handler covers thrown objects that do not derive from std::exception. The pointer must not be
// null, which holds for the callers here: they test it first.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Sends one event and waits for the service's answer, so that a failure is logged once, with the
// event's name, and goes no further. The collaborators are held by value: the flow may outlive the
// call that started it.
Engine::Task<void> SendLiveOpsEventAsync(std::shared_ptr<MetaKit::LiveOpsSystem> liveOps,
                                         std::shared_ptr<MetaKit::ILogger>       logger,
                                         MetaKit::LiveOpsEvent event, Engine::CancellationToken token) {
    // Copied before the event is moved into the send, because both the error line and the run's
    // figures need the name afterwards.
    const std::string  name = event.Name;
    std::exception_ptr failure;
    try {
        Engine::Task<void> send = liveOps->EventAsync(std::move(event), token);
        co_await send;
    } catch (const Engine::OperationCanceledException&) {
        // This handler must stand before the catch-all, or a cancelled send would be logged as a
        // failure. A cancelled event is neither logged nor counted.
        co_return;  // the analytics system went: nobody waits for this event any more
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logger->Error("{0}: the live-ops event '{1}' was not sent and is dropped: {2}",
                      AnalyticsSystem::SystemName, name, FailureText(failure));
        co_return;
    }
    // Reached only after the service has answered, so dropped and cancelled events do not show up
    // in the run's figures.
    AnalyticsRunFigures::Current().LiveOpsEventArrived(name);
}

// Follows the same pattern as the event send: cancellation ends it silently and other failures are
// logged once. A property update is not counted in the run's figures.
Engine::Task<void> UpdateLiveOpsPropertyAsync(std::shared_ptr<MetaKit::LiveOpsSystem> liveOps,
                                              std::shared_ptr<MetaKit::ILogger> logger, std::string key,
                                              std::string value, Engine::CancellationToken token) {
    MetaKit::LiveOpsPropertyMap custom;
    // The key is copied and the value moved, since the error line names the key but does not show
    // the value.
    custom.Add(key, std::move(value));
    std::exception_ptr failure;
    try {
        Engine::Task<void> update = liveOps->UpdatePropertiesAsync({}, std::move(custom), true, token);
        co_await update;
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logger->Error("{0}: the live-ops property '{1}' was not set: {2}", AnalyticsSystem::SystemName, key,
                      FailureText(failure));
    }
}

// The same, for the cloud analytics system: the values keep their types, and that system sends
// each as its text.
Engine::Task<void> SendCloudEventAsync(std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloud,
                                       std::shared_ptr<MetaKit::ILogger> logger, std::string name,
                                       MetaKit::AnalyticsParameters parameters) {
    std::exception_ptr failure;
    try {
        // The name is passed as a copy because the error line below may still need it. No token
        // goes along, so this flow has no separate handler for cancellation.
        Engine::Task<void> send = cloud->LogEventAsync(name, std::move(parameters));
        co_await send;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logger->Error("{0}: the cloud analytics event '{1}' was not sent and is dropped: {2}",
                      AnalyticsSystem::SystemName, name, FailureText(failure));
        co_return;
    }
    ++AnalyticsRunFigures::Current().cloudEvents;
}

// Unwraps the variant so that the std::any holds the plain type, for example int32_t. Putting the
// variant itself into the any would make an any_cast to int32_t fail.
std::any AsParameter(const PropertyValue& value) {
    return std::visit([](const auto& held) { return std::any(held); }, value);
}

}  // namespace

AnalyticsSystem::AnalyticsSystem(std::shared_ptr<MetaKit::LiveOpsSystem>          liveOpsSystem,
                                 std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloudAnalyticsSystem,
                                 std::shared_ptr<QuorVella::AttributionSystem>    attributionSystem,
                                 std::shared_ptr<MetaKit::ILogger>                logger)
    : _liveOpsSystem(std::move(liveOpsSystem)), _cloudAnalyticsSystem(std::move(cloudAnalyticsSystem)),
      _attributionSystem(std::move(attributionSystem)), _logger(std::move(logger)) {
    // The members are tested, not the parameters, which have been moved from by now. After this
    // check the other methods use the four pointers without testing them again.
    if (_liveOpsSystem == nullptr || _cloudAnalyticsSystem == nullptr || _attributionSystem == nullptr ||
        _logger == nullptr) {
        throw Engine::ArgumentNullException(
            "The analytics system needs the live-ops, cloud analytics and attribution systems and a logger: "
            "build it after the three services.");
    }
}

AnalyticsSystem::~AnalyticsSystem() {
    // Reaches the sends that took their token from _stop; those started while a coordinator
    // existed follow the coordinator's token instead.
    _stop.Cancel();
}

// Asked anew for each live-ops send, so the choice depends on whether a coordinator exists at that
// moment. An event sent before there is one stays tied to this system, even if a coordinator
// appears later.
Engine::CancellationToken AnalyticsSystem::SendToken() {
    if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        return coordinator->destroyCancellationToken();
    }
    return _stop.Token();
}

std::string AnalyticsSystem::MetadataText(const PropertyValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            // The branch is chosen at compile time for each type the variant can hold. A type
            // added to PropertyValue therefore needs a matching Engine::Text::ToString overload,
            // or this does not compile.
            if constexpr (std::is_same_v<Held, std::string>) {
                return held;
            } else {
                return Engine::Text::ToString(held);
            }
        },
        value);
}

std::string AnalyticsSystem::UsdCents(std::optional<double> amountInUsd) {
    // Not-a-number has to be caught here, because std::clamp would let it through to the integer
    // cast. Infinities need no such case: the clamp brings them to an end of the range.
    if (!amountInUsd || std::isnan(*amountInUsd)) {
        return "0";
    }
    // Within the 32-bit range a cast truncates toward zero; beyond it the cast is undefined, so the
    // amount is held at the range's ends first.
    const double     cents = std::trunc(*amountInUsd * 100.0);
    // Both limits are exactly representable as doubles, so the clamped value always fits the cast.
    // An amount of 0.125 gives 12.5 and becomes "12", -0.125 becomes "-12", and 30000000 would be
    // 3000000000 cents and is held at "2147483647".
    constexpr double lowest = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<int32_t>::max());
    return Engine::Text::ToString(static_cast<int32_t>(std::clamp(cents, lowest, highest)));
}

void AnalyticsSystem::LogCustomLiveOpsEvent(std::string                       eventName,
                                            const std::optional<PropertyMap>& properties,
                                            std::optional<std::string>        value) {
    MetaKit::LiveOpsEvent event;
    event.Name = std::move(eventName);
    // The time is taken when the event is logged, so a slow send does not shift it.
    event.TimestampMs = Engine::WallClock::UtcNowMs();
    event.Value = std::move(value);
    if (properties) {
        for (const auto& [key, held] : *properties) {
            event.Metadata.Add(key, MetadataText(held));
        }
    }
    // Asking first avoids building the JSON when debug lines are not accepted. The ordered JSON
    // type keeps the metadata in the order it was added; the plain one would sort the keys.
    if (_logger->Accepts(MetaKit::LogSeverity::Debug)) {
        nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
        for (const auto& [key, text] : event.Metadata) {
            metadata[key] = text;
        }
        _logger->Debug("{0}: live-ops event '{1}' {2}", SystemName, event.Name, metadata.dump());
    }
    // The event is moved away here, so this has to come after the debug line that reads it.
    SendLiveOpsEventAsync(_liveOpsSystem, _logger, std::move(event), SendToken()).Forget();
}

void AnalyticsSystem::LogCloudEvent(std::string eventName, const PropertyMap& properties) {
    MetaKit::AnalyticsParameters parameters;
    for (const auto& [key, value] : properties) {
        // Values go over with their types, unlike the live-ops metadata: a duration of 12 stays an
        // int32_t here and is the text "12" there.
        parameters.Add(key, AsParameter(value));
    }
    SendCloudEventAsync(_cloudAnalyticsSystem, _logger, std::move(eventName), std::move(parameters)).Forget();
}

void AnalyticsSystem::TrackAttributionEvent(const Sdk::AttributionEvent& event) {
    try {
        // The call is made directly, with no task to wait for, so the count below means that the
        // event was handed over without an exception, not that it was delivered.
        _attributionSystem->TrackEvent(event);
    } catch (const std::exception& error) {
        _logger->Error("{0}: the attribution event '{1}' was not sent and is dropped: {2}", SystemName,
                       event.EventToken, error.what());
        return;
    }
    ++AnalyticsRunFigures::Current().attributionEvents;
}

void AnalyticsSystem::TrackAttributionAdRevenue(const Sdk::AttributionAdRevenue& revenue) {
    try {
        _attributionSystem->TrackAdRevenue(revenue);
    } catch (const std::exception& error) {
        _logger->Error("{0}: the ad revenue of '{1}' was not reported and is dropped: {2}", SystemName,
                       revenue.AdUnit, error.what());
        return;
    }
    // Ad-revenue reports share one counter with attribution events.
    ++AnalyticsRunFigures::Current().attributionEvents;
}

void AnalyticsSystem::UpdateLiveOpsProperty(std::string key, std::string value) {
    UpdateLiveOpsPropertyAsync(_liveOpsSystem, _logger, std::move(key), std::move(value), SendToken())
        .Forget();
}

// The two sends are independent: a failure inside one service is handled in its own coroutine and
// does not hold back the other. Both receive the same keys, so an event whose keys differ between
// the services cannot use this method.
void AnalyticsSystem::LogEvent(std::string liveOpsName, std::string cloudName,
                               const PropertyMap& properties) {
    LogCustomLiveOpsEvent(std::move(liveOpsName), properties);
    LogCloudEvent(std::move(cloudName), properties);
}

// The services know the same moment under different names, here "gameStarted" and "login". The
// empty braces are an empty property map, so the event carries no metadata.
void AnalyticsSystem::AppLaunch() {
    LogEvent("gameStarted", "login", {});
}

void AnalyticsSystem::AppClosed() {
    LogEvent("gameClosed", "logout", {});
}

void AnalyticsSystem::TutorialBegin(std::string id) {
    LogEvent("tutorialStarted", "tutorial_begin", {{"id", std::move(id)}});
}

void AnalyticsSystem::TutorialStepCompleted(std::string id, std::string stepId) {
    LogEvent("tutorialStepCompleted", "tutorial_step_complete",
             {{"id", std::move(id)}, {"stepId", std::move(stepId)}});
}

void AnalyticsSystem::TutorialEnd(std::string id) {
    LogEvent("tutorialCompleted", "tutorial_complete", {{"id", std::move(id)}});
}

void AnalyticsSystem::ScreenViewed(std::string screenName, std::optional<std::string> screenBefore) {
    // Here the event names differ in style but the property keys are the same for both services.
    // An absent previous screen keeps its key, with an empty text.
    LogEvent("screenViewed", "screen_viewed",
             {{"screenName", std::move(screenName)}, {"screenBefore", std::move(screenBefore).value_or("")}});
}

void AnalyticsSystem::SdkInitialization(std::string name, std::string result, int32_t duration) {
    LogEvent("sdkInit", "sdk_init",
             {{"name", std::move(name)}, {"result", std::move(result)}, {"duration", duration}});
}

void AnalyticsSystem::InAppPurchase(double amount, std::string currency, std::string id,
                                    std::optional<double> amountInUsd, std::string productName,
                                    std::string /*receiptInfo*/, std::string sku, std::string store,
                                    std::string transactionId, std::optional<std::string> signature,
                                    std::string source) {
    // Both amounts are turned into text up front, which lets a missing USD amount be an empty text
    // under its key. The map is built once, because the strings are moved into it and two events
    // need them.
    const PropertyMap properties{
        {"amount", Engine::Text::ToString(amount)},
        {"currency", std::move(currency)},
        {"id", std::move(id)},
        {"amountInUsd", amountInUsd ? Engine::Text::ToString(*amountInUsd) : std::string()},
        {"productName", std::move(productName)},
        {"sku", std::move(sku)},
        {"store", std::move(store)},
        {"transaction_id", std::move(transactionId)},
        {"signature", std::move(signature).value_or("")},
        {"source", std::move(source)},
    };
    LogCustomLiveOpsEvent("inAppPurchase", properties);
    // With a USD amount of 2.5 the metadata says "2.5" and the event value is "250"; without an
    // amount they are an empty text and "0". Neither purchase event goes to the cloud service from
    // here.
    LogCustomLiveOpsEvent("purchaseCompleted", properties, UsdCents(amountInUsd));
}

void AnalyticsSystem::AdImpression(std::string adFormat, std::string adSource, std::string adPlatform,
                                   std::string adUnitName, std::string currency, double value,
                                   std::string placement) {
    // Does not go through LogEvent because the keys differ: "adFormat" here is "ad_format" for the
    // cloud. This first map must copy the strings, since the second one moves them away; swapping
    // the two calls without swapping copies and moves would send empty texts to live-ops.
    LogCustomLiveOpsEvent("adImpression", PropertyMap{{"adFormat", adFormat},
                                                      {"adSource", adSource},
                                                      {"adPlatform", adPlatform},
                                                      {"adUnitName", adUnitName},
                                                      {"currency", currency},
                                                      {"value", value},
                                                      {"placement", placement}});
    LogCloudEvent("ad_impression", PropertyMap{{"ad_format", std::move(adFormat)},
                                               {"ad_source", std::move(adSource)},
                                               {"ad_platform", std::move(adPlatform)},
                                               {"ad_unit_name", std::move(adUnitName)},
                                               {"currency", std::move(currency)},
                                               {"value", value},
                                               {"placement", std::move(placement)}});
}

}  // namespace Lirra::Analytics
