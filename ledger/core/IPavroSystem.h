#pragma once

#include "ledger/core/EntityAutoTriggerData.h"
#include "ledger/core/EntityChangeType.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroProgression.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TembuPavro::Core {

class PavroSystem;

using EntityTable = Engine::Dictionary<std::string, std::shared_ptr<PavroEntityData>>;
using DefinitionTable = Engine::Dictionary<std::string, std::shared_ptr<const PavroEntityConfigDefinition>>;
using ProgressionTable = Engine::Dictionary<std::string, PavroProgression>;
// Told of every change of one entity, with its live record.
using EntityChangeAction =
    std::function<void(const std::shared_ptr<PavroEntityData>& entity, EntityChangeType)>;
// Told after every change of the net balances, with the ledger.
using ResourcesChangeAction = std::function<void(PavroSystem& ledger)>;

// The ledger as its users see it (PavroSystem implements it). The tables are the live ones;
// callers read them and change nothing in them.
//
// Subscriptions return a token that unsubscribing takes. A subscription given an owner ends by
// itself once the owner has expired (pass a component's lifetime token), so a destroyed component
// is never called.
class IPavroSystem {
public:
    virtual ~IPavroSystem() = default;

    virtual const Engine::Dictionary<std::string, PavroResourceConfig>& ResourceConfigs() const = 0;
    virtual const DefinitionTable&                                      EntityDefinitions() const = 0;
    virtual const Engine::Dictionary<std::string, PavroEntityConfigInstance>&
                                    PredefinedEntityInstances() const = 0;
    virtual const EntityTable&      PavroEntitiesData() const = 0;
    virtual const ProgressionTable& PavroProgressions() const = 0;

    virtual Engine::Task<void> CreateEntitiesAsync(std::vector<EntityCreationData> entitiesToCreate) = 0;
    virtual Engine::Task<void> ConsumeEntitiesAsync(std::vector<std::string> entitiesToConsume) = 0;
    virtual Engine::Task<void> UpgradeEntityAsync(const std::string& entityId) = 0;
    virtual Engine::Task<void> SetEntityLevelAsync(const std::string& entityId, int32_t level) = 0;

    virtual Engine::SignalToken SubscribeToEntityChanges(const std::string&        entityId,
                                                         EntityChangeAction        action,
                                                         std::weak_ptr<const void> owner = {}) = 0;
    virtual bool UnsubscribeFromEntityChanges(const std::string& entityId, Engine::SignalToken token) = 0;
    virtual Engine::SignalToken SubscribeToResourcesChanges(ResourcesChangeAction     action,
                                                            std::weak_ptr<const void> owner = {}) = 0;
    virtual bool                UnsubscribeFromResourcesChanges(Engine::SignalToken token) = 0;

    virtual void               GrantResources(const CostTable& resources) = 0;
    virtual void               ConsumeResources(const CostTable& resourcesToConsume) = 0;
    virtual Engine::Task<void> SyncAsync(bool force, bool silent) = 0;
    virtual void PartiallyConsumeResources(const std::string& transactionId, const CostTable& resources) = 0;
    virtual const CostTable* GetPartialConsumption(const std::string& transactionId) const = 0;
    virtual void SettlePartialConsumption(const std::string& transactionId, bool consumeOnServer) = 0;
    virtual void RegisterAutoTrigger(const std::string& entityId, const std::string& triggerEntityId,
                                     AutoTriggerType autoTriggerType) = 0;
};

}  // namespace TembuPavro::Core
