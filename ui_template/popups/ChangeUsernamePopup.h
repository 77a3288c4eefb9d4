#pragma once

#include "foundation/events_and_popups/popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class InputField;
class RectTransform;
}  // namespace Engine

namespace Lirra::UI::Template {

class ChangeUsernamePopup;

namespace ChangeUsernamePopupTypes {

enum class InteractionType : int32_t { Submit = 0, Close = 1 };

// The player's answer: the button pressed and the text in the field at that moment, as typed.
struct Interaction {
    Interaction(InteractionType type, std::string username)
        : CurrentInteraction(type), NewUsername(std::move(username)) {}

    InteractionType CurrentInteraction;
    std::string     NewUsername;
};

}  // namespace ChangeUsernamePopupTypes

// The change-name popup: a text field prefilled with the current name, and buttons that submit it
// or close. Its selection is the button pressed with the text typed. It is an optional, so that
// a wait that ends without an answer (the popup closed or destroyed first) reads as none rather
// than as a submitted empty name. The caller destroys the copy when done with it.
class ChangeUsernamePopup final
    : public MetaKit::Tembu::UI::Popups::AbstractPopup<std::optional<ChangeUsernamePopupTypes::Interaction>> {
    ENGINE_COMPONENT("ChangeUsernamePopup")

public:
    using InteractionType = ChangeUsernamePopupTypes::InteractionType;
    using Interaction = ChangeUsernamePopupTypes::Interaction;

    // A button of the popup with the interaction it stands for (scene data).
    struct ChangeUsernameInteractable {
        InteractionType             Type = InteractionType::Submit;
        Engine::Ref<Engine::Button> Interactable;

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;

    // Hides the panel and backdrop, puts `currentUsername` into the field and wires each button
    // to OnInteraction with its type.
    void Initialize(std::string currentUsername);
    // Selects the interaction with the field's current text.
    void OnInteraction(InteractionType type);

    // The shared panel animation; before Initialize only the warning "[Changeusername Popup] was
    // not initialized".
    Engine::Task<void> Open(bool animate) override;
    Engine::Task<void> Close(bool animate, MetaKit::Tembu::UI::Popups::PopupCloseReason reason) override;

    bool IsInitialized() const { return _isInitialized; }

    Engine::Ref<Engine::RectTransform>      _content;
    Engine::Ref<Engine::CanvasGroup>        _backdrop;
    Engine::Ref<Engine::InputField>         _inputField;
    std::vector<ChangeUsernameInteractable> _statelessButtons;

private:
    struct Wired {
        Engine::Ref<Engine::Button> button;
        Engine::SignalToken         token;
    };
    void Unwire();

    std::vector<Wired> _wired;  // the click handlers Initialize added
    bool               _isInitialized = false;
};

}  // namespace Lirra::UI::Template
