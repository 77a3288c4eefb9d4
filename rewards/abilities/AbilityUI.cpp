/*
 * Fills one ability card and switches it from its default to its active look. Initalize stores the
 * data and the step and sets the default look, and it has to run before the texts mean anything,
 * since they are built from the stored step. Activate and ActivateAsync share ShowActive for the
 * active look; the second adds particles and a timed scale pop. Widgets are reached through
 * references that may be empty, and an empty one is skipped.
 */
#include "rewards/abilities/AbilityUI.h"

#include "platform/engine/Color.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "rewards/abilities/PlayerAbilityData.h"

#include <utility>

#include <fmt/format.h>

namespace PlayerAbilitySystem {

namespace {

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& value) {
    if (Engine::TextLabel* const text = label.Get()) {
        text->SetText(value);
    }
}

void SetColor(const Engine::Ref<Engine::TextLabel>& label, const Engine::Color& color) {
    if (Engine::TextLabel* const text = label.Get()) {
        text->set_color(color);
    }
}

}  // namespace

void AbilityUI::Reflect(Engine::Fields& fields) {
    fields.Field("whiteBg", whiteBg);
    fields.Field("abilityIcon", abilityIcon);
    fields.Field("abilityLevelBg", abilityLevelBg);
    fields.Field("upgradeIcon", upgradeIcon);
    fields.Field("levelText", levelText);
    fields.Field("abilityLevelText", abilityLevelText);
    fields.Field("upgradeAmountText", upgradeAmountText);
    fields.Field("description", description);
    fields.Field("activeItems", activeItems);
    fields.Field("blackLine", blackLine);
    fields.Field("completeParticle", completeParticle);
}

void AbilityUI::OnDestroy() {
    // The pop's scale tweens act on this transform and would otherwise go on after the card is
    // destroyed.
    Tweening::DOKill(transform());
}

Engine::Task<void> AbilityUI::Initalize(std::shared_ptr<PlayerAbilityData> abilityData,
                                        QuorVella::PlayerAbilityLevel      playerAbilityLevel,
                                        int32_t abilityLevel, int32_t level) {
    // Null data is replaced by a default-constructed object, so later code can read _abilityData
    // without a check.
    _abilityData = abilityData != nullptr ? std::move(abilityData) : std::make_shared<PlayerAbilityData>();
    _playerAbilityLevel = playerAbilityLevel;
    if (Engine::Image* const background = whiteBg.Get()) {
        // The white background belongs to the active look and stays off until ShowActive enables
        // it.
        background->set_enabled(false);
    }
    if (Engine::Image* const arrow = upgradeIcon.Get()) {
        arrow->set_sprite(_abilityData->UpgradeIconSprite);
    }
    SetDefaultImages();
    SetDefaultTextColors();
    SetTexts(abilityLevel, level);
    // Nothing above is awaited; the setup is done in one go by the time the task completes.
    co_return;
}

void AbilityUI::SetTexts(int32_t abilityLevel, int32_t level) {
    SetText(description, GetDescription());
    // An improveAmount of 5 is shown as "+5%".
    SetText(upgradeAmountText, fmt::format("+{0}%", _playerAbilityLevel.improveAmount));
    SetText(levelText, fmt::format("lvl <size=130%>{0}</size>", level));
    SetText(abilityLevelText, AbilityLevelText(abilityLevel));
}

void AbilityUI::SetCommonTextColor(const Engine::Color& color) {
    SetColor(levelText, color);
    SetColor(description, color);
    SetColor(upgradeAmountText, color);
}

// Pulls the line's top edge down by half of its present height and keeps x: a height of 100 gives
// a top offset of -50. The result depends on the height at the time of the call, so the rect must
// already have its size.
void AbilityUI::DecreaseLine() {
    if (Engine::RectTransform* const line = blackLine.Get()) {
        const glm::vec2 offset = line->offsetMax();
        line->set_offsetMax(glm::vec2(offset.x, -line->rect().height / 2.0f));
    }
}

void AbilityUI::ShowActive() {
    // The flag is set before the images and colours are switched, so code run by those calls
    // already sees the card as active.
    _isActive = true;
    if (Engine::Image* const background = whiteBg.Get()) {
        background->set_enabled(true);
    }
    SetActiveImages();
    SetActiveTextColors();
    for (const Engine::Ref<Engine::GameObject>& item : activeItems) {
        if (Engine::GameObject* const object = item.Get()) {
            object->SetActive(true);
        }
    }
}

void AbilityUI::Activate() {
    ShowActive();
}

// The active look is applied at once, and only the pop takes time. The card grows to PopScale,
// waits PopHoldMs, shrinks back to 1, then waits PopHoldMs again, so an awaiting caller goes on
// after two holds.
Engine::Task<void> AbilityUI::ActivateAsync() {
    ShowActive();
    if (Engine::ParticleSystem* const particle = completeParticle.Get()) {
        particle->Play();
    }
    Engine::Transform* const card = transform();
    Tweening::DOScale(card, PopScale, PopSeconds);
    // The tween itself is not awaited; this delay sets the pace. It carries the destroy token, so
    // the wait is tied to the card's lifetime.
    Engine::Task<void> hold = Engine::Delay(PopHoldMs, destroyCancellationToken());
    co_await Engine::Owned(this, hold);
    // The scale returns to exactly 1, whatever point the growing tween has reached.
    Tweening::DOScale(transform(), 1.0f, PopSeconds).SetEase(Tweening::Ease::InBack);
    Engine::Task<void> settle = Engine::Delay(PopHoldMs, destroyCancellationToken());
    co_await Engine::Owned(this, settle);
}

std::string AbilityUI::GetDescription() const {
    return Description(_playerAbilityLevel.type);
}

// Static, so a type's text can be had without a card. None and values outside the enum give an
// empty string, which leaves the description label blank.
std::string AbilityUI::Description(QuorVella::PlayerAbilityType type) {
    using QuorVella::PlayerAbilityType;
    switch (type) {
    case PlayerAbilityType::DeviceDurability:
        return "Increase durabilities of devices";
    case PlayerAbilityType::StackCapacity:
        return "Increase your stack capacity";
    case PlayerAbilityType::MoveSpeed:
        return "Increaser your speed";
    case PlayerAbilityType::CollectionRadius:
        return "Increase your collect area";
    case PlayerAbilityType::SpeedBooster:
        return "Make your vehicles more faster";
    case PlayerAbilityType::MagnetBooster:
        return "Increase collect area of magnet";
    case PlayerAbilityType::None:
    default:
        return std::string();
    }
}

}  // namespace PlayerAbilitySystem
