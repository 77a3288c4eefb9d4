#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace Engine {

// A text box. Setting `text` (from code or by typing) cuts it to characterLimit characters (0
// means no limit) and raises onValueChanged when it changes; finishing an edit raises onEndEdit,
// and submitting raises onSubmit then onEndEdit. Typing needs the field to be focused, usable and
// not read-only; the text label, when set, shows the text.
class InputField : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT("InputField")

public:
    using TextEvent = UIEvent<const std::string&>;

    void Reflect(Fields& fields) override;
    void Awake() override;
    void OnDisable() override;

    const std::string& text() const { return _text; }
    void               set_text(std::string value) { SetText(std::move(value), true); }
    void               SetTextWithoutNotify(std::string value) { SetText(std::move(value), false); }
    // Characters (code points) kept at most; 0 for any number.
    int        characterLimit() const { return _characterLimit; }
    void       set_characterLimit(int value);
    bool       readOnly() const { return _readOnly; }
    void       set_readOnly(bool value) { _readOnly = value; }
    bool       isFocused() const { return _isFocused; }
    TextLabel* textComponent() const { return _textComponent.Get(); }
    void       set_textComponent(TextLabel* value);
    TextLabel* placeholder() const { return _placeholder.Get(); }
    void       set_placeholder(TextLabel* value) { _placeholder.Reset(value); }

    TextEvent& onValueChanged() { return _onValueChanged; }
    TextEvent& onEndEdit() { return _onEndEdit; }
    TextEvent& onSubmit() { return _onSubmit; }

    // Focuses the field for typing (a click does the same).
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text, once per focus.
    void DeactivateInputField();
    // Types characters at the end of the text, as a keyboard would while focused.
    void Type(std::string_view characters);
    // Removes the last character, as the backspace key would while focused.
    void Backspace();
    // Submits (the return key): onSubmit, then the edit ends.
    void Submit();

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void        SetText(std::string value, bool notify);
    std::string Limited(std::string value) const;
    bool        CanType() const;

    std::string    _text;
    int            _characterLimit = 0;
    bool           _readOnly = false;
    bool           _isFocused = false;
    Ref<TextLabel> _textComponent;
    Ref<TextLabel> _placeholder;
    TextEvent      _onValueChanged;
    TextEvent      _onEndEdit;
    TextEvent      _onSubmit;
};

}  // namespace Engine
