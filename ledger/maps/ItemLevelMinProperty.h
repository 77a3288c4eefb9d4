#pragma once

#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Core {

// An item-level condition on a property: items whose property `PropertyName` has the value
// `PropertyValue` must have reached `LevelMin`. A progression carries one as JSON text in its
// additional property "item_level_min_property".
struct ItemLevelMinProperty {
    std::string PropertyName;
    std::string PropertyValue;
    int32_t     LevelMin = 0;

    void Reflect(MetaKit::JsonFields& json) {
        json("property_name", PropertyName);
        json("property_value", PropertyValue);
        json("level_min", LevelMin);
    }
};

}  // namespace TembuPavro::Core
