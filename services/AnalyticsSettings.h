#pragma once

#include "platform/engine/Dictionary.h"

#include <optional>
#include <string>
#include <string_view>

namespace QuorVella {

// The analytics settings of the build, from the text resource "AnalyticsSettings": the token the
// attribution service issued for each attribution event, keyed by the catalogue operation that sends
// it ("AppLaunch", "InAppPurchase", "ShopGem1", ...), and the attribution service's source id for
// ad revenue reported through the ad mediation.
//
//     {"attributionEventTokens": {"AppLaunch": "a1b2c3", ...}, "adRevenueSource": "..."}
struct AnalyticsSettings {
    static constexpr const char* ResourceName = "AnalyticsSettings";
    static constexpr size_t      TokenLength = 6;

    Engine::Dictionary<std::string, std::string> attributionEventTokens;
    std::string                                  adRevenueSource;

    // The token of `operation`; none when the settings have none for it.
    std::optional<std::string> TokenOf(const std::string& operation) const;

    // ContentException naming `source` and the entry for a text that is not such a record, a token
    // that is not six lower-case letters and digits, or an empty revenue source.
    static AnalyticsSettings Parse(std::string_view text, std::string_view source = ResourceName);
    // The built-in resource, parsed; ContentException when it is missing or malformed.
    static AnalyticsSettings Load();
};

}  // namespace QuorVella
