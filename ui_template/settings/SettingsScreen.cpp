/*
 * Connects the settings buttons to a manager and paints the manager's saved values back onto the
 * screen. A click travels out as a bare id, and the result comes back separately, through the
 * manager's update signal, which runs ApplySettings. Nothing here changes a switch directly on a
 * click. Initialize sets up both directions and can run again, because it first undoes the earlier
 * wiring; OnDestroy undoes it for good.
 */
#include "ui_template/settings/SettingsScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/popups/PopupPanel.h"
#include "ui_template/settings/AbstractSettingsManager.h"
#include "ui_template/settings/SettingsManager.h"

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(SettingsScreen);

void SettingsScreen::SettingsButton::Reflect(Engine::Fields& fields) {
    fields.Field("InteractionID", InteractionID);
    fields.Field("Interactable", Interactable);
}

void SettingsScreen::StatefulSettingsButton::Reflect(Engine::Fields& fields) {
    SettingsButton::Reflect(fields);
    fields.Field("OnState", OnState);
    fields.Field("OffState", OffState);
}

// Either object may be unassigned; the state is still recorded and the other object still follows
// it.
void SettingsScreen::StatefulSettingsButton::Toggle(bool state) {
    _isOn = state;
    if (Engine::GameObject* const on = OnState.Get()) {
        on->SetActive(state);
    }
    if (Engine::GameObject* const off = OffState.Get()) {
        off->SetActive(!state);
    }
}

void SettingsScreen::Reflect(Engine::Fields& fields) {
    BaseScreen::Reflect(fields);
    fields.Field("_statefulButtons", _statefulButtons);
    fields.Field("_statelessButtons", _statelessButtons);
    fields.Field("_playerIdText", _playerIdText);
    fields.Field("_playerNameText", _playerNameText);
    fields.Field("_settingsManager", _settingsManager);
}

void SettingsScreen::Initialize() {
    AbstractSettingsManager* const manager = _settingsManager.Get();
    if (manager == nullptr) {
        PopupLogger().Error("[Settings Screen] Settings Manager needs to be assigned in inspector");
        return;
    }
    // Old listeners go first, or a second Initialize would make one click report twice. The map is
    // emptied for the same reason: adding an id it still holds would throw.
    Unwire();
    _buttons.Clear();
    for (const SettingsButton& button : _statelessButtons) {
        Register(button);
    }
    for (const StatefulSettingsButton& button : _statefulButtons) {
        Register(button);
    }
    if (AbstractSettingsManager* const previous = _listening.Get()) {
        previous->OnSettingsUpdated.Unsubscribe(_updated);
    }
    // Subscribed before the manager initialises, so that settings written during its Initialize
    // already reach ApplySettings.
    _updated = manager->OnSettingsUpdated.Subscribe([this] { ApplySettings(); });
    _listening.Reset(manager);
    manager->Initialize();
    BaseScreen::Initialize();
    Group()->set_alpha(1);
}

void SettingsScreen::Register(const SettingsButton& button) {
    // The map keeps the address of the list's own element, so resizing either button list
    // afterwards leaves dangling pointers until Initialize runs again. A button without a control
    // is still registered, just not wired.
    _buttons.Add(button.InteractionID, &button);
    Engine::Button* const control = button.Interactable.Get();
    if (control == nullptr) {
        return;
    }
    const int32_t id = button.InteractionID;
    // The manager is looked up at click time, so a destroyed one makes the click do nothing. The
    // task isn't awaited.
    _wired.push_back(Wired{control, control->onClick().AddListener([this, id] {
                               if (AbstractSettingsManager* const target = _settingsManager.Get()) {
                                   target->OnInteractionInvoked(id).Forget();
                               }
                           })});
}

Engine::Task<void> SettingsScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SettingsScreen::Hide() {
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

void SettingsScreen::ApplySettings() {
    const AbstractSettingsManager::Settings& settings = AbstractSettingsManager::SavedSettings();
    for (StatefulSettingsButton& button : _statefulButtons) {
        const char* const key = SettingsManager::SwitchKey(button.InteractionID);
        // With ids 1, 2 and 5, the first two switches are already updated when 5 throws.
        if (key == nullptr) {
            throw Engine::InvalidOperationException(fmt::format(
                "[Settings Screen] A stateful button has the id {0}, which is no switch: use 1 to 4.",
                button.InteractionID));
        }
        const std::string* const value = settings.Find(key);
        // A missing value shows as off, and so does "true" in lower case.
        button.Toggle(value != nullptr && SettingsManager::IsOn(*value));
    }
    if (Engine::TextLabel* const id = _playerIdText.Get()) {
        id->set_text(settings.GetValueOrDefault(SettingsManager::PlayerIdKey));
    }
    if (Engine::TextLabel* const name = _playerNameText.Get()) {
        name->set_text(settings.GetValueOrDefault(SettingsManager::UsernameKey));
    }
}

void SettingsScreen::Unwire() {
    for (const Wired& wired : _wired) {
        if (Engine::Button* const button = wired.button.Get()) {
            button->onClick().RemoveListener(wired.token);
        }
    }
    _wired.clear();
}

void SettingsScreen::OnDestroy() {
    Unwire();
    // Uses the manager actually subscribed to, since _settingsManager may have been reassigned
    // after Initialize.
    if (AbstractSettingsManager* const manager = _listening.Get()) {
        manager->OnSettingsUpdated.Unsubscribe(_updated);
    }
    _listening.Reset(nullptr);
}

}  // namespace Lirra::UI::Template
