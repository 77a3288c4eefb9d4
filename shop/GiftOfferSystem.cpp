/*
 * Turns the first suitable "InteractableAreaRemaining" event into the gift popup and then retires.
 * In OnEvent, the returns before StopListening leave the system waiting for a later event, while
 * each path after it ends with the object destroyed. The device mark read in Start is set by the
 * popup when the gift is taken, not here, so a gift offered but not taken can be offered again
 * after a later start.
 */
#include "shop/GiftOfferSystem.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "shop/GiftOfferPopUp.h"
#include "shop/InAppReviewType.h"

#include <cstdint>
#include <optional>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GiftOfferSystem);

namespace {

// The zones opened over the whole game, or none when the player document has no count.
std::optional<int64_t> OpenedZones(const char* key) {
    // A missing coordinator, save system or player document gives none, just as a missing count
    // does, and OnEvent treats none like too few zones.
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<SaveSystem>        saves =
        coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    const SavedData* const player = saves != nullptr ? saves->PlayerData() : nullptr;
    return player != nullptr ? player->FindWholeNumber(key) : std::nullopt;
}

}  // namespace

void GiftOfferSystem::Reflect(Engine::Fields& fields) {
    fields.Field("giftOfferPopup", giftOfferPopup);
}

void GiftOfferSystem::Start() {
    if (Engine::PlayerPrefs::GetInt(CAN_GIVE_GIFT, 0) != 0) {
        DestroyAll();
        return;
    }
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(INTERACTABLE_AREA_EVENT_ID, this);
        _isSubscribed = true;
    }
}

void GiftOfferSystem::OnDestroy() {
    StopListening();
}

void GiftOfferSystem::StopListening() {
    EventManager* const bus = EventManager::Instance();
    // May be called repeatedly: DestroyAll calls it, then OnDestroy does again, and the cleared
    // flag makes the second call do nothing.
    if (_isSubscribed && bus != nullptr && bus->HasEvent(INTERACTABLE_AREA_EVENT_ID)) {
        bus->RemoveListener(INTERACTABLE_AREA_EVENT_ID, this);
    }
    _isSubscribed = false;
}

void GiftOfferSystem::OnEvent(std::string_view eventType, const std::any& eventData) {
    // The flag also drops an event that still reaches this object after it has stopped listening.
    if (eventType != INTERACTABLE_AREA_EVENT_ID || !_isSubscribed) {
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. The match is
    // exact: an int64_t payload is refused as well.
    const int32_t* const missing = std::any_cast<int32_t>(&eventData);
    if (missing == nullptr) {
        Engine::Debug::LogWarning("GiftOfferSystem: \"InteractableAreaRemaining\" carries no int; ignored.");
        return;
    }
    const std::optional<int64_t> zones = OpenedZones(OpenedZoneCountKey);
    if (!zones.has_value() || *zones < MinOpenedZones) {
        return;  // too early in the game: keep listening
    }
    // Unsubscribed before the popup is touched, so no second event can replace the gift's value or
    // queue the popup again.
    StopListening();
    if (Engine::PlayerPrefs::GetInt(InAppReviewAnswerKey, 0) !=
        static_cast<int32_t>(InAppReviewType::NotAsked)) {
        DestroyAll();  // the rating prompt came first: no gift any more
        return;
    }
    if (GiftOfferPopUp* const popup = giftOfferPopup.Get()) {
        popup->Initialize(*missing);
    } else {
        Engine::Debug::LogWarning("GiftOfferSystem: no gift popup in this scene; the gift is not offered.");
    }
    Engine::Destroy(gameObject());
}

void GiftOfferSystem::DestroyAll() {
    StopListening();
    if (GiftOfferPopUp* const popup = giftOfferPopup.Get()) {
        Engine::Destroy(popup->gameObject());
    }
    Engine::Destroy(gameObject());
}

}  // namespace QuorVella
