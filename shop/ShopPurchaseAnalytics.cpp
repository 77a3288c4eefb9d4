/*
 * Turns a completed store purchase into analytics calls: a general purchase report, then an event
 * of the product's own if the table has one. The longer ReportPurchase does the work; the shorter
 * one finds the running analytics, takes store name and transaction id from the economy system and
 * passes them on. The `known` count limits each seller to a leading part of the table, so the
 * order of its rows matters.
 */
#include "shop/ShopPurchaseAnalytics.h"

#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <array>
#include <utility>

namespace QuorVella {

namespace {

// Pairs an id with a pointer to a member function, so a row names an operation without needing an
// analytics object; ReportPurchase supplies the object when it calls.
struct ProductRow {
    std::string_view                    storeItemId;
    ShopPurchaseAnalytics::ProductEvent event;
};

// The bundle popups know the first fourteen rows, the store's cards all of them. Several event
// names differ from the id they answer ("gamer_road" is the premium pass, "permanent_robot" the
// robot), so the table names each operation rather than deriving it.
constexpr std::array<ProductRow, ShopPurchaseAnalytics::StoreItemProducts> kProducts{{
    {"gem_1", &CustomGameAnalyticsSystem::ShopGem1},
    {"gem_2", &CustomGameAnalyticsSystem::ShopGem2},
    {"gem_3", &CustomGameAnalyticsSystem::ShopGem3},
    {"gem_4", &CustomGameAnalyticsSystem::ShopGem4},
    {"gem_5", &CustomGameAnalyticsSystem::ShopGem5},
    {"gem_6", &CustomGameAnalyticsSystem::ShopGem6},
    {"super_starter_pack", &CustomGameAnalyticsSystem::ShopSuperStarterPack},
    {"standard_pack", &CustomGameAnalyticsSystem::ShopStandartPack},
    {"starter_pack", &CustomGameAnalyticsSystem::ShopStarterPack},
    {"gamer_road", &CustomGameAnalyticsSystem::ShopGamerRoadPremium},
    {"no_ads", &CustomGameAnalyticsSystem::ShopNoAds},
    {"special_pack", &CustomGameAnalyticsSystem::ShopSpecialPack},
    {"permanent_robot", &CustomGameAnalyticsSystem::ShopRobot},
    {"player_booster_pack", &CustomGameAnalyticsSystem::ShopPlayerBoosterPack},
    {"noads_24_hours", &CustomGameAnalyticsSystem::ShopNoAds24Hours},
    {"robot_3_days", &CustomGameAnalyticsSystem::ShopRobot3Days},
    {"first_day_rush", &CustomGameAnalyticsSystem::ShopFirstDayRush},
    {"first_day_bundle", &CustomGameAnalyticsSystem::ShopFirstDayBundle},
    {"super_starter_pack_withoutnoads", &CustomGameAnalyticsSystem::ShopSuperStarterPackWoNoads},
    {"super_starter_pack_withoutrobot", &CustomGameAnalyticsSystem::ShopSuperStarterPackWoRobot},
    {"standard_pack_withoutnoads", &CustomGameAnalyticsSystem::ShopStandardPackWoNoads},
    {"standard_pack_withoutrobot", &CustomGameAnalyticsSystem::ShopStandardPackWoRobot},
    {"special_pack_withoutrobot", &CustomGameAnalyticsSystem::ShopSpecialPackWoRobot},
    {"starter_pack_withoutnoads", &CustomGameAnalyticsSystem::ShopStarterPackWoNoads},
    {"no_ads_24_hours_offer", &CustomGameAnalyticsSystem::ShopNoAds24HoursOffer},
}};

}  // namespace

// A popup passes 14, so it searches indices 0 to 13 and stops after "player_booster_pack".
// "noads_24_hours" at index 14 is found only with a larger count. A new row placed among the first
// fourteen would push the last of them out of the popups' reach.
ShopPurchaseAnalytics::ProductEvent ShopPurchaseAnalytics::ProductEventOf(std::string_view storeItemId,
                                                                          std::size_t      known) {
    // The second bound keeps a `known` larger than the table from reading past its end.
    for (std::size_t i = 0; i < known && i < kProducts.size(); ++i) {
        if (kProducts[i].storeItemId == storeItemId) {
            return kProducts[i].event;
        }
    }
    return nullptr;
}

void ShopPurchaseAnalytics::ReportPurchase(CustomGameAnalyticsSystem&       analytics,
                                           const MetaKit::EconomyStoreItem& item, std::string storeName,
                                           std::string transactionId, std::string source, std::size_t known) {
    // An empty SKU marks an item not sold for money. Leaving here skips the product event too, not
    // just the purchase report.
    if (item.Cost.Sku.empty()) {
        return;
    }
    // The arguments go by position, and the empty ones hold the places of values this report does
    // not have. The strings taken by value are moved, as each is used only once.
    analytics.InAppPurchase(item.Cost.LocalizedPrice, item.Cost.IsoCurrencyCode, item.Id, std::nullopt,
                            item.Name, std::string(), item.Cost.Sku, std::move(storeName),
                            std::move(transactionId), std::nullopt, std::move(source));
    // A null result means no event, not an error. A popup selling "first_day_rush", at index 16,
    // would send the purchase report above and nothing more, while a store card, which knows 25
    // rows, would also send the event.
    if (const ProductEvent event = ProductEventOf(item.Id, known)) {
        (analytics.*event)();
    }
}

void ShopPurchaseAnalytics::ReportPurchase(const MetaKit::EconomyStoreItem& item,
                                           const MetaKit::EconomySystem& economy, std::string source,
                                           std::size_t known) {
    // The shared pointer keeps the analytics system alive for the whole report.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        ReportPurchase(*analytics, item, std::string(MetaKit::ToString(economy.Store())),
                       economy.LastTransactionId(), std::move(source), known);
    }
}

}  // namespace QuorVella
