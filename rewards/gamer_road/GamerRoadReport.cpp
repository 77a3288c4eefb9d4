/*
 * Gathers the gamer road's claim counts and pass ownership into one JSON object, reading the
 * counts from the player document and the pass from the inventory. The two sources are looked up
 * independently, so one being absent does not disturb the other's fields.
 */
#include "rewards/gamer_road/GamerRoadReport.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/gamer_road/GamerRoad.h"

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace QuorVella {

nlohmann::json GamerRoadReportFields() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    const SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr;
    int64_t                free = 0;
    int64_t                premium = 0;
    if (document != nullptr) {
        // A key that was never saved yields no number and is reported as 0, the same as having no
        // document.
        free = document->FindWholeNumber(GamerRoad::ClaimedFreeKey).value_or(0);
        premium = document->FindWholeNumber(GamerRoad::ClaimedPremiumKey).value_or(0);
    }
    using Quorvella::Systems::Inventory::InventoryManager;
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    nlohmann::json                fields = nlohmann::json::object();
    fields["gamer_road_claimed"] = {{"free", free}, {"premium", premium}};
    // The null test comes first, so a missing host or inventory reports false and the object keeps
    // the same keys.
    fields["gamer_road_pass"] = inventory != nullptr && inventory->HasItem(InventoryManager::GamerRoadId);
    return fields;
}

}  // namespace QuorVella
