#pragma once

#include "rewards/achievements/AchievementProgressionType.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Managers {

// What the achievement bridge and the gamer road did since the run began, for the run's report:
// the bridge records as it happens, and a run starts from zero.
class AchievementReport {
public:
    static void RecordProgression(AchievementProgressionType type, int64_t amount);
    static void RecordBanner(const std::string& id);
    // The amounts reported of the kind, summed; none when it was never reported.
    static bool                            WasReported(AchievementProgressionType type);
    static int64_t                         Reported(AchievementProgressionType type);
    static const std::vector<std::string>& Banners();
    static void                            Reset();

    // "achievement_reports" (kind name -> amount reported, kinds never reported left out),
    // "achievement_banners" (ids in the order they showed), "gamer_road_level" and
    // "gamer_road_stars" (the saved level and star total, 0 before anything was saved).
    static nlohmann::json Fields();
};

}  // namespace Managers
