#pragma once

#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace TembuPavro::Core {
class PavroEntity;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::Common {

// Makes its entity follow the level of another entity: when initialised it registers a
// level-follow rule with the ledger, for the entity named by _targetEntityId or, when that is
// empty, by the entity record's property named _stringPropertyToGetTargetEntityIdFrom. With
// _matchUpToMax the follower is raised to the target's level (capped at its own maximum);
// otherwise only from level 0 to 1.
class PavroEntityLevelFollower final : public Engine::Behaviour, public Core::IEntityComponent {
    ENGINE_COMPONENT("PavroEntityLevelFollower")

public:
    void Reflect(Engine::Fields& fields) override;

    // Registers the rule. The property is read from the record, or else from the entity's
    // predefined instance in the ledger's configuration ("extra_properties"). Throws
    // KeyNotFoundException when the one read lacks the configured key.
    void Init(Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override {}
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

private:
    std::string _targetEntityId;
    std::string _stringPropertyToGetTargetEntityIdFrom;
    bool        _matchUpToMax = false;

    std::shared_ptr<Core::PavroSystem> _pavroSystem;
    Engine::Ref<Core::PavroEntity>     _pavroEntity;
    bool                               _isInitialized = false;  // set by Init, not read
};

}  // namespace TembuPavro::Common
