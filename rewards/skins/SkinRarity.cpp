/*
 * Maps a rarity's text name to its enum value by a linear search of a small constant table.
 */
#include "rewards/skins/SkinRarity.h"

#include <array>
#include <utility>

namespace SkinSystem {

std::optional<SkinRarity> ParseSkinRarity(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, SkinRarity>, 5> Names{{
        {"None", SkinRarity::None},
        {"Normal", SkinRarity::Normal},
        {"Rare", SkinRarity::Rare},
        {"Epic", SkinRarity::Epic},
        {"Legendary", SkinRarity::Legendary},
    }};
    for (const auto& [name, rarity] : Names) {
        // The comparison is case-sensitive: "Rare" gives SkinRarity::Rare, while "rare" falls
        // through to nullopt.
        if (name == text) {
            return rarity;
        }
    }
    return std::nullopt;
}

}  // namespace SkinSystem
