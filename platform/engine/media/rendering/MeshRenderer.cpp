/*
 * Tells Renderer which mesh to measure: the one in the object's MeshFilter, or null when there is
 * no filter or no mesh.
 */
#include "platform/engine/media/rendering/MeshRenderer.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/media/rendering/MeshFilter.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

const Mesh* MeshRenderer::RenderedMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

}  // namespace Engine
