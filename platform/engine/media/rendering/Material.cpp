/*
 * Keeps a material's colours, floats and textures in three maps keyed by property name. The Set
 * calls overwrite or add an entry, and the Get calls return it or report through MissingProperty
 * and give a default. Reflect passes the maps through PropertyList, which turns each into a list
 * of records and back, while the main colour travels in a field of its own.
 */
#include "platform/engine/media/rendering/Material.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"

#include <vector>

#include <fmt/format.h>

namespace Engine {
namespace {

// One entry of the colour list. PropertyList reaches the value through a member pointer, so the
// record types are free to name that member differently, as TextureProperty does.
struct ColorProperty {
    std::string name;
    Color       value;
    void        Reflect(Fields& fields) {
               fields.Field("name", name);
               fields.Field("value", value);
    }
};

struct FloatProperty {
    std::string name;
    float       value = 0;
    void        Reflect(Fields& fields) {
               fields.Field("name", name);
               fields.Field("value", value);
    }
};

struct TextureProperty {
    std::string              name;
    std::shared_ptr<Texture> texture;
    void                     Reflect(Fields& fields) {
                            fields.Field("name", name);
                            fields.Field("texture", texture);
    }
};

// Writes a property table as a list of records and reads it back; the main colour has a field of
// its own, so it is left out of the list.
template <class Record, class Value, class Member>
void PropertyList(Fields& fields, std::string_view field, std::map<std::string, Value, std::less<>>& table,
                  Member member, std::string_view skip = {}) {
    // Serves both directions: filled from the table when writing, and left empty for Field to fill
    // when loading.
    std::vector<Record> records;
    if (!fields.IsLoading()) {
        for (const auto& [name, value] : table) {
            if (name != skip) {
                Record record;
                record.name = name;
                record.*member = value;
                records.push_back(std::move(record));
            }
        }
    }
    fields.Field(field, records);
    if (fields.IsLoading()) {
        for (Record& record : records) {
            // Loaded records are merged into the table, so entries the data does not name stay.
            // When a name occurs twice the later record wins: 0.2 and then 0.5 leaves 0.5.
            table[record.name] = std::move(record.*member);
        }
    }
}

}  // namespace

ENGINE_REGISTER_ASSET(Material);

std::shared_ptr<Material> Material::Create(std::string name, std::string shader) {
    auto material = std::make_shared<Material>();
    material->set_name(std::move(name));
    material->_shader = std::move(shader);
    return material;
}

std::shared_ptr<Material> Material::Create(const Material& source) {
    auto material = std::make_shared<Material>();
    material->set_name(source.name());
    material->_shader = source._shader;
    material->_colors = source._colors;
    material->_floats = source._floats;
    // Copies the pointers, not the textures, so both materials refer to the same ones; a later Set
    // call on one material does not change the other's tables.
    material->_textures = source._textures;
    return material;
}

void Material::Reflect(Fields& fields) {
    fields.Field("shader", _shader);
    // Looked up in the map rather than through GetColor, which would log an error for an absent
    // name.
    Color main = _colors.contains(kColor) ? _colors.find(kColor)->second : Color::white;
    fields.Field("color", main);
    if (fields.IsLoading()) {
        _colors[std::string(kColor)] = main;
    }
    // The skipped name only matters when writing. On loading, a record for the main colour in this
    // list replaces the value stored just above, because the list is read after it.
    PropertyList<ColorProperty>(fields, "colors", _colors, &ColorProperty::value, kColor);
    PropertyList<FloatProperty>(fields, "floats", _floats, &FloatProperty::value);
    PropertyList<TextureProperty>(fields, "textures", _textures, &TextureProperty::texture);
}

// One name can stand in several tables at once, as a Set call looks only at the table of its own
// type.
bool Material::HasProperty(std::string_view name) const {
    return _colors.contains(name) || _floats.contains(name) || _textures.contains(name);
}

void Material::MissingProperty(std::string_view kind, std::string_view name) const {
    // The parameter hides the method of the same name, hence the explicit this.
    Debug::LogError(fmt::format("Material '{}' with Shader '{}' doesn't have a {} property '{}'",
                                this->name(), _shader, kind, name));
}

void Material::SetColor(std::string_view name, const Color& value) {
    // The maps compare with std::less<>, so find takes the string_view as it is and a std::string
    // key is built only for a new entry.
    if (auto it = _colors.find(name); it != _colors.end()) {
        it->second = value;
    } else {
        _colors.emplace(std::string(name), value);
    }
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = _colors.find(name); it != _colors.end()) {
        return it->second;
    }
    MissingProperty("color", name);
    return Color();
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto it = _floats.find(name); it != _floats.end()) {
        it->second = value;
    } else {
        _floats.emplace(std::string(name), value);
    }
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = _floats.find(name); it != _floats.end()) {
        return it->second;
    }
    MissingProperty("float", name);
    return 0.0f;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    // A null texture is stored like any other value: HasProperty is then true and GetTexture
    // returns null without logging.
    if (auto it = _textures.find(name); it != _textures.end()) {
        it->second = std::move(value);
    } else {
        _textures.emplace(std::string(name), std::move(value));
    }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (auto it = _textures.find(name); it != _textures.end()) {
        return it->second;
    }
    MissingProperty("texture", name);
    return nullptr;
}

}  // namespace Engine
