/*
 * Passes text to and from a single label, which is bound through the reflected field
 * resourceCountText.
 */
#include "shop/hud/TextUpdate.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(TextUpdate);

void TextUpdate::Reflect(Engine::Fields& fields) {
    fields.Field("resourceCountText", resourceCountText);
}

void TextUpdate::UpdateText(std::string text) {
    // Without a label the text is dropped, not stored, so a later Text() returns an empty string.
    if (Engine::TextLabel* const label = resourceCountText.Get()) {
        label->set_text(std::move(text));
    }
}

std::string TextUpdate::Text() const {
    const Engine::TextLabel* const label = resourceCountText.Get();
    return label != nullptr ? label->text() : std::string();
}

}  // namespace QuorVella
