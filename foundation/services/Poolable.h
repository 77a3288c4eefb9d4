#pragma once

#include "foundation/services/IObjectPool.h"
#include "foundation/services/ObjectPooling.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ObjectPools {

// A scene component that owns one pool of copies of a template object. The copies live under the
// component: when it is created it makes maxCount of them (active as the template is), hands them
// out activated and takes them back deactivated, reparented under itself with a reset local
// transform. The pool grows without bound while objects are out and keeps at most MaxFreeObjects
// free ones; an object returned beyond that stays inactive under the component, unused.
//
// The game's concrete pools derive from it; a subclass may change what happens on hand-out and
// return (OnObjectAcquired, OnObjectReleased), how a new copy is made (Creator) and the whole
// creation step (Awake).
template <class T>
class Poolable : public Engine::Behaviour {
public:
    static constexpr int32_t  InitialSize = 10;
    static constexpr uint32_t MaxFreeObjects = 1000;

    void Reflect(Engine::Fields& fields) override {
        Engine::Behaviour::Reflect(fields);
        fields.Field("poolObject", poolObject);
        fields.Field("maxCount", maxCount);
    }

    Engine::Ref<T> poolObject;     // the template
    int32_t        maxCount = 20;  // copies made when the component is created
    // Built when the component is created; none before that.
    std::unique_ptr<QuorVella::Scripts::Optimization::IObjectPool<T>> Pool;

    // Activates the handed-out object.
    virtual void OnObjectAcquired(T* obj) { obj->gameObject()->SetActive(true); }
    // Deactivates the returned object and puts it back under the pool, at its local origin.
    virtual void OnObjectReleased(T* obj) {
        obj->gameObject()->SetActive(false);
        obj->transform()->SetParent(transform(), false);
        obj->transform()->ResetLocal();
    }
    // A new copy of the template under the pool. Without a template there is nothing to copy, and
    // the pool says so rather than handing out nothing.
    virtual T* Creator() {
        const T* const original = poolObject.Get();
        if (original == nullptr) {
            throw Engine::InvalidOperationException("The pool has no template object to copy.");
        }
        return Engine::Instantiate(original, transform());
    }

    // The creation step: the first copies, then the pool over them. The callbacks go through the
    // virtual members, so a subclass's overrides are the ones used.
    void Awake() override {
        std::vector<T*> copies;
        for (int32_t i = 0; i < maxCount; ++i) {
            copies.push_back(Creator());
        }
        Pool = std::make_unique<QuorVella::Scripts::Optimization::ObjectPooling<T>>(
            [this]() { return Creator(); }, [this](T* obj) { OnObjectAcquired(obj); },
            [this](T* obj) { OnObjectReleased(obj); }, std::optional<std::vector<T*>>(std::move(copies)),
            InitialSize, MaxFreeObjects);
    }
};

}  // namespace ObjectPools
