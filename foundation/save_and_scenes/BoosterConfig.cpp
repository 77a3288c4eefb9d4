/*
 * Matches a condition's text against one name, ignoring letter case: "daycount" gives DayCount,
 * while a misspelt "DayCuont" falls through to Zone.
 */
#include "foundation/save_and_scenes/BoosterConfig.h"

namespace QuorVella {

BoosterConfig::BoosterConditionType BoosterConfig::BoosterCondition::ConditionType() const {
    if (RCDataDetail::EqualsIgnoringCase(ConditionTypeString, "DayCount")) {
        return BoosterConditionType::DayCount;
    }
    return BoosterConditionType::Zone;
}

}  // namespace QuorVella
