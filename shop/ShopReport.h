#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace QuorVella::Scripts::Core::UI {

// What the shop did since the run began, for the run's report: the cards and the shop count as it
// happens, and a run starts from zero (the headless runner sets the figures back when it boots, as
// the tests' process reset does).
struct ShopRunFigures {
    struct Purchase {
        std::string item;  // the store item's id
        std::string shop;  // the listing that sold it: "Shop", "FirstDayShop" or "OfferPopup"
    };
    // One payment chosen on the spend-area popup.
    struct SpendAreaPayment {
        std::string entity;        // the device's entity id
        std::string mode;          // "Gem" or "Ads"
        bool        paid = false;  // the device was bought or upgraded by it

        bool operator==(const SpendAreaPayment&) const = default;
    };

    std::vector<Purchase> purchases;     // the kit's purchases that completed, in order
    int32_t               failures = 0;  // purchases the kit refused, or the player cancelled
    int32_t               shows = 0;     // times the shop was shown

    bool starterPackOffered = false;   // the offer manager offered the starter pack
    bool offerManagerStarted = false;  // an offer manager started (it clears a killed run's "isShow")
    std::vector<SpendAreaPayment> spendAreaPayments;  // in the order chosen

    static ShopRunFigures& Current() {
        static ShopRunFigures figures;
        return figures;
    }
    static void Reset() { Current() = ShopRunFigures(); }
};

// The shop's part of a run's report: "store_purchases" ([{"item", "shop"}] in order),
// "store_failures" and "shop_shows".
nlohmann::json ShopReportFields();

}  // namespace QuorVella::Scripts::Core::UI
