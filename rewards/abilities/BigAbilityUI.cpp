/*
 * Adds a lock and a background image to the shared card behaviour of AbilityUI. Initalize shows
 * the lock and both activation methods hide it, in each case before the base class does its part.
 * The image and colour methods copy sprites and colours out of `_abilityData` without a null
 * check, so that data has to be in place before they run.
 */
#include "rewards/abilities/BigAbilityUI.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "rewards/abilities/PlayerAbilityData.h"

#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(BigAbilityUI);

namespace {

void SetLock(const Engine::Ref<Engine::GameObject>& lock, bool shown) {
    if (Engine::GameObject* const object = lock.Get()) {
        object->SetActive(shown);
    }
}

}  // namespace

void BigAbilityUI::Reflect(Engine::Fields& fields) {
    AbilityUI::Reflect(fields);
    fields.Field("lockIcon", lockIcon);
    fields.Field("iconBg", iconBg);
}

Engine::Task<void> BigAbilityUI::Initalize(std::shared_ptr<PlayerAbilityData> abilityData,
                                           QuorVella::PlayerAbilityLevel      playerAbilityLevel,
                                           int32_t abilityLevel, int32_t level) {
    SetLock(lockIcon, true);
    // The base set-up is awaited, so a caller waiting on this task resumes after the whole card is
    // ready.
    Engine::Task<void> common =
        AbilityUI::Initalize(std::move(abilityData), playerAbilityLevel, abilityLevel, level);
    co_await common;
}

void BigAbilityUI::SetDefaultImages() {
    if (Engine::Image* const background = iconBg.Get()) {
        background->set_sprite(_abilityData->IconBgSprite);
    }
    if (Engine::Image* const icon = abilityIcon.Get()) {
        icon->set_sprite(_abilityData->AbilityIconSprite);
        icon->SetNativeSize();
        // A CollectionRadius icon is moved to its parent's origin; icons of the other types keep
        // the local position they already have.
        if (_playerAbilityLevel.type == QuorVella::PlayerAbilityType::CollectionRadius) {
            icon->transform()->set_localPosition(glm::vec3(0, 0, 0));
        }
    }
}

void BigAbilityUI::SetDefaultTextColors() {
    SetCommonTextColor(_abilityData->DefaultTextColor);
}

void BigAbilityUI::SetActiveTextColors() {
    SetCommonTextColor(_abilityData->ActiveTextColor);
}

void BigAbilityUI::Activate() {
    SetLock(lockIcon, false);
    AbilityUI::Activate();
}

Engine::Task<void> BigAbilityUI::ActivateAsync() {
    SetLock(lockIcon, false);
    // The lock is already gone when the base activation starts, so it does not cover the card
    // while that runs.
    Engine::Task<void> common = AbilityUI::ActivateAsync();
    co_await common;
}

std::string BigAbilityUI::AbilityLevelText(int32_t abilityLevel) const {
    return fmt::format("lvl <size=140%>{0}</size>", abilityLevel);
}

}  // namespace PlayerAbilitySystem
