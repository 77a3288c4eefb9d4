/*
 * Copies entity id, type and initial level from a grid map object's metadata to the first ledger
 * entity found in the object created for it. OnMapModifier starts this when the bound method name
 * matches. Objects without an id or without an entity are left untouched.
 */
#include "ledger/maps/assigners/MapGridPavroEntityDataAssigner.h"

#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "ledger/maps/mapgrid/MapGridObjectLookup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(MapGridPavroEntityDataAssigner);

namespace {

// A whole decimal number that fits 32 bits, with an optional sign and white space around it;
// anything else (no number, a fraction, an overflow) gives 0.
int32_t ParseLevel(const std::string* text) {
    if (text == nullptr) {
        return 0;
    }
    std::string_view digits(*text);
    // The cast is needed because isspace is undefined for negative char values, which bytes
    // outside ASCII can have.
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) {
        digits.remove_suffix(1);
    }
    // from_chars takes a minus sign but no plus, so the plus is removed by hand. Without the
    // second test "+-5" would then be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return 0;
        }
    }
    int32_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The end test rejects trailing text: "7" gives 7, but "7a" stops after the first character
    // and gives 0. "3000000000" does not fit 32 bits, so it sets the error and gives 0 too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    return level;
}

}  // namespace

void MapGridPavroEntityDataAssigner::SetupMapGridObjectPavroEntity(MapTool::MapGridObject& object,
                                                                   Engine::GameObject*     created) {
    const std::string* const entityId = object.Metadata.Find("entity_id");
    // The id decides whether the object is an entity at all, so a missing or empty one ends the
    // step before any other metadata is read.
    if (entityId == nullptr || entityId->empty()) {
        return;
    }
    auto* const entity = MapTool::FirstComponentInCreatedObject<Core::AbstractPavroEntity>(created);
    if (entity == nullptr) {
        return;
    }
    entity->SetEntityId(*entityId);
    // The grid map names the type by the inventory item only; "entity_type" is not read here.
    if (const std::string* const itemId = object.Metadata.Find("inventory_item_id")) {
        entity->SetEntityType(*itemId);
    }
    // The level is set in every case, so a missing or unreadable "initial_level" puts 0 on the
    // entity, whereas a missing "inventory_item_id" leaves its type as it was.
    entity->SetInitialLevel(ParseLevel(object.Metadata.Find("initial_level")));
}

bool MapGridPavroEntityDataAssigner::OnMapModifier(std::string_view method, MapTool::MapGridObject& object,
                                                   Engine::GameObject* created) {
    if (method != SetupMethod) {
        return false;
    }
    SetupMapGridObjectPavroEntity(object, created);
    return true;
}

}  // namespace TembuPavro::Utils
