/*
 * Gives the shop's code a small chainable interface to one category bar's title and background.
 * Both references are optional: a setter whose target is missing changes nothing and raises no
 * error.
 */
#include "shop/ShopCategory.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(ShopCategory);

void ShopCategory::Reflect(Engine::Fields& fields) {
    fields.Field("title", title);
    fields.Field("background", background);
}

ShopCategory* ShopCategory::SetTitle(std::string_view text) {
    if (Engine::TextLabel* const label = title.Get()) {
        label->SetText(text);
    }
    // Returned whether or not a label was found, so a chain of setters never has to test for null.
    return this;
}

ShopCategory* ShopCategory::SetLabelVisiblity(bool state) {
    if (Engine::Image* const image = background.Get()) {
        // Switches the whole object off rather than the image alone, so the title it holds
        // disappears with it.
        image->gameObject()->SetActive(state);
    }
    return this;
}

void ShopCategory::SetBackground(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = background.Get()) {
        image->set_sprite(std::move(sprite));
    }
}

// Reads the text back from the label, as the bar keeps no copy of its own.
std::string ShopCategory::GetTitle() const {
    const Engine::TextLabel* const label = title.Get();
    return label != nullptr ? label->text() : std::string();
}

}  // namespace QuorVella::Scripts::Core::UI
