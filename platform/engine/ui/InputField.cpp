/*
 * Keeps a string, the label that shows it and the listeners in step. Text changes made by code,
 * typing or backspace go through SetText, which cuts the text to the limit, compares, stores,
 * updates the label and then raises the event. Focus is a separate state: Type and Backspace need
 * it, and ending the edit or disabling the field clears it.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/TextLabel.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(InputField);

namespace {
bool IsContinuation(char c) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. For "é" (C3 A9), A9 &
    // C0 gives 80, so the pair counts once.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

void InputField::Reflect(Fields& fields) {
    Selectable::Reflect(fields);
    fields.Field("text", _text);
    fields.Field("characterLimit", _characterLimit);
    fields.Field("readOnly", _readOnly);
    fields.Field("textComponent", _textComponent);
    fields.Field("placeholder", _placeholder);
    fields.Field("onValueChanged", _onValueChanged);
    fields.Field("onEndEdit", _onEndEdit);
    fields.Field("onSubmit", _onSubmit);
}

void InputField::Awake() {
    if (TextLabel* label = _textComponent.Get()) {
        label->set_text(_text);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus is dropped without raising onEndEdit.
    _isFocused = false;
}

std::string InputField::Limited(std::string value) const {
    if (_characterLimit <= 0) {
        return value;
    }
    int count = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        // The cut falls on the first byte of the character over the limit, so no character is
        // split: "aéb" with limit 2 is resized to 3 bytes, "aé".
        if (!IsContinuation(value[i]) && ++count > _characterLimit) {
            value.resize(i);
            break;
        }
    }
    return value;
}

void InputField::SetText(std::string value, bool notify) {
    value = Limited(std::move(value));
    // Compared after the cut, so typing into a full field raises nothing.
    if (value == _text) {
        return;
    }
    _text = std::move(value);
    if (TextLabel* label = _textComponent.Get()) {
        label->set_text(_text);
    }
    if (notify) {
        _onValueChanged.Invoke(_text);
    }
}

void InputField::set_characterLimit(int value) {
    _characterLimit = value < 0 ? 0 : value;
    SetText(_text, true);
}

void InputField::set_textComponent(TextLabel* value) {
    _textComponent.Reset(value);
    if (value != nullptr) {
        value->set_text(_text);
    }
}

bool InputField::CanType() const {
    return _isFocused && !_readOnly && IsActive() && IsInteractable();
}

void InputField::ActivateInputField() {
    if (IsActive() && IsInteractable()) {
        _isFocused = true;
    }
}

void InputField::DeactivateInputField() {
    if (!_isFocused) {
        return;
    }
    // Cleared before the event, so a listener that ends the edit again finds nothing to end.
    _isFocused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::Type(std::string_view characters) {
    if (CanType()) {
        set_text(_text + std::string(characters));
    }
}

void InputField::Backspace() {
    if (!CanType() || _text.empty()) {
        return;
    }
    std::string shorter = _text;
    size_t      end = shorter.size() - 1;
    while (end > 0 && IsContinuation(shorter[end])) {
        --end;
    }
    shorter.resize(end);
    set_text(std::move(shorter));
}

void InputField::Submit() {
    if (!_isFocused) {
        return;
    }
    _onSubmit.Invoke(_text);
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData& /*eventData*/) {
    ActivateInputField();
}

}  // namespace Engine
