/*
 * Flies a token in two stages: a burst from the spawn point to a random spot nearby, then a homing
 * move to the target. Fly runs both and then the completion callback, while MoveToPlayer runs the
 * homing alone. The routines work on handles passed by value and look them up again after each
 * wait, because the objects can be destroyed between frames.
 */
#include "foundation/animation/GatchaTokenGainAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenEnums.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/vec3.hpp>

namespace QuorVella {

GatchaTokenGainAnimation::GatchaTokenGainAnimation(Engine::Transform* spawnPos, Engine::Transform* target)
    : _spawnPos(spawnPos), _target(target) {}

Engine::Routine GatchaTokenGainAnimation::GatchaTokenAnimation(Engine::Transform*    obj,
                                                               std::function<void()> onComplete) const {
    return Fly(_spawnPos, _target, Engine::Ref<Engine::Transform>(obj), std::move(onComplete));
}

Engine::Routine GatchaTokenGainAnimation::MoveToPlayer(float time, Engine::Transform* obj) const {
    return Home(_target, time, Engine::Ref<Engine::Transform>(obj));
}

Engine::Routine GatchaTokenGainAnimation::Fly(Engine::Ref<Engine::Transform> spawnPos,
                                              Engine::Ref<Engine::Transform> target,
                                              Engine::Ref<Engine::Transform> obj,
                                              std::function<void()>          onComplete) {
    Engine::Transform* const       token = obj.Get();
    const Engine::Transform* const spawn = spawnPos.Get();
    // Without a token or a spawn point only the burst is skipped. A token that is still there
    // homes in from where it stands.
    if (token != nullptr && spawn != nullptr) {
        const glm::vec3 p = spawn->position();
        token->set_position(p);

        // The height is absolute: the token always rises to between MinHeight and MaxHeight.
        const float     x = Engine::Random::Range(p.x - Spread, p.x + Spread);
        const float     z = Engine::Random::Range(p.z - Spread, p.z + Spread);
        const float     y = Engine::Random::Range(MinHeight, MaxHeight);
        const float     turnX = Engine::Random::Range(-MaxTurn, MaxTurn);
        const float     turnY = Engine::Random::Range(-MaxTurn, MaxTurn);
        const float     turnZ = Engine::Random::Range(-MaxTurn, MaxTurn);
        const glm::vec3 turn(turnX, turnY, turnZ);

        Tweening::DOScale(token, PopScale, PopTime);
        Tweening::DORotate(token, turn, SpinTime, Tweening::RotateMode::FastBeyond360);
        Tweening::DOMove(token, glm::vec3(x, y, z), PopTime).SetEase(Tweening::Ease::InOutSine);
        // The move and scale tweens last as long as this wait, so the burst plays out before Home
        // starts writing the position itself.
        co_await Engine::WaitForSeconds(PopTime);
    }
    if (Engine::Transform* const landed = obj.Get()) {
        Tweening::DOScale(landed, 1.0f, HomingTime);
        // Awaited so that onComplete comes after the homing. If the target is gone, Home ends at
        // once and onComplete still runs.
        co_await Home(target, HomingTime, obj);
    }
    // Also after a flight cut short: the caller grants the token and pools it here.
    if (onComplete) {
        onComplete();
    }
}

Engine::Routine GatchaTokenGainAnimation::Home(Engine::Ref<Engine::Transform> target, float time,
                                               Engine::Ref<Engine::Transform> obj) {
    if (obj == nullptr) {
        co_return;
    }
    // The start is fixed here, but the goal's position is read every frame, so the token follows a
    // moving target.
    const glm::vec3 start = obj->position();
    float           elapsed = 0.0f;
    // With a time of 0 or less the loop is skipped: the token stays put and the division by time
    // is never reached.
    while (elapsed < time) {
        Engine::Transform* const       token = obj.Get();
        const Engine::Transform* const goal = target.Get();
        if (token == nullptr || goal == nullptr) {
            co_return;
        }
        // A sine ease-in, slow at first: halfway through the time, 1 - cos(45 degrees) puts the
        // token about 29% of the way along.
        const float e =
            std::clamp(1.0f - std::cos(elapsed / time * std::numbers::pi_v<float> / 2.0f), 0.0f, 1.0f);
        token->set_position(start + (goal->position() - start) * e);
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
}

}  // namespace QuorVella
