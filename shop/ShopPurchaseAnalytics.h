#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CustomGameAnalyticsSystem;

namespace MetaKit {
class EconomySystem;
struct EconomyStoreItem;
}  // namespace MetaKit

namespace QuorVella {

// What a completed purchase of the kit's store reports to analytics. Only an item sold for money
// (its cost names a product of the app store) is an in-app purchase; one bought with the game's
// currencies reports nothing.
class ShopPurchaseAnalytics {
public:
    // How many of the product table's ids each seller knows: the store's cards all of them, the
    // bundle popups the first fourteen.
    static constexpr std::size_t StoreItemProducts = 25;
    static constexpr std::size_t PopupOfferProducts = 14;

    // The product operation the bought item's id calls among the first `known` ids of the table
    // (exact, case-sensitive; the first match wins), or none.
    using ProductEvent = void (CustomGameAnalyticsSystem::*)();
    static ProductEvent ProductEventOf(std::string_view storeItemId, std::size_t known);

    // The purchase report (local price, ISO currency, the item's id, no USD amount, its name, its
    // SKU, the store's name, the store's order id, no signature, `source`), then the item's product
    // event when the first `known` ids of the table hold it. Does nothing for a soft-currency item.
    static void ReportPurchase(CustomGameAnalyticsSystem& analytics, const MetaKit::EconomyStoreItem& item,
                               std::string storeName, std::string transactionId, std::string source,
                               std::size_t known);
    // The same for a purchase the economy system just completed, through the running game's
    // analytics; nothing without it.
    static void ReportPurchase(const MetaKit::EconomyStoreItem& item, const MetaKit::EconomySystem& economy,
                               std::string source, std::size_t known);
};

}  // namespace QuorVella
