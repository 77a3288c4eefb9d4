/*
 * Reads the mesh after the base renderer's fields, and answers local bounds from the explicitly
 * set box first, falling back to the mesh's own.
 */
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields.Field("mesh", _mesh);
}

Bounds SkinnedMeshRenderer::localBounds() const {
    return _localBounds ? *_localBounds : Renderer::localBounds();
}

}  // namespace Engine
