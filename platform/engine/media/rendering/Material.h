#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/media/rendering/Texture2D.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Fields;

// A surface look as state: a shader name and named colour, float and texture properties.
// `color` is the property "_Color" and `mainTexture` "_MainTex". A property exists once the data
// or a Set call gives it one; reading one that does not exist logs the engine's error and gives
// the type's zero. A data asset:
//   {"type": "Material", "fields": {"shader": "Standard", "color": [1, 0.5, 0, 1],
//    "colors": [{"name": "_Emission", "value": [0, 0, 0, 1]}], "floats": [{"name": "_Glossiness", "value":
//    0.5}], "textures": [{"name": "_MainTex", "texture": "Textures/Wood"}]}}
class Material final : public ScriptableObject {
    ENGINE_ASSET("Material")

public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    // A material whose colour is opaque white.
    static std::shared_ptr<Material> Create(std::string name, std::string shader = "Standard");
    // A copy of every property under the same name, as `new Material(source)` makes.
    static std::shared_ptr<Material> Create(const Material& source);

    void Reflect(Fields& fields) override;

    const std::string& shader() const { return _shader; }
    void               set_shader(std::string value) { _shader = std::move(value); }

    Color                    color() const { return GetColor(kColor); }
    void                     set_color(const Color& value) { SetColor(kColor, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
    void set_mainTexture(std::shared_ptr<Texture> value) { SetTexture(kMainTexture, std::move(value)); }

    bool                     HasProperty(std::string_view name) const;
    void                     SetColor(std::string_view name, const Color& value);
    Color                    GetColor(std::string_view name) const;
    void                     SetFloat(std::string_view name, float value);
    float                    GetFloat(std::string_view name) const;
    void                     SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

private:
    void MissingProperty(std::string_view kind, std::string_view name) const;

    std::string                                                  _shader = "Standard";
    std::map<std::string, Color, std::less<>>                    _colors{{std::string(kColor), Color::white}};
    std::map<std::string, float, std::less<>>                    _floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

}  // namespace Engine
