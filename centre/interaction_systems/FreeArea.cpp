/*
 * Ties one interaction to an area whose cost is counted as remaining time. AssignInteraction
 * stores the interaction and resets progress and look through ResetData; OnComplete performs it.
 * The area keeps a plain pointer and never deletes it, so the interaction has to stay alive while
 * it is assigned.
 */
#include "centre/interaction_systems/FreeArea.h"

#include "centre/interaction_systems/InteractableArea.h"
#include "foundation/animation/IconData.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"

namespace Quorvella::InteractionSystems {

ENGINE_REGISTER_COMPONENT(FreeArea);

void FreeArea::Reflect(Engine::Fields& fields) {
    Base::Reflect(fields);
    fields.Field("interactionIcon", interactionIcon);
    fields.Field("interactionCorners", interactionCorners);
    fields.Field("time", time);
}

void FreeArea::Awake() {
    UIUpdate.Reset(this);
    Base::Awake();
}

void FreeArea::AssignInteraction(IInteraction* interaction) {
    _interaction = interaction;
    ResetData();
}

// Progress starts empty: with a cost of 3 the remaining time is 3 and the slider gets 3 - 3 = 0 of
// 3. A null interaction stops after that, so the icon and colours of the previous one stay.
void FreeArea::ResetData() {
    UIUpdate.Reset(this);
    _remainingTime = GetCost();
    cost = GetCost();
    UpdateSlider(cost - _remainingTime, cost);
    if (_interaction == nullptr) {
        return;
    }
    // The buy look is the default; ZoneOpen changes only the icon and keeps the buy colours.
    const char*          iconId = "Buy";
    const Engine::Color* icon = &Quorvella::InteractionSystems::InteractableArea::BuyAreaIconColor;
    const Engine::Color* corner = &Quorvella::InteractionSystems::InteractableArea::BuyAreaCornerColor;
    const Engine::Color* slider = &Quorvella::InteractionSystems::InteractableArea::BuyAreaSliderColor;
    switch (_interaction->interactionType()) {
    case InteractionType::Buy:
        break;
    case InteractionType::ZoneOpen:
        iconId = "ZoneOpen";
        break;
    case InteractionType::Upgrade:
        iconId = "Upgrade";
        icon = &Quorvella::InteractionSystems::InteractableArea::UpgradeAreaIconColor;
        corner = &Quorvella::InteractionSystems::InteractableArea::UpgradeAreaCornerColor;
        slider = &Quorvella::InteractionSystems::InteractableArea::UpgradeAreaSliderColor;
        break;
    case InteractionType::Repair:
        iconId = "Repair";
        icon = &Quorvella::InteractionSystems::InteractableArea::RepairAreaIconColor;
        corner = &Quorvella::InteractionSystems::InteractableArea::RepairAreaCornerColor;
        slider = &Quorvella::InteractionSystems::InteractableArea::RepairAreaSliderColor;
        break;
    }
    if (Engine::Image* const image = interactionIcon.Get()) {
        const General::GameManager* const host = General::GameManager::Instance();
        // Without a host or its icon table the old sprite stays, but the colour is still applied.
        if (host != nullptr && host->IconDatas != nullptr) {
            image->set_sprite(host->IconDatas->GetIcon(iconId));
        }
        image->set_color(*icon);
    }
    for (const Engine::Ref<Engine::Image>& entry : interactionCorners) {
        if (Engine::Image* const image = entry.Get()) {
            image->set_color(*corner);
        }
    }
    if (Engine::Image* const image = fillImage.Get()) {
        image->set_color(*slider);
    }
}

Engine::Task<void> FreeArea::OnComplete() {
    if (_interaction != nullptr) {
        _interaction->Perform();
    }
    // Nothing is awaited here; co_return is what makes the function a coroutine that can return a
    // Task. The interaction stays assigned after Perform.
    co_return;
}

}  // namespace Quorvella::InteractionSystems
