#pragma once

#include "ledger/core/PavroProgression.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// Resource id -> amount: what reaching a level costs, a reservation, a grant.
using CostTable = Engine::Dictionary<std::string, int64_t>;

// One resource the backend configures. The ledger does not interpret its kind.
struct PavroResourceConfig {
    std::string ResourceType;
    std::string ResourceId;  // not on the wire; neither filled nor read

    void Reflect(MetaKit::JsonFields& json) { json("resource_type", ResourceType); }
};

// The definition of one entity type.
struct PavroEntityConfigDefinition {
    std::string Id;           // the definition's key, set when the configuration is loaded
    std::string Description;  // not read by the game
    std::string Config;       // JSON text of the type's settings for its scene components
    int32_t     MaxLevels = 0;
    // Element i is the cost of reaching level i + 1; none (absent from the JSON) costs nothing at
    // any level, and levels past the list's end cost nothing either.
    std::optional<std::vector<CostTable>> Costs;
    std::vector<std::string>              Tags;  // not read by the game

    void Reflect(MetaKit::JsonFields& json) {
        json("description", Description);
        json("config", Config);
        json("max_levels", MaxLevels);
        json("costs", Costs);
        json("tags", Tags);
    }
};

// The override of one level of a predefined entity: the step that reaches that level.
struct PavroEntityConfigInstanceLevel {
    std::optional<PavroProgression> Preconditions;    // must hold before the entity may reach the level
    std::optional<CostTable>        Costs;            // replaces the definition's cost of the level
    int64_t                         UpgradeTime = 0;  // seconds; not 0 makes the step a timed upgrade

    void Reflect(MetaKit::JsonFields& json) {
        json("preconditions", Preconditions);
        json("cost", Costs);
        json("upgrade_time", UpgradeTime);
    }
};

// A predefined entity. Its level table is keyed by the plain decimal digits of the level ("10",
// never "010").
struct PavroEntityConfigInstance {
    std::string                                                     EntityId;  // the key, set when loaded
    std::string                                                     EntityType;
    int64_t                                                         InitialLevel = 0;  // not read by the game
    Engine::Dictionary<std::string, PavroEntityConfigInstanceLevel> Levels;
    Engine::Dictionary<std::string, std::string>                    ExtraProperties;  // not read by the game

    void Reflect(MetaKit::JsonFields& json) {
        json("entity_type", EntityType);
        json("initial_level", InitialLevel);
        json("levels", Levels);
        json("extra_properties", ExtraProperties);
    }
};

// The ledger configuration, the answer of "rpc_pavro_get_config".
struct PavroConfig {
    Engine::Dictionary<std::string, PavroResourceConfig> Resources;  // every resource the ledger knows
    Engine::Dictionary<std::string, PavroEntityConfigDefinition> Definitions;   // by entity type
    Engine::Dictionary<std::string, PavroEntityConfigInstance>   Instances;     // by entity id
    Engine::Dictionary<std::string, PavroProgression>            Progressions;  // kept, never evaluated

    void Reflect(MetaKit::JsonFields& json) {
        json("resources", Resources);
        json("definitions", Definitions);
        json("instances", Instances);
        json("pavro_progressions", Progressions);
    }
};

}  // namespace TembuPavro::Core
