/*
 * Holds a renderer's material slots and works out its bounds from the mesh that RenderedMesh
 * supplies. _materials and _owned run in parallel and must keep the same size: a slot is owned
 * when it holds the copy InstanceOf made for this renderer. The shared setters drop that mark when
 * a slot's material changes, and material() and materials() make the copy on first read.
 */
#include "platform/engine/media/rendering/Renderer.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/rendering/Mesh.h"

namespace Engine {

void Renderer::Reflect(Fields& fields) {
    std::vector<std::shared_ptr<Material>> materials = _materials;
    fields.Field("materials", materials);
    if (fields.IsLoading()) {
        // Goes through the setter so that _owned is resized together with _materials.
        set_sharedMaterials(std::move(materials));
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(nullptr);
        _owned.push_back(false);
    }
    if (material != _materials.front()) {
        _materials.front() = std::move(material);
        _owned.front() = false;
    }
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    std::vector<bool> owned(materials.size(), false);
    for (size_t i = 0; i < materials.size() && i < _materials.size(); ++i) {
        // A slot stays owned only if it gets back the very copy it held; the same copy moved to
        // another slot counts as shared there.
        owned[i] = _owned[i] && materials[i] == _materials[i];
    }
    _materials = std::move(materials);
    _owned = std::move(owned);
}

std::shared_ptr<Material> Renderer::InstanceOf(size_t slot) {
    std::shared_ptr<Material>& material = _materials[slot];
    if (material && !_owned[slot]) {
        material = Material::Create(*material);
        material->set_name(material->name() + " (Instance)");
        _owned[slot] = true;
    }
    return material;
}

std::shared_ptr<Material> Renderer::material() {
    return _materials.empty() ? nullptr : InstanceOf(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        InstanceOf(i);
    }
    return _materials;
}

bool Renderer::isVisible() const {
    return isActiveAndEnabled() && RenderedMesh() != nullptr;
}

Bounds Renderer::localBounds() const {
    const Mesh* mesh = RenderedMesh();
    return mesh != nullptr ? mesh->bounds() : Bounds();
}

Bounds Renderer::bounds() const {
    const Bounds     local = localBounds();
    const Transform* placement = transform();
    // Starts as a point at the transformed centre, so the box grows only around the mesh.
    Bounds           world(placement->TransformPoint(local.center), glm::vec3(0));
    const glm::vec3  e = local.extents;
    for (int corner = 0; corner < 8; ++corner) {
        // The low three bits of corner choose the sign on each axis: 5 is binary 101, giving +x,
        // -y, +z. All eight corners are needed, as a rotation can make any of them the outermost.
        const glm::vec3 offset((corner & 1) != 0 ? e.x : -e.x, (corner & 2) != 0 ? e.y : -e.y,
                               (corner & 4) != 0 ? e.z : -e.z);
        world.Encapsulate(placement->TransformPoint(local.center + offset));
    }
    return world;
}

}  // namespace Engine
