/*
 * Reports the offers running now, from the scene's offer manager, and the starter pack and
 * spend-area figures, from the run's shop figures. The two sources are independent, so the figures
 * are written even when no manager exists.
 */
#include "app/report/TimedOffersSection.h"

#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "shop/IAPOfferManager.h"
#include "shop/ShopReport.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void TimedOffersSection(const ReportContext& /*context*/, nlohmann::json& report) {
    using QuorVella::Scripts::Core::UI::IAPOfferManager;
    using QuorVella::Scripts::Core::UI::ShopRunFigures;
    nlohmann::json    running = nlohmann::json::array();
    const auto* const manager = Engine::FindObjectOfType<IAPOfferManager>(true);
    if (manager != nullptr && manager->ActiveOffers()) {
        // The clock is read once, so every offer is judged at the same second.
        const int64_t now = Engine::DateTime::UtcNow().ToUnixSeconds();
        for (const IAPOfferManager::ActiveIAPOffersData& offer : *manager->ActiveOffers()) {
            // The start counts and the end does not: an offer from 100 to 200 is listed at 100 and
            // at 199, but not at 200.
            if (offer.startTimeSec <= now && now < offer.endTimeSec) {
                running.push_back(offer.storeItemId);
            }
        }
    }
    const ShopRunFigures& figures = ShopRunFigures::Current();
    nlohmann::json        payments = nlohmann::json::array();
    for (const ShopRunFigures::SpendAreaPayment& payment : figures.spendAreaPayments) {
        payments.push_back({{"entity", payment.entity}, {"mode", payment.mode}, {"paid", payment.paid}});
    }
    report["active_offers"] = std::move(running);
    report["starter_pack_offered"] = figures.starterPackOffered;
    report["spend_area_payments"] = std::move(payments);
}

}  // namespace ArcadeCentre
