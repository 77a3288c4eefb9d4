#pragma once

#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/Renderer.h"

#include <memory>
#include <optional>

namespace Engine {

class Fields;

// A renderer that holds its own mesh (a character's skin). Its local bounds are the mesh's unless
// set. Scene fields: those of Renderer and "mesh" (resource name).
class SkinnedMeshRenderer final : public Renderer {
    ENGINE_COMPONENT("SkinnedMeshRenderer")

public:
    void Reflect(Fields& fields) override;

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void                         set_sharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    Bounds localBounds() const override;
    void   set_localBounds(const Bounds& value) { _localBounds = value; }

protected:
    const Mesh* RenderedMesh() const override { return _mesh.get(); }

private:
    std::shared_ptr<Mesh> _mesh;
    std::optional<Bounds> _localBounds;
};

}  // namespace Engine
