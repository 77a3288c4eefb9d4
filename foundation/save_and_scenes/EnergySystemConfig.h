#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"

#include <cstdint>
#include <vector>

namespace QuorVella {

// One level of the energy cell producer.
struct CellProducerLevelData {
    int32_t MaxCount = 0;       // "maxCount": cells held at most
    int32_t RefillTimeSec = 0;  // "refillTimeSec": seconds per batch
    int32_t RefillAmount = 0;   // "refillAmount": cells per batch

    void Reflect(RCDataReader& json) {
        json("maxCount", MaxCount);
        json("refillTimeSec", RefillTimeSec);
        json("refillAmount", RefillAmount);
    }
};

// The record of "EnergySystemConfig": how the centre's machines burn energy and how cells refill it.
struct EnergySystemConfig {
    int32_t            EnergyUsageTime = 0;  // "energyUsageTime": consumption tick, seconds
    std::vector<float> EnergyUsagePerSec;    // "energyUsagePerSec": per device level (level - 1)
    int32_t            EnergyOfBattery = 0;  // "energyOfBattery": energy per loaded cell
    std::vector<CellProducerLevelData> CellProducerLevelDatas;  // "cellProducerLevelData": per producer level
    float PercentageAmountOfBooster = 0.0f;  // "percentageAmountOfBooster": share of the maximum per booster

    void Reflect(RCDataReader& json) {
        json("energyUsageTime", EnergyUsageTime);
        json("energyUsagePerSec", EnergyUsagePerSec);
        json("energyOfBattery", EnergyOfBattery);
        json("cellProducerLevelData", CellProducerLevelDatas);
        json("percentageAmountOfBooster", PercentageAmountOfBooster);
    }
};

}  // namespace QuorVella
