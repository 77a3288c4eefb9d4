/*
 * Carries ledger settings from a map object's metadata to the entity found on the object created
 * for it. OnMapModifier accepts a single method name and passes the call to ModifyMapObjects.
 * There the entity id is the condition for everything else, while the type and the starting level
 * are optional.
 */
#include "centre/maps/PavroObjectModifier.h"

#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <charconv>
#include <cstdint>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(PavroObjectModifier);

void PavroObjectModifier::Reflect(Engine::Fields& fields) {
    fields.Field("pavroManager", pavroManager);
}

void PavroObjectModifier::ModifyMapObjects(const std::string&                  objectId,
                                           TembuPavro::Mosvane::MosvaneObject& object,
                                           Engine::GameObject*                 created) {
    const std::string* const entityId = object.Metadata.Find("entity_id");
    if (entityId == nullptr || entityId->empty() || created == nullptr) {
        return;
    }
    auto* const entity = created->GetComponentInChildren<TembuPavro::Core::AbstractPavroEntity>();
    if (entity == nullptr) {
        return;
    }
    entity->SetEntityId(*entityId);
    if (const std::string* const inventoryId = object.Metadata.Find("inventory_id")) {
        entity->SetEntityType(*inventoryId);
    }
    // Must stay after the inventory_id step, because the later call is what makes this key win
    // when both are present.
    if (const std::string* const entityType = object.Metadata.Find("entity_type")) {
        entity->SetEntityType(*entityType);
    }
    if (const std::string* const level = object.Metadata.Find("initial_level")) {
        int32_t     value = 0;
        const char* first = level->data();
        const char* last = first + level->size();
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars stops at the first character it cannot use, so end == last refuses trailing
        // text: "3a" yields 3 but leaves one character over. A number too large for int32_t sets
        // error, and a leading space or plus sign is refused as well. A negative number such as
        // "-1" passes.
        if (error == std::errc() && end == last && !level->empty()) {
            entity->SetInitialLevel(value);
        } else {
            Engine::Debug::LogWarningFormat(
                "PavroObjectModifier: map object '{}' has an initial_level '{}' that is not a whole number; "
                "the entity keeps its own.",
                objectId, *level);
        }
    }
}

bool PavroObjectModifier::OnMapModifier(std::string_view method, const std::string& objectId,
                                        TembuPavro::Mosvane::MosvaneObject& object,
                                        Engine::GameObject*                 created) {
    if (method != "ModifyMapObjects") {
        return false;
    }
    ModifyMapObjects(objectId, object, created);
    // Also true when the object had no entity id or no entity and nothing was copied.
    return true;
}

}  // namespace QuorVella
