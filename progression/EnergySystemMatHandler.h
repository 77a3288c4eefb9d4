#pragma once

#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

#include <memory>

namespace Engine {
class Fields;
class Material;
class SkinnedMeshRenderer;
class Transform;
}  // namespace Engine

namespace QuorVella {

// The two looks of an energy device's model: the see-through ghost while it is not bought, and
// the solid look of the centre once it is.
struct EnergySystemMatHandler {
    void Reflect(Engine::Fields& fields);

    // The not-yet-bought look.
    void SetTransparent() const;
    // The bought look.
    void SetDefault() const;

    std::shared_ptr<Engine::Material>        TransparentMaterial;
    std::shared_ptr<Engine::Material>        EnvironmentMaterial;
    Engine::Ref<Engine::SkinnedMeshRenderer> meshRenderer;
};

// The flip an energy device's model makes when it is bought or upgraded: it shrinks to 0.1 while
// turning half a round, takes the bought look, and grows back while turning back. The sequence is
// kept when it ends, so a caller may replay it.
Tweening::Sequence PlayUpgradeFlip(Engine::Transform* model, const EnergySystemMatHandler& matHandler);

}  // namespace QuorVella
