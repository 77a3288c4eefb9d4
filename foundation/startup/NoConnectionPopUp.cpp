#include "foundation/startup/NoConnectionPopUp.h"

#include "foundation/animation/GrowInAnimation.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/Button.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <memory>

#include <fmt/format.h>

namespace QuorVella {
namespace {

using QuorVella::Utils::SetActive;

// A map without the failure haptic still shows the dialog: the vibration is only a cue.
void PlayFailureHaptic(const General::GameManager& host) {
    using QuorVella::Systems::Haptic::HapticSystem;
    using QuorVella::Systems::Haptic::HapticType;
    HapticSystem* const haptics = host.GetSystem<HapticSystem>();
    if (haptics == nullptr) {
        return;
    }
    try {
        haptics->Play(HapticType::Failure);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("NoConnectionPopUp could not play the failure haptic: " +
                                  Engine::Debug::Describe(error));
    }
}

std::shared_ptr<CheckNetworkSystem> RegisteredCheckNetworkSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<CheckNetworkSystem>() : nullptr;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(NoConnectionPopUp);

void NoConnectionPopUp::Reflect(Engine::Fields& fields) {
    fields.Field("background", background);
    fields.Field("noConnectionPopUp", noConnectionPopUp);
    fields.Field("closeAnimation", closeAnimation);
    fields.Field("okButton", okButton);
    fields.Field("reconnectingTextPanel", reconnectingTextPanel);
    fields.Field("timeToWaitForReconnect", timeToWaitForReconnect);
    fields.Field("isCheckingConnection", isCheckingConnection);
}

void NoConnectionPopUp::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

void NoConnectionPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method != "OkButton") {
        throw Engine::ArgumentException(
            fmt::format("NoConnectionPopUp has no UI method '{}'; bind OkButton.", method));
    }
    OkButton();
}

void NoConnectionPopUp::ShowNoConnectionPopUp() {
    SetActive(reconnectingTextPanel, false);
    SetActive(background, true);
    SetActive(noConnectionPopUp, true);
    if (Engine::Button* const button = okButton.Get()) {
        button->set_interactable(true);
    }
    // A dialog shown again (every start-up retry, an OK retry that failed) keeps what it found
    // the first time: the time scale then is 0 because of the dialog itself.
    if (!_isShown) {
        _isShown = true;
        _timeScaleFound = Engine::Time::timeScale();
    }
    Engine::Time::set_timeScale(0);
    if (General::GameManager* const host = General::GameManager::Instance()) {
        // A joystick that a popup or the camera already hid is theirs to show again; the dialog
        // answers only for one it hid itself.
        const Engine::Joystick* const stick = host->joystick.Get();
        const bool                    visible = stick != nullptr && stick->gameObject()->activeSelf();
        host->SetJoystick(false);
        if (visible) {
            _joystickHost.Reset(host);
        }
        PlayFailureHaptic(*host);
    }
}

void NoConnectionPopUp::HideNoConnectionPopUp() {
    SetActive(background, false);
    SetActive(noConnectionPopUp, false);
    SetActive(reconnectingTextPanel, false);
    if (!_isShown) {
        return;
    }
    _isShown = false;
    Engine::Time::set_timeScale(_timeScaleFound);
    // Only the joystick this dialog hid is shown again, and only while its map is still loaded: a
    // new map's host starts with its own joystick.
    General::GameManager* const host = _joystickHost.Get();
    _joystickHost.Reset();
    if (host != nullptr && host == General::GameManager::Instance()) {
        host->SetJoystick(true);
    }
}

void NoConnectionPopUp::OkButton() {
    OkButtonProcesses(timeToWaitForReconnect);
}

void NoConnectionPopUp::OkButtonProcesses(int32_t waitTime) {
    OkButtonProcessesAsync(waitTime, destroyCancellationToken()).Forget();
}

Engine::Task<void> NoConnectionPopUp::OkButtonProcessesAsync(int32_t                   waitTime,
                                                             Engine::CancellationToken token) {
    if (isCheckingConnection) {
        co_return;
    }
    isCheckingConnection = true;
    if (Engine::Button* const button = okButton.Get()) {
        button->set_interactable(false);
    }
    SetActive(noConnectionPopUp, false);
    SetActive(reconnectingTextPanel, true);

    // Real time: the dialog has frozen the game's clock.
    Engine::Task<void> wait = Engine::Delay(int64_t{waitTime} * 1000, token);
    co_await Engine::Owned(this, wait);

    bool                                      online = false;
    const std::shared_ptr<CheckNetworkSystem> system = RegisteredCheckNetworkSystem();
    if (system != nullptr) {
        Engine::Task<bool> check = system->CheckConnectionAsync();
        online = co_await Engine::Owned(this, check);
        // The check does not end with this dialog; a dialog destroyed meanwhile is left alone.
        if (token.IsCancellationRequested()) {
            co_return;
        }
    } else {
        Engine::Debug::LogError(
            "NoConnectionPopUp found no CheckNetworkSystem among the kit's systems; the connection "
            "cannot be checked again.");
    }
    if (!online) {
        ShowNoConnectionPopUp();
        isCheckingConnection = false;
        co_return;
    }
    HideNoConnectionPopUp();
    if (GrowInAnimation* const animation = closeAnimation.Get()) {
        Engine::Task<void> close = animation->Animation();
        co_await Engine::Owned(this, close);
        if (token.IsCancellationRequested()) {
            co_return;
        }
    }
    isCheckingConnection = false;
}

}  // namespace QuorVella
