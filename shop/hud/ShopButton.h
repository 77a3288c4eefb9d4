#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"

#include <any>
#include <string_view>

namespace QuorVella {

// Shows the HUD's shop button only to a player who has met advertisements or the shop: one who
// owns "no_ads", or on a device where the button was revealed before ("ShopButtonOpened") or an
// interstitial has been displayed ("isFirstInterstitial"). Otherwise the button waits hidden for
// "OpenShopButton" (a rewarded video shown, the first interstitial displayed, the shop opened),
// which reveals it for good. The button's click is the scene's to set.
class ShopButton final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("ShopButton")

public:
    static constexpr const char* ShopButtonOpenedKey = "ShopButtonOpened";

    // CheckShopButton.
    void Start() override;
    // Stops listening when still waiting.
    void OnDestroy() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Shows the button for a player who has met advertisements or the shop; else hides it and
    // listens to "OpenShopButton".
    void CheckShopButton();

    bool IsListening() const { return _eventListenerAdded; }

private:
    void StopListening();

    bool _eventListenerAdded = false;
};

}  // namespace QuorVella
