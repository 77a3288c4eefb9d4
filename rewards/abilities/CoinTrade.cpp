/*
 * Sells a shortfall of player coins for gems. SetVariables stores the coin count and prices it
 * once, Show writes the texts from those stored numbers, and OnClick charges the same stored price
 * without reading the rate again. SetVariables therefore has to run before Show. `_priced` tells a
 * genuine price of 0, which may be granted, from a rate that could not be read, which blocks the
 * purchase.
 */
#include "rewards/abilities/CoinTrade.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "shop/Store.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>

ENGINE_REGISTER_COMPONENT(CoinTrade);

using QuorVella::CurrencyManager;
using QuorVella::Scripts::Core::UI::Store;

void CoinTrade::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("skinAndAbilityUIController", skinAndAbilityUIController);
    fields.Field("coinText", coinText);
    fields.Field("gemText", gemText);
    fields.Field("gemButton", gemButton);
    fields.Field("backgroundTransform", backgroundTransform);
    fields.Field("store", store);
}

void CoinTrade::Awake() {
    if (Engine::Button* const button = gemButton.Get()) {
        // Clearing first keeps one press from running OnClick twice, which could charge the player
        // twice.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &CoinTrade::OnClick);
    }
}

void CoinTrade::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnClick") {
        OnClick();
    } else if (method == "Hide") {
        Hide();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("CoinTrade on {} has no method '{}' to bind: use OnClick or Hide.",
                        gameObject()->name(), method));
    }
}

void CoinTrade::Show() {
    AbstractPopup::Show();
    UpdateTexts();
}

void CoinTrade::SetVariables(int32_t requiredCoin) {
    _requiredCoin = requiredCoin;
    // The coin count must be stored before this call, because FindRequiredGemAmount reads
    // `_requiredCoin`.
    _requiredGem = FindRequiredGemAmount();
}

int32_t CoinTrade::FindRequiredGemAmount() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    const std::optional<QuorVella::RCData<QuorVella::PlayerAbilityConfig>> config =
        remote != nullptr ? remote->GetData<QuorVella::PlayerAbilityConfig>(ConfigKey) : std::nullopt;
    if (!config.has_value()) {
        Engine::Debug::LogError("CoinTrade found no \"PlayerAbilityConfig\" record, so it has no gem rate; "
                                "nothing can be bought.");
        // The 0 returned below must not pass for a free offer, so the flag makes OnClick refuse
        // it.
        _priced = false;
        return 0;
    }
    _priced = true;
    return GemPrice(config->data.playerCoinGemValue, _requiredCoin);
}

int32_t CoinTrade::GemPrice(float rate, int32_t coins) {
    const float product = rate * static_cast<float>(coins);
    // Rounding up makes a part of a gem cost a whole one: a rate of 0.25 for 10 coins gives 2.5,
    // so the price is 3.
    const float price = std::ceil(product);
    // The negated test also catches NaN, which fails every comparison and must not reach the
    // integer cast.
    if (!(price > 0.0f)) {
        return 0;  // a free shortfall, or a rate that is no price
    }
    // As a float the int32 maximum becomes 2147483648, so this test stops every value the cast
    // could not hold; the next float below it, 2147483520, still fits.
    if (price >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(price);
}

void CoinTrade::UpdateTexts() {
    if (Engine::TextLabel* const coins = coinText.Get()) {
        coins->SetText(std::to_string(_requiredCoin));
    }
    if (Engine::TextLabel* const gems = gemText.Get()) {
        gems->SetText(std::to_string(_requiredGem));
        CurrencyManager* const wallet = CurrencyManager::Instance();
        // With no wallet the price counts as not affordable and is drawn red.
        const bool             enough = wallet != nullptr && wallet->HasEnoughGem(_requiredGem, false);
        gems->set_color(enough ? Engine::Color(1, 1, 1, 1) : Engine::Color(1, 0, 0, 1));
    }
}

void CoinTrade::OnClick() {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        Engine::Debug::LogError("CoinTrade found no wallet (CurrencyManager); nothing is bought.");
        return;
    }
    if (!_priced) {
        Engine::Debug::LogError(
            "CoinTrade has no price (no \"PlayerAbilityConfig\" record); nothing is bought.");
        return;
    }
    // The balance is asked again at the click, since it may have changed after the price colour
    // was chosen. The popup stays open while the shop is shown.
    if (!wallet->HasEnoughGem(_requiredGem, false)) {
        Store::ShowSceneShop(GemsCategory, store.Get());
        return;
    }
    // A price of 0 skips the ledger and goes straight to the grant; otherwise the gems must be
    // taken before any coin is given.
    if (_requiredGem > 0 && !wallet->ConsumeGem(_requiredGem)) {
        Engine::Debug::LogError(fmt::format(
            "CoinTrade: the ledger refused to take {0} gems, so the {1} player coins are not granted.",
            _requiredGem, _requiredCoin));
        return;
    }
    wallet->GrantPlayerCoin(_requiredCoin);
    ++PlayerAbilitySystem::AbilityRunRecord::Current().coinTrades;
    Hide();
}
