/*
 * Binds a farming tool to its ledger entity and turns the entity's level and configuration text
 * into what farmers query. Init stores the entity and ledger, hooks up the optional skill entity,
 * then hands over to OnEntityUpgraded, which parses the configuration and hides the object. The
 * queries look at the entity's record afresh on each call, but work from the configuration parsed
 * at an earlier upgrade report. Cleanup undoes the skill hookup alone; the entity, ledger and
 * configuration stay in place.
 */
#include "arcade_components/farming/FarmingEquipment.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/AnimationClip.h"
#include "platform/kit/backend/Json.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(FarmingEquipment);

void FarmingEquipment::Reflect(Engine::Fields& fields) {
    fields.Field("_animationClip", _animationClip);
    fields.Field("_animationTriggerName", _animationTriggerName);
    fields.Field("_animationSpeedMultiplierParameterName", _animationSpeedMultiplierParameterName);
    fields.Field("_skillEntity", _skillEntity);
}

void FarmingEquipment::OnEnable() {
    for (Engine::Transform* const child : transform()->children()) {
        child->gameObject()->SetActive(true);
    }
}

void FarmingEquipment::Init(Core::PavroEntity& entity) {
    _pavroEntity = Engine::Ref<Core::AbstractPavroEntity>(&entity);
    _pavroSystem = entity.PavroSystem();
    if (!_skillEntity.empty() && _pavroSystem != nullptr) {
        const Core::EntityTable& records = _pavroSystem->PavroEntitiesData();
        // A skill id the ledger does not hold leaves the level as it was, -1 on a fresh tool, and
        // nothing is subscribed.
        if (records.ContainsKey(_skillEntity)) {
            _skillEntityData = records.At(_skillEntity);
            // Copied here so that SkillLevel() is right straight after Init, without waiting for
            // the skill's first change.
            _equipmentSkillLevel = _skillEntityData->Level;
            // The subscription ends with this component, so a destroyed tool is never called.
            _skillSubscription = _pavroSystem->SubscribeToEntityChanges(
                _skillEntity,
                [this](const std::shared_ptr<Core::PavroEntityData>& record, Core::EntityChangeType flags) {
                    OnSkillEntityChange(record, flags);
                },
                LifetimeToken());
        }
    }
    // Comes last because OnEntityUpgraded reads the entity stored above.
    OnEntityUpgraded();
}

void FarmingEquipment::OnEntityUpgraded() {
    Core::AbstractPavroEntity* const             entity = _pavroEntity.Get();
    const std::shared_ptr<Core::PavroEntityData> record =
        entity != nullptr ? entity->PavroEntityData() : nullptr;
    // An unbuilt entity (level 0) skips the parse and keeps an earlier configuration.
    // CurrentLevelConfig() still gives none then, because Usable() fails.
    if (record != nullptr && record->Level > 0 && record->Definition != nullptr) {
        try {
            _config = MetaKit::Json::Parse<FarmingEquipmentConfig>(record->Definition->Config);
        } catch (const MetaKit::JsonException& error) {
            // A tool without a configuration has no level record: no farmer swings it.
            _config.reset();
            // The entity is not null here: the record that led to the parse was read from it.
            Engine::Debug::LogErrorFormat(
                "FarmingEquipment [{0}]: the configuration cannot be read, the tool stays unused: {1}",
                entity->EntityId(), error.what());
        }
    }
    gameObject()->SetActive(false);
}

void FarmingEquipment::Cleanup() {
    // A kept skill record is the sign that Init subscribed. Clearing it below makes a second
    // Cleanup harmless, while the last skill level stays readable.
    if (_skillEntityData != nullptr && _pavroSystem != nullptr) {
        _pavroSystem->UnsubscribeFromEntityChanges(_skillEntity, _skillSubscription);
    }
    _skillSubscription = {};
    _skillEntityData = nullptr;
}

void FarmingEquipment::OnSkillEntityChange(const std::shared_ptr<Core::PavroEntityData>& entityData,
                                           Core::EntityChangeType /*changeType*/) {
    _equipmentSkillLevel = entityData->Level;
}

const std::string& FarmingEquipment::Type() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string               none;
    const Core::AbstractPavroEntity* const entity = _pavroEntity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr) {
        return none;
    }
    const auto& definition = entity->PavroEntityData()->Definition;
    return definition != nullptr ? definition->Id : entity->EntityType();
}

bool FarmingEquipment::Usable() const {
    const Core::AbstractPavroEntity* const entity = _pavroEntity.Get();
    return entity != nullptr && entity->PavroEntityData() != nullptr && entity->PavroEntityData()->Level > 0;
}

const FarmingEquipmentLevel* FarmingEquipment::CurrentLevelConfig() const {
    // Usable() has to pass first: it proves the entity and its record non-null for the lines
    // below.
    if (!Usable() || !_config.has_value()) {
        return nullptr;
    }
    const Core::AbstractPavroEntity* const entity = _pavroEntity.Get();
    // Ask again after an upgrade report rather than keep the pointer: the report can replace
    // _config, and with it the Levels searched here.
    return DeviceConfig::LevelInForce(_config->Levels, entity->PavroEntityData()->Level, _reportedLevel,
                                      "FarmingEquipment", entity->EntityId());
}

// Not tied to Usable(): a tool configured once still lists its resources when its level is 0.
std::vector<std::string> FarmingEquipment::Resources() const {
    return _config.has_value() ? _config->Resources() : std::vector<std::string>();
}

}  // namespace TembuPavro::Arcade
