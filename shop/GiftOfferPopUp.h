#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

// The one-time cash present: GiftOfferSystem hands it the missing cash and queues it. It fades
// in, pops its parts in one after another, then counts the amount up from 0 over 1.5 s while the
// amount pulses. The take control (bound in scene data to "StartGift") grants the cash at its
// first press, marks the gift as given on the device in the same step, sends ten cash icons to
// the HUD 25 ms apart and closes the popup after the tenth. Hides the HUD's "+" buttons while
// shown.
class GiftOfferPopUp final : public Scripts::Core::UI::AbstractPopup,
                             public IPopupAnimation,
                             public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("GiftOfferPopUp")

public:
    static constexpr const char* Id = "GiftOfferPopUp";
    static constexpr const char* CAN_GIVE_GIFT = "canGiveGift";  // device preference, 1 once given
    static constexpr int32_t     MinGift = 100;
    static constexpr float       FadeTime = 0.25f;    // seconds
    static constexpr float       PopInTime = 0.4f;    // seconds, each part
    static constexpr int64_t     PopInGapMs = 200;    // after each part
    static constexpr float       CountTime = 1.5f;    // seconds, the amount counting up
    static constexpr float       PulseScale = 1.25f;  // the amount's largest size
    static constexpr float       PulseTime = 1.0f;    // seconds, one way of the pulse
    static constexpr int32_t     IconCount = 10;
    static constexpr int64_t     IconGapMs = 25;
    static constexpr float       IconStartScale = 1.5f;
    static constexpr float       IconFlightTime = 1.0f;  // seconds

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }

    // The gift is `value`, at least MinGift; queues the popup.
    void Initialize(int32_t value);
    // Resets the parts, shows the popup as the base does, then animates.
    void Show() override;
    // Window transparent, every pop-in part at scale 0, the amount "0", the pulse stopped.
    void ResetAnimation() override;
    // The fade and the pop-ins, then the counting amount. Ends with the popup.
    void Animate() override;
    // Starts the pulse and counts the amount from 0 to the gift, once per frame. Ends with the popup.
    void AnimateText();
    // The take control: grants the gift at its first press; later presses do nothing.
    void StartGift();
    // One cash icon from the take control to the HUD's cash counter.
    void CreateUIMoney();

    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t GiftValue() const { return _giftValue; }
    bool    CanGiveGift() const { return _canGiveGift; }

    Engine::Ref<Engine::GameObject>             moneyIconTemplate;  // the flying cash icon
    Engine::Ref<Engine::TextLabel>              moneyText;          // the amount
    Engine::Ref<Engine::Button>                 takeButton;         // the icons start at its position
    std::vector<Engine::Ref<Engine::Transform>> animateObjects;     // popped in, in order
    Engine::Ref<Engine::CanvasGroup>            canvasGrp;

    Tweening::Tween textLoopAnimation;  // the amount's running pulse

private:
    Engine::Task<void> AnimateAsync(uint32_t showing, Engine::CancellationToken token);
    Engine::Task<void> AnimateTextAsync(uint32_t showing, Engine::CancellationToken token);
    Engine::Task<void> GiftAsync(Engine::CancellationToken token);
    void               WriteAmount(int64_t amount);

    bool     _canGiveGift = true;
    int32_t  _giftValue = MinGift;
    uint32_t _showing = 0;  // counts resets; an animation runs while it is its own
};

}  // namespace QuorVella
