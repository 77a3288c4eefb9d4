#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/UIEvent.h"
#include "shop/IOfferButton.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
class Image;
class Sprite;
}  // namespace Engine

namespace QuorVella {
class Countdown;
}  // namespace QuorVella

namespace QuorVella::Scripts::Core::UI {

class OfferPopup;

// The HUD button of one running timed offer: its icon and a countdown to the offer's end. A click
// (scene binding "OnButtonClick") arms the scene's offer popup for the offer and queues it. The
// offer's end, or its purchase in the popup, takes the button off the HUD at once; its object is
// destroyed a second later.
class OfferButton final : public Engine::Behaviour, public IOfferButton, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("OfferButton")

public:
    static constexpr float DestroyDelaySeconds = 1.0f;

    void Reflect(Engine::Fields& fields) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Keeps the offer's store item and popup, follows the countdown's end and shows `icon`.
    OfferButton* Init(const std::string& itemId, std::shared_ptr<Engine::Sprite> icon, OfferPopup* popup);
    // Keeps the offer's times (UTC) and runs the countdown from `start` to `end`.
    OfferButton* SetTimer(Engine::DateTime start, Engine::DateTime end);
    // Arms the popup for the offer and queues it; nothing when the popup refuses the item.
    void OnButtonClick();
    // The offer ended or was bought: the button goes.
    void TimesUp() override;

    const std::string& StoreItemId() const { return storeItemId; }
    Engine::DateTime   StartTime() const { return startTime; }
    Engine::DateTime   EndTime() const { return endTime; }

    Engine::Ref<Engine::Image>        mainIcon;
    Engine::Ref<QuorVella::Countdown> countdown;

private:
    Engine::DateTime               startTime;  // UTC
    Engine::DateTime               endTime;    // UTC
    std::string                    storeItemId;
    Engine::Ref<OfferPopup>        offerPopup;
    Engine::ScopedSignalConnection _completion;  // the countdown's end calls TimesUp
};

}  // namespace QuorVella::Scripts::Core::UI
