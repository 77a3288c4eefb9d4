#pragma once

#include "centre/player/ISkinProvider.h"
#include "platform/engine/Ref.h"

namespace Engine {
class SkinnedMeshRenderer;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {

class SkinProvider final : public ISkinProvider {
public:
    explicit SkinProvider(Engine::Ref<Engine::SkinnedMeshRenderer> meshRenderer);

    const std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>& LastSkinPropertie() const override {
        return _lastSkinPropertie;
    }
    // The renderer (when there is one) takes the skin's mesh; a skin of none changes nothing.
    void SetNewSkin(std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> skin) override;

private:
    std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties> _lastSkinPropertie;
    Engine::Ref<Engine::SkinnedMeshRenderer>                     _meshRenderer;
};

}  // namespace QuorVella::Scripts::PlayerMovement
