#pragma once

#include "foundation/animation/FlyAnimationDataSetters.h"
#include "foundation/services/HapticType.h"
#include "foundation/services/PoolType.h"

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

namespace QuorVella {

// A reward flight from a point of the interface (a popup's reward slot) to a HUD counter. As
// FlyAnimationWorldData, with the scale an icon reaches at the end of its burst; both coordinates
// are world positions of UI elements (screen positions under a screen-space canvas).
struct FlyAnimationUIData : FlyAnimationDataSetters<FlyAnimationUIData> {
    using HapticType = QuorVella::Systems::Haptic::HapticType;
    using PoolType = Quorvella::Systems::Pool::PoolType;

    // No completion step and no haptics until the setters add them.
    FlyAnimationUIData(const glm::vec3& startCoordinate, const glm::vec3& targetCoordinate, PoolType itemType,
                       int32_t count, float startScale, float midScale, float targetScale)
        : StartCoordinate(startCoordinate), TargetCoordinate(targetCoordinate), ItemType(itemType),
          Count(count), StartScale(startScale), MidScale(midScale), TargetScale(targetScale) {}

    glm::vec3             StartCoordinate;                 // world position of the start element
    glm::vec3             TargetCoordinate;                // world position of the HUD counter
    PoolType              ItemType = PoolType::None;       // the pool that supplies the icons
    int32_t               Count = 0;                       // icons; 0 or less flies none
    float                 StartScale = 1;                  // uniform scale of a new icon
    float                 MidScale = 1;                    // uniform scale at the end of the burst
    float                 TargetScale = 1;                 // uniform scale on arrival
    std::function<void()> OnComplete;                      // once per arriving icon; may be empty
    HapticType            StartHaptic = HapticType::None;  // at every launch; None plays nothing
    HapticType            EndHaptic = HapticType::None;    // at every arrival; None plays nothing
};

}  // namespace QuorVella
