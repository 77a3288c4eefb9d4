#pragma once

#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace TembuPavro::Core {
class PavroEntity;
}

namespace TembuPavro::Common {

// Shows one model per level of its entity: level 1 the first of _gameObjectsForLevels, level 2 the
// second, and every level from the list's length upwards the last; at level 0 (or below) none.
class PavroEntityModelSwitcher final : public Engine::Behaviour, public Core::IEntityComponent {
    ENGINE_COMPONENT("PavroEntityModelSwitcher")

public:
    void Reflect(Engine::Fields& fields) override;

    // Shows the model of the record's level; with `notify`, OnModelSwitched hears the model shown.
    // An empty model list is an error in the engine log and changes nothing.
    void SetModels(bool notify);

    void Init(Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override { SetModels(true); }
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    // The model switched on after an upgrade.
    Engine::Signal<Engine::GameObject*> OnModelSwitched;

private:
    Engine::Ref<Core::PavroEntity>               _pavroEntity;
    std::vector<Engine::Ref<Engine::GameObject>> _gameObjectsForLevels;  // one model per level
};

}  // namespace TembuPavro::Common
