#pragma once

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroProgression.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace TembuPavro::Core {

// The ledger's record of one entity. The ledger's live records are shared: later changes update
// them in place, so whoever holds one sees the new values. Copies are deep except for the
// definition, which stays shared with the configuration.
struct PavroEntityData {
    std::string                                  EntityId;  // the key in the state's table; not on the wire
    std::string                                  EntityType;
    int32_t                                      Level = 0;                // 0: not bought yet
    bool                                         IsUpgradable = false;     // computed by the ledger
    bool                                         IsBeingUpgraded = false;  // a timed upgrade is running
    bool                                         IsTimedUpgradeClaimable = false;
    std::optional<PavroProgression>              NextLevelProgression;  // the unmet next-level condition
    Engine::Dictionary<std::string, std::string> AdditionalProperties;
    std::shared_ptr<const PavroEntityConfigDefinition> Definition;  // the type's; not on the wire
    std::optional<CostTable> NextLevelCost;                         // none past the maximum; not on the wire

    PavroEntityData Clone() const { return *this; }

    void Reflect(MetaKit::JsonFields& json) {
        json("entity_type", EntityType);
        json("level", Level);
        json("is_upgradable", IsUpgradable);
        json("is_being_upgraded", IsBeingUpgraded);
        json("is_timed_upgrade_claimable", IsTimedUpgradeClaimable);
        json("progression", NextLevelProgression);
        json("additional_properties", AdditionalProperties);
        // The ledger's own members travel nowhere; its debug log shows them under their names.
        if (json.IsWriting()) {
            json("EntityId", EntityId);
            json("NextLevelCost", NextLevelCost);
        }
    }
};

}  // namespace TembuPavro::Core
