/*
 * Ties a scene object to a shared ledger record and passes the record's changes on to the object's
 * first child and its components. SetData has to come before Initialize, which subscribes to the
 * ledger, sets up the child and the components and may raise the level. From then on changes
 * arrive in OnEntityChanged, which stores the record, then updates the child, then calls the
 * components, so they see the new state. Cleanup ends the subscription before the components are
 * torn down.
 */
#include "ledger/entities/PavroEntity.h"

#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/IEntityComponent.h"
#include "ledger/entities/ITimedUpgradeEntityComponent.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace TembuPavro::Core {

ENGINE_REGISTER_COMPONENT(PavroEntity);

// One null test covers two cases: a destroyed component gives a null pointer, and a component that
// lacks Interface gives a null cast. The Ref is copied out of the list because the call may
// reallocate the list, and the size is read again on every turn, so a component appended during a
// call is reached in the same pass.
template <class Interface, class Call>
void PavroEntity::ForEachComponent(Call call) {
    for (size_t i = 0; i < EntityComponents.size(); ++i) {
        const Engine::Ref<Engine::Component> entry = EntityComponents[i];
        if (auto* const component = dynamic_cast<Interface*>(entry.Get())) {
            call(*component);
        }
    }
}

void PavroEntity::Reflect(Engine::Fields& fields) {
    AbstractPavroEntity::Reflect(fields);
    fields.Field("IsMain", _isMain);
    fields.Field("_entityId", _entityId);
    fields.Field("_entityType", _entityType);
    fields.Field("_initialLevel", _initialLevel, {0, INT32_MAX});  // 0: not bought yet
    fields.Field("_disableFirstChildWhenLevel0", _disableFirstChildWhenLevel0);
    fields.Field("_manageFirstChildWhileBeingUpgraded", _manageFirstChildWhileBeingUpgraded);
    fields.Field("_enableFirstChildWhenPurchased", _enableFirstChildWhenPurchased);
    fields.Field("_autoDestroyOnConsumption", _autoDestroyOnConsumption);
}

void PavroEntity::OnDestroy() {
    Cleanup();
}

bool PavroEntity::IsUpgradable() const {
    return _pavroEntityData != nullptr && _pavroEntityData->IsUpgradable;
}

void PavroEntity::SetIsUpgradable(bool upgradable) {
    if (_pavroEntityData == nullptr) {
        throw Engine::InvalidOperationException(
            "PavroEntity [" + _entityId + "]: IsUpgradable can only be set once a ledger record is bound.");
    }
    _pavroEntityData->IsUpgradable = upgradable;
}

// Reads the record's own level, not _currentLevel, which InitialLevel can lift. With MaxLevels 5,
// level 5 gives true, 4 and 6 give false; a record without a definition gives false.
bool PavroEntity::FullyUpgraded() const {
    return _pavroEntityData != nullptr && _pavroEntityData->Definition != nullptr &&
           _pavroEntityData->Level == _pavroEntityData->Definition->MaxLevels;
}

bool PavroEntity::IsBusy() const {
    return _pavroEntityData != nullptr &&
           (_pavroEntityData->IsBeingUpgraded || _pavroEntityData->IsTimedUpgradeClaimable);
}

void PavroEntity::SetData(std::shared_ptr<Core::PavroEntityData> record) {
    if (record == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'record')");
    }
    // The move empties the parameter, so the id and type are read through the member. They replace
    // the scene's values; a subscription made earlier stays on the old id.
    _pavroEntityData = std::move(record);
    _entityId = _pavroEntityData->EntityId;
    _entityType = _pavroEntityData->EntityType;
}

void PavroEntity::Initialize(Core::PavroManager* manager, std::shared_ptr<Core::PavroSystem> ledger) {
    if (_isInitialized) {
        return;
    }
    // Both checks come before the first assignment, so a throw leaves the entity as it was and
    // Initialize can be called again.
    if (ledger == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'ledger')");
    }
    if (_pavroEntityData == nullptr) {
        throw Engine::InvalidOperationException("PavroEntity [" + _entityId +
                                                "]: bind its ledger record (SetData) before Initialize.");
    }
    _pavroSystem = std::move(ledger);
    _pavroManager = Engine::Ref<Core::PavroManager>(manager);
    _currentLevel = _pavroEntityData->Level;

    // The subscription ends by itself with this component, so a destroyed entity is never called.
    _subscribedEntityId = _entityId;
    _changeSubscription = _pavroSystem->SubscribeToEntityChanges(
        _subscribedEntityId,
        [this](const std::shared_ptr<Core::PavroEntityData>& record, EntityChangeType flags) {
            OnEntityChanged(record, flags);
        },
        LifetimeToken());

    ApplyVisibilityRules();
    // Components start from the record's level before the raise: with record level 0 and
    // InitialLevel 2, Init sees level 0 and the raise to 2 follows as a change.
    ForEachComponent<IEntityComponent>([this](IEntityComponent& component) { component.Init(*this); });
    // Set before the raise, because the raise calls the components and they may ask IsInitialized.
    _isInitialized = true;

    if (_pavroEntityData->Level < _initialLevel) {
        // The ledger publishes within the call, so the change handler above runs before it returns.
        Engine::Task<void> raise = _pavroSystem->SetEntityLevelAsync(_entityId, _initialLevel);
        if (raise.IsCompleted()) {
            raise.Result();
        } else {
            raise.Forget();
        }
    }
}

void PavroEntity::Cleanup() {
    if (!_isInitialized || _isCleanedUp) {
        return;
    }
    // Set before the components are called, so a nested Cleanup returns at once. _isInitialized
    // stays true, so a torn-down entity cannot be initialised again.
    _isCleanedUp = true;
    if (_pavroSystem != nullptr) {
        // Uses the id stored at subscription, since SetEntityId or SetData may have changed
        // _entityId in the meantime.
        _pavroSystem->UnsubscribeFromEntityChanges(_subscribedEntityId, _changeSubscription);
    }
    _changeSubscription = {};
    ForEachComponent<IEntityComponent>([](IEntityComponent& component) { component.Cleanup(); });
}

// The flags are read in two independent chains, and within each the first match wins. Upgraded
// with UpgradabilityChanged and TimedUpgradeStarted leads to OnEntityUpgraded, then
// OnEntityTimedUpgradeStarted.
void PavroEntity::OnEntityChanged(const std::shared_ptr<Core::PavroEntityData>& record,
                                  EntityChangeType                              flags) {
    _pavroEntityData = record;
    const std::shared_ptr<MetaKit::ILogger> logger = Core::PavroManager::CoordinatorLogger();
    const std::string&                      id = _entityId;

    if (HasFlag(flags, EntityChangeType::Upgraded)) {
        _currentLevel = record->Level;
        ApplyVisibilityRules();
        logger->Info("Entity {0} Upgraded to level {1}", id, record->Level);
        if (_eventsEnabled) {
            ForEachComponent<IEntityComponent>(
                [](IEntityComponent& component) { component.OnEntityUpgraded(); });
        }
    } else if (HasFlag(flags, EntityChangeType::UpgradabilityChanged)) {
        logger->Info("Entity {0} Upgradability changed to {1}", id, record->IsUpgradable);
        if (_eventsEnabled) {
            ForEachComponent<IEntityComponent>(
                [](IEntityComponent& component) { component.OnEntityUpgradabilityChanged(); });
        }
    } else if (HasFlag(flags, EntityChangeType::Consumed)) {
        logger->Info("Entity {0} Consumed", id);
        // With the setting off, the object stays in the scene and the entity stays subscribed.
        if (_autoDestroyOnConsumption) {
            // The destruction tears the entity down (OnDestroy), which cleans the components up.
            Engine::Destroy(gameObject());
        }
    }

    if (HasFlag(flags, EntityChangeType::TimedUpgradeStarted)) {
        ApplyVisibilityRules();
        logger->Info("Entity {0} Timed Upgrade Started", id);
        if (_eventsEnabled) {
            ForEachComponent<ITimedUpgradeEntityComponent>(
                [](ITimedUpgradeEntityComponent& component) { component.OnEntityTimedUpgradeStarted(); });
        }
    } else if (HasFlag(flags, EntityChangeType::TimedUpgradeCompleted)) {
        // The visibility rules are not run here: a managed first child is kept off both while an
        // upgrade runs and while it waits to be claimed.
        logger->Info("Entity {0} Timed Upgrade Completed", id);
        if (_eventsEnabled) {
            ForEachComponent<ITimedUpgradeEntityComponent>(
                [](ITimedUpgradeEntityComponent& component) { component.OnEntityTimedUpgradeCompleted(); });
        }
    }
}

void PavroEntity::ApplyVisibilityRules() {
    // Record level 0 with InitialLevel 2 counts as 2, so the child is not switched off while the
    // raise is still to come.
    _currentLevel = std::max(_pavroEntityData->Level, _initialLevel);
    Engine::Transform* const own = transform();
    const bool               hasChildren = own->childCount() > 0;
    if (_currentLevel == 0 && hasChildren) {
        if (_disableFirstChildWhenLevel0) {
            own->GetChild(0)->gameObject()->SetActive(false);
        }
        return;
    }
    if (_currentLevel <= 0 || !hasChildren) {
        return;
    }
    Engine::GameObject* const firstChild = own->GetChild(0)->gameObject();
    // With neither this setting nor the next one, a child switched off at level 0 is not switched
    // back on here.
    if (_enableFirstChildWhenPurchased) {
        firstChild->SetActive(true);
    }
    // Comes last so that it overrides the line above: with both settings on and an upgrade
    // running, the child ends up off.
    if (_manageFirstChildWhileBeingUpgraded) {
        firstChild->SetActive(!_pavroEntityData->IsBeingUpgraded &&
                              !_pavroEntityData->IsTimedUpgradeClaimable);
    }
}

}  // namespace TembuPavro::Core
