/*
 * Registers the obstacle as a component and lists its three stored values for reflection, deriving
 * nothing from them.
 */
#include "platform/engine/navigation/NavMeshObstacle.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle);

void NavMeshObstacle::Reflect(Fields& fields) {
    fields.Field("carving", _carving);
    fields.Field("center", _center);
    fields.Field("size", _size);
}

}  // namespace Engine
