#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Sequence.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Customers::RichCustomerSystem {

// The rich customer's offer: let him play for a rewarded video or for 3 gems; its text tells how
// long he plays. Its buttons go to the scene's RichCustomerSystem.
class RichCustomerPopUp final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                                public QuorVella::IPopupAnimation,
                                public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("RichCustomerPopUp")

public:
    static constexpr const char* Id = "RichCustomerPopUp";
    static constexpr float       PopInSeconds = 0.4f;
    static constexpr float       PopInterval = 0.2f;  // seconds between two parts

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // Shrinks the parts, shows the popup, then pops the parts in one after another.
    void Show() override;
    void ResetAnimation() override;
    void Animate() override;

    void SetDurationText(float seconds);
    // "m:ss MIN" from a minute on, "m:ss SEC" below: 90 gives "1:30 MIN", 45 "0:45 SEC".
    static std::string FormatDuration(float seconds);

    void OnUIEvent(std::string_view method, std::string_view argument) override;

    Engine::Ref<Engine::TextLabel>              popUpDurationText;
    std::vector<Engine::Ref<Engine::Transform>> animationObjects;

private:
    Tweening::Sequence _sequence;
};

}  // namespace Customers::RichCustomerSystem
