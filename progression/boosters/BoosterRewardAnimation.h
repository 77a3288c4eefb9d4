#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Quorvella {

// The take animation of a booster's model: it rises and grows, then shrinks while it flies onto
// the player, following him. Run as a routine on the booster, so it ends with it.
class BoosterRewardAnimation {
public:
    static constexpr float RiseHeight = 4.0f;
    static constexpr float RiseSeconds = 0.8f;
    static constexpr float RiseScale = 1.25f;
    static constexpr float FlySeconds = 0.3f;
    static constexpr float FlyScale = 0.75f;

    explicit BoosterRewardAnimation(Engine::Transform* player) : _player(player) {}

    // Rise, fly, then onComplete (not called when the object or the player is gone).
    Engine::Routine Animation(Engine::Ref<Engine::Transform> obj, std::function<void()> onComplete);
    // The flight: each frame the object moves from where it started toward the player's current
    // position by 1 - cos(t * pi / 2) of the way, t = elapsed / time; it ends when the elapsed
    // time reaches `time`, so the last frame places it short of the player.
    Engine::Routine MoveToPlayer(float time, Engine::Ref<Engine::Transform> obj);

private:
    Engine::Ref<Engine::Transform> _player;
};

}  // namespace Quorvella
