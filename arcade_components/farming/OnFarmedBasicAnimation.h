#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tweener.h"

#include <glm/vec3.hpp>

namespace TembuPavro::Arcade {

class IFarmable;

// Makes a farmable shake each time it is farmed: a short punch of its scale, restarted from its
// resting scale on every farm action.
class OnFarmedBasicAnimation : public Engine::Behaviour {
    ENGINE_COMPONENT("OnFarmedBasicAnimation")

public:
    static constexpr float PunchAmount = 0.1f;
    static constexpr float PunchDuration = 0.25f;
    static constexpr int   PunchVibrato = 10;
    static constexpr float PunchElasticity = 1.0f;

    void Reflect(Engine::Fields& fields) override;
    // Finds the farmable (the scene field, else one on this object, else one on a parent), listens
    // to its farm actions and remembers the resting scale.
    void Awake() override;
    void OnDestroy() override;

    void OnFarmed();

    IFarmable* Farmable() const { return _farmable.Get(); }

private:
    Engine::Ref<IFarmable> _farmable;
    glm::vec3              _originalScale{1, 1, 1};
    Tweening::Tweener      _tween;
    Engine::SignalToken    _farmedSubscription;
};

}  // namespace TembuPavro::Arcade
