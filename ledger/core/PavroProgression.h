#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// An unlock condition and the result of its last evaluation: entity levels and kit progressions
// that must hold. A table or list absent from the JSON reads as empty, which an evaluation treats
// the same way, so absence needs no mark of its own. Copies are deep.
struct PavroProgression {
    Engine::Dictionary<std::string, int64_t> EntityLevelRequirements;  // entity id -> minimum level
    std::vector<std::string>                 Tags;                     // selected by the map-layer managers
    std::vector<std::string>                 MetaKitProgressions;  // kit progressions that must be unlocked
    bool                                     Unlocked = false;
    std::vector<std::string>                 UnmetMetaKitProgressions;
    Engine::Dictionary<std::string, int64_t> UnmetEntityLevelRequirements;
    Engine::Dictionary<std::string, std::string> AdditionalProperties;

    PavroProgression Clone() const { return *this; }

    void Reflect(MetaKit::JsonFields& json) {
        json("entity_level_requirements", EntityLevelRequirements);
        json("tags", Tags);
        json("metakit_progressions", MetaKitProgressions);
        json("unlocked", Unlocked);
        json("unmet_metakit_progressions", UnmetMetaKitProgressions);
        json("unmet_entity_level_requirements", UnmetEntityLevelRequirements);
        json("additional_properties", AdditionalProperties);
    }
};

}  // namespace TembuPavro::Core
