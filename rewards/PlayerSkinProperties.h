#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>

namespace Engine {
class Mesh;
class RuntimeAnimatorController;
}  // namespace Engine

namespace Quorvella::SkinSystem {

// One skin's look, a data asset made per skin: the character mesh and the animator controller
// the character wears with it. The assets are shared and never changed at run time, so
// "SetNewSkin" carries the asset itself (a std::shared_ptr<PlayerSkinProperties> in the payload),
// not a copy.
class PlayerSkinProperties final : public Engine::ScriptableObject {
    ENGINE_ASSET("PlayerSkinProperties")

public:
    void Reflect(Engine::Fields& fields) override;

    std::string                                        SkinId;    // the skin id (the inventory item id)
    std::shared_ptr<Engine::Mesh>                      SkinMesh;  // the character mesh of the skin
    std::shared_ptr<Engine::RuntimeAnimatorController> RuntimeAnimationController;
};

}  // namespace Quorvella::SkinSystem
