#pragma once

#include "ledger/maps/mosvane/MosvaneEvent.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::Mosvane {
class MosvaneObject;
}  // namespace TembuPavro::Mosvane

namespace TembuPavro::Utils {

// Writes the ledger ids of a layered map's objects onto the scene entities the build creates. Bound
// to Mosvane.MapObjectModifiers, so it runs while the map is built in the editor and what it sets is
// saved with the scene. Scene binding: "SetupMapGridObjectPavroEntity".
class MosvanePavroEntityDataAssigner final
    : public Engine::Behaviour,
      public Mosvane::IMosvaneModifierReceiver<const std::string&, Mosvane::MosvaneObject&,
                                               Engine::GameObject*> {
    ENGINE_COMPONENT("MosvanePavroEntityDataAssigner")

public:
    // For an object whose metadata has a non-empty "entity_id": the first scene entity in the
    // created wrapper (the wrapper, then its active children depth first) takes that id, and its
    // type from "inventory_item_id", overridden by "entity_type" when present. Its initial level is
    // left as the scene entity has it. Objects without the id or without an entity are skipped.
    void SetupMapGridObjectPavroEntity(const std::string& objectId, Mosvane::MosvaneObject& object,
                                       Engine::GameObject* created);

    bool OnMapModifier(std::string_view method, const std::string& objectId, Mosvane::MosvaneObject& object,
                       Engine::GameObject* created) override;
};

}  // namespace TembuPavro::Utils
