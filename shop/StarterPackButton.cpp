/*
 * Decides when the button starts whether it is active, from the player's inventory and a stored
 * flag.
 */
#include "shop/StarterPackButton.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "shop/IAPOfferManager.h"

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(StarterPackButton);

void StarterPackButton::CheckNoAdsButton() {
    const General::GameManager* const host = General::GameManager::Instance();
    const auto* const                 inventory =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Inventory::InventoryManager>() : nullptr;
    // Ownership is checked first and outweighs the flag; without an inventory the flag alone
    // decides.
    if (inventory != nullptr && inventory->HasItem(IAPOfferManager::NoAdsItemId)) {
        gameObject()->SetActive(false);
        return;
    }
    // A flag not stored yet reads as 0, which keeps the button hidden.
    gameObject()->SetActive(Engine::PlayerPrefs::GetInt(IAPOfferManager::StarterPackOfferedKey, 0) == 1);
}

}  // namespace QuorVella::Scripts::Core::UI
