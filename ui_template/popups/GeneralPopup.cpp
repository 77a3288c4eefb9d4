/*
 * Fills a reusable message box from a PopupData and reports the pressed control as its selection.
 * Initialize copies the data, and the Set methods read that copy to choose the size, controls,
 * texts and icon before the click handlers are added. Open shows nothing until this has succeeded
 * once. Each handler passes its control's type to Select and does not itself call Close. Close
 * hides the panel and uses the same copy to decide whether the object is destroyed or kept.
 */
#include "ui_template/popups/GeneralPopup.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/popups/PopupPanel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(GeneralPopup);

namespace {

// Letter case ignored byte by byte, as an ordinal comparison that ignores case does for the
// icon names, which are plain ASCII.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal reads as many characters from b as a has.
    // Coin and COIN match; Coin and Coins fail on length, 4 against 5.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // may be negative for bytes above 127; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void SetActive(Engine::Component* component, bool active) {
    if (component != nullptr) {
        component->gameObject()->SetActive(active);
    }
}

}  // namespace

void GeneralPopup::GeneralPopupButton::Reflect(Engine::Fields& fields) {
    fields.Field("Type", Type);
    fields.Field("Button", Button);
}

void GeneralPopup::GeneralPopupSizes::Reflect(Engine::Fields& fields) {
    fields.Field("Size", Size);
    fields.Field("WidthxHeight", WidthxHeight);
}

void GeneralPopup::Icons::Reflect(Engine::Fields& fields) {
    fields.Field("IconName", IconName);
    fields.Field("Sprite", Sprite);
}

void GeneralPopup::Reflect(Engine::Fields& fields) {
    fields.Field("_content", _content);
    fields.Field("_backdrop", _backdrop);
    fields.Field("_headerText", _headerText);
    fields.Field("_informationText", _informationText);
    fields.Field("_icon", _icon);
    fields.Field("_popupSizes", _popupSizes);
    fields.Field("_buttons", _buttons);
    fields.Field("_iconsList", _iconsList);
}

void GeneralPopup::Initialize(const PopupData* data) {
    if (data == nullptr) {
        PopupLogger().Error("Can't have null data passed to the GeneralPopup");
        return;
    }
    // The Set methods dereference _data without a check, so it must be filled before they run. The
    // copy also lets the caller drop its own data after this call.
    _data = *data;
    PopupPanel::Set(_content.Get(), _backdrop.Get(), false);
    SetSize();
    SetButtons();
    SetBody();
    SetIcon();
    // A second Initialize replaces the handlers instead of adding a second set.
    Unwire();
    for (const GeneralPopupButton& control : _buttons) {
        Engine::Button* const button = control.Button.Get();
        if (button == nullptr) {
            continue;
        }
        const InteractionType type = control.Type;
        // The type is captured by value, so the handler does not depend on the _buttons entry
        // after the loop.
        _wired.push_back(Wired{button, button->onClick().AddListener([this, type] { Select(type); })});
    }
    _isInitialized = true;
}

void GeneralPopup::SetSize() {
    Engine::RectTransform* const content = _content.Get();
    // The first entry for the requested size wins; with no such entry the panel keeps the size it
    // had.
    const auto                   size =
        std::find_if(_popupSizes.begin(), _popupSizes.end(),
                     [this](const GeneralPopupSizes& entry) { return entry.Size == _data->PopupSize; });
    if (size != _popupSizes.end()) {
        content->set_sizeDelta(size->WidthxHeight);
    }
    content->set_anchoredPosition(glm::vec2(0, 0));
}

void GeneralPopup::SetButtons() {
    for (const GeneralPopupButton& control : _buttons) {
        Engine::Button* const button = control.Button.Get();
        if (button == nullptr) {
            continue;
        }
        // Stays null for the two exit controls, which the switch handles completely; only action
        // buttons go on to the label step.
        const std::string* text = nullptr;
        switch (control.Type) {
        case InteractionType::Action1:
            text = &_data->ActionButton1Text;
            break;
        case InteractionType::Action2:
            text = &_data->ActionButton2Text;
            break;
        case InteractionType::Close:
            SetActive(button, _data->HasExitButton);
            break;
        case InteractionType::BackDropClose:
            // The backdrop stays; it only stops reacting to touches.
            button->set_interactable(_data->HasExitButton);
            break;
        }
        if (text == nullptr) {
            continue;
        }
        // With the texts OK and empty, the first action button shows OK and the second is hidden
        // with its label untouched. The button is activated before the label lookup, because that
        // search covers active objects only.
        SetActive(button, !text->empty());
        if (!text->empty()) {
            if (Engine::TextLabel* const label = button->GetComponentInChildren<Engine::TextLabel>()) {
                label->set_text(*text);
            }
        }
    }
}

void GeneralPopup::SetBody() {
    if (Engine::TextLabel* const header = _headerText.Get()) {
        // An empty header hides the label's parent, so the whole bar goes and not just the text.
        Engine::Transform* const bar = header->transform()->parent();
        if (bar != nullptr) {
            bar->gameObject()->SetActive(!_data->HeaderText.empty());
        }
        header->set_text(_data->HeaderText);
    }
    if (Engine::TextLabel* const information = _informationText.Get()) {
        SetActive(information, !_data->InformationText.empty());
        information->set_text(_data->InformationText);
    }
}

void GeneralPopup::SetIcon() {
    Engine::Image* const icon = _icon.Get();
    // An empty name means that no icon is wanted, so it is not an error, unlike a name the list
    // does not contain.
    if (_data->IconName.empty()) {
        SetActive(icon, false);
        return;
    }
    const auto found = std::find_if(_iconsList.begin(), _iconsList.end(), [this](const Icons& entry) {
        return EqualsIgnoringCase(entry.IconName, _data->IconName);
    });
    if (found == _iconsList.end()) {
        PopupLogger().Error("Couldn't find icon: {0} in the IconsList", _data->IconName);
        return;
    }
    if (icon != nullptr) {
        icon->set_sprite(found->Sprite);
    }
}

void GeneralPopup::Unwire() {
    for (const Wired& wired : _wired) {
        if (Engine::Button* const button = wired.button.Get()) {
            button->onClick().RemoveListener(wired.token);
        }
    }
    _wired.clear();
}

Engine::Task<void> GeneralPopup::Open(bool animate) {
    if (!_isInitialized) {
        PopupLogger().Warning("[General Popup] was not initialized");
        co_return;
    }
    co_await Engine::Owned(this, PopupPanel::Open(_content.Get(), _backdrop.Get(), animate));
}

Engine::Task<void> GeneralPopup::Close(bool animate, MetaKit::Tembu::UI::Popups::PopupCloseReason) {
    // Without animation there is nothing to wait for, and the Set call below hides the panel
    // directly.
    if (animate) {
        co_await Engine::Owned(this, PopupPanel::Close(_content.Get(), _backdrop.Get(), animate));
    }
    PopupPanel::Set(_content.Get(), _backdrop.Get(), false);
    // has_value is tested first, as reading DestroyOnClose from an empty optional is undefined.
    // With DestroyOnClose false the object stays, hidden.
    if (!_data.has_value() || _data->DestroyOnClose) {
        Engine::Destroy(gameObject());
    }
}

}  // namespace Lirra::UI::Template
