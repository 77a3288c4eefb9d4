#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

namespace QuorVella {

// The record of "AdsConfig": when interstitial advertisements are shown.
struct AdsConfig {
    struct InterstitialConfig {
        bool  showOnDay = false;          // "onDay": after the end-of-day popup's no-thanks button
        bool  showONight = false;         // "onNight": when the player uses the night switch
        bool  isAuto = false;             // "autoByInterval": the interval countdown shows them by itself
        bool  checkAfterRW = false;       // "checkAfterRW": a rewarded ad postpones the next one
        float minIntervalAfterRW = 0.0f;  // "minIntervalAfterRW", seconds
        float interval = 0.0f;            // "interval", seconds between interstitials
        float firstInterval = 0.0f;       // "firstInterval", seconds until the first one on a device
        float minInterval = 0.0f;         // "minInterval"

        void Reflect(RCDataReader& json) {
            json("onDay", showOnDay);
            json("onNight", showONight);
            json("autoByInterval", isAuto);
            json("checkAfterRW", checkAfterRW);
            json("minIntervalAfterRW", minIntervalAfterRW);
            json("interval", interval);
            json("firstInterval", firstInterval);
            json("minInterval", minInterval);
        }
    };

    InterstitialConfig interstitialConfig;  // "interstitial"

    void Reflect(RCDataReader& json) { json("interstitial", interstitialConfig); }
};

}  // namespace QuorVella
