#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/media/rendering/Mesh.h"

#include <memory>

namespace Engine {

class Fields;

// Holds the mesh a MeshRenderer on the same object shows. Scene field: "mesh" (resource name).
class MeshFilter final : public Component {
    ENGINE_COMPONENT("MeshFilter")

public:
    void Reflect(Fields& fields) override;

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void                         set_sharedMesh(std::shared_ptr<Mesh> mesh);
    // As in the engine, reading `mesh` first replaces a shared mesh by a copy that belongs to this
    // filter, so changes to it stay on this object; assigning it assigns without copying.
    std::shared_ptr<Mesh> mesh();
    void                  set_mesh(std::shared_ptr<Mesh> mesh) { set_sharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> _mesh;
    bool                  _ownsMesh = false;  // `_mesh` is the copy `mesh()` made
};

}  // namespace Engine
