/*
 * Launches pooled icons from a world position towards a HUD counter, which the caller picks as a
 * pointer to a member of the shared assets, so one function can serve different counters.
 */
#include "progression/HudFlights.h"

#include "foundation/animation/FlyAnimationWorldData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/services/HapticType.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace QuorVella {

void FlyIconsToHud(const glm::vec3& from, Engine::Ref<Engine::Transform> General::GameAssets::*hudTarget,
                   Quorvella::Systems::Pool::PoolType pool, int32_t count, float startScale, float endScale) {
    // Nothing to fly is a normal case and returns before the lookup, without a warning.
    if (count <= 0) {
        return;
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    // Absent assets and an unset counter both end as a null target, so one check covers them.
    const Engine::Transform* const   target = assets != nullptr ? (assets->*hudTarget).Get() : nullptr;
    if (target == nullptr) {
        Engine::Debug::LogWarning("A reward flight found no HUD counter to fly to; its icons are not shown.");
        return;
    }
    using Systems::Haptic::HapticType;
    // The instance may go: each flight keeps its own copy of the record.
    UIFlyAnimation flights;
    flights.DisperseFromWorldCordinateWithScale(
        FlyAnimationWorldData(from, target->position(), pool, count, startScale, endScale)
            .SetHaptics(HapticType::Light, HapticType::Rigid));
}

}  // namespace QuorVella
