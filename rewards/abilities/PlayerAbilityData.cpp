/*
 * Registers the asset type and binds its type key, five sprites and six colours to the field names
 * used for reflection. The names are plain strings apart from the members, so a new member needs
 * its own line here, and renaming a member alone leaves its field name unchanged.
 */
#include "rewards/abilities/PlayerAbilityData.h"

#include "platform/engine/Fields.h"
#include "platform/engine/ui/Sprite.h"

namespace PlayerAbilitySystem {

ENGINE_REGISTER_ASSET(PlayerAbilityData);

void PlayerAbilityData::Reflect(Engine::Fields& fields) {
    fields.Field("AbilityType", AbilityType);
    fields.Field("IconBgSprite", IconBgSprite);
    fields.Field("AbilityIconSprite", AbilityIconSprite);
    fields.Field("UpgradeIconSprite", UpgradeIconSprite);
    fields.Field("DefaultAbilityLevelBg", DefaultAbilityLevelBg);
    fields.Field("ActiveAbilityLevelBg", ActiveAbilityLevelBg);
    fields.Field("DefaultTextColor", DefaultTextColor);
    fields.Field("ActiveTextColor", ActiveTextColor);
    fields.Field("DefaultAbilityLevelColor", DefaultAbilityLevelColor);
    fields.Field("ActiveAbilityLevelColor", ActiveAbilityLevelColor);
    fields.Field("DefaultUpgradeIconColor", DefaultUpgradeIconColor);
    fields.Field("ActiveUpgradeIconColor", ActiveUpgradeIconColor);
}

}  // namespace PlayerAbilitySystem
