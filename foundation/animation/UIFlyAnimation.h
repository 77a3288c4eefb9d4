#pragma once

#include "foundation/animation/FlyAnimationUIData.h"
#include "foundation/animation/FlyAnimationWorldData.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace QuorVella {

// A reward flying into the HUD: Count small icons from the pool of the reward's PoolType burst
// out around where the reward shows and then fly, one every 50 ms, to the counter the reward
// feeds. Each launch plays "UIObjectBorn", each arrival "CollectResource" (both with a 0.05 s
// cooldown), with the record's haptics at either end when they are not None; an icon goes back
// to its pool at its target position and scale, and the record's OnComplete runs once per arrival.
// Icon k launches k * 50 ms after the call and arrives 1.25 s after its launch (a 0.5 s burst,
// then a 0.75 s flight).
//
// Make an instance while a map scene's systems exist: it keeps the scene's haptic system. Calls
// keep their own copy of the record and nothing of the instance, so it may go away while its
// flights go on. A flight ends with its pool: when the scene unloads, launching stops, and icons
// still in the air go away with the scene without running their arrival.
class UIFlyAnimation {
public:
    using IconPool = ObjectPools::Poolable<Engine::Transform>;

    static constexpr float       BurstTime = 0.5f;       // seconds
    static constexpr float       FlightTime = 0.75f;     // seconds
    static constexpr int64_t     LaunchIntervalMs = 50;  // between two launches
    static constexpr float       SoundCooldown = 0.05f;  // seconds, for both sounds
    static constexpr float       UIBurstRange = 250;     // per axis, around the start element
    static constexpr int         WorldBurstDivider = 7;  // the world burst spans width / 7 each way
    static constexpr float       RandomVecDrop = 225;    // GetRandomVec reaches this far further down
    static constexpr const char* BornSound = "UIObjectBorn";
    static constexpr const char* CollectSound = "CollectResource";

    // Keeps the loaded map's haptic system (none outside a map scene: haptics are then skipped).
    UIFlyAnimation();

    // Fire and forget, from a point of the 3D scene: the icons start where the main camera shows
    // that point on the gameplay canvas and burst within a square of side 2 * (screen width / 7)
    // canvas units around it. The first icon is launched before the call returns, the rest in the
    // background. A scene without the pool (or the camera and canvas) logs the error and flies
    // nothing; nothing reports the end.
    void DisperseFromWorldCordinateWithScale(FlyAnimationWorldData data);

    // From a point of the interface: the icons burst within 250 units per axis, scaling to
    // MidScale, then fly on. The task completes after the last launch (Count * 50 ms after the
    // call, before the icons land), at once when Count is 0 or less. It faults when the scene has
    // no pool for ItemType, before any icon flies, and ends cancelled when the pool goes away with
    // its scene.
    Engine::Task<void> DisperseFromUICordinateWithScaleAsync(FlyAnimationUIData data);

    // An icon from the pool, placed at startPoint in world space / relative to its parent.
    static Engine::Transform* GetAndSetPos(IconPool* pool, const glm::vec3& startPoint);
    static Engine::Transform* GetAndSetLocalPos(IconPool* pool, const glm::vec3& startPoint);

    // Where the main camera shows targetPoint, in targetCanvas's units from its lower-left corner:
    // the viewport point scaled by the canvas's rectangle, z 0. Throws InvalidOperationException
    // when the scene's GameAssets has no main camera, ArgumentNullException without a canvas.
    static glm::vec3 WorldToCanvasPoint(Engine::RectTransform* targetCanvas, const glm::vec3& targetPoint);

    // (x, y, 0) with x in [-maxRange, maxRange] and y in [-225 - maxRange, 0].
    static glm::vec3 GetRandomVec(float maxRange);

private:
    Engine::Ref<QuorVella::Systems::Haptic::HapticSystem> _hapticSystem;
};

}  // namespace QuorVella
