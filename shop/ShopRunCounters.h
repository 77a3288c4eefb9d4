#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// What the HUD arrow, the gift and the rating prompt did since the run began, for the run's
// report. A run starts from zero (the report's run start and the tests' process reset set them
// back).
struct ShopRunCounters {
    std::vector<std::string> navigationTargets;  // the names of the targets the arrow showed, in order
    int64_t                  giftGiven = 0;      // the cash the gift popup granted
    bool                     reviewPromptShown = false;

    static ShopRunCounters& Current() {
        static ShopRunCounters counters;
        return counters;
    }
    static void Reset() { Current() = ShopRunCounters(); }
};

}  // namespace QuorVella
