/*
 * Keeps one process-wide table of 32 layer names and translates between names, layer numbers and
 * bit masks. Lookups read the table as it stands, so a renamed layer affects later calls but not
 * masks already built.
 */
#include "platform/engine/physics/LayerMask.h"

#include "platform/engine/Errors.h"

#include <array>

#include <fmt/format.h>

namespace Engine {
namespace {

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 in the built-in table.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    // The scan goes upwards, so a name given to two layers resolves to the lower number.
    for (int layer = 0; layer < 32; ++layer) {
        if (names[static_cast<size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) {
        return {};
    }
    return Names()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // With the built-in names, "Default" and "Water" give 1 | 16 = 17. The shift is
            // unsigned so that layer 31 can use the top bit.
            mask |= 1u << layer;
        }
    }
    return static_cast<int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        throw ArgumentOutOfRangeException(fmt::format("A layer is a number from 0 to 31, got {}.", layer));
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    Names() = BuiltInNames();
}

}  // namespace Engine
