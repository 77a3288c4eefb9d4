/*
 * Copies ids from the metadata of a layered map object to the scene entity inside the object built
 * for it. The event handler accepts one method name and forwards to the setter, which checks the
 * id and the created object before it searches for an entity. No state is kept between calls, so
 * objects may arrive in any order.
 */
#include "ledger/maps/assigners/MosvanePavroEntityDataAssigner.h"

#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MosvanePavroEntityDataAssigner);

void MosvanePavroEntityDataAssigner::SetupMapGridObjectPavroEntity(const std::string& /*objectId*/,
                                                                   Mosvane::MosvaneObject& object,
                                                                   Engine::GameObject*     created) {
    const std::string* entityId = object.Metadata.Find("entity_id");
    if (entityId == nullptr || entityId->empty() || created == nullptr) {
        return;
    }
    auto* entity = created->GetComponentInChildren<Core::AbstractPavroEntity>();
    if (entity == nullptr) {
        return;
    }
    entity->SetEntityId(*entityId);
    // The order gives "entity_type" the last word: with "a" here and "b" there, the entity ends up
    // with "b". With neither key no type is set.
    if (const std::string* itemId = object.Metadata.Find("inventory_item_id")) {
        entity->SetEntityType(*itemId);
    }
    if (const std::string* entityType = object.Metadata.Find("entity_type")) {
        entity->SetEntityType(*entityType);
    }
}

bool MosvanePavroEntityDataAssigner::OnMapModifier(std::string_view method, const std::string& objectId,
                                                   Mosvane::MosvaneObject& object,
                                                   Engine::GameObject*     created) {
    if (method != "SetupMapGridObjectPavroEntity") {
        return false;
    }
    SetupMapGridObjectPavroEntity(objectId, object, created);
    return true;
}

}  // namespace TembuPavro::Utils
