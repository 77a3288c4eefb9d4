/*
 * Writes the ability panel's level and coin texts and shakes the coin text on request. UpdateTexts
 * sets the level and passes on to UpdateCoinText, which reads the wallet and leaves the wording to
 * the static CoinText. That one depends only on its arguments, so it can be used without a panel.
 */
#include "rewards/abilities/AbilityTextHandler.h"

#include "centre/wallet/CurrencyManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(AbilityTextHandler);

void AbilityTextHandler::Reflect(Engine::Fields& fields) {
    fields.Field("coinText", coinText);
    fields.Field("levelText", levelText);
}

void AbilityTextHandler::OnDestroy() {
    if (Engine::TextLabel* const text = coinText.Get()) {
        // The shake runs on the label's transform, so it is stopped here before it can act on a
        // destroyed target.
        Tweening::DOKill(text->transform());
    }
}

void AbilityTextHandler::UpdateTexts(const std::optional<QuorVella::PlayerAbilityLevel>& playerAbilityLevel,
                                     int32_t                                             levelCount) {
    if (Engine::TextLabel* const text = levelText.Get()) {
        text->SetText(fmt::format("LEVEL <size=130%>{0}</size>", levelCount));
    }
    UpdateCoinText(playerAbilityLevel);
}

void AbilityTextHandler::UpdateCoinText(const std::optional<QuorVella::PlayerAbilityLevel>& level) {
    Engine::TextLabel* const text = coinText.Get();
    if (text == nullptr) {
        return;
    }
    const QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // Without a wallet the player counts as having 0 coins, so a step with a price shows as not
    // affordable.
    text->SetText(CoinText(level, wallet != nullptr ? wallet->GetPlayerCoinAmount() : 0));
}

// The cases are tested in order: no step left, a free step, then the price. With a cost of 50, 30
// coins give an orange 30 before "/50", while exactly 50 give a green one, since only fewer coins
// than the cost count as short.
std::string AbilityTextHandler::CoinText(const std::optional<QuorVella::PlayerAbilityLevel>& level,
                                         int32_t                                             coins) {
    if (!level.has_value()) {
        return " COMPLETED";
    }
    if (level->cost == 0) {
        return "<color=green>FREE</color>";
    }
    return coins < level->cost
               ? fmt::format("<size=130%><color=#FA611C>{0}</color></size>/{1}", coins, level->cost)
               : fmt::format("<size=130%><color=green>{0}</color></size>/{1}", coins, level->cost);
}

void AbilityTextHandler::VibrateText() {
    Engine::TextLabel* const text = coinText.Get();
    if (text == nullptr) {
        return;
    }
    Engine::Transform* const target = text->transform();
    // A shake still running is ended first, so that two never move the label at once.
    Tweening::DOKill(target, true);
    Tweening::DOShakePosition(target, ShakeSeconds, glm::vec3(20, 20, 0), ShakeVibrato, ShakeRandomness,
                              false, true);
}

}  // namespace PlayerAbilitySystem
