#pragma once

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace TestSupport {

// A ledger record of entity `entityId` at `level`, of the type `type` whose configuration is the
// JSON text `config` and which has `maxLevels` levels: what a device's Init reads.
inline std::shared_ptr<TembuPavro::Core::PavroEntityData>
EntityRecord(const std::string& entityId, const std::string& config, int32_t level,
             const std::string& type = "device_type", int32_t maxLevels = 5) {
    auto definition = std::make_shared<TembuPavro::Core::PavroEntityConfigDefinition>();
    definition->Id = type;
    definition->Config = config;
    definition->MaxLevels = maxLevels;
    auto record = std::make_shared<TembuPavro::Core::PavroEntityData>();
    record->EntityId = entityId;
    record->EntityType = type;
    record->Level = level;
    record->Definition = std::move(definition);
    return record;
}

}  // namespace TestSupport
