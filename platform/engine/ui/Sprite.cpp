/*
 * Builds sprites from code or from stored fields, and both paths replace an unusable
 * pixels-per-unit value with 100, since sizes are divided by it.
 */
#include "platform/engine/ui/Sprite.h"

#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_ASSET(Sprite);

std::shared_ptr<Sprite> Sprite::Create(std::string name, const Rect& rect, const glm::vec2& pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->set_name(std::move(name));
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return sprite;
}

void Sprite::Reflect(Fields& fields) {
    // The rectangle is stored as [x, y, width, height].
    glm::vec4 rect(_rect.x, _rect.y, _rect.width, _rect.height);
    fields.Field("rect", rect);
    fields.Field("pivot", _pivot);
    fields.Field("pixelsPerUnit", _pixelsPerUnit);
    fields.Field("border", _border);
    fields.Field("texture", _textureName);
    if (fields.IsLoading()) {
        // The fields work on a local copy of the rectangle, so loaded numbers must be copied back.
        _rect = Rect(rect.x, rect.y, rect.z, rect.w);
        // Written as a negated test so that NaN is replaced as well as zero and negatives.
        if (!(_pixelsPerUnit > 0)) {
            _pixelsPerUnit = 100.0f;
        }
    }
}

}  // namespace Engine
