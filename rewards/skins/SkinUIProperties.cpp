/*
 * Hands the members of the three skin panel structs to the engine's field reflection, each under a
 * text name. The names are plain strings, separate from the C++ identifiers, so renaming a member
 * leaves its reflected name as it was. Nothing is checked or loaded here.
 */
#include "rewards/skins/SkinUIProperties.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

namespace SkinSystem {

void SkinUIProperties::Reflect(Engine::Fields& fields) {
    fields.Field("Rarity", Rarity);
    fields.Field("BaseSprite", BaseSprite);
    fields.Field("LockedSprite", LockedSprite);
}

void SkinButtonProperties::Reflect(Engine::Fields& fields) {
    fields.Field("ButtonTypeName", ButtonTypeName);
    fields.Field("ButtonImage", ButtonImage);
    fields.Field("ButtonIcon", ButtonIcon);
}

void VirtualUISkinVariables::Reflect(Engine::Fields& fields) {
    fields.Field("MainButton", MainButton);
    fields.Field("MainButtonText", MainButtonText);
    // This name starts in lower case, unlike its neighbours, just as the member does; the two
    // spellings are kept alike.
    fields.Field("mainButtonTimerText", mainButtonTimerText);
    fields.Field("MainButtonBackground", MainButtonBackground);
    fields.Field("MainButtonIcon", MainButtonIcon);
    fields.Field("SkinName", SkinName);
    fields.Field("QuestDesc", QuestDesc);
    fields.Field("SkinImage", SkinImage);
    fields.Field("SelectedText", SelectedText);
    fields.Field("LockIcon", LockIcon);
    fields.Field("QuestDescBg", QuestDescBg);
}

}  // namespace SkinSystem
