/*
 * Writes the advertisement figures of the current manager instance into the report. The same keys
 * are written when there is no manager.
 */
#include "app/report/AdsSection.h"

#include "shop/AdsManager.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void AdsSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance();
    // Starts as an object so that a run without placements reports {} and not null.
    nlohmann::json                     placements = nlohmann::json::object();
    if (ads != nullptr) {
        for (const auto& [placement, count] : ads->RewardedPlacementCounts()) {
            placements[placement] = count;
        }
    }
    report["rewarded_ads"] = ads != nullptr ? ads->TotalRewardedCount() : 0;
    report["rewarded_unpaid"] = ads != nullptr ? ads->RewardedUnpaidCount() : 0;
    report["interstitial_ads"] = ads != nullptr ? ads->InterstitialsDisplayed() : 0;
    report["ad_placements"] = std::move(placements);
    // The null test comes first, so && skips both calls without a manager.
    report["no_ads"] = ads != nullptr && (ads->HasNoAdsItem() || ads->HasNoAdsEnergy());
}

}  // namespace ArcadeCentre
