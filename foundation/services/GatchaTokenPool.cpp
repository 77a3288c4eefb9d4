/*
 * Registers the component; its pooling behaviour is inherited from Poolable.
 */
#include "foundation/services/GatchaTokenPool.h"

#include "platform/engine/ComponentFactory.h"

namespace ObjectPools {

ENGINE_REGISTER_COMPONENT(GatchaTokenPool);

}  // namespace ObjectPools
