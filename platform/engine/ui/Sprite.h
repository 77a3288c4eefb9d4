#pragma once

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Rect.h"

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Fields;

// A picture cut from a texture: where it lies on the texture (in pixels), its pivot and how many
// of its pixels make one world unit. Nothing is drawn, so a sprite is only these numbers and a
// name; sprites are shared (held by std::shared_ptr) and load by name as data assets
// ({"type": "Sprite", "fields": {"rect": [x, y, w, h], "pixelsPerUnit": 100, ...}}).
class Sprite final : public ScriptableObject {
    ENGINE_ASSET("Sprite")

public:
    // `pivot` is relative to the rectangle (0.5, 0.5 for its centre), as the engine takes it.
    static std::shared_ptr<Sprite> Create(std::string name, const Rect& rect,
                                          const glm::vec2& pivot = glm::vec2(0.5f, 0.5f),
                                          float            pixelsPerUnit = 100.0f);

    void Reflect(Fields& fields) override;

    const Rect& rect() const { return _rect; }
    const Rect& textureRect() const { return _rect; }
    // The pivot in pixels from the rectangle's lower-left corner.
    glm::vec2 pivot() const { return _pivot * _rect.size(); }
    float     pixelsPerUnit() const { return _pixelsPerUnit; }
    // Left, bottom, right and top insets of the nine-slice border, in pixels.
    const glm::vec4& border() const { return _border; }
    // The name of the texture the sprite is cut from ("" when it does not matter).
    const std::string& textureName() const { return _textureName; }
    // The sprite's size in world units.
    glm::vec2 size() const { return _rect.size() / _pixelsPerUnit; }

private:
    Rect        _rect{0, 0, 100, 100};
    glm::vec2   _pivot{0.5f, 0.5f};  // relative to the rectangle
    float       _pixelsPerUnit = 100.0f;
    glm::vec4   _border{0, 0, 0, 0};
    std::string _textureName;
};

}  // namespace Engine
