#pragma once

#include "platform/engine/media/rendering/Renderer.h"

namespace Engine {

// Shows the mesh of the MeshFilter on the same object.
class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT("MeshRenderer")

protected:
    const Mesh* RenderedMesh() const override;
};

}  // namespace Engine
