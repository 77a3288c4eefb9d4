#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QuorVella {

enum class PlayerAbilityType : int32_t {
    None = 0,
    DeviceDurability = 1,
    StackCapacity = 2,
    MoveSpeed = 3,
    CollectionRadius = 4,
    SpeedBooster = 5,
    MagnetBooster = 6,
};

constexpr std::array<RCEnumName<PlayerAbilityType>, 7> RCEnumNames(PlayerAbilityType) {
    return {{{PlayerAbilityType::None, "None"},
             {PlayerAbilityType::DeviceDurability, "DeviceDurability"},
             {PlayerAbilityType::StackCapacity, "StackCapacity"},
             {PlayerAbilityType::MoveSpeed, "MoveSpeed"},
             {PlayerAbilityType::CollectionRadius, "CollectionRadius"},
             {PlayerAbilityType::SpeedBooster, "SpeedBooster"},
             {PlayerAbilityType::MagnetBooster, "MagnetBooster"}}};
}

// One step of the ability path.
struct PlayerAbilityLevel {
    PlayerAbilityType type = PlayerAbilityType::None;  // "type": the ability this step improves
    float             improveAmount = 0.0f;            // "improveAmount": the type's total bonus at this step
    int32_t           cost = 0;                        // "playerCoinCost": below 1 the step is free

    void Reflect(RCDataReader& json) {
        json("type", type);
        json("improveAmount", improveAmount);
        json("playerCoinCost", cost);
    }
};

// The record of "PlayerAbilityConfig".
struct PlayerAbilityConfig {
    float                           playerCoinGemValue = 0.0f;  // "playerCoinGemValue": gems per missing coin
    std::vector<PlayerAbilityLevel> playerAbilityLevels;        // "playerAbilityLevels": in buying order

    void Reflect(RCDataReader& json) {
        json("playerCoinGemValue", playerCoinGemValue);
        json("playerAbilityLevels", playerAbilityLevels);
    }
};

}  // namespace QuorVella
