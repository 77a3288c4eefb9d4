/*
 * Turns a component's settings into one level-follow rule held by the ledger. Init settles on a
 * target id, either the fixed one or one looked up through a property key, and passes it with the
 * entity's own id to RegisterAutoTrigger. With no target id it registers nothing and still counts
 * as initialised.
 */
#include "ledger/entities/PavroEntityLevelFollower.h"

#include "ledger/core/EntityAutoTriggerData.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

#include <cctype>

namespace TembuPavro::Common {
namespace {

// Narrows the half-open range [first, last) from both ends: for " ab " it ends at 1 and 3 and
// returns "ab". Text of whitespace alone meets at first == last and gives an empty string.
std::string Trim(const std::string& text) {
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // a plain char can hold.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    size_t     first = 0;
    size_t     last = text.size();
    while (first < last && isSpace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && isSpace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(PavroEntityLevelFollower);

void PavroEntityLevelFollower::Reflect(Engine::Fields& fields) {
    fields.Field("_targetEntityId", _targetEntityId);
    fields.Field("_stringPropertyToGetTargetEntityIdFrom", _stringPropertyToGetTargetEntityIdFrom);
    fields.Field("_matchUpToMax", _matchUpToMax);
}

void PavroEntityLevelFollower::Init(Core::PavroEntity& entity) {
    _pavroEntity = Engine::Ref<Core::PavroEntity>(&entity);
    _pavroSystem = entity.PavroSystem();

    std::string targetId;
    if (!_targetEntityId.empty()) {
        targetId = Trim(_targetEntityId);
    } else if (!_stringPropertyToGetTargetEntityIdFrom.empty()) {
        const std::string        key = Trim(_stringPropertyToGetTargetEntityIdFrom);
        // A property that is present but empty counts as found, so the configuration is not
        // consulted and no rule is registered.
        const std::string* const own = entity.PavroEntityData()->AdditionalProperties.Find(key);
        // Records the scene creates carry no properties of their own; a predefined entity's
        // configuration names them instead.
        const Core::PavroEntityConfigInstance* const instance =
            own == nullptr && _pavroSystem != nullptr
                ? _pavroSystem->PredefinedEntityInstances().Find(entity.EntityId())
                : nullptr;
        // The last arm is reached only when the record lacks the key and there is no predefined
        // instance, so its At is there to throw.
        targetId = own != nullptr        ? *own
                   : instance != nullptr ? instance->ExtraProperties.At(key)
                                         : entity.PavroEntityData()->AdditionalProperties.At(key);
    }
    if (!targetId.empty()) {
        _pavroSystem->RegisterAutoTrigger(entity.EntityId(), targetId,
                                          _matchUpToMax ? Core::AutoTriggerType::MatchLevelToMax
                                                        : Core::AutoTriggerType::MatchInitialLevel);
    }
    _isInitialized = true;
}

}  // namespace TembuPavro::Common
