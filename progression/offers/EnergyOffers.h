#pragma once

#include "foundation/save_and_scenes/EnergyOfferConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace QuorVella {

class EnergyOfferPopup;
class SaveSystem;
class SavedData;

// The three daily energy offers: a free claim, one for a rewarded video and one for 3 gems, each
// granting a fixed amount of centre energy a limited number of times per UTC day, as the remote
// record "EnergyOffersConfig" sets. The claims left are kept in the player document and reset when
// a map scene is created on a new UTC date (the stored date is the UTC day count since 1970, so
// the same day of the year one year later is another day). Without a whole, enabled record no
// offer is set up and nothing can be claimed.
class EnergyOffers final : public Engine::Behaviour {
    ENGINE_COMPONENT("EnergyOffers")

public:
    static constexpr const char* ConfigKey = "EnergyOffersConfig";
    static constexpr const char* DateKey = "EnergyOfferDate";
    static constexpr const char* FreeUsageKey = "EnergyOfferFreeUsage";
    static constexpr const char* AdsUsageKey = "EnergyOfferAdsUsage";
    static constexpr const char* GemUsageKey = "EnergyOfferGemUsage";

    void Reflect(Engine::Fields& fields) override;
    // Reads the record; a missing or disabled one leaves the offers empty.
    void Awake() override;
    // Sets up the popup, checks the date and shows the offers' states.
    void Start() override;

    void UseFreeButton();
    void UseAdsButton();
    void UseGemButton();
    // Grants that much centre energy and flies its icons from the claimed offer.
    void LoadEnergy(int32_t amount, const std::string& claimType);
    void SetUI();
    void SetFreeUI(int32_t amount, int32_t rewardAmount);
    void SetAdsUI(int32_t usageAmount, int32_t rewardAmount);
    void SetGemUI(int32_t amount, int32_t rewardAmount);

    // True when the record gives all three offers.
    bool HasOffers() const;
    // Claims left today of one offer (0 without offers).
    int32_t Usage(EnergyOfferType type) const;
    // The UTC date as the offers store it: whole days since 1970-01-01.
    static int32_t TodayNumber();
    // The claims left in a player document without writing defaults: none where a value is absent.
    static std::optional<int32_t> StoredUsage(const SavedData& document, EnergyOfferType type);

    Engine::Ref<EnergyOfferPopup>   energyOfferPopup;
    Engine::Ref<Engine::GameObject> mainAlertIcon;

private:
    static const char* UsageKey(EnergyOfferType type);
    SavedData*         Document() const;
    void               CheckDate();
    void               SetUsage(EnergyOfferType type, int32_t value);

    Engine::Dictionary<EnergyOfferType, EnergyOfferData> _energyOfferConfigs;
    std::shared_ptr<SaveSystem>                          _saveSystem;
};

}  // namespace QuorVella
