/*
 * Lists the members of one booster vehicle for the engine's field visitor. Each key is a string
 * literal of its own, so renaming a member leaves its key as it was until the literal is edited
 * too.
 */
#include "progression/boosters/SpeedBoosterData.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/ui/Sprite.h"

namespace Quorvella::VehicleSystem {

void SpeedBoosterData::Reflect(Engine::Fields& fields) {
    fields.Field("BoosterId", BoosterId);
    fields.Field("PopupIcon", PopupIcon);
    fields.Field("VehicleObject", VehicleObject);
    fields.Field("Animator", Animator);
    fields.Field("PlayerAnimatorController", PlayerAnimatorController);
    fields.Field("Trail", Trail);
    fields.Field("TargetMap", TargetMap);
}

}  // namespace Quorvella::VehicleSystem
