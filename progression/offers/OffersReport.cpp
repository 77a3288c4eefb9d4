/*
 * Builds a JSON object from two sources, the run counters and the claim counts stored in the
 * player document. It reads the counts through StoredUsage, so a report needs no offers component
 * in the scene.
 */
#include "progression/offers/OffersReport.h"

#include "centre/CentreRunCounters.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/offers/EnergyOffers.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

namespace QuorVella {

nlohmann::json OffersReportFields() {
    nlohmann::json fields = nlohmann::json::object();
    fields["lost_earnings_offered"] = CentreRunCounters::Current().lostEarningsOffered;

    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    const SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr;
    nlohmann::json         left = nullptr;
    if (document != nullptr) {
        const std::optional<int32_t> free = EnergyOffers::StoredUsage(*document, EnergyOfferType::Free);
        const std::optional<int32_t> video = EnergyOffers::StoredUsage(*document, EnergyOfferType::Rv);
        const std::optional<int32_t> gem = EnergyOffers::StoredUsage(*document, EnergyOfferType::Gem);
        // One stored count is enough for an object, with null for the missing ones: 2 free claims
        // and nothing else give {"Free": 2, "Rv": null, "Gem": null}. A stored 0 counts as
        // present, because the test is on the optional, not on its number.
        if (free || video || gem) {
            left = nlohmann::json::object();
            left["Free"] = free ? nlohmann::json(*free) : nlohmann::json();
            left["Rv"] = video ? nlohmann::json(*video) : nlohmann::json();
            left["Gem"] = gem ? nlohmann::json(*gem) : nlohmann::json();
        }
    }
    fields["energy_offers_left"] = std::move(left);
    return fields;
}

}  // namespace QuorVella
