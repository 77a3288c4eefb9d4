#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace Engine {

void Behaviour::set_enabled(bool value) {
    if (_enabled == value) {
        return;
    }
    _enabled = value;
    Runtime::StructureChanged();
    Runtime::BehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && IsAlive() && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return RoutineRunner::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine coroutine) {
    RoutineRunner::Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
    RoutineRunner::StopAll(this);
}

CancellationToken Behaviour::destroyCancellationToken() {
    if (!_destroySource) {
        _destroySource = std::make_unique<CancellationTokenSource>();
        // Asked for the first time while the component is being destroyed (in its OnDestroy, say),
        // after the engine cancelled what existed: the token is born cancelled.
        if (!IsAlive() || IsDestroying()) {
            _destroySource->Cancel();
        }
    }
    return _destroySource->Token();
}

}  // namespace Engine
