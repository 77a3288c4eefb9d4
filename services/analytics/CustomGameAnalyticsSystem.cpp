/*
 * Launch and tutorial events go to the base class first, which takes the ids, and then to the
 * attribution service as an event that carries only its token. The coin event makes no base call;
 * it goes straight to the live-ops and cloud services.
 */
#include "services/analytics/CustomGameAnalyticsSystem.h"

#include "platform/sdk/attribution/AttributionPlatform.h"

#include <utility>

namespace Lirra::Analytics {

void CustomGameAnalyticsSystem::AppLaunch() {
    AnalyticsSystem::AppLaunch();
    TrackAttributionEvent(Sdk::AttributionEvent{AppLaunchToken});
}

void CustomGameAnalyticsSystem::TutorialBegin(std::string id) {
    AnalyticsSystem::TutorialBegin(std::move(id));
    TrackAttributionEvent(Sdk::AttributionEvent{TutorialBeginToken});
}

void CustomGameAnalyticsSystem::TutorialStepCompleted(std::string id, std::string stepId) {
    AnalyticsSystem::TutorialStepCompleted(std::move(id), std::move(stepId));
    TrackAttributionEvent(Sdk::AttributionEvent{TutorialStepCompletedToken});
}

void CustomGameAnalyticsSystem::CoinsCollected(int32_t /*numberOfCoins*/) {
    LogCustomLiveOpsEvent("coinsCollected");
    LogCloudEvent("coinsCollected", {});
}

}  // namespace Lirra::Analytics
