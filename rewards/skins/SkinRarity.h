#pragma once

#include "foundation/save_and_scenes/SkinsConfig.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace SkinSystem {

// How a locked skin is obtained and the quest of a quest skin: the remote record's enumerations.
using QuorVella::SkinOpeningType;
using QuorVella::SkinQuestType;

// A skin's rarity, from the codex item's string property "rarity"; it picks the cell's looks.
enum class SkinRarity : int32_t {
    None = 0,
    Normal = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
};

// The rarity a "rarity" text names, by its exact name ("Normal", "Rare", ...); none otherwise.
std::optional<SkinRarity> ParseSkinRarity(std::string_view text);

}  // namespace SkinSystem
