/*
 * Ties one timed offer to its HUD button. Init and SetTimer store what the offer needs, a click
 * hands it to the shared popup, and TimesUp removes the button, whether the countdown or a
 * purchase calls it.
 */
#include "shop/OfferButton.h"

#include "centre/ui/Countdown.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "shop/OfferPopup.h"

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(OfferButton);

void OfferButton::Reflect(Engine::Fields& fields) {
    fields.Field("mainIcon", mainIcon);
    fields.Field("countdown", countdown);
}

void OfferButton::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnButtonClick") {
        OnButtonClick();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("OfferButton has no method '{}' to bind: use OnButtonClick.", method));
    }
}

OfferButton* OfferButton::Init(const std::string& itemId, std::shared_ptr<Engine::Sprite> icon,
                               OfferPopup* popup) {
    storeItemId = itemId;
    offerPopup.Reset(popup);
    // Connected once, so a repeated Init does not make the countdown's end call TimesUp twice.
    if (QuorVella::Countdown* const timer = countdown.Get(); timer != nullptr && !_completion.IsConnected()) {
        _completion = timer->CountdownCompleted.SubscribeScoped([this] { TimesUp(); }, LifetimeToken());
    }
    if (Engine::Image* const image = mainIcon.Get()) {
        image->set_sprite(std::move(icon));
    }
    return this;
}

OfferButton* OfferButton::SetTimer(Engine::DateTime start, Engine::DateTime end) {
    startTime = start;
    endTime = end;
    if (QuorVella::Countdown* const timer = countdown.Get()) {
        // The countdown takes the end first, the reverse of this method's own order.
        timer->SetTimer(end, start);
    } else {
        Engine::Debug::LogWarning(fmt::format(
            "The offer button {} has no countdown; its offer's time is not shown.", gameObject()->name()));
    }
    return this;
}

void OfferButton::OnButtonClick() {
    OfferPopup* const popup = offerPopup.Get();
    // Arming comes before the show, because the popup closes itself when shown unarmed.
    if (popup == nullptr || !popup->Init(storeItemId, endTime, startTime)) {
        return;
    }
    popup->SetOfferButton(this);
    popup->TriggerShow();
    popup->ButtonSoundPlay();
}

void OfferButton::TimesUp() {
    // After a purchase the countdown may still be due to end; disconnecting keeps that from
    // calling this again.
    _completion.Disconnect();
    gameObject()->SetActive(false);
    Engine::Destroy(gameObject(), DestroyDelaySeconds);
}

}  // namespace QuorVella::Scripts::Core::UI
