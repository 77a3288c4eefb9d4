#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <cstdint>
#include <string>

namespace QuorVella {

// The record of "IAPOffersConfig": the timed offers that start when a ledger entity is upgraded to
// a given level.
struct IAPOffersConfig {
    struct OfferData {
        // The trigger of an offer.
        struct TimeData {
            std::string entityId;         // "entityId": a device or zone of the ledger
            std::string interactionType;  // "interactionType"
            int32_t     level = 0;        // "level": the entity's level right after the upgrade

            void Reflect(RCDataReader& json) {
                json("entityId", entityId);
                json("interactionType", interactionType);
                json("level", level);
            }
        };

        std::string storeItemId;               // "storeItemId": the economy store item on offer
        double      offerDurationHours = 0.0;  // "offerDurationHours", fractions allowed
        std::string buttonIconId;              // "buttonIconId": icon of the HUD button in the shop icons
        TimeData    when;                      // "when"

        void Reflect(RCDataReader& json) {
            json("storeItemId", storeItemId);
            json("offerDurationHours", offerDurationHours);
            json("buttonIconId", buttonIconId);
            json("when", when);
        }
    };

    Engine::Dictionary<std::string, OfferData> config;  // "config": offer id to offer, in document order

    void Reflect(RCDataReader& json) { json("config", config); }
};

}  // namespace QuorVella
