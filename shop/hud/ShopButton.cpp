/*
 * Decides at start whether the button stays on the HUD or hides until an event reveals it.
 * CheckShopButton either returns with the object untouched, or subscribes to the bus and
 * deactivates the object; OnEvent then stores the opened flag, reactivates the object and
 * unsubscribes. _eventListenerAdded ties these steps together: it is set beside AddListener and
 * cleared in StopListening, which OnDestroy also calls.
 */
#include "shop/hud/ShopButton.h"

#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "shop/AdsManager.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ShopButton);

using Quorvella::Systems::Inventory::InventoryManager;

void ShopButton::Start() {
    CheckShopButton();
}

void ShopButton::CheckShopButton() {
    const General::GameManager* const host = General::GameManager::Instance();
    // A missing host or inventory counts as not owning the item, which leaves the decision to the
    // two stored preferences.
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    const bool ownsNoAds = inventory != nullptr && inventory->HasItem(InventoryManager::NoAdsId);
    if (ownsNoAds || Engine::PlayerPrefs::GetInt(ShopButtonOpenedKey) == 1 ||
        Engine::PlayerPrefs::GetInt(AdsManager::IsFirstInterstitialKey) == 1) {
        return;  // visible for good
    }
    // CheckShopButton is public, so a second call while still waiting must not register this
    // listener twice.
    if (!_eventListenerAdded) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->AddListener(AdsManager::OpenShopButtonEvent, this);
            _eventListenerAdded = true;
        }
    }
    gameObject()->SetActive(false);
}

void ShopButton::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType != AdsManager::OpenShopButtonEvent) {
        return;
    }
    // Kept with the frame's other preference changes; nothing asks for a save of its own.
    Engine::PlayerPrefs::SetInt(ShopButtonOpenedKey, 1);
    gameObject()->SetActive(true);
    StopListening();
}

void ShopButton::OnDestroy() {
    StopListening();
}

void ShopButton::StopListening() {
    if (!_eventListenerAdded) {
        return;
    }
    // Cleared before the removal, so OnDestroy after a reveal returns at the guard above.
    _eventListenerAdded = false;
    if (EventManager* const bus = EventManager::Instance()) {
        try {
            bus->RemoveListener(AdsManager::OpenShopButtonEvent, this);
        } catch (const NotExistEventException&) {
            // The bus was replaced with the scene: nothing of ours is left on it.
        }
    }
}

}  // namespace QuorVella
