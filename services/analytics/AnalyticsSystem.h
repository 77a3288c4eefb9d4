#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Cancellation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace MetaKit {
class ILogger;
class LiveOpsSystem;
}  // namespace MetaKit

namespace QuorVella {
class AttributionSystem;
class CloudAnalyticsSystem;
}  // namespace QuorVella

namespace Sdk {
struct AttributionAdRevenue;
struct AttributionEvent;
}  // namespace Sdk

namespace Lirra::Analytics {

// One value of an event's properties: a text, a 32-bit or 64-bit whole number (64-bit for time
// stamps), a flag or a double.
using PropertyValue = std::variant<std::string, int32_t, int64_t, bool, double>;
// An event's properties, in the order they are sent.
using PropertyMap = Engine::Dictionary<std::string, PropertyValue>;

// The template's analytics system: one game event fans out to the live-ops service (a custom event
// with text metadata), the cloud analytics service and, for a few events, the attribution service.
// It fixes how an event is sent and a set of base events (launch, close, tutorial, screen, SDK
// start, purchase, ad impression); a game's catalogue derives from it and adds its own.
//
// Every send is started and not awaited. A send that fails inside a service is logged once, with
// the event's name, and dropped: nothing is retried and the caller never hears of it. Sends still on
// their way when the game's coordinator (or, without one, this system) goes end with it.
class AnalyticsSystem {
public:
    static constexpr const char* SystemName = "AnalyticsSystem";

    // ArgumentNullException when a collaborator is missing.
    AnalyticsSystem(std::shared_ptr<MetaKit::LiveOpsSystem>          liveOpsSystem,
                    std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloudAnalyticsSystem,
                    std::shared_ptr<QuorVella::AttributionSystem>    attributionSystem,
                    std::shared_ptr<MetaKit::ILogger>                logger);
    virtual ~AnalyticsSystem();
    AnalyticsSystem(const AnalyticsSystem&) = delete;
    AnalyticsSystem& operator=(const AnalyticsSystem&) = delete;

    // "AnalyticsSystem", for every subclass.
    virtual std::string Name() const { return SystemName; }

    // One live-ops custom event: the properties as text metadata in their order (none: empty), the
    // current UTC time as its time stamp, `value` as its value, no event id. Started, not awaited;
    // a debug line shows the name and the metadata as JSON.
    void LogCustomLiveOpsEvent(std::string                       eventName,
                               const std::optional<PropertyMap>& properties = std::nullopt,
                               std::optional<std::string>        value = std::nullopt);

    virtual void Install() {}
    virtual void AppLaunch();
    virtual void AppClosed();
    virtual void TutorialBegin(std::string id);
    virtual void TutorialStepCompleted(std::string id, std::string stepId);
    virtual void TutorialEnd(std::string id);
    // An absent screenBefore is sent as the empty text.
    virtual void ScreenViewed(std::string screenName, std::optional<std::string> screenBefore);
    virtual void SdkInitialization(std::string name, std::string result, int32_t duration);
    // "inAppPurchase", then "purchaseCompleted" with the USD amount in cents as its value ("0"
    // without one). receiptInfo is not sent; an absent signature is sent as the empty text.
    virtual void InAppPurchase(double amount, std::string currency, std::string id,
                               std::optional<double> amountInUsd, std::string productName,
                               std::string receiptInfo, std::string sku, std::string store,
                               std::string transactionId, std::optional<std::string> signature,
                               std::string source);
    virtual void AdImpression(std::string adFormat, std::string adSource, std::string adPlatform,
                              std::string adUnitName, std::string currency, double value,
                              std::string placement);

    // A value's text in live-ops metadata: texts as they are, whole numbers in decimal, flags
    // "True"/"False", doubles in their shortest round-trip form with ".".
    static std::string MetadataText(const PropertyValue& value);
    // The USD amount in cents as "purchaseCompleted" carries it: amountInUsd x 100 truncated toward
    // zero to a 32-bit whole number (kept within that range), "0" without an amount or for one that
    // is not a number.
    static std::string UsdCents(std::optional<double> amountInUsd);

protected:
    // The live-ops event, then the cloud analytics event with the same properties.
    void LogEvent(std::string liveOpsName, std::string cloudName, const PropertyMap& properties);
    // Hands the event to the cloud analytics system, not awaited.
    void LogCloudEvent(std::string eventName, const PropertyMap& properties);
    // One live-ops custom property, through a property update with recompute; not awaited.
    void UpdateLiveOpsProperty(std::string key, std::string value);
    // One attribution event, or one ad-revenue report, handed to the attribution system.
    void TrackAttributionEvent(const Sdk::AttributionEvent& event);
    void TrackAttributionAdRevenue(const Sdk::AttributionAdRevenue& revenue);

    std::shared_ptr<MetaKit::LiveOpsSystem>          _liveOpsSystem;
    std::shared_ptr<QuorVella::CloudAnalyticsSystem> _cloudAnalyticsSystem;
    std::shared_ptr<QuorVella::AttributionSystem>    _attributionSystem;
    std::shared_ptr<MetaKit::ILogger>                _logger;

private:
    // What ends the sends still on their way: the running game's coordinator going (the engine's
    // reset, before the services go), or without one this system going. A send left waiting on a
    // service that is gone would never resume.
    Engine::CancellationToken SendToken();

    Engine::CancellationTokenSource _stop;  // cancelled when the system goes
};

}  // namespace Lirra::Analytics
