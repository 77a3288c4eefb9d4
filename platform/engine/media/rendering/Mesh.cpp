/*
 * Creates, copies and loads meshes that consist of a name and a box; a copy gets its own box, so
 * changing it leaves the source alone.
 */
#include "platform/engine/media/rendering/Mesh.h"

#include "platform/engine/Fields.h"

namespace Engine {

ENGINE_REGISTER_ASSET(Mesh);

std::shared_ptr<Mesh> Mesh::Create(std::string name, const Bounds& bounds) {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_name(std::move(name));
    mesh->_bounds = bounds;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Instance(const Mesh& source) {
    return Create(source.name() + " Instance", source._bounds);
}

void Mesh::Reflect(Fields& fields) {
    // The box passes through two locals and is rebuilt from both only when loading.
    glm::vec3 center = _bounds.center;
    glm::vec3 size = _bounds.size();
    fields.Field("center", center);
    fields.Field("size", size);
    if (fields.IsLoading()) {
        _bounds = Bounds(center, size);
    }
}

}  // namespace Engine
