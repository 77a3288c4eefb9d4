#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Core {

// A request to create one entity, kept in the local creation deltas and sent to the backend. An
// empty property table is still written ("additional_properties": {}).
struct EntityCreationData {
    std::string                                  EntityId;
    std::string                                  EntityType;
    int32_t                                      InitialLevel = 0;
    Engine::Dictionary<std::string, std::string> AdditionalProperties;

    void Reflect(MetaKit::JsonFields& json) {
        json("entity_id", EntityId);
        json("entity_type", EntityType);
        json("initial_level", InitialLevel);
        json("additional_properties", AdditionalProperties);
    }
};

}  // namespace TembuPavro::Core
