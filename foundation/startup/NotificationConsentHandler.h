#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
}

namespace QuorVella {

class MobileNotificationSystem;

// A ready popup asking the player to allow local notifications; nothing in the game shows it yet,
// a scene wires it up. Its window is an instance of the base's popupRoot template, made by
// CreatePopup with the window's first button bound to OnButtonClick; Show and Hide switch that
// instance on and off.
//
// The answer reaches Granted or Denied, which report it to analytics ("Granted" or "Denied", asked
// "AfterDailyGift") and then call OnGrant or OnDenied when set. The permission is read from, and its
// request sent through, the notification system, looked up once at first use.
class NotificationConsentHandler final : public Scripts::Core::UI::AbstractPopup {
    ENGINE_COMPONENT("NotificationConsentHandler")

public:
    static constexpr const char* Id = "NotificationConsent";
    static constexpr int32_t     PopupPriority = 9999;
    static constexpr int32_t     MaxPermissionCount = 1;  // the most requests meant to be made
    // How many times the permission was requested; read here, written by nothing yet.
    static constexpr const char* PermissionsRequestedKey = "NumberOfPermissionsRequested";

    int32_t     Priority() const override { return PopupPriority; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // Switch the instance on or off, when there is one.
    void Show() override;
    void Hide() override;

    // True while "NumberOfPermissionsRequested" (0 when missing) is 0 or less.
    bool CanSendRequest() const;
    // Makes the instance when there is none (see the class comment); it starts switched off.
    void CreatePopup();
    void DestroyPopup();
    void RequrireConsent() {}
    // Waits that long and does nothing else; ends with a cancellation when this popup is destroyed.
    Engine::Task<void> RequrireConsent(int32_t timeInMiliSeconds);
    // Looks the notification system up, the first time only.
    void Initalize();
    // Whether the notification permission is held; false without a notification system.
    bool HasConsent();
    // Closes the popup through the queue, plays the click sound, destroys the instance and sends the
    // permission request with Granted and Denied as its answers.
    void OnButtonClick();
    void Granted();
    void Denied();

    static constexpr const char* RequestPoint = "AfterDailyGift";

    // The window made by CreatePopup, or nullptr.
    Engine::GameObject* PopupInstance() const { return _popup.Get(); }

    std::function<void()> OnGrant;   // optional, set by whoever wires the popup
    std::function<void()> OnDenied;  // optional

private:
    Engine::Ref<Engine::GameObject>           _popup;
    bool                                      _initialized = false;
    std::shared_ptr<MobileNotificationSystem> _mobileNotificationSystem;
};

}  // namespace QuorVella
