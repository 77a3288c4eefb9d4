/*
 * Puts an item on a cell by snapping it to the cell's position and parenting it there, and on
 * removal makes it a root object again.
 */
#include "arcade_components/grid/Grid3DCell.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace TembuPavro::Utils {

ENGINE_REGISTER_COMPONENT(Grid3DCell);

void Grid3DCell::SetObject(Engine::GameObject* objectToSet) {
    _occupyingObject.Reset(objectToSet);
    if (objectToSet == nullptr) {
        return;
    }
    Engine::Transform* const item = objectToSet->transform();
    // Moved before the reparenting, because SetParent with true keeps whatever world position the
    // item has by then.
    item->set_position(transform()->position());
    item->SetParent(transform(), true);
}

void Grid3DCell::RemoveObject() {
    Engine::GameObject* const held = _occupyingObject.Get();
    if (held == nullptr) {
        _occupyingObject.Reset(nullptr);
        return;
    }
    held->transform()->SetParent(nullptr, true);
    _occupyingObject.Reset(nullptr);
}

}  // namespace TembuPavro::Utils
