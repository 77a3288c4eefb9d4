#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Helpers {

// One level of a helper robot in its ledger type's configuration.
struct HelperLevelData {
    std::string helperName;    // "id"
    int32_t     capacity = 0;  // "capacity": stack places at that level
    int32_t     speed = 0;     // "speed": walking speed at that level, units per second
};

// A helper robot's configuration, the JSON text of its ledger type's Config; only the levels are
// used by the game.
struct HelperData {
    bool                         startWithFullOutput = false;  // "start_with_full_output"
    int32_t                      maxLevel = 0;                 // "max_level"
    std::vector<HelperLevelData> levelData;                    // "levels"

    // An empty text is a robot without levels. Text that is not a JSON object, a member of the
    // wrong kind, or a speed or capacity that is not a whole number throws ArgumentException naming
    // the entity.
    static HelperData Parse(std::string_view config, std::string_view entityId);
};

}  // namespace Helpers
