#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TembuPavro::Core {

class PavroManager;
class PavroSystem;
struct PavroEntityData;

// Base of every scene entity: a scene object bound to one ledger record. The scene entity manager
// binds it (SetData) and initialises it; the components of EntityComponents that implement
// IEntityComponent are driven by it, the others are ignored.
//
// Accessors that share a name with a type (PavroEntityData) hide that type inside the class, so
// the declarations here and in derived classes name the types with Core::.
class AbstractPavroEntity : public Engine::Behaviour {
public:
    void Reflect(Engine::Fields& fields) override { fields.Field("EntityComponents", EntityComponents); }

    // The bound record (the ledger's live record), or none before SetData.
    virtual const std::shared_ptr<Core::PavroEntityData>& PavroEntityData() const = 0;
    virtual const std::string&                            EntityId() const = 0;
    virtual void                                          SetEntityId(std::string entityId) = 0;
    virtual const std::string&                            EntityType() const = 0;
    virtual void                                          SetEntityType(std::string entityType) = 0;
    virtual int32_t                                       InitialLevel() const = 0;
    virtual void                                          SetInitialLevel(int32_t level) = 0;
    virtual bool                                          IsUpgradable() const = 0;
    virtual void                                          SetIsUpgradable(bool upgradable) = 0;
    // False for every entity after the first that shares its id within one scene.
    virtual bool IsMain() const = 0;
    virtual void SetIsMain(bool isMain) = 0;
    virtual bool FullyUpgraded() const = 0;
    virtual void SetData(std::shared_ptr<Core::PavroEntityData> record) = 0;
    virtual void Initialize(Core::PavroManager* manager, std::shared_ptr<Core::PavroSystem> ledger) = 0;
    virtual void Cleanup() = 0;
    // Switches the forwarding of changes to the components on or off.
    virtual void SetEventsState(bool state) = 0;

    // Components of the object (set in the scene); entries of destroyed components are skipped.
    std::vector<Engine::Ref<Engine::Component>> EntityComponents;
};

}  // namespace TembuPavro::Core
