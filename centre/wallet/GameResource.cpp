/*
 * Answers a pay area's questions about one currency by passing them to the wallet, choosing the
 * branch from _resourceType on each call. The wallet is looked up anew every time, so while there
 * is none Money and Gem read as 0 and unavailable, and Deduct does nothing.
 */
#include "centre/wallet/GameResource.h"

#include "centre/wallet/CurrencyManager.h"

namespace QuorVella {

using Quorvella::InteractionSystems::ResourceType;

namespace {
constexpr float AdsAmount = 40;
}  // namespace

float GameResource::CurrentAmount() const {
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    switch (_resourceType) {
    case ResourceType::Money:
        return wallet != nullptr ? static_cast<float>(wallet->GetCash()) : 0.0f;
    case ResourceType::Gem:
        return wallet != nullptr ? static_cast<float>(wallet->GetGemAmount()) : 0.0f;
    case ResourceType::Ads:
        return AdsAmount;
    case ResourceType::GemAndAds:
        // HasResource is still true for this type, so a 0 here is no sign that the area cannot be
        // used.
        return 0;
    }
    return 0;
}

bool GameResource::HasResource() {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    switch (_resourceType) {
    case ResourceType::Money:
        return wallet != nullptr && wallet->HasEnoughCash(1, true);
    case ResourceType::Gem:
        // Reads the balance rather than asking HasEnoughGem, so a shortage raises no event, unlike
        // the cash branch.
        return wallet != nullptr && wallet->GetGemAmount() > 0;
    case ResourceType::Ads:
    case ResourceType::GemAndAds:
        return true;
    }
    return false;
}

void GameResource::Deduct(float /*amount*/) {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    if (wallet == nullptr) {
        return;
    }
    switch (_resourceType) {
    case ResourceType::Money:
        // The balance is read at this moment, so the step must already be reserved in the ledger
        // for listeners to see it lowered.
        wallet->OnCashAmountChange.Invoke(wallet->GetCash());
        break;
    case ResourceType::Gem:
        wallet->OnGemAmountChange.Invoke(wallet->GetGemAmount());
        break;
    case ResourceType::Ads:
    case ResourceType::GemAndAds:
        break;
    }
}

}  // namespace QuorVella
