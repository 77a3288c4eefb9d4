#pragma once

#include "foundation/events_and_popups/popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace Lirra::UI::Template {

namespace GeneralPopupTypes {

enum class InteractionType : int32_t { Action1 = 0, Action2 = 1, Close = 2, BackDropClose = 3 };
enum class GeneralPopupSize : int32_t { Small = 0, Medium = 1, Large = 2 };

// What a general popup shows. A header, body or action text left empty hides its part.
struct PopupData {
    PopupData(std::string headerText, std::string informationText, std::string actionButton1Text,
              std::string actionButton2Text, bool hasExitButton, std::string iconName,
              GeneralPopupSize popupSize, bool destroyOnClose)
        : PopupSize(popupSize), IconName(std::move(iconName)), HasExitButton(hasExitButton),
          DestroyOnClose(destroyOnClose), HeaderText(std::move(headerText)),
          InformationText(std::move(informationText)), ActionButton1Text(std::move(actionButton1Text)),
          ActionButton2Text(std::move(actionButton2Text)) {}

    GeneralPopupSize PopupSize;
    std::string      IconName;
    bool             HasExitButton;
    bool             DestroyOnClose;
    std::string      HeaderText;
    std::string      InformationText;
    std::string      ActionButton1Text;
    std::string      ActionButton2Text;
};

}  // namespace GeneralPopupTypes

// The template's message box: one of three panel sizes, an optional named icon, a header, a body
// text, up to two action buttons and optional exit controls (a close button and the backdrop).
// Its selection is the control pressed. It destroys itself on close when its data asks for it or
// when it never got any.
class GeneralPopup final
    : public MetaKit::Tembu::UI::Popups::AbstractPopup<GeneralPopupTypes::InteractionType> {
    ENGINE_COMPONENT("GeneralPopup")

public:
    using InteractionType = GeneralPopupTypes::InteractionType;
    using GeneralPopupSize = GeneralPopupTypes::GeneralPopupSize;
    using PopupData = GeneralPopupTypes::PopupData;

    struct GeneralPopupButton {
        InteractionType             Type = InteractionType::Action1;
        Engine::Ref<Engine::Button> Button;

        void Reflect(Engine::Fields& fields);
    };
    struct GeneralPopupSizes {
        GeneralPopupSize Size = GeneralPopupSize::Small;
        glm::vec2        WidthxHeight{0, 0};  // the panel's width and height

        void Reflect(Engine::Fields& fields);
    };
    struct Icons {
        std::string                     IconName;
        std::shared_ptr<Engine::Sprite> Sprite;

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;

    // Keeps the data and lays the popup out for it: panel hidden, then its size, buttons, texts
    // and icon; every control then selects its interaction when clicked. No data writes the
    // error "Can't have null data passed to the GeneralPopup" and leaves the popup uninitialised.
    void Initialize(const PopupData* data);

    // The shared panel animation; before Initialize only the warning "[General Popup] was not
    // initialized".
    Engine::Task<void> Open(bool animate) override;
    // The shared panel animation when animated; then the panel hidden, and the popup's object
    // destroyed when it has no data or its data asks for it.
    Engine::Task<void> Close(bool animate, MetaKit::Tembu::UI::Popups::PopupCloseReason reason) override;

    bool                            IsInitialized() const { return _isInitialized; }
    const std::optional<PopupData>& Data() const { return _data; }

    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::CanvasGroup>   _backdrop;
    Engine::Ref<Engine::TextLabel>     _headerText;  // sits inside its own header bar object
    Engine::Ref<Engine::TextLabel>     _informationText;
    Engine::Ref<Engine::Image>         _icon;
    std::vector<GeneralPopupSizes>     _popupSizes;
    std::vector<GeneralPopupButton>    _buttons;
    std::vector<Icons>                 _iconsList;

private:
    struct Wired {
        Engine::Ref<Engine::Button> button;
        Engine::SignalToken         token;
    };
    void SetSize();
    void SetButtons();
    void SetBody();
    void SetIcon();
    void Unwire();

    std::optional<PopupData> _data;
    std::vector<Wired>       _wired;  // the click handlers Initialize added
    bool                     _isInitialized = false;
};

}  // namespace Lirra::UI::Template
