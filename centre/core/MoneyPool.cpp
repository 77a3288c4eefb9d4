/*
 * Registers the bill pool as a component; Poolable supplies its behaviour.
 */
#include "centre/core/MoneyPool.h"

#include "platform/engine/ComponentFactory.h"

namespace ObjectPools {

ENGINE_REGISTER_COMPONENT(MoneyPool);

}  // namespace ObjectPools
