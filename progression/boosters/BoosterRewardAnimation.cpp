/*
 * Plays a two-phase take animation by pairing tweens with timed waits. Animation starts the rise,
 * waits it out, then awaits MoveToPlayer, which sets the position by hand because its goal moves.
 * The object is held through a Ref and looked up again after the waits, since it may be destroyed
 * during them.
 */
#include "progression/boosters/BoosterRewardAnimation.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/vec3.hpp>

namespace Quorvella {

Engine::Routine BoosterRewardAnimation::Animation(Engine::Ref<Engine::Transform> obj,
                                                  std::function<void()>          onComplete) {
    Engine::Transform* const target = obj.Get();
    if (target == nullptr) {
        co_return;
    }
    Tweening::DOMoveY(target, RiseHeight, RiseSeconds).SetEase(Tweening::Ease::OutQuad);
    Tweening::DOScale(target, RiseScale, RiseSeconds);
    // The wait equals the length of the rise tweens, so the shrink doesn't compete with the growth
    // over the scale.
    co_await Engine::WaitForSeconds(RiseSeconds);
    if (Engine::Transform* const rising = obj.Get()) {
        Tweening::DOScale(rising, FlyScale, FlySeconds);
    }
    co_await MoveToPlayer(FlySeconds, obj);
    if (obj.Get() != nullptr && onComplete) {
        onComplete();
    }
}

Engine::Routine BoosterRewardAnimation::MoveToPlayer(float time, Engine::Ref<Engine::Transform> obj) {
    const Engine::Transform* const target = obj.Get();
    if (target == nullptr) {
        co_return;
    }
    const glm::vec3 start = target->position();
    float           elapsed = 0;
    while (elapsed < time) {
        Engine::Transform* const moving = obj.Get();
        if (moving == nullptr) {
            co_return;
        }
        const Engine::Transform* const player = _player.Get();
        // With no player the goal is the start, so the object hovers in place until the time is
        // up.
        const glm::vec3                end = player != nullptr ? player->position() : start;
        const float                    t = elapsed / time;
        // Slow at first, then faster: halfway through the time, t = 0.5 gives 1 - cos(pi / 4),
        // about 0.29 of the way.
        const float share = std::clamp(1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f), 0.0f, 1.0f);
        moving->set_position(start + (end - start) * share);
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
}

}  // namespace Quorvella
