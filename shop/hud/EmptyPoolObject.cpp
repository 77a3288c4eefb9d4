/*
 * Registers the component type with the engine; it overrides no callbacks.
 */
#include "shop/hud/EmptyPoolObject.h"

#include "platform/engine/ComponentFactory.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EmptyPoolObject);

}  // namespace QuorVella
