#pragma once

#include "ledger/core/EntityCreationData.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// The body of "rpc_pavro_basic_sync": the local deltas the backend is to apply.
//
// `SyncId` names the batch. The backend applies a batch once: a batch whose id equals the last one
// it applied for the player is answered with the current state and not applied again. That lets the
// ledger send a batch again, unchanged, when it cannot tell whether the backend received it (the
// answer was lost or could not be read), without losing or doubling anything.
struct PavroBasicSyncRequest {
    Engine::Dictionary<std::string, int64_t> Resources;        // resource id -> signed amount to add
    std::vector<std::string>                 EntityConsumes;   // entity ids to remove
    Engine::Dictionary<std::string, int64_t> EntityLevelSets;  // entity id -> new level
    std::vector<EntityCreationData>          EntityGrants;
    std::optional<std::string>               SyncId;

    bool IsEmpty() const {
        return Resources.IsEmpty() && EntityConsumes.empty() && EntityLevelSets.IsEmpty() &&
               EntityGrants.empty();
    }

    void Reflect(MetaKit::JsonFields& json) {
        json("resources_grants", Resources);
        json("entity_consumes", EntityConsumes);
        json("entity_level_sets", EntityLevelSets);
        json("entity_grants", EntityGrants);
        json("sync_id", SyncId);
    }
};

}  // namespace TembuPavro::Core
