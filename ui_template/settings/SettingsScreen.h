#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "ui_template/ui/BaseScreen.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace Lirra::UI::Template {

class AbstractSettingsManager;

// The template's settings screen: its buttons only report their interaction id to the settings
// manager; the switches show the saved values, and the texts the player's name and id, again
// after every write of the settings.
class SettingsScreen final : public BaseScreen {
    ENGINE_COMPONENT("SettingsScreen")

public:
    // A button and the interaction it reports (scene data).
    struct SettingsButton {
        int32_t                     InteractionID = 0;
        Engine::Ref<Engine::Button> Interactable;

        void Reflect(Engine::Fields& fields);
    };
    // A switch: two objects, one shown at a time.
    struct StatefulSettingsButton : SettingsButton {
        Engine::Ref<Engine::GameObject> OnState;
        Engine::Ref<Engine::GameObject> OffState;

        bool IsOn() const { return _isOn; }
        // IsOn = state; OnState shown exactly when on, OffState exactly when off.
        void Toggle(bool state);
        void Reflect(Engine::Fields& fields);

    private:
        bool _isOn = false;
    };

    std::string Name() const override { return "SettingsScreen"; }
    void        Reflect(Engine::Fields& fields) override;
    void        OnDestroy() override;

    // Without a manager only the error "[Settings Screen] Settings Manager needs to be assigned in
    // inspector". Otherwise registers every button under its id (a repeated id throws the map's
    // duplicate-key error) wired to the manager, listens to the manager's writes, initialises the
    // manager, then the screen (shown at once: opacity 1).
    void Initialize() override;
    // Touch blocking only: the screen stays visible.
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;

    // Each switch shows its saved value ("True" is on), the texts the saved id and name. A
    // stateful button whose id is no switch throws InvalidOperationException.
    void ApplySettings();

    const Engine::Dictionary<int32_t, const SettingsButton*>& Buttons() const { return _buttons; }

    std::vector<StatefulSettingsButton>  _statefulButtons;
    std::vector<SettingsButton>          _statelessButtons;
    Engine::Ref<Engine::TextLabel>       _playerIdText;
    Engine::Ref<Engine::TextLabel>       _playerNameText;
    Engine::Ref<AbstractSettingsManager> _settingsManager;

private:
    struct Wired {
        Engine::Ref<Engine::Button> button;
        Engine::SignalToken         token;
    };
    void Register(const SettingsButton& button);
    void Unwire();

    Engine::Dictionary<int32_t, const SettingsButton*> _buttons;  // by interaction id; the lists own them
    std::vector<Wired>                                 _wired;
    Engine::Ref<AbstractSettingsManager>               _listening;  // the manager ApplySettings listens to
    Engine::SignalToken                                _updated;
};

}  // namespace Lirra::UI::Template
