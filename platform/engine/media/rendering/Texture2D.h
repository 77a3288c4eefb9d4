#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;

// A picture as its name and size in pixels; nothing is drawn.
class Texture : public ScriptableObject {
public:
    static constexpr std::string_view StaticTypeName = "Texture";

    void Reflect(Fields& fields) override;

    int width() const { return _width; }
    int height() const { return _height; }

protected:
    int _width = 0;
    int _height = 0;
};

// A data asset ({"type": "Texture2D", "fields": {"width": 512, "height": 256}}) or made in code.
class Texture2D final : public Texture {
    ENGINE_ASSET("Texture2D")

public:
    static std::shared_ptr<Texture2D> Create(std::string name, int width, int height);
};

}  // namespace Engine
