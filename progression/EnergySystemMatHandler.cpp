/*
 * Swaps one shared material on a mesh between two looks, and builds the tween that makes the swap
 * in the middle of a shrink and half turn. Both setters go through one helper that leaves the mesh
 * as it is when the renderer or the material is absent.
 */
#include "progression/EnergySystemMatHandler.h"

#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "platform/tween/Tweening.h"

namespace QuorVella {

namespace {

constexpr float FlipHalfSeconds = 0.25f;
constexpr float FlipSmallScale = 0.1f;

void Apply(const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer,
           const std::shared_ptr<Engine::Material>&        look) {
    if (Engine::SkinnedMeshRenderer* const mesh = renderer.Get(); mesh != nullptr && look != nullptr) {
        mesh->set_sharedMaterial(look);
    }
}

}  // namespace

void EnergySystemMatHandler::Reflect(Engine::Fields& fields) {
    fields.Field("TransparentMaterial", TransparentMaterial);
    fields.Field("EnvironmentMaterial", EnvironmentMaterial);
    fields.Field("meshRenderer", meshRenderer);
}

void EnergySystemMatHandler::SetTransparent() const {
    Apply(meshRenderer, TransparentMaterial);
}

void EnergySystemMatHandler::SetDefault() const {
    Apply(meshRenderer, EnvironmentMaterial);
}

Tweening::Sequence PlayUpgradeFlip(Engine::Transform* model, const EnergySystemMatHandler& matHandler) {
    using namespace Tweening;
    // With no model there is nothing to animate, but the look still changes; the caller gets an
    // empty sequence back.
    if (model == nullptr) {
        matHandler.SetDefault();
        return nullptr;
    }
    // A flip still running lands first, so this one starts from the model's own scale and turn.
    Tweens::Kill(model, true);
    const glm::vec3 scale = model->localScale();
    const glm::vec3 turn = model->localEulerAngles();
    // Each Join runs beside the Append before it. A model turned 30 degrees about y goes to 210 in
    // 0.25 s, changes material at its smallest, and is back at 30 after 0.5 s. The callback holds
    // its own copy of the handler, so a replay does not need the caller's object.
    return Tweens::Sequence()
        .Append(DOScale(model, FlipSmallScale, FlipHalfSeconds).SetEase(Ease::InBack))
        .Join(DOLocalRotate(model, turn + glm::vec3(0, 180, 0), FlipHalfSeconds).SetEase(Ease::InCubic))
        .AppendCallback([looks = matHandler] { looks.SetDefault(); })
        .Append(DOScale(model, scale, FlipHalfSeconds).SetEase(Ease::OutBack))
        .Join(DOLocalRotate(model, turn, FlipHalfSeconds).SetEase(Ease::OutCubic))
        .SetAutoKill(false)
        .SetTarget(model);
}

}  // namespace QuorVella
