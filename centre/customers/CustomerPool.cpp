/*
 * Registers the pool component with the engine; its behaviour comes from Poolable.
 */
#include "centre/customers/CustomerPool.h"

#include "platform/engine/ComponentFactory.h"

namespace ObjectPools {

ENGINE_REGISTER_COMPONENT(CustomerPool);

}  // namespace ObjectPools
