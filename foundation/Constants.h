#pragma once

namespace QuorVella {

// Names the game shares between its parts: device-preference keys, event names and tutorial ids
// that more than one component reads or raises.
struct Constants {
    static constexpr const char* DailyTaskDay = "DailyTaskDay";
    static constexpr const char* DailyTaskCategoryIndex = "DailyTaskCategoryIndex";
    static constexpr const char* DailyTaskUpdateProgression = "DailyTaskUpdateProgression";
    static constexpr const char* DailyTaskProgressCompleted = "DailyTaskProgressCompleted";
    static constexpr const char* DailyTaskTutorial = "DailyTaskTutorial";
};

}  // namespace QuorVella
