/*
 * Activates at most one object of a list, chosen by the entity's current level. Init applies the
 * level silently, while an upgrade runs the same SetModels with notification. The level is read
 * from the entity's record on each call, and the shown model is not remembered.
 */
#include "ledger/entities/PavroEntityModelSwitcher.h"

#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdint>

namespace TembuPavro::Common {

ENGINE_REGISTER_COMPONENT(PavroEntityModelSwitcher);

void PavroEntityModelSwitcher::Reflect(Engine::Fields& fields) {
    fields.Field("_gameObjectsForLevels", _gameObjectsForLevels);
}

void PavroEntityModelSwitcher::Init(Core::PavroEntity& entity) {
    _pavroEntity = Engine::Ref<Core::PavroEntity>(&entity);
    SetModels(false);
}

void PavroEntityModelSwitcher::SetModels(bool notify) {
    Core::PavroEntity* const entity = _pavroEntity.Get();
    if (_gameObjectsForLevels.empty()) {
        Engine::Debug::LogError("Entity [" + (entity != nullptr ? entity->EntityId() : std::string()) +
                                "] has a PavroEntityModelSwitcher but does not have its models assigned");
        return;
    }
    // Without a record the models keep whatever active state they had.
    if (entity == nullptr || entity->PavroEntityData() == nullptr) {
        return;
    }
    const int32_t level = entity->PavroEntityData()->Level;
    for (const Engine::Ref<Engine::GameObject>& model : _gameObjectsForLevels) {
        if (Engine::GameObject* const object = model.Get()) {
            object->SetActive(false);
        }
    }
    if (level <= 0) {
        return;
    }
    // With three models, level 2 gives min(3, 2) - 1 = 1 and level 5 gives 2. The check for level
    // <= 0 must come first, since 0 would wrap around to a huge index.
    const size_t        index = std::min(_gameObjectsForLevels.size(), static_cast<size_t>(level)) - 1;
    Engine::GameObject* shown = _gameObjectsForLevels[index].Get();
    if (shown == nullptr) {
        return;
    }
    shown->SetActive(true);
    if (notify && OnModelSwitched.Count() > 0) {
        OnModelSwitched.Invoke(shown);
    }
}

}  // namespace TembuPavro::Common
