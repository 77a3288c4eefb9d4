/*
 * Reports whether the ad mediation and social systems are initialised, both found through the
 * running coordinator, and lists the notifications held by the notifications platform, which needs
 * no coordinator.
 */
#include "app/report/PlatformServicesSection.h"

#include "foundation/startup/GameCoordinator.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "services/AdMediationSystem.h"
#include "services/SocialSdkSystem.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void PlatformServicesSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
    const auto                              mediation =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::AdMediationSystem>() : nullptr;
    const auto social =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::SocialSdkSystem>() : nullptr;
    // A missing coordinator or system reads as false, just like one that is not initialised.
    report["ad_mediation_started"] = mediation != nullptr && mediation->IsInitialized();
    report["social_sdk_started"] = social != nullptr && social->IsInitialized();
    // Starts as an array, so that without notifications the field is [] and not null.
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Sdk::Notifications::HeldNotification& held :
         Sdk::Notifications::NotificationsPlatform::Scheduled()) {
        // In the .NET convention "s" is the sortable pattern yyyy-MM-ddTHH:mm:ss, which carries no
        // time zone.
        scheduled.push_back(
            {{"title", held.Notification.Title}, {"fires_at", held.Notification.FireTime.ToString("s")}});
    }
    report["notifications_scheduled"] = std::move(scheduled);
}

}  // namespace ArcadeCentre
