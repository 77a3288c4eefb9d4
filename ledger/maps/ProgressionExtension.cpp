/*
 * Answers questions about a kit progression from its unlock state, unmet preconditions and
 * additional properties, without changing it. IsPurchasable and IsBlockedByStatsMinOnly share one
 * filter, OnlyPriceCountsOrStatsMin, and then part on whether minimum statistics remain, so at
 * most one of them applies to a progression. The layer and item-level queries read text properties
 * and give none when the key is missing.
 */
#include "ledger/maps/ProgressionExtension.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Text.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/systems/Progression.h"

#include <fmt/format.h>

namespace TembuPavro::Core {
namespace {

// The direct part of the unmet preconditions when only a price, counts or minimum statistics stand
// between the progression and its unlocking; none otherwise.
const MetaKit::ProgressionPreconditions* OnlyPriceCountsOrStatsMin(const MetaKit::Progression& progression) {
    if (progression.Unlocked) {
        return nullptr;
    }
    // The presence of the key is enough; its value is not read, so even "false" rules the
    // progression out.
    if (progression.AdditionalProperties.ContainsKey(ProgressionExtension::LockedByLevelReqKey)) {
        return nullptr;
    }
    // Both levels are optional. A locked progression without a direct part gives null as well, so
    // it counts as neither purchasable nor blocked by statistics.
    if (!progression.UnmetPreconditions || !progression.UnmetPreconditions->Direct) {
        return nullptr;
    }
    const MetaKit::ProgressionPreconditions& direct = *progression.UnmetPreconditions->Direct;
    // StatsMin is left out on purpose of this test, as the two callers judge it themselves. A new
    // kind of precondition has to be added here, or it will not stop a progression from being
    // offered.
    const bool                               otherConditions =
        !direct.CurrencyMax.IsEmpty() || !direct.CurrencyMin.IsEmpty() || !direct.Achievements.empty() ||
        !direct.Progressions.empty() || !direct.EnergyMin.IsEmpty() || !direct.EnergyMax.IsEmpty() ||
        !direct.ItemsMin.IsEmpty() || !direct.ItemsMax.IsEmpty() || !direct.StatsMax.IsEmpty();
    // The pointer leads into the progression passed in and is valid only as long as that object
    // lives unchanged.
    return otherConditions ? nullptr : &direct;
}

std::optional<std::vector<std::string>> Addresses(const MetaKit::Progression& progression, const char* key) {
    const std::string* const value = progression.AdditionalProperties.Find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Empty parts are kept, so an empty text gives a list with one empty address, not an empty
    // list.
    return Engine::Text::Split(*value, ',', Engine::StringSplitOptions::TrimEntries);
}

}  // namespace

bool ProgressionExtension::IsPurchasable(const MetaKit::Progression& progression) {
    const MetaKit::ProgressionPreconditions* const direct = OnlyPriceCountsOrStatsMin(progression);
    // With no minimum statistics left this is true; with a minimum of "3" for "wins" it is false,
    // and IsBlockedByStatsMinOnly gives wins with 3 instead.
    return direct != nullptr && direct->StatsMin.IsEmpty();
}

std::optional<Engine::Dictionary<std::string, int64_t>>
ProgressionExtension::IsBlockedByStatsMinOnly(const MetaKit::Progression& progression) {
    const MetaKit::ProgressionPreconditions* const direct = OnlyPriceCountsOrStatsMin(progression);
    if (direct == nullptr || direct->StatsMin.IsEmpty()) {
        return std::nullopt;
    }
    Engine::Dictionary<std::string, int64_t> minimums;
    for (const auto& [statistic, text] : direct->StatsMin) {
        int64_t minimum = 0;
        // The whole text must be a number: "12" gives 12, while "1.5" throws. One bad minimum ends
        // the query, and the minimums gathered so far are dropped.
        if (!Engine::Text::TryParseInt64(text, minimum)) {
            throw Engine::FormatException(
                fmt::format("The progression \"{0}\" has a minimum of the statistic \"{1}\" that is not a "
                            "whole number: \"{2}\".",
                            progression.Id, statistic, text));
        }
        minimums.Add(statistic, minimum);
    }
    return minimums;
}

std::optional<std::vector<std::string>>
ProgressionExtension::MapLayersToLock(const MetaKit::Progression& progression) {
    return Addresses(progression, MapLayersToLockKey);
}

std::optional<std::vector<std::string>>
ProgressionExtension::MapLayersToUnlock(const MetaKit::Progression& progression) {
    return Addresses(progression, MapLayersToUnlockKey);
}

std::optional<Core::ItemLevelMinProperty>
ProgressionExtension::ItemLevelMinProperty(const MetaKit::Progression& progression) {
    const std::string* const text = progression.AdditionalProperties.Find(ItemLevelMinPropertyKey);
    if (text == nullptr) {
        return std::nullopt;
    }
    try {
        // Read as an optional record: JSON null gives none, anything but an object throws.
        return MetaKit::Json::Parse<std::optional<Core::ItemLevelMinProperty>>(*text);
    } catch (const Engine::Exception&) {
        // Text that cannot be parsed is treated like a missing property. Only engine exceptions
        // are caught; others pass on to the caller.
        return std::nullopt;
    }
}

}  // namespace TembuPavro::Core
