/*
 * Registers the per-level robot look as an asset and exposes its four fields by name, so that
 * stored data can fill them.
 */
#include "centre/helpers/PermanentTokenNpcLevels.h"

#include "platform/engine/Fields.h"
#include "platform/engine/media/rendering/Mesh.h"

namespace Helpers {

ENGINE_REGISTER_ASSET(PermanentTokenNpcLevels);

void PermanentTokenNpcLevels::Reflect(Engine::Fields& fields) {
    fields.Field("Speed", Speed);
    fields.Field("StackCount", StackCount);
    fields.Field("HelperMesh", HelperMesh);
    fields.Field("MeshLocalPos", MeshLocalPos);
}

}  // namespace Helpers
