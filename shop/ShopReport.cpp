/*
 * Copies the current run's shop figures into a JSON object and leaves the figures unchanged.
 */
#include "shop/ShopReport.h"

#include <nlohmann/json.hpp>

namespace QuorVella::Scripts::Core::UI {

nlohmann::json ShopReportFields() {
    const ShopRunFigures& figures = ShopRunFigures::Current();
    // Made an array explicitly, so a run without purchases reports [] and not null.
    nlohmann::json        purchases = nlohmann::json::array();
    for (const ShopRunFigures::Purchase& purchase : figures.purchases) {
        purchases.push_back({{"item", purchase.item}, {"shop", purchase.shop}});
    }
    nlohmann::json fields = nlohmann::json::object();
    fields["store_purchases"] = std::move(purchases);
    fields["store_failures"] = figures.failures;
    fields["shop_shows"] = figures.shows;
    return fields;
}

}  // namespace QuorVella::Scripts::Core::UI
