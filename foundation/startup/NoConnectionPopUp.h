#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace General {
class GameManager;
}

namespace QuorVella {

class GrowInAnimation;

// The blocking dialog shown while the game has no internet connection: a full-screen blocker, the
// dialog with its message and OK button, and a panel telling that a reconnection is under way.
// It is made in the boot scene and kept across scene loads, so the same dialog serves start-up
// and gameplay.
//
// While it is up, gameplay is frozen (time scale 0) and, in a map scene, the joystick is hidden
// and the failure haptic plays as it comes up.
// Hiding it gives back what showing it took: the time scale it found when it came up and the
// joystick it hid. Hiding a dialog that is not up changes nothing but its objects, so a
// successful check never unfreezes a game someone else froze or shows a joystick a popup hid.
//
// OK waits timeToWaitForReconnect seconds (real time) and checks again through the kit's
// CheckNetworkSystem; pressing it again while that retry runs does nothing.
class NoConnectionPopUp final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("NoConnectionPopUp")

public:
    void Reflect(Engine::Fields& fields) override;
    // Keeps the dialog across scene loads.
    void Awake() override;
    // The scene binds the OK button's click to "OkButton".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    void ShowNoConnectionPopUp();
    void HideNoConnectionPopUp();
    // The OK button's click handler: OkButtonProcesses(timeToWaitForReconnect).
    void OkButton();
    // Starts the retry (see the class comment) without waiting for it. A missing CheckNetworkSystem
    // counts as offline, with an error line, so the dialog never stays stuck in its retry.
    void OkButtonProcesses(int32_t waitTime);

    // True from showing the dialog until hiding it, including while an OK retry runs.
    bool IsShown() const { return _isShown; }

    Engine::Ref<Engine::GameObject> background;                  // full-screen blocker behind the dialog
    Engine::Ref<Engine::GameObject> noConnectionPopUp;           // the dialog with its message and OK button
    Engine::Ref<GrowInAnimation>    closeAnimation;              // awaited after a retry closed the dialog
    Engine::Ref<Engine::Button>     okButton;                    // click handler: OkButton
    Engine::Ref<Engine::GameObject> reconnectingTextPanel;       // shown while a retry runs
    int32_t                         timeToWaitForReconnect = 3;  // seconds between OK and the retry
    bool                            isCheckingConnection = false;  // a retry is running

private:
    Engine::Task<void> OkButtonProcessesAsync(int32_t waitTime, Engine::CancellationToken token);

    Engine::Ref<General::GameManager> _joystickHost;        // the host whose joystick this dialog hid
    float                             _timeScaleFound = 1;  // what hiding gives back
    bool                              _isShown = false;
};

}  // namespace QuorVella
