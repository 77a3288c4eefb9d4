#pragma once

#include "ledger/core/EntityChangeType.h"
#include "ledger/entities/AbstractPavroEntity.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TembuPavro::Core {

class IEntityComponent;

// The scene entity of every levelled thing in a map scene (a machine, a zone, a robot, an energy
// device), bound to one ledger record.
//
// Once initialised it follows the record's changes: it keeps the record it is handed, applies the
// visibility rules of its first child, logs each change and forwards it to its entity components
// (while forwarding is on). A removed entity destroys its own object by default.
//
// Visibility of the first child, by the larger of the record's level and InitialLevel: at level 0
// it is switched off (when _disableFirstChildWhenLevel0); from level 1 it is switched on when
// _enableFirstChildWhenPurchased, and with _manageFirstChildWhileBeingUpgraded it is on only while
// no timed upgrade runs or waits to be claimed. Below 0, or without children, nothing changes.
//
// Teardown (Cleanup) runs twice at the end of a scene, by the manager and by the destruction; only
// the first run unsubscribes and cleans the components up.
class PavroEntity : public AbstractPavroEntity {
    ENGINE_COMPONENT("PavroEntity")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    const std::shared_ptr<Core::PavroEntityData>& PavroEntityData() const override {
        return _pavroEntityData;
    }
    const std::string& EntityId() const override { return _entityId; }
    void               SetEntityId(std::string entityId) override { _entityId = std::move(entityId); }
    const std::string& EntityType() const override { return _entityType; }
    void               SetEntityType(std::string entityType) override { _entityType = std::move(entityType); }
    int32_t            InitialLevel() const override { return _initialLevel; }
    void               SetInitialLevel(int32_t level) override { _initialLevel = level; }
    // The bound record's flag; false while none is bound.
    bool IsUpgradable() const override;
    // Writes the bound record's flag directly, announcing nothing. Throws InvalidOperationException
    // while no record is bound.
    void SetIsUpgradable(bool upgradable) override;
    bool IsMain() const override { return _isMain; }
    void SetIsMain(bool isMain) override { _isMain = isMain; }
    // The record's level equals its type's maximum (a level above it does not count).
    bool FullyUpgraded() const override;
    // A timed upgrade of the record runs or waits to be claimed.
    bool IsBusy() const;

    // Binds the record and takes its entity id and type as this entity's.
    void SetData(std::shared_ptr<Core::PavroEntityData> record) override;
    // Once; a second call does nothing. Subscribes to the record's changes, applies the visibility
    // rules, calls Init on the entity components in list order and, when the record's level is
    // below InitialLevel, raises it through the ledger, so the components hear OnEntityUpgraded
    // before this returns. Throws ArgumentNullException without a ledger and
    // InvalidOperationException while no record is bound.
    void Initialize(Core::PavroManager* manager, std::shared_ptr<Core::PavroSystem> ledger) override;
    void Cleanup() override;
    // While off, changes still update the record, the level and the first child, and are logged,
    // but no component hears of them.
    void SetEventsState(bool state) override { _eventsEnabled = state; }

    // The scene entity manager that initialised this entity, or nullptr.
    Core::PavroManager* PavroManager() const { return _pavroManager.Get(); }
    // The ledger this entity was initialised with, or none.
    const std::shared_ptr<Core::PavroSystem>& PavroSystem() const { return _pavroSystem; }
    bool                                      IsInitialized() const { return _isInitialized; }
    bool                                      EventsEnabled() const { return _eventsEnabled; }
    // The level the visibility rules last used.
    int32_t CurrentLevel() const { return _currentLevel; }

private:
    void OnEntityChanged(const std::shared_ptr<Core::PavroEntityData>& record, EntityChangeType flags);
    void ApplyVisibilityRules();
    // Calls `call` on every live entity component implementing Interface, in list order. The list
    // is read by index, so a component that changes it while it is called is safe.
    template <class Interface, class Call>
    void ForEachComponent(Call call);

    // Scene settings.
    bool        _isMain = true;
    std::string _entityId;
    std::string _entityType;
    int32_t     _initialLevel = 0;
    bool        _disableFirstChildWhenLevel0 = true;
    bool        _manageFirstChildWhileBeingUpgraded = false;
    bool        _enableFirstChildWhenPurchased = false;
    bool        _autoDestroyOnConsumption = true;

    // Run-time state.
    std::shared_ptr<Core::PavroSystem>     _pavroSystem;
    std::shared_ptr<Core::PavroEntityData> _pavroEntityData;
    Engine::Ref<Core::PavroManager>        _pavroManager;
    int32_t                                _currentLevel = 0;
    bool                                   _isInitialized = false;
    bool                                   _isCleanedUp = false;
    bool                                   _eventsEnabled = true;
    std::string                            _subscribedEntityId;  // the id the change handler is on
    Engine::SignalToken                    _changeSubscription;
};

}  // namespace TembuPavro::Core
