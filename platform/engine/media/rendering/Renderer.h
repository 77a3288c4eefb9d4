#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/physics/Bounds.h"

#include <memory>
#include <vector>

namespace Engine {

class Fields;
class Mesh;

// The base of the renderers: material slots, visibility and bounds as state. Nothing is drawn.
//
// Materials follow the engine: `sharedMaterial(s)` are the assets as assigned, shared with every
// renderer that uses them; reading `material` (or `materials`) first replaces a shared material
// by a copy named "<name> (Instance)" that belongs to this renderer, so a colour set on it shows
// on this object only. Later reads give the same copy; assigning any material (even the copy's
// source) assigns it as it is.
//
// Scene fields: "materials" (a list of material resource names).
class Renderer : public Behaviour {
public:
    void Reflect(Fields& fields) override;

    std::shared_ptr<Material>                     sharedMaterial() const;
    void                                          set_sharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // nullptr when the first slot is empty.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> material) { set_sharedMaterial(std::move(material)); }
    std::vector<std::shared_ptr<Material>> materials();
    void                                   set_materials(std::vector<std::shared_ptr<Material>> materials) {
                                          set_sharedMaterials(std::move(materials));
    }

    // Enabled, on an active object and with a mesh to show.
    bool isVisible() const;
    // The mesh's box in the object's own space (empty at the origin without a mesh).
    virtual Bounds localBounds() const;
    // The box around `localBounds` placed, turned and scaled by the transform, in world space.
    Bounds bounds() const;

protected:
    virtual const Mesh* RenderedMesh() const = 0;

private:
    std::shared_ptr<Material> InstanceOf(size_t slot);

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool>                      _owned;  // per slot: holds a copy this renderer made
};

}  // namespace Engine
