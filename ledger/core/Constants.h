#pragma once

#include <cstdint>

namespace TembuPavro {

// The arcade framework's fixed names and numbers, shared by the ledger, the pay areas and the
// framework's components.
struct Constants {
    static constexpr const char* INTERACTION_SPEND_RESOURCES = "interaction.spend.resources";
    static constexpr const char* INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE =
        "interaction.collect.resources.from.source";
    // A partial payment's transaction id starts with this; the pay areas join it, their label type
    // and the entity id as "{0}.{1}.{2}".
    static constexpr const char* PREFIX_GROUND_PAYMENT_LABEL = "ground_payment_label.transaction";
    static constexpr const char* STORAGE_SAVED_RESOURCE_PREFIX = "resources.storage.saved.resource";
    static constexpr const char* STORAGE_LIFETIME_FILLED_PREFIX = "resources.lifetime.filled.resource";
    static constexpr const char* GENERATOR_SAVED_OUTPUT_RESOURCES_PREFIX =
        "resource.generator.saved.output.resource";
    static constexpr const char* GENERATOR_SAVED_INPUT_RESOURCES_PREFIX =
        "resource.generator.saved.input.resource";
    static constexpr const char* EXCHANGER_SAVED_OUTPUT_RESOURCES_PREFIX =
        "resource.exchanger.saved.output.resource";
    static constexpr const char* EXCHANGER_SAVED_INPUT_RESOURCES_PREFIX =
        "resource.exchanger.saved.input.resource";
    static constexpr int32_t     GROUND_RESOURCE_LAYER = 10;
    static constexpr int32_t     GROUND_RESOURCE_LAYER_MASK = 1 << GROUND_RESOURCE_LAYER;
    static constexpr int32_t     FARMABLES_LAYER = 11;
    static constexpr int32_t     FARMABLES_LAYER_MASK = 1 << FARMABLES_LAYER;
    static constexpr const char* FARMING_START_ANIMATION_EVENT = "FarmingStart";
    static constexpr const char* FARMING_CRTICAL_MOMENT_ANIMATION_EVENT = "FarmingCriticalMoment";
    static constexpr const char* FARMING_AXE_HIT_MOMENT_EVENT = "FarmingAxeHitMoment";
    static constexpr const char* FARMING_END_ANIMATION_EVENT = "FarmingEnd";
    static constexpr const char* MOSVANE_MAP_MANAGER_STORAGE_COLLECTION = "map_progress";
    static constexpr const char* MOSVANE_MAP_MANAGER_LOCAL_STORAGE_PREFIX = "progression_unlock_";
};

}  // namespace TembuPavro
