#pragma once

#include "ledger/maps/mosvane/MosvaneEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <string_view>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroManager;
}  // namespace TembuPavro::Core

namespace TembuPavro::Mosvane {
class MosvaneObject;
}  // namespace TembuPavro::Mosvane

namespace QuorVella {

// A per-object hook of the layered map builder: copies the ledger data of a map object's metadata
// ("entity_id", "inventory_id" or "entity_type", "initial_level") onto the scene entity spawned
// for it. Scene binding of Mosvane.MapObjectModifiers: "ModifyMapObjects".
class PavroObjectModifier final
    : public Engine::Behaviour,
      public TembuPavro::Mosvane::IMosvaneModifierReceiver<
          const std::string&, TembuPavro::Mosvane::MosvaneObject&, Engine::GameObject*> {
    ENGINE_COMPONENT("PavroObjectModifier")

public:
    void Reflect(Engine::Fields& fields) override;

    // Nothing without a non-empty "entity_id" or without a ledger entity on the created object or
    // below it. "entity_type" wins over "inventory_id"; an "initial_level" that is not a whole
    // number leaves the entity's own initial level, with a warning.
    void ModifyMapObjects(const std::string& objectId, TembuPavro::Mosvane::MosvaneObject& object,
                          Engine::GameObject* created);

    bool OnMapModifier(std::string_view method, const std::string& objectId,
                       TembuPavro::Mosvane::MosvaneObject& object, Engine::GameObject* created) override;

    Engine::Ref<TembuPavro::Core::PavroManager> pavroManager;  // the scene's; the hook does not need it
};

}  // namespace QuorVella
