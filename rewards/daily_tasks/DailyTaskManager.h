#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/Achievement.h"
#include "rewards/achievements/IAchievementProgressionHandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace MetaKit {
class AchievementsSystem;
}  // namespace MetaKit

namespace Quorvella::DailyTaskSystem {

class DailyTaskPopUp;
class DailyTaskTimer;

// A progress report as the task rows hear it on "DailyTaskUpdateProgression".
using ProgressionReport = std::pair<AchievementProgressionType, int64_t>;

// Today's five daily tasks. The kit's repeat achievement of category "DailyTask" is the gift box;
// its sub-achievements "daily_task_..." are the tasks, sorted by "CategoryId" into five pools in
// the kit's order. Each new UTC day the manager picks the next entry of every pool by a rotating
// counter kept in device preferences ("DailyTaskCategoryIndex"); a start on the same day picks the
// same five again. An index past the end of a shorter pool wraps within that pool, so every pool
// that holds a task gives one.
//
// While enabled it is a handler of the achievement bridge and re-raises every report on the bus
// as "DailyTaskUpdateProgression" for the rows of the popup, which it builds once it has picked.
// The popup's HUD button (dailyTaskButton) gates counting: the rows count only while it is shown.
class DailyTaskManager final : public Engine::Behaviour, public Interfaces::IAchievementProgressionHandler {
    ENGINE_COMPONENT("DailyTaskManager")

public:
    static constexpr const char* DailyTaskIdPrefix = "daily_task_";
    static constexpr const char* DailyTaskCategory = "DailyTask";
    static constexpr const char* CategoryIdKey = "CategoryId";
    static constexpr int         PoolCount = 5;

    DailyTaskManager();
    ~DailyTaskManager() override;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void UpdateProgression(AchievementProgressionType achievementProgressionType, int64_t amount) override;

    // The five active tasks in category order 1 to 5; an unset one is a task without an id.
    std::vector<MetaKit::SubAchievement> GetAllActiveTaskLists() const;
    // The gift box as the kit listed it at the last initialisation, or none.
    const std::optional<MetaKit::Achievement>& GetGiftBoxAchievement() const { return _giftBoxAchievement; }
    Engine::GameObject*                        DailyTaskButton() const;

    // Refreshes the kit, fills the pools and picks today's tasks; failures are logged.
    Engine::Task<void> InitializeTasks(bool loadPreviousActiveTask);
    // "CategoryId" as a whole number; 0, logged, when it is missing or no whole number.
    static int32_t GetTaskCategoryId(const MetaKit::SubAchievement& task);
    // The pool of the task's category, or none for a category outside 1 to 5.
    std::vector<MetaKit::SubAchievement>* GetTaskPool(const MetaKit::SubAchievement& task);
    void                                  AddTasksToPools(const MetaKit::SubAchievement& task);
    // A new day's pick: entry (counter mod the size of pool 1) of each pool, wrapping in shorter
    // pools; the counter becomes that entry + 1.
    void SetActiveDailyTasks();
    // The same day's pick again: entry (counter - 1) of each pool, wrapping; a new pick at counter 0.
    void SetPreviousActiveTasks();

    const std::vector<MetaKit::SubAchievement>& Pool(int category) const;
    DailyTaskTimer*                             Timer() const { return _taskTimer.get(); }
    bool                                        HasStarted() const { return _started; }

    int32_t                         activatableAmountOfTask = 5;  // not read
    Engine::Ref<Engine::GameObject> dailyTaskButton;
    Engine::Ref<DailyTaskPopUp>     _taskPopup;
    Engine::Ref<Engine::TextLabel>  timerText;

private:
    Engine::Task<void> StartSequence();
    void               PickEntry(int32_t index);
    void               ClearPick();

    std::array<std::optional<MetaKit::SubAchievement>, PoolCount> _categoryActiveTasks;
    std::array<std::vector<MetaKit::SubAchievement>, PoolCount>   _categoryAllTasks;
    std::optional<MetaKit::Achievement>                           _giftBoxAchievement;
    std::unique_ptr<DailyTaskTimer>                               _taskTimer;
    MetaKit::CachedSystem<MetaKit::AchievementsSystem>            _achievementsSystem;
    bool                                                          _registered = false;
    bool                                                          _started = false;
};

}  // namespace Quorvella::DailyTaskSystem
