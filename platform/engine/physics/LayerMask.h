#pragma once

#include "platform/engine/Fields.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of the 32 layers as bits (layer n is bit 1 << n). Layers have names in one table, which
// starts with the engine's built-in ones ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4, "UI" 5) and which a project fills in with SetLayerName.
struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    constexpr operator int32_t() const { return value; }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none (or is outside 0..31).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int32_t GetMask(Names&&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer ("" clears the name). Throws ArgumentOutOfRangeException outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

// Scene data stores a mask as its integer value.
template <>
struct FieldTraits<LayerMask> {
    static void Visit(Fields& fields, std::string_view name, LayerMask& mask) {
        int32_t raw = mask.value;
        fields.Visit(name, raw);
        mask.value = raw;
    }
};

}  // namespace Engine
