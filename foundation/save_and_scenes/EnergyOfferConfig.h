#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <array>
#include <cstdint>

namespace QuorVella {

// The three daily energy offers: free, for a rewarded video, for gems.
enum class EnergyOfferType : int32_t { Free = 0, Rv = 1, Gem = 2 };

constexpr std::array<RCEnumName<EnergyOfferType>, 3> RCEnumNames(EnergyOfferType) {
    return {{{EnergyOfferType::Free, "Free"}, {EnergyOfferType::Rv, "Rv"}, {EnergyOfferType::Gem, "Gem"}}};
}

struct EnergyOfferData {
    int32_t offerEnergyAmount = 0;  // "offerEnergyAmount": energy granted per claim
    int32_t claimLimit = 0;         // "claimLimit": claims per UTC day

    void Reflect(RCDataReader& json) {
        json("offerEnergyAmount", offerEnergyAmount);
        json("claimLimit", claimLimit);
    }
};

// The record of "EnergyOffersConfig".
struct EnergyOfferConfig {
    Engine::Dictionary<EnergyOfferType, EnergyOfferData> Config;  // "config", keyed by name (or number)

    void Reflect(RCDataReader& json) { json("config", Config); }
};

}  // namespace QuorVella
