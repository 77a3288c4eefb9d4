/*
 * Fills an object pool from a template at creation and supplies the steps the pool runs on its
 * objects. Awake makes the first copies through Creator, then hands them to the pool together with
 * callbacks for creating, acquiring and releasing. The same Creator therefore serves both the
 * initial copies and later ones.
 */
#include "foundation/events_and_popups/tasks/PoolableBase.h"

#include "foundation/services/ObjectPooling.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"

#include <optional>
#include <utility>
#include <vector>

namespace QuorVella {

void PoolableBase::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("poolObject", poolObject);
    // The copies are made at once, when the component is created; the pool keeps no more.
    fields.Field("maxCount", maxCount, {0, static_cast<int32_t>(MaxSize)});
}

void PoolableBase::OnObjectAcquired(Engine::GameObject* obj) {
    obj->SetActive(true);
}

void PoolableBase::OnObjectReleased(Engine::GameObject* obj) {
    obj->SetActive(false);
    obj->transform()->SetParent(transform(), false);
    // Follows the reparenting because local placement is relative to the parent.
    obj->transform()->ResetLocal();
}

Engine::GameObject* PoolableBase::Creator() {
    const Engine::GameObject* const original = poolObject.Get();
    if (original == nullptr) {
        throw Engine::InvalidOperationException("The pool on " + gameObject()->name() +
                                                " has no template object (poolObject) to copy.");
    }
    return Engine::Instantiate(original, transform());
}

void PoolableBase::Awake() {
    std::vector<Engine::GameObject*> copies;
    for (int32_t i = 0; i < maxCount; ++i) {
        // A missing template is passed over here, and Creator then throws, leaving Pool unset.
        // With maxCount 0 the loop body does not run, so Creator is not called here at all.
        if (Engine::GameObject* const original = poolObject.Get()) {
            original->SetActive(false);
        }
        copies.push_back(Creator());
    }
    // The callbacks capture this, so they may run only while this component exists.
    Pool = std::make_unique<QuorVella::Scripts::Optimization::ObjectPooling<Engine::GameObject>>(
        [this]() { return Creator(); }, [this](Engine::GameObject* obj) { OnObjectAcquired(obj); },
        [this](Engine::GameObject* obj) { OnObjectReleased(obj); },
        std::optional<std::vector<Engine::GameObject*>>(std::move(copies)), InitialSize, MaxSize);
}

}  // namespace QuorVella
