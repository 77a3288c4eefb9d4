#pragma once

#include "foundation/animation/FlyAnimationDataSetters.h"
#include "foundation/services/HapticType.h"
#include "foundation/services/PoolType.h"

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

namespace QuorVella {

// What a reward flight from a point of the 3D scene looks like: how many icons of which pool fly
// from where to which HUD counter, how big they are at both ends, what runs as each one arrives and
// which haptics play at each launch and arrival. A value: every call keeps its own copy.
struct FlyAnimationWorldData : FlyAnimationDataSetters<FlyAnimationWorldData> {
    using HapticType = QuorVella::Systems::Haptic::HapticType;
    using PoolType = Quorvella::Systems::Pool::PoolType;

    // No completion step and no haptics until the setters add them.
    FlyAnimationWorldData(const glm::vec3& startCoordinate, const glm::vec3& targetCoordinate,
                          PoolType itemType, int32_t count, float startScale, float targetScale)
        : StartCoordinate(startCoordinate), TargetCoordinate(targetCoordinate), ItemType(itemType),
          Count(count), StartScale(startScale), TargetScale(targetScale) {}

    glm::vec3             StartCoordinate;                 // world point where the reward shows
    glm::vec3             TargetCoordinate;                // world point of the HUD counter
    PoolType              ItemType = PoolType::None;       // the pool that supplies the icons
    int32_t               Count = 0;                       // icons; 0 or less flies none
    float                 StartScale = 1;                  // uniform scale of a new icon
    float                 TargetScale = 1;                 // uniform scale on arrival
    std::function<void()> OnComplete;                      // once per arriving icon; may be empty
    HapticType            StartHaptic = HapticType::None;  // at every launch; None plays nothing
    HapticType            EndHaptic = HapticType::None;    // at every arrival; None plays nothing
};

}  // namespace QuorVella
