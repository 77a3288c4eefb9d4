/*
 * Copies three figures from the shop's shared run counters; StartRunFigures resets these, so they
 * cover the run since that call.
 */
#include "app/report/NavigationAndGiftSection.h"

#include "shop/ShopRunCounters.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void NavigationAndGiftSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const QuorVella::ShopRunCounters& figures = QuorVella::ShopRunCounters::Current();
    report["navigation_targets"] = figures.navigationTargets;
    report["gift_given"] = figures.giftGiven;
    report["review_prompt_shown"] = figures.reviewPromptShown;
}

}  // namespace ArcadeCentre
