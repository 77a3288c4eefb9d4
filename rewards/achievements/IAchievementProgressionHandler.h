#pragma once

#include "rewards/achievements/AchievementProgressionType.h"

#include <cstdint>

namespace Interfaces {

// A receiver of the progress reports that the achievement bridge fans out, unchanged and at once.
class IAchievementProgressionHandler {
public:
    virtual ~IAchievementProgressionHandler() = default;
    virtual void UpdateProgression(AchievementProgressionType achievementProgressionType, int64_t amount) = 0;
};

}  // namespace Interfaces
