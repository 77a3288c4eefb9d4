/*
 * Binds a skin asset's id, mesh and animator controller to their field names. The mesh and
 * controller headers are included here because the class header only forward-declares both types.
 */
#include "rewards/PlayerSkinProperties.h"

#include "platform/engine/Fields.h"
#include "platform/engine/media/animation/RuntimeAnimatorController.h"
#include "platform/engine/media/rendering/Mesh.h"

namespace Quorvella::SkinSystem {

ENGINE_REGISTER_ASSET(PlayerSkinProperties);

void PlayerSkinProperties::Reflect(Engine::Fields& fields) {
    fields.Field("SkinId", SkinId);
    fields.Field("SkinMesh", SkinMesh);
    fields.Field("RuntimeAnimationController", RuntimeAnimationController);
}

}  // namespace Quorvella::SkinSystem
