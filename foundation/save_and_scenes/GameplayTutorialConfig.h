#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuorVella {

// The two phases of a centre's day; the day-night cycle keeps its current state in this type.
enum class DayNightEnum : int32_t { DayTime = 0, NightTime = 1 };

constexpr std::array<RCEnumName<DayNightEnum>, 2> RCEnumNames(DayNightEnum) {
    return {{{DayNightEnum::DayTime, "DayTime"}, {DayNightEnum::NightTime, "NightTime"}}};
}

// The record of "GameplayTutorials": every gameplay tutorial, the order of "config" being the
// priority order (earlier is more urgent).
struct GameplayTutorialConfig {
    // Kinds: 1 always, 2 a tutorial completed, 3 a ledger entity's level, 4 cash, 5 no tutorial
    // active, 6 the day phase named by "id", 7 zones opened on the map, 8 cash for an energy device.
    struct TutorialCondition {
        int32_t                     type = 0;      // "type"
        std::string                 id;            // "id": the kind's argument
        int32_t                     count = 0;     // "count": the kind's threshold
        std::optional<DayNightEnum> dayNightTime;  // "dayNightTime": accepted, not consulted

        void Reflect(RCDataReader& json) {
            json("type", type);
            json("id", id);
            json("count", count);
            json("dayNightTime", dayNightTime);
        }
    };

    struct TutorialData {
        std::vector<TutorialCondition> conditions;  // "conditions": all hold for the tutorial to show
        std::string targetEntityId;  // "targetEntityId": the device whose pay area it points at

        void Reflect(RCDataReader& json) {
            json("conditions", conditions);
            json("targetEntityId", targetEntityId);
        }
    };

    Engine::Dictionary<std::string, TutorialData> config;  // "config": tutorial id to tutorial

    void Reflect(RCDataReader& json) { json("config", config); }
};

}  // namespace QuorVella
