/*
 * Fills one reward row of a bundle card with a picture and an amount. The two halves are
 * independent: a missing picture or image component doesn't stop the amount from being written.
 */
#include "ui_template/store/BundleElement.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(BundleElement);

void BundleElement::Reflect(Engine::Fields& fields) {
    fields.Field("_image", _image);
    fields.Field("_amount", _amount);
}

void BundleElement::Set(std::shared_ptr<Engine::Sprite> sprite, int32_t amount) {
    // The warning covers only a null sprite; a row with no image component skips the picture
    // silently.
    if (sprite == nullptr) {
        Engine::Debug::LogWarning("Sprite is passed as null for this bundle element");
    } else if (Engine::Image* const image = _image.Get()) {
        image->set_sprite(std::move(sprite));
    }
    if (Engine::TextLabel* const label = _amount.Get()) {
        label->set_text(fmt::format("{}", amount));
    }
}

}  // namespace Lirra::UI::Template
