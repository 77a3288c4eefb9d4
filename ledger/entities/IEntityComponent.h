#pragma once

namespace TembuPavro::Core {

class PavroEntity;

// A component driven by a scene entity: listed in the entity's EntityComponents, it is told once
// when the entity is initialised and then of every change of the entity's ledger record.
class IEntityComponent {
public:
    virtual ~IEntityComponent() = default;

    // The entity was initialised; the component keeps it (as a Ref) and reads what it needs: the
    // record, its definition's Config text, the ledger.
    virtual void Init(PavroEntity& entity) = 0;
    // The record's level changed (up or down). A change that also alters the upgradability comes
    // only as this call; the component reads the record's flags itself.
    virtual void OnEntityUpgraded() = 0;
    // The record's IsUpgradable changed.
    virtual void OnEntityUpgradabilityChanged() = 0;
    // Declared for the removal of the entity; the entity does not call it (a removed entity
    // destroys its object, and the destruction calls Cleanup).
    virtual void OnEntityConsumed() = 0;
    // The entity is being torn down; called once.
    virtual void Cleanup() = 0;
};

}  // namespace TembuPavro::Core
