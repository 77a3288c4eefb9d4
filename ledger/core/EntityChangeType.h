#pragma once

#include <cstdint>

namespace TembuPavro::Core {

// What one announcement of an entity says changed; flags combine with |.
enum class EntityChangeType : int32_t {
    None = 0,  // never announced
    Created = 1,
    Upgraded = 2,  // the level changed, up or down
    UpgradabilityChanged = 4,
    Consumed = 8,  // the entity was removed
    TimedUpgradeStarted = 16,
    TimedUpgradeCompleted = 32,
};

constexpr EntityChangeType operator|(EntityChangeType a, EntityChangeType b) {
    return static_cast<EntityChangeType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr EntityChangeType operator&(EntityChangeType a, EntityChangeType b) {
    return static_cast<EntityChangeType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr EntityChangeType& operator|=(EntityChangeType& a, EntityChangeType b) {
    a = a | b;
    return a;
}
// True when `flags` carries every flag of `flag`.
constexpr bool HasFlag(EntityChangeType flags, EntityChangeType flag) {
    return (flags & flag) == flag;
}

}  // namespace TembuPavro::Core
