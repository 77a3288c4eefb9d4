/*
 * Registers the configuration data asset's type with the engine.
 */
#include "ledger/config/ConfigurationSystemDataAsset.h"

namespace TembuPavro::Core {

ENGINE_REGISTER_ASSET(ConfigurationSystemDataAsset);

}  // namespace TembuPavro::Core
