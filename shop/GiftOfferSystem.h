#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <any>
#include <memory>
#include <string_view>

namespace Engine {
class Fields;
}  // namespace Engine

namespace QuorVella {

class GiftOfferPopUp;
class SaveSystem;

// Waits for the moment to give the one-time cash gift: the first time a player who has opened at
// least two zones walks off a pay area because his cash ran out ("InteractableAreaRemaining",
// the missing cash as a 32-bit int), it hands the missing cash to the gift popup and removes
// itself. Once the gift has been given on this device, or once the rating prompt has been shown,
// it removes itself and the gift popup instead.
class GiftOfferSystem final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("GiftOfferSystem")

public:
    static constexpr const char* INTERACTABLE_AREA_EVENT_ID = "InteractableAreaRemaining";
    static constexpr const char* CAN_GIVE_GIFT = "canGiveGift";               // device preference
    static constexpr const char* InAppReviewAnswerKey = "InAppReviewAnswer";  // device preference
    static constexpr const char* OpenedZoneCountKey = "OpenedZoneCount";      // player data
    static constexpr int64_t     MinOpenedZones = 2;

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // Removes the gift popup and this system's object.
    void DestroyAll();

    bool IsSubscribed() const { return _isSubscribed; }

    Engine::Ref<GiftOfferPopUp> giftOfferPopup;

private:
    void StopListening();

    bool _isSubscribed = false;
};

}  // namespace QuorVella
