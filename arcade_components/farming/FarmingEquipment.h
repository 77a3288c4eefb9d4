#pragma once

#include "arcade_components/farming/FarmingEquipmentConfig.h"
#include "ledger/core/EntityChangeType.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class AnimationClip;
}  // namespace Engine

namespace TembuPavro::Core {
class AbstractPavroEntity;
class PavroSystem;
struct PavroEntityData;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

// A farming tool carried by the player or a worker: its entity's level sets how much it farms per
// swing, how often it swings and how far it reaches. An optional skill entity gives it a skill
// level that farmables compare with the level they require. The tool hides itself on every
// upgrade report; the farmer that uses it shows it again.
class FarmingEquipment : public Engine::Behaviour, public Core::IEntityComponent {
    ENGINE_COMPONENT("FarmingEquipment")

public:
    void Reflect(Engine::Fields& fields) override;
    // The tool shown again shows its whole model.
    void OnEnable() override;

    // Keeps the entity and its ledger, follows the skill entity when the ledger holds it, then
    // runs OnEntityUpgraded.
    void Init(Core::PavroEntity& entity) override;
    // Reads the configuration again while built; hides the tool at any level.
    void OnEntityUpgraded() override;
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    // Stops following the skill entity.
    void Cleanup() override;

    // Any change of the skill entity carries its level over.
    void OnSkillEntityChange(const std::shared_ptr<Core::PavroEntityData>& entityData,
                             Core::EntityChangeType                        changeType);

    // The entity's type (its definition's id); empty while unbound.
    const std::string& Type() const;
    // The entity has a record and is built.
    bool Usable() const;
    // The level record in force while usable, else none.
    const FarmingEquipmentLevel* CurrentLevelConfig() const;
    // The configured resource ids; empty for a tool never configured.
    std::vector<std::string>                     Resources() const;
    const std::optional<FarmingEquipmentConfig>& Config() const { return _config; }
    int64_t                                      SkillLevel() const { return _equipmentSkillLevel; }
    void SetSkillLevel(int64_t level) { _equipmentSkillLevel = level; }

    const std::shared_ptr<Engine::AnimationClip>& AnimationClip() const { return _animationClip; }
    const std::string& AnimationTriggerName() const { return _animationTriggerName; }
    const std::string& AnimationSpeedMultiplierParameterName() const {
        return _animationSpeedMultiplierParameterName;
    }

    float LastUsedTime = 0;  // game-clock seconds of the tool's last swing, kept for the farmers

private:
    // Scene settings.
    std::shared_ptr<Engine::AnimationClip> _animationClip;
    std::string                            _animationTriggerName;
    std::string                            _animationSpeedMultiplierParameterName;
    std::string                            _skillEntity;  // entity id of the skill entity; may be empty

    // Run-time state.
    std::shared_ptr<Core::PavroSystem>     _pavroSystem;
    Engine::Ref<Core::AbstractPavroEntity> _pavroEntity;
    std::shared_ptr<Core::PavroEntityData> _skillEntityData;
    Engine::SignalToken                    _skillSubscription;
    int64_t                                _equipmentSkillLevel = -1;  // -1 without a skill entity
    std::optional<FarmingEquipmentConfig>  _config;                    // none until built
    mutable int32_t                        _reportedLevel = 0;  // the last level found without a record
};

}  // namespace TembuPavro::Arcade
