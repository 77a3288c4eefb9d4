#pragma once

#include "foundation/services/Poolable.h"
#include "platform/engine/Transform.h"

namespace ObjectPools {

// The pool of gacha token models, asked for with PoolType::GatchaToken. A plain pool: any scene
// object can be its template, handled through its transform.
class GatchaTokenPool final : public Poolable<Engine::Transform> {
    ENGINE_COMPONENT("GatchaTokenPool")
};

}  // namespace ObjectPools
