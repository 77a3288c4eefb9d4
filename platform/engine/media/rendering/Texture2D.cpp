/*
 * Textures hold just a name and a pixel size, filled from asset fields or by Create, which stores
 * the given numbers unchanged.
 */
#include "platform/engine/media/rendering/Texture2D.h"

#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_ASSET(Texture2D);

void Texture::Reflect(Fields& fields) {
    fields.Field("width", _width);
    fields.Field("height", _height);
}

std::shared_ptr<Texture2D> Texture2D::Create(std::string name, int width, int height) {
    auto texture = std::make_shared<Texture2D>();
    texture->set_name(std::move(name));
    texture->_width = width;
    texture->_height = height;
    return texture;
}

}  // namespace Engine
