#pragma once

#include <cstdint>
#include <string>

namespace TembuPavro::Core {

// How a follower answers its trigger entity reaching level T.
enum class AutoTriggerType : int32_t {
    MatchLevelToMax = 0,    // raised to T, capped at its own maximum
    MatchInitialLevel = 1,  // raised from 0 to 1
};

// A level-follow rule. Kept in memory only: the scene's components register theirs again at every
// scene start, so nothing of it is saved or sent.
struct EntityAutoTriggerData {
    std::string     TriggerEntityId;  // the entity whose level is followed
    std::string     EntityId;         // the follower
    AutoTriggerType TriggerType = AutoTriggerType::MatchLevelToMax;
};

}  // namespace TembuPavro::Core
