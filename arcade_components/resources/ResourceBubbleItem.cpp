/*
 * Writes an icon and a text into two optional widgets, replacing what they showed, so
 * ResourceBubble can refill the same item on each update.
 */
#include "arcade_components/resources/ResourceBubbleItem.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceBubbleItem);

void ResourceBubbleItem::Reflect(Engine::Fields& fields) {
    fields.Field("_icon", _icon);
    fields.Field("_count", _count);
}

// A missing widget is skipped and the other still filled. Both arguments are owned copies, so they
// can be moved onward.
void ResourceBubbleItem::Setup(std::shared_ptr<Engine::Sprite> icon, std::string count) {
    if (Engine::Image* const image = _icon.Get()) {
        image->set_sprite(std::move(icon));
    }
    if (Engine::TextLabel* const text = _count.Get()) {
        text->set_text(std::move(count));
    }
}

}  // namespace TembuPavro::Arcade
