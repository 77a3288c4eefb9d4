#include "foundation/animation/UIFlyAnimation.h"

#include "foundation/animation/AnimationExtensions.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/Poolable.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

namespace {

using QuorVella::Extensions::AnimationExtensions;
using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;
using Quorvella::Systems::Sound::SoundManager;
using IconPool = UIFlyAnimation::IconPool;

// The loaded map's pool for `type`. Throws what the pool manager throws for a type no record
// names, and InvalidOperationException when the scene cannot serve icons at all, so that no
// icon is taken before the whole flight is known to work.
IconPool* SceneIconPool(PoolType type) {
    const General::GameManager* const host = General::GameManager::Instance();
    PoolManager* const                manager = host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
    if (manager == nullptr) {
        throw Engine::InvalidOperationException(
            "UIFlyAnimation needs the map scene's PoolManager: add one to the GameManager's systemRefs.");
    }
    IconPool* const pool = manager->AccessPoolWithType<Engine::Transform>(type);
    if (pool == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The pool registered for {0} is gone or does not pool plain scene objects; register a "
            "ResourceUIPool for it in the PoolManager's typeHolder.",
            type));
    }
    if (pool->Pool == nullptr) {
        throw Engine::InvalidOperationException(
            fmt::format("The pool registered for {0} has not been created yet; fly icons once the map "
                        "scene has loaded.",
                        type));
    }
    return pool;
}

// The loaded map's sound manager, or none with a warning: the icons then fly silently.
Engine::Ref<SoundManager> SceneSoundManager() {
    const General::GameManager* const host = General::GameManager::Instance();
    SoundManager* const               sounds = host != nullptr ? host->GetSystem<SoundManager>() : nullptr;
    if (sounds == nullptr) {
        Engine::Debug::LogWarning(
            "UIFlyAnimation found no SoundManager in the map scene's systems; the icons fly without sound.");
    }
    return Engine::Ref<SoundManager>(sounds);
}

void PlaySound(const Engine::Ref<SoundManager>& sounds, const char* name) {
    if (SoundManager* const live = sounds.Get()) {
        live->PlaySound(name, UIFlyAnimation::SoundCooldown);
    }
}

// A haptic is only a cue: a scene without the system or without an asset for the type skips it
// with a warning, and the icon still flies, lands, goes back to its pool and completes.
void PlayHaptic(const Engine::Ref<HapticSystem>& haptics, HapticType type) {
    if (type == HapticType::None) {
        return;
    }
    HapticSystem* const live = haptics.Get();
    if (live == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "UIFlyAnimation has no HapticSystem of a map scene; the {0} haptic is skipped.", type));
        return;
    }
    try {
        live->Play(type);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(fmt::format("UIFlyAnimation could not play the {0} haptic: {1}", type,
                                              Engine::Debug::Describe(error)));
    }
}

// What every icon of one call shares. Weak handles: the scene may go while icons are in the air.
struct FlightContext {
    Engine::Ref<IconPool>     pool;
    Engine::Ref<SoundManager> sounds;
    Engine::Ref<HapticSystem> haptics;
};

// The world flight plays the arrival haptic before the sound, the interface flight after it.
enum class ArrivalOrder { HapticFirst, SoundFirst };

// Born sound and haptic, the start scale, then the burst (already set up by the caller's
// `burst`) followed by the flight; the arrival gives the icon back and completes.
void Launch(Engine::Transform* icon, const FlightContext& context, HapticType startHaptic, float startScale,
            const std::function<Tweening::Sequence(Engine::Transform*)>& burst, const glm::vec3& target,
            float targetScale, HapticType endHaptic, ArrivalOrder order, std::function<void()> onComplete) {
    PlaySound(context.sounds, UIFlyAnimation::BornSound);
    PlayHaptic(context.haptics, startHaptic);
    icon->set_localScale(glm::vec3(startScale));

    const Tweening::Sequence sequence = burst(icon);
    sequence.Append(AnimationExtensions::GoToTarget(icon, target, UIFlyAnimation::FlightTime,
                                                    Tweening::Ease::InSine, targetScale, nullptr));
    // A tween whose icon is destroyed (the scene unloading) ends without this.
    sequence.OnComplete([iconRef = Engine::Ref<Engine::Transform>(icon), context, endHaptic, order,
                         onComplete = std::move(onComplete)]() {
        if (order == ArrivalOrder::HapticFirst) {
            PlayHaptic(context.haptics, endHaptic);
            PlaySound(context.sounds, UIFlyAnimation::CollectSound);
        } else {
            PlaySound(context.sounds, UIFlyAnimation::CollectSound);
            PlayHaptic(context.haptics, endHaptic);
        }
        if (IconPool* const pool = context.pool.Get()) {
            pool->Pool->Release(iconRef);
        }
        if (onComplete) {
            onComplete();
        }
    });
}

// The pool after a wait; a pool that went away with its scene ends the loop as cancelled.
IconPool* LivePool(const Engine::Ref<IconPool>& pool) {
    IconPool* const live = pool.Get();
    if (live == nullptr) {
        throw Engine::TaskCanceledException();
    }
    return live;
}

// The launch loop of a world flight; its first launch happens before it first waits, that is
// inside DisperseFromWorldCordinateWithScale. The token is the pool's destroy token, so the loop
// ends with the scene.
Engine::Task<void> FlyFromWorldAsync(FlyAnimationWorldData data, FlightContext context, glm::vec3 startPoint,
                                     float burstRange, Engine::CancellationToken token) {
    const glm::vec3 burstRadius(burstRange, burstRange, 0.0f);
    const auto      burst = [burstRadius](Engine::Transform* icon) {
        return AnimationExtensions::ScatterLocally(icon, burstRadius, UIFlyAnimation::BurstTime,
                                                        Tweening::Ease::OutQuad, nullptr);
    };
    for (int32_t i = 0; i < data.Count; ++i) {
        Engine::Transform* const icon = UIFlyAnimation::GetAndSetLocalPos(LivePool(context.pool), startPoint);
        Launch(icon, context, data.StartHaptic, data.StartScale, burst, data.TargetCoordinate,
               data.TargetScale, data.EndHaptic, ArrivalOrder::HapticFirst, data.OnComplete);
        co_await Engine::Delay(UIFlyAnimation::LaunchIntervalMs, token);
    }
}

Engine::Task<void> FlyFromUIAsync(FlyAnimationUIData data, Engine::Ref<HapticSystem> haptics) {
    FlightContext context;
    context.sounds = SceneSoundManager();
    IconPool* const pool = SceneIconPool(data.ItemType);
    context.pool.Reset(pool);
    context.haptics = std::move(haptics);
    const Engine::CancellationToken token = pool->destroyCancellationToken();

    const float     midScale = data.MidScale;
    const glm::vec3 burstRadius(UIFlyAnimation::UIBurstRange);
    const auto      burst = [burstRadius, midScale](Engine::Transform* icon) {
        return AnimationExtensions::ScatterLocally(icon, burstRadius, UIFlyAnimation::BurstTime,
                                                        Tweening::Ease::OutSine, midScale, nullptr);
    };
    for (int32_t i = 0; i < data.Count; ++i) {
        Engine::Transform* const icon =
            UIFlyAnimation::GetAndSetPos(LivePool(context.pool), data.StartCoordinate);
        Launch(icon, context, data.StartHaptic, data.StartScale, burst, data.TargetCoordinate,
               data.TargetScale, data.EndHaptic, ArrivalOrder::SoundFirst, data.OnComplete);
        co_await Engine::Delay(UIFlyAnimation::LaunchIntervalMs, token);
    }
}

}  // namespace

UIFlyAnimation::UIFlyAnimation() {
    const General::GameManager* const host = General::GameManager::Instance();
    _hapticSystem.Reset(host != nullptr ? host->GetSystem<HapticSystem>() : nullptr);
}

void UIFlyAnimation::DisperseFromWorldCordinateWithScale(FlyAnimationWorldData data) {
    FlightContext context;
    glm::vec3     startPoint(0.0f);
    float         burstRange = 0.0f;
    IconPool*     pool = nullptr;
    try {
        burstRange = static_cast<float>(Engine::Screen::width() / WorldBurstDivider);
        context.sounds = SceneSoundManager();
        const General::GameAssets* const assets = General::GameAssets::Instance();
        if (assets == nullptr) {
            throw Engine::InvalidOperationException(
                "the map scene has no GameAssets to give the main camera and the gameplay canvas");
        }
        startPoint = WorldToCanvasPoint(assets->GameplayCanvas.Get(), data.StartCoordinate);
        pool = SceneIconPool(data.ItemType);
    } catch (const std::exception& error) {
        // A reward flight is decoration: the reward itself is granted by the caller, so a scene
        // that cannot show it says why and the game goes on.
        Engine::Debug::LogError(fmt::format("UIFlyAnimation could not fly {0} {1} icons from the world: {2}",
                                            data.Count, data.ItemType, Engine::Debug::Describe(error)));
        return;
    }
    context.pool.Reset(pool);
    context.haptics = _hapticSystem;
    FlyFromWorldAsync(std::move(data), std::move(context), startPoint, burstRange,
                      pool->destroyCancellationToken())
        .Forget();
}

Engine::Task<void> UIFlyAnimation::DisperseFromUICordinateWithScaleAsync(FlyAnimationUIData data) {
    return FlyFromUIAsync(std::move(data), _hapticSystem);
}

Engine::Transform* UIFlyAnimation::GetAndSetPos(IconPool* pool, const glm::vec3& startPoint) {
    Engine::Transform* const icon = pool->Pool->Get();
    icon->set_position(startPoint);
    return icon;
}

Engine::Transform* UIFlyAnimation::GetAndSetLocalPos(IconPool* pool, const glm::vec3& startPoint) {
    Engine::Transform* const icon = pool->Pool->Get();
    icon->set_localPosition(startPoint);
    return icon;
}

glm::vec3 UIFlyAnimation::WorldToCanvasPoint(Engine::RectTransform* targetCanvas,
                                             const glm::vec3&       targetPoint) {
    if (targetCanvas == nullptr) {
        throw Engine::ArgumentNullException(
            "WorldToCanvasPoint needs a canvas: set GameAssets.GameplayCanvas to the gameplay canvas.");
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Camera* const      camera = assets != nullptr ? assets->MainCam.Get() : nullptr;
    if (camera == nullptr) {
        throw Engine::InvalidOperationException(
            "WorldToCanvasPoint needs the main camera: set GameAssets.MainCam in the map scene.");
    }
    const glm::vec3    viewport = camera->WorldToViewportPoint(targetPoint);
    const Engine::Rect rect = targetCanvas->rect();
    return glm::vec3(viewport.x * rect.width, viewport.y * rect.height, 0.0f);
}

glm::vec3 UIFlyAnimation::GetRandomVec(float maxRange) {
    const float x = Engine::Random::Range(-maxRange, maxRange);
    const float y = Engine::Random::Range(-RandomVecDrop - maxRange, 0.0f);
    return glm::vec3(x, y, 0.0f);
}

}  // namespace QuorVella
