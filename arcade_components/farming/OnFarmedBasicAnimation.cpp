/*
 * Plays a scale punch on its own object whenever the farmable it found in Awake reports a farm
 * action. Awake must run first, since it makes the subscription and records the scale that each
 * punch starts from. Without a farmable the component stays idle.
 */
#include "arcade_components/farming/OnFarmedBasicAnimation.h"

#include "arcade_components/farming/IFarmable.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(OnFarmedBasicAnimation);

void OnFarmedBasicAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("_farmable", _farmable);
}

void OnFarmedBasicAnimation::Awake() {
    if (_farmable.Get() == nullptr) {
        IFarmable* found = gameObject()->GetComponent<IFarmable>();
        if (found == nullptr) {
            found = gameObject()->GetComponentInParent<IFarmable>(true);
        }
        _farmable.Reset(found);
    }
    if (IFarmable* const farmable = _farmable.Get()) {
        // Ends with this component, so a destroyed animation is never called.
        _farmedSubscription = farmable->OnFarmed().Subscribe([this]() { OnFarmed(); }, LifetimeToken());
    }
    // Taken once, so a scale given to the object later is overwritten by the next punch.
    _originalScale = transform()->localScale();
}

void OnFarmedBasicAnimation::OnDestroy() {
    if (IFarmable* const farmable = _farmable.Get()) {
        farmable->OnFarmed().Unsubscribe(_farmedSubscription);
    }
    _farmedSubscription = {};
}

void OnFarmedBasicAnimation::OnFarmed() {
    // A punch cut short leaves the scale wherever it was. Without the reset below, the next punch
    // would take that as its resting scale, and quick hits would make the object drift in size.
    if (_tween.IsActive()) {
        _tween.Kill(false);
    }
    Engine::Transform* const own = transform();
    own->set_localScale(_originalScale);
    _tween =
        Tweening::DOPunchScale(own, glm::vec3(PunchAmount), PunchDuration, PunchVibrato, PunchElasticity);
}

}  // namespace TembuPavro::Arcade
