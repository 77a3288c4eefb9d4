#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Fields;
class VideoPlayer;
}  // namespace Engine

namespace Customers {

// The one-time video that introduces the bad customer. The spawner asks for it on the first day
// its conditions are met; its close hides it, which tells the spawner to send the first bad
// customer, and then it removes itself. Once the device has seen it ("BadCustomerTutorialCompleted"
// set) it removes itself as soon as the scene creates it.
class BadCustomerPopUp final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                               public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("BadCustomerPopUp")

public:
    static constexpr const char* Id = "BadCustomerPopUp";
    static constexpr const char* TutorialCompletedKey = "BadCustomerTutorialCompleted";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The base show, then the video plays.
    void Show() override;
    // The video stops, the base hide (which tells the spawner), then the popup removes itself.
    void Hide() override;

    // The close control: through the popup queue, so that only this popup closes.
    void OnCloseClick();
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    Engine::Ref<Engine::VideoPlayer> videoPlayer;
};

}  // namespace Customers
