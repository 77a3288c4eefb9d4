#pragma once

#include <cstdint>
#include <string_view>

namespace QuorVella {

// A zone type's configuration, parsed from its ledger definition's Config text. Absent members
// keep their defaults.
struct ZoneOpenerData {
    bool    startWithFullOutput = false;
    int32_t playerCount = 0;
    int32_t maxLevel = 0;
    int32_t gamerCoinAmount = 0;  // gamer-road tokens given at the opening
    int32_t starAmount = 0;       // stars for the centre level given at the opening

    // Throws ArgumentException naming `owner` for a text that is not a JSON object of this shape.
    static ZoneOpenerData Parse(std::string_view config, std::string_view owner);
};

}  // namespace QuorVella
