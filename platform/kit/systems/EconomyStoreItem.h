#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"
#include "platform/kit/systems/Reward.h"

#include <cstdint>
#include <string>

namespace MetaKit {

// What a store item costs: a product of the app store (Sku, paid with money) or soft currencies.
// LocalizedProductPrice is the price text to show: the app store's for a product ("???" when the
// store does not know it), the amount of the first currency for a soft-currency item. A product's
// price as a number and its ISO currency code are the app store's too (0 and empty until it told).
struct StoreItemCost {
    std::string                              Sku;
    Engine::Dictionary<std::string, int64_t> Currencies;
    std::string                              LocalizedProductPrice;
    double                                   LocalizedPrice = 0.0;
    std::string                              IsoCurrencyCode;

    void Reflect(JsonFields& json) {
        json("sku", Sku);
        json("currencies", Currencies);
    }
};

// One item of the kit's economy store.
struct EconomyStoreItem {
    std::string                                  Id;
    std::string                                  Name;
    std::string                                  Description;
    std::string                                  Category;
    StoreItemCost                                Cost;
    RewardContents                               Reward;  // the guaranteed rewards
    Engine::Dictionary<std::string, std::string> AdditionalProperties;

    void Reflect(JsonFields& json) {
        json("id", Id);
        json("name", Name);
        json("description", Description);
        json("category", Category);
        json("cost", Cost);
        json("reward", Reward);
        json("additional_properties", AdditionalProperties);
    }
};

}  // namespace MetaKit
