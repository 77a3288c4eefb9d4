/*
 * Registers the asset type; its field bindings stand in the header.
 */
#include "progression/saga/SagaMapObjectData.h"

#include "platform/engine/ComponentFactory.h"

namespace QuorVella {

ENGINE_REGISTER_ASSET(SagaMapObjectData);

}  // namespace QuorVella
