/*
 * Reads the remote offer record in Awake, then in Start refills the daily claim counts if the UTC
 * day has changed and pushes the result to the popup. Every claim follows one path: read the
 * claims left, grant the energy, store one fewer, redraw that offer. The counts live in the player
 * document, not in this component, so a display or a claim reads them afresh. HasOffers and a
 * present document gate it all: without either, the claims left read as 0 and claiming does
 * nothing.
 */
#include "progression/offers/EnergyOffers.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/EnergySystemManager.h"
#include "progression/offers/EnergyOfferPopup.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <variant>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyOffers);

namespace {

// HasOffers and CheckDate both walk this list, so an offer type added to the enum must be added
// here too, or it would be neither required in the record nor refilled each day.
constexpr std::array<EnergyOfferType, 3> kOfferTypes{EnergyOfferType::Free, EnergyOfferType::Rv,
                                                     EnergyOfferType::Gem};
constexpr int64_t                        kMsPerDay = 86400000;

}  // namespace

void EnergyOffers::Reflect(Engine::Fields& fields) {
    fields.Field("energyOfferPopup", energyOfferPopup);
    fields.Field("mainAlertIcon", mainAlertIcon);
}

// Counts are read and written under these keys, so changing one would leave a player's stored
// count behind. The Rv type is stored under the Ads key.
const char* EnergyOffers::UsageKey(EnergyOfferType type) {
    switch (type) {
    case EnergyOfferType::Rv:
        return AdsUsageKey;
    case EnergyOfferType::Gem:
        return GemUsageKey;
    case EnergyOfferType::Free:
        break;
    }
    return FreeUsageKey;
}

// Example: 172799999 ms is day 1 and 172800000 ms is day 2. At -1 ms plain division would give 0,
// the same number as the first day of 1970; the rounding here gives -(86400000 / 86400000) = -1.
int32_t EnergyOffers::TodayNumber() {
    const int64_t ms = Engine::WallClock::UtcNowMs();
    // Floor division, so a clock before 1970 still counts whole days.
    const int64_t days = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    // A 32-bit day count spans millions of years, so the narrowing loses nothing for a real clock.
    return static_cast<int32_t>(days);
}

// Reads the stored value directly, without the offers' limits, so it needs neither an EnergyOffers
// instance nor a remote record. An absent key, an empty value or a value that is not an integer
// gives no number, which lets a caller tell "never stored" from 0 claims left.
std::optional<int32_t> EnergyOffers::StoredUsage(const SavedData& document, EnergyOfferType type) {
    std::optional<SaveValue> value;
    if (!document.GetData(UsageKey(type), value) || !value.has_value()) {
        return std::nullopt;
    }
    if (const int32_t* const number = std::get_if<int32_t>(&*value)) {
        return *number;
    }
    if (const int64_t* const wide = std::get_if<int64_t>(&*value)) {
        return static_cast<int32_t>(*wide);
    }
    return std::nullopt;
}

void EnergyOffers::Awake() {
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> config =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    // Returning here leaves _energyOfferConfigs empty for good, as no later method fills it; Start
    // still runs and shows the offers as off.
    if (config == nullptr) {
        Engine::Debug::LogWarning("EnergyOffers found no RemoteConfigSystem; no energy offer is made.");
        return;
    }
    std::optional<RCData<EnergyOfferConfig>> record;
    // A failed read ends in the same state as a missing record: the exception is logged, the
    // record stays empty and the check below warns.
    try {
        record = config->GetData<EnergyOfferConfig>(ConfigKey);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("EnergyOffers could not read \"EnergyOffersConfig\": ") +
                                error.what());
    }
    if (record.has_value() && record->isEnabled) {
        _energyOfferConfigs = std::move(record->data.Config);
    }
    if (!HasOffers()) {
        Engine::Debug::LogWarning(
            "\"EnergyOffersConfig\" is missing, disabled or lacks an offer; no energy offer can be claimed.");
    }
}

// All or nothing: a record with Free and Rv but no Gem counts as no offers at all. Other methods
// call At for a type on the strength of this test, so a pass must keep meaning that all three keys
// exist.
bool EnergyOffers::HasOffers() const {
    for (const EnergyOfferType type : kOfferTypes) {
        if (!_energyOfferConfigs.ContainsKey(type)) {
            return false;
        }
    }
    return true;
}

SavedData* EnergyOffers::Document() const {
    return _saveSystem != nullptr ? _saveSystem->PlayerData() : nullptr;
}

int32_t EnergyOffers::Usage(EnergyOfferType type) const {
    SavedData* const document = Document();
    if (document == nullptr || !HasOffers()) {
        return 0;
    }
    // The claims left today: a saved count past the day's limit (a damaged or edited save) would
    // hand out claims the offer never allows.
    const int32_t limit = std::max(_energyOfferConfigs.At(type).claimLimit, 0);
    // The limit is both the default and the upper bound: with a limit of 3, a document without the
    // count starts at 3. A negative limit in the record was raised to 0 first, which keeps the
    // range valid and closes the offer.
    return document->GetCount(UsageKey(type), limit, 0, limit);
}

void EnergyOffers::SetUsage(EnergyOfferType type, int32_t value) {
    if (SavedData* const document = Document()) {
        document->SetData(UsageKey(type), SaveValue(value));
    }
}

void EnergyOffers::Start() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    _saveSystem = coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
    if (Document() == nullptr) {
        Engine::Debug::LogWarning("EnergyOffers found no player document; the offers' claims are not kept.");
    }
    if (EnergyOfferPopup* const popup = energyOfferPopup.Get()) {
        popup->Initialize(this);
    } else {
        Engine::Debug::LogWarning(
            "EnergyOffers has no energyOfferPopup: set it to the scene's EnergyOfferPopup.");
    }
    // The date check comes before SetUI so that the first display shows the refilled counts
    // instead of yesterday's.
    CheckDate();
    SetUI();
}

void EnergyOffers::CheckDate() {
    SavedData* const document = Document();
    if (document == nullptr || !HasOffers()) {
        return;
    }
    const int32_t today = TodayNumber();
    // The fallback of -1 means no stored date and differs from every day since 1970, so a new
    // document is filled on its first check. The full int32 range lets any stored day through
    // unchanged.
    if (document->GetCount(DateKey, -1, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max()) == today) {
        return;
    }
    for (const EnergyOfferType type : kOfferTypes) {
        // Unused claims do not carry over: with a limit of 3 and 2 claims left yesterday, today
        // starts at 3, not 5.
        SetUsage(type, _energyOfferConfigs.At(type).claimLimit);
    }
    // The stored date is what stops the next Start on the same day from refilling claims already
    // used.
    document->SetData(DateKey, SaveValue(today));
}

void EnergyOffers::SetUI() {
    EnergyOfferPopup* const popup = energyOfferPopup.Get();
    if (!HasOffers() || Document() == nullptr) {
        // Nothing to offer: every offer stays off and no alert invites a claim.
        if (popup != nullptr) {
            popup->SetFreeUI(false, 0, 0);
            popup->SetAdsUI(false, 0, 0);
            popup->SetGemUI(false, 0, 0);
        }
        if (Engine::GameObject* const alert = mainAlertIcon.Get()) {
            alert->SetActive(false);
        }
        return;
    }
    SetFreeUI(Usage(EnergyOfferType::Free), _energyOfferConfigs.At(EnergyOfferType::Free).offerEnergyAmount);
    SetAdsUI(Usage(EnergyOfferType::Rv), _energyOfferConfigs.At(EnergyOfferType::Rv).offerEnergyAmount);
    SetGemUI(Usage(EnergyOfferType::Gem), _energyOfferConfigs.At(EnergyOfferType::Gem).offerEnergyAmount);
}

void EnergyOffers::SetFreeUI(int32_t amount, int32_t rewardAmount) {
    const bool active = amount > 0;
    if (EnergyOfferPopup* const popup = energyOfferPopup.Get()) {
        popup->SetFreeUI(active, amount, rewardAmount);
    }
    // The main alert follows the free offer alone; video or gem claims left do not light it.
    if (Engine::GameObject* const alert = mainAlertIcon.Get()) {
        alert->SetActive(active);
    }
}

void EnergyOffers::SetAdsUI(int32_t usageAmount, int32_t rewardAmount) {
    if (EnergyOfferPopup* const popup = energyOfferPopup.Get()) {
        popup->SetAdsUI(usageAmount > 0, usageAmount, rewardAmount);
    }
}

void EnergyOffers::SetGemUI(int32_t amount, int32_t rewardAmount) {
    if (EnergyOfferPopup* const popup = energyOfferPopup.Get()) {
        popup->SetGemUI(amount > 0, amount, rewardAmount);
    }
}

// The count is read once and used for the guard, the stored value and the display, so the three
// agree. With 1 claim left it stores 0, and SetFreeUI(0, reward) switches off both the offer and
// the main alert.
void EnergyOffers::UseFreeButton() {
    const int32_t left = Usage(EnergyOfferType::Free);
    if (!HasOffers() || left <= 0) {
        return;
    }
    const int32_t reward = _energyOfferConfigs.At(EnergyOfferType::Free).offerEnergyAmount;
    LoadEnergy(reward, "Free");
    SetUsage(EnergyOfferType::Free, left - 1);
    SetFreeUI(left - 1, reward);
}

// Makes the claim at once and neither starts nor checks a video, so the caller must have settled
// that first.
void EnergyOffers::UseAdsButton() {
    const int32_t left = Usage(EnergyOfferType::Rv);
    if (!HasOffers() || left <= 0) {
        return;
    }
    const int32_t reward = _energyOfferConfigs.At(EnergyOfferType::Rv).offerEnergyAmount;
    LoadEnergy(reward, "Ads");
    SetUsage(EnergyOfferType::Rv, left - 1);
    SetAdsUI(left - 1, reward);
}

// No gems are taken here; the price has to be settled by the caller before the claim.
void EnergyOffers::UseGemButton() {
    const int32_t left = Usage(EnergyOfferType::Gem);
    if (!HasOffers() || left <= 0) {
        return;
    }
    const int32_t reward = _energyOfferConfigs.At(EnergyOfferType::Gem).offerEnergyAmount;
    LoadEnergy(reward, "Gem");
    SetUsage(EnergyOfferType::Gem, left - 1);
    SetGemUI(left - 1, reward);
}

// The claim type goes unchanged to the popup, which starts the icons from that offer, so the
// strings passed by the three Use methods must match the ones the popup knows.
void EnergyOffers::LoadEnergy(int32_t amount, const std::string& claimType) {
    const General::GameManager* const host = General::GameManager::Instance();
    EnergySystemManager* const energy = host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    if (energy != nullptr) {
        energy->GrantEnergy(static_cast<float>(amount));
    } else {
        Engine::Debug::LogError(
            "EnergyOffers found no EnergySystemManager; the claimed energy was not granted.");
    }
    if (EnergyOfferPopup* const popup = energyOfferPopup.Get()) {
        popup->EnergyResourceAnimation(amount, claimType);
    }
}

}  // namespace QuorVella
