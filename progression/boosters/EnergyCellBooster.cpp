/*
 * Pays out energy as a share of the centre's maximum. A player staying at the cell gets the popup;
 * WhenTaken sends icons flying from the player to the energy bar and hands over to the base, and
 * the energy itself is credited later, in OnRewardAnimationComplete. The manager looked up in
 * Awake feeds EnergyAmount, which both the description and the grant go through, so the two follow
 * one formula.
 */
#include "progression/boosters/EnergyCellBooster.h"

#include "centre/player/PlayerController.h"
#include "foundation/animation/FlyAnimationWorldData.h"
#include "foundation/animation/UIFlyAnimation.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Sprite.h"
#include "progression/EnergySystemManager.h"
#include "progression/boosters/BoosterUIController.h"

#include <fmt/format.h>

namespace Boosters {

ENGINE_REGISTER_COMPONENT(EnergyCellBooster);

void EnergyCellBooster::Reflect(Engine::Fields& fields) {
    Booster::Reflect(fields);
    fields.Field("popupIcon", popupIcon);
}

void EnergyCellBooster::Awake() {
    // Looked up ahead of the base's step, so whatever that step calls already finds the manager.
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _system.Reset(host->GetSystem<QuorVella::EnergySystemManager>());
    }
    Booster::Awake();
}

int32_t EnergyCellBooster::EnergyAmount() const {
    const QuorVella::EnergySystemManager* const system = _system.Get();
    if (system == nullptr) {
        return 0;
    }
    // The cast drops the fraction: a maximum of 50 with a share of 0.25 gives 12.5, so 12 is shown
    // and granted.
    return static_cast<int32_t>(system->MaxEnergy() * system->PercentageAmountOfBooster());
}

std::string EnergyCellBooster::CustomDescription() const {
    // fmt::runtime moves the check of the format string to run time, where a malformed one throws
    // fmt::format_error.
    return fmt::format(fmt::runtime(DescriptionFormat), EnergyAmount());
}

void EnergyCellBooster::OnPlayerStayHandler() {
    Booster::OnPlayerStayHandler();
    const QuorVella::Scripts::PlayerMovement::PlayerController* const player = _playerController.Get();
    const General::GameManager* const                                 host = General::GameManager::Instance();
    if (BoosterUIController* const hud = host != nullptr ? host->GetSystem<BoosterUIController>() : nullptr) {
        hud->ShowBoosterPopUp(this, player != nullptr ? player->transform() : nullptr);
    }
}

void EnergyCellBooster::WhenTaken(Engine::Transform* parentTransform) {
    const QuorVella::Scripts::PlayerMovement::PlayerController* const player = _playerController.Get();
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Transform* const   bar = assets != nullptr ? assets->EnergySliderTransform.Get() : nullptr;
    // The icons are only for show: without a player or a bar they are skipped, and the base's take
    // still runs.
    if (player != nullptr && bar != nullptr) {
        using HapticType = QuorVella::FlyAnimationWorldData::HapticType;
        QuorVella::UIFlyAnimation().DisperseFromWorldCordinateWithScale(
            QuorVella::FlyAnimationWorldData(player->transform()->position(), bar->position(),
                                             Quorvella::Systems::Pool::PoolType::EnergyUIIcon, FlyingIcons,
                                             2.0f, 1.0f)
                .SetHaptics(HapticType::Light, HapticType::Rigid));
    }
    Booster::WhenTaken(parentTransform);
}

void EnergyCellBooster::OnRewardAnimationComplete(Engine::Transform* parent) {
    Booster::OnRewardAnimationComplete(parent);
    if (QuorVella::EnergySystemManager* const system = _system.Get()) {
        // The amount is worked out afresh here, already truncated, so whole units are granted.
        system->GrantEnergy(static_cast<float>(EnergyAmount()));
    }
}

}  // namespace Boosters
