/*
 * Builds a JSON object from two independent sources, the player's document for the worn skin and
 * the scene's inventory for the owned ones. Either source may be absent, and its field then keeps
 * its starting value.
 */
#include "rewards/skins/SkinReport.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "rewards/skins/PendingSkinGrants.h"
#include "rewards/skins/SkinSystemManager.h"

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace SkinSystem {

nlohmann::json SkinReportFields() {
    // Starts as JSON null and stays so when there is no document, no such key, or a stored value
    // that is not a string.
    nlohmann::json                      worn;  // read without writing the default
    const QuorVella::SavedData* const   document = PendingSkinGrants::PlayerDocument();
    std::optional<QuorVella::SaveValue> value;
    if (document != nullptr && document->GetData(SkinSystemManager::SelectedSkinKey, value) &&
        value.has_value()) {
        if (const std::string* const text = std::get_if<std::string>(&*value)) {
            worn = *text;
        }
    }
    using Quorvella::Systems::Inventory::InventoryManager;
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // Made an array explicitly, because a default json would be reported as null instead of []
    // when nothing is owned.
    nlohmann::json                owned = nlohmann::json::array();
    if (inventory != nullptr) {
        for (const MetaKit::InventoryItem& item : inventory->GetAllSkins()) {
            owned.push_back(item.Id);
        }
    }
    nlohmann::json fields = nlohmann::json::object();
    fields["skin"] = std::move(worn);
    fields["skins_owned"] = std::move(owned);
    return fields;
}

}  // namespace SkinSystem
