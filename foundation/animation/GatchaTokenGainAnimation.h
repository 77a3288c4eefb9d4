#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella {

// The flight of a gacha token out of the gacha machine: it pops up around the spawn point with a
// random spin, then homes in on the target. The routines are started by the caller on one of its
// components and end with it; each copies the spawn point and target when it starts, so this
// object need not outlive them. A token or target destroyed in flight ends the flight early; the
// caller's onComplete still runs, since it grants the token.
class GatchaTokenGainAnimation {
public:
    static constexpr float Spread = 3.0f;     // how far from the spawn point, in x and z
    static constexpr float MinHeight = 1.0f;  // world height range of the pop-up
    static constexpr float MaxHeight = 4.0f;
    static constexpr float MaxTurn = 360.0f;  // degrees, each Euler angle in [-MaxTurn, MaxTurn]
    static constexpr float PopScale = 1.25f;
    static constexpr float PopTime = 0.8f;     // seconds of the scale, the rise and the wait
    static constexpr float SpinTime = 1.0f;    // seconds
    static constexpr float HomingTime = 0.3f;  // seconds of the shrink and the flight to the target

    GatchaTokenGainAnimation(Engine::Transform* spawnPos, Engine::Transform* target);

    // Pops `obj` out at the spawn point, then flies it to the target and calls onComplete (when set).
    Engine::Routine GatchaTokenAnimation(Engine::Transform* obj, std::function<void()> onComplete) const;
    // Flies `obj` from where it stands to the target over `time` seconds, easing in (sine). It stops
    // a last frame short of the target, which may itself move meanwhile.
    Engine::Routine MoveToPlayer(float time, Engine::Transform* obj) const;

private:
    static Engine::Routine Fly(Engine::Ref<Engine::Transform> spawnPos, Engine::Ref<Engine::Transform> target,
                               Engine::Ref<Engine::Transform> obj, std::function<void()> onComplete);
    static Engine::Routine Home(Engine::Ref<Engine::Transform> target, float time,
                                Engine::Ref<Engine::Transform> obj);

    Engine::Ref<Engine::Transform> _spawnPos;
    Engine::Ref<Engine::Transform> _target;
};

}  // namespace QuorVella
