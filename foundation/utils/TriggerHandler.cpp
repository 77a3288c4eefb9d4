/*
 * Filters the enter and exit calls through IsPlayer before raising the matching signal.
 * Separately, it switches the object's own collider on and off. Awake looks that collider up once,
 * and SetCollider repeats the lookup when the reference is empty, so it does not depend on Awake
 * having run.
 */
#include "foundation/utils/TriggerHandler.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/physics/Collider.h"

namespace QuorVella::Scripts::Areas {

ENGINE_REGISTER_COMPONENT(TriggerHandler);

void TriggerHandler::Awake() {
    _collider.Reset(GetComponent<Engine::Collider>());
}

void TriggerHandler::SetCollider(bool state) {
    if (_collider == nullptr) {
        _collider.Reset(GetComponent<Engine::Collider>());
    }
    Engine::Collider* const target = _collider.Get();
    if (target == nullptr) {
        Engine::Debug::LogWarningFormat("TriggerHandler on {0} has no collider to switch",
                                        gameObject()->name());
        return;
    }
    target->set_enabled(state);
}

void TriggerHandler::OnTriggerEnter(Engine::Collider* other) {
    if (IsPlayer(other)) {
        OnEnter.Invoke(other);
    }
}

void TriggerHandler::OnTriggerExit(Engine::Collider* other) {
    if (IsPlayer(other)) {
        OnExit.Invoke(other);
    }
}

bool TriggerHandler::IsPlayer(const Engine::Collider* other) {
    // The null tests must come first, as CompareTag is called through the pointer.
    return other != nullptr && other->gameObject() != nullptr && other->CompareTag(PlayerTag);
}

}  // namespace QuorVella::Scripts::Areas
