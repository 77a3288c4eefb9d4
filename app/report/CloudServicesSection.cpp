/*
 * Looks up two services through the running coordinator and reports whether each is initialised,
 * then copies the user properties, which come from the platform layer and need no coordinator.
 */
#include "app/report/CloudServicesSection.h"

#include "foundation/startup/GameCoordinator.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void CloudServicesSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
    const auto                              cloud =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::CloudAnalyticsSystem>() : nullptr;
    const auto attribution =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::AttributionSystem>() : nullptr;
    // False covers three cases alike: no running coordinator, no such system found, and a system
    // that is not initialised.
    report["cloud_analytics_initialized"] = cloud != nullptr && cloud->IsInitialized();
    report["attribution_initialized"] = attribution != nullptr && attribution->IsInitialized();
    // Starts as an object, so that without properties the field is {} and not null.
    nlohmann::json properties = nlohmann::json::object();
    for (const auto& [name, value] : Sdk::CloudAnalyticsPlatform::UserProperties()) {
        properties[name] = value;
    }
    report["user_properties"] = std::move(properties);
}

}  // namespace ArcadeCentre
