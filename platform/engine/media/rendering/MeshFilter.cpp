/*
 * Holds a mesh that others may share and swaps it for a private copy on the first mesh() call;
 * later calls return that same copy.
 */
#include "platform/engine/media/rendering/MeshFilter.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Fields& fields) {
    std::shared_ptr<Mesh> mesh = _mesh;
    fields.Field("mesh", mesh);
    if (fields.IsLoading()) {
        set_sharedMesh(std::move(mesh));
    }
}

void MeshFilter::set_sharedMesh(std::shared_ptr<Mesh> mesh) {
    // Assigning the mesh already held changes nothing, so an owned copy stays owned.
    if (mesh != _mesh) {
        _mesh = std::move(mesh);
        _ownsMesh = false;
    }
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (_mesh && !_ownsMesh) {
        _mesh = Mesh::Instance(*_mesh);
        _ownsMesh = true;
    }
    return _mesh;
}

}  // namespace Engine
