/*
 * Puts a chosen skin's mesh on the renderer and remembers that skin for later readers.
 */
#include "centre/player/SkinProvider.h"

#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "rewards/PlayerSkinProperties.h"

namespace QuorVella::Scripts::PlayerMovement {

SkinProvider::SkinProvider(Engine::Ref<Engine::SkinnedMeshRenderer> meshRenderer)
    : _meshRenderer(std::move(meshRenderer)) {}

void SkinProvider::SetNewSkin(std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin) {
    if (skin == nullptr) {
        return;
    }
    if (Engine::SkinnedMeshRenderer* const renderer = _meshRenderer.Get()) {
        renderer->set_sharedMesh(skin->SkinMesh);
    }
    // Stays last, because the move empties skin, which the mesh assignment still reads. The skin
    // is remembered even without a renderer.
    _lastSkinPropertie = std::move(skin);
}

}  // namespace QuorVella::Scripts::PlayerMovement
