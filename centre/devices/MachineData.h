#pragma once

#include "centre/interaction_systems/ResourceData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuorVella {

// One level of a device, as its type's configuration gives it.
struct MachineLevelData {
    std::string               deviceName;  // shown in the new-device banner and the spend popup
    int32_t                   maxLevel = 0;
    ResourceData              output;           // output.id: the token an arcade machine drops
    int32_t                   processTime = 0;  // seconds of a play or a serve
    int32_t                   outputAmount = 0;
    int32_t                   starAmount = 0;       // stars for the centre level on reaching it
    int32_t                   gamerCoinAmount = 0;  // gamer-road tokens on reaching it
    float                     requiredEnergyAmount = 0;
    int32_t                   durability = 0;  // base durability of an arcade machine
    std::vector<ResourceData> upgradeCosts;
    std::vector<ResourceData> repairCosts;  // element 0: an arcade machine's repair cost
};

// A device type's configuration, parsed from its ledger definition's Config text. Absent members
// keep their defaults.
struct MachineData {
    bool                                       startWithFullOutput = false;
    int32_t                                    playerCount = 0;
    int32_t                                    maxLevel = 0;
    std::vector<std::vector<MachineLevelData>> levelData;  // entry level - 1; first element used

    // Throws ArgumentException naming `owner` for a text that is not a JSON object of this shape.
    static MachineData Parse(std::string_view config, std::string_view owner);
};

}  // namespace QuorVella
