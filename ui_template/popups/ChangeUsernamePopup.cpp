/*
 * Asks the player for a new name and turns a button press into the popup's selection. Initialize
 * must run before Open: it fills the field and gives each button a click handler that carries its
 * interaction type. A click goes through OnInteraction, which pairs that type with the field's
 * text and passes both to Select. Showing and hiding are left to the panel helper that
 * GeneralPopup uses too.
 */
#include "ui_template/popups/ChangeUsernamePopup.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/popups/PopupPanel.h"

#include <utility>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(ChangeUsernamePopup);

void ChangeUsernamePopup::ChangeUsernameInteractable::Reflect(Engine::Fields& fields) {
    fields.Field("Type", Type);
    fields.Field("Interactable", Interactable);
}

void ChangeUsernamePopup::Reflect(Engine::Fields& fields) {
    fields.Field("_content", _content);
    fields.Field("_backdrop", _backdrop);
    fields.Field("_inputField", _inputField);
    fields.Field("_statelessButtons", _statelessButtons);
}

void ChangeUsernamePopup::Initialize(std::string currentUsername) {
    PopupPanel::Set(_content.Get(), _backdrop.Get(), false);
    if (Engine::InputField* const field = _inputField.Get()) {
        field->set_text(std::move(currentUsername));
    }
    // A second Initialize replaces the handlers instead of adding a second set.
    Unwire();
    for (const ChangeUsernameInteractable& interactable : _statelessButtons) {
        Engine::Button* const button = interactable.Interactable.Get();
        if (button == nullptr) {
            continue;
        }
        // Copied so that the handler keeps its own value and does not depend on the list entry
        // after the loop.
        const InteractionType type = interactable.Type;
        _wired.push_back(Wired{button, button->onClick().AddListener([this, type] { OnInteraction(type); })});
    }
    _isInitialized = true;
}

void ChangeUsernamePopup::Unwire() {
    for (const Wired& wired : _wired) {
        if (Engine::Button* const button = wired.button.Get()) {
            // The token names one handler, so listeners added elsewhere on the same button stay.
            button->onClick().RemoveListener(wired.token);
        }
    }
    _wired.clear();
}

void ChangeUsernamePopup::OnInteraction(InteractionType type) {
    const Engine::InputField* const field = _inputField.Get();
    // The text is read at the click: typing Ana and pressing Submit selects Submit with Ana. Close
    // carries the text as well, and a missing field gives an empty name.
    Select(Interaction(type, field != nullptr ? field->text() : std::string()));
}

Engine::Task<void> ChangeUsernamePopup::Open(bool animate) {
    if (!_isInitialized) {
        PopupLogger().Warning("[Changeusername Popup] was not initialized");
        co_return;
    }
    co_await Engine::Owned(this, PopupPanel::Open(_content.Get(), _backdrop.Get(), animate));
}

Engine::Task<void> ChangeUsernamePopup::Close(bool animate, MetaKit::Tembu::UI::Popups::PopupCloseReason) {
    co_await Engine::Owned(this, PopupPanel::Close(_content.Get(), _backdrop.Get(), animate));
}

}  // namespace Lirra::UI::Template
