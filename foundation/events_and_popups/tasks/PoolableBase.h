#pragma once

#include "foundation/services/IObjectPool.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Fields;
}  // namespace Engine

namespace QuorVella {

// A pool holder for plain scene objects: when created it switches its template off and makes
// maxCount inactive copies of it under itself, then pools them. Objects come out of Pool
// activated and go back deactivated, under this component with a reset local placement. The pool
// keeps up to 1000 free objects and makes new copies when none is free.
//
// A concrete holder derives from it and may change the hand-out and return steps, how a copy is
// made, and the creation step; the pool's callbacks go through these virtual members, so the
// subclass's versions are the ones used.
class PoolableBase : public Engine::Behaviour {
public:
    static constexpr int32_t  InitialSize = 10;
    static constexpr uint32_t MaxSize = 1000;

    void Reflect(Engine::Fields& fields) override;

    Engine::Ref<Engine::GameObject> poolObject;     // the template, set in the scene
    int32_t                         maxCount = 20;  // copies made when the component is created
    // Built by the creation step; none before it.
    std::unique_ptr<QuorVella::Scripts::Optimization::IObjectPool<Engine::GameObject>> Pool;

    // Activates the object handed out.
    virtual void OnObjectAcquired(Engine::GameObject* obj);
    // Deactivates the object given back and puts it under this component at its local origin.
    virtual void OnObjectReleased(Engine::GameObject* obj);
    // A copy of the template under this component (inactive, as the template is once created).
    // Without a template there is nothing to copy: InvalidOperationException.
    virtual Engine::GameObject* Creator();

    // The creation step: the first copies, then the pool over them.
    void Awake() override;

protected:
    PoolableBase() = default;
};

}  // namespace QuorVella
