#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

#include <map>
#include <vector>

namespace Quorvella::Systems::Pool {

// The map scene's directory of pools: the scene's typeHolder records say which pool component
// serves each PoolType, and callers ask here for the pool of a type. Lookups are lazy and cached:
// the first request for a type walks typeHolder in order and keeps the first match for the rest
// of the scene.
class PoolManager final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("PoolManager")

public:
    struct PoolTypeHolder {
        PoolType                       type = PoolType::None;
        Engine::Ref<Engine::Component> holder;  // the pool component serving `type`

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;

    // Ready at once; OnInitializeComplete is called and stays set.
    void InitializeSystem() override;

    // The pool component registered for `type` (none when it has been destroyed). Throws
    // ArgumentException "Error: Missing Poolable item. Type is <type>" when no record names the
    // type; nothing is cached then.
    Engine::Component* GetItem(PoolType type);
    // Finds, caches and returns the first record's holder for `type`; the same error as GetItem.
    Engine::Component* AddItem(PoolType type);

    // The registered pool for `type` as a pool of T; none when it pools another kind of object.
    // An unregistered type throws as GetItem does.
    template <class T>
    ObjectPools::Poolable<T>* AccessPoolWithType(PoolType type) {
        return dynamic_cast<ObjectPools::Poolable<T>*>(GetItem(type));
    }

    std::vector<PoolTypeHolder> typeHolder;

private:
    std::map<PoolType, Engine::Ref<Engine::Component>> _poolsWithType;
};

}  // namespace Quorvella::Systems::Pool
