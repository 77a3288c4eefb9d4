/*
 * Registers the settings asset and exposes both of its values as named fields.
 */
#include "centre/characters/NpcConfig.h"

#include "platform/engine/Fields.h"

namespace AI {

ENGINE_REGISTER_ASSET(NpcConfig);

void NpcConfig::Reflect(Engine::Fields& fields) {
    fields.Field("homePoint", homePoint);
    fields.Field("speed", speed);
}

}  // namespace AI
