#pragma once

#include <cstdint>

namespace Quorvella::InteractionSystems {

// What a ground area takes from the player.
enum class ResourceType : int32_t {
    Money = 0,      // the current map's cash
    Gem = 1,        // gems
    Ads = 2,        // advertisement points (a rewarded video pays the step)
    GemAndAds = 3,  // the player chooses gems or a video in the spend-area popup
};

}  // namespace Quorvella::InteractionSystems
