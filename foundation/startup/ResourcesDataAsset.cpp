/*
 * Registers the asset type that carries the configuration text.
 */
#include "foundation/startup/ResourcesDataAsset.h"

namespace QuorVella {

ENGINE_REGISTER_ASSET(ResourcesDataAsset);

}  // namespace QuorVella
