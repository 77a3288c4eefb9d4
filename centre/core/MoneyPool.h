#pragma once

#include "foundation/services/Poolable.h"
#include "platform/engine/Transform.h"

namespace ObjectPools {

// The pool of cash bills, asked for with PoolType::Money: the bills of the pay feedback and of the
// cash pile. A plain pool: any scene object can be its template, handled through its transform.
class MoneyPool final : public Poolable<Engine::Transform> {
    ENGINE_COMPONENT("MoneyPool")
};

}  // namespace ObjectPools
