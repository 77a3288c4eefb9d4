/*
 * Sorts the kit's daily tasks into category pools, picks one entry from each and passes gameplay
 * reports on to the task rows. Start runs one sequence: the timer says whether the day is new,
 * InitializeTasks refreshes the kit and picks, the popup is built from that pick, and the timer
 * starts last. The popup must come after the pick, because it reads the active tasks and the gift
 * box once when it initialises. The counter in PlayerPrefs links one run to the next: it holds the
 * last picked index plus one, so 0 means that nothing was picked yet.
 */
#include "rewards/daily_tasks/DailyTaskManager.h"

#include "foundation/Constants.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/daily_tasks/DailyTaskPopUp.h"
#include "rewards/daily_tasks/DailyTaskTimer.h"

#include <charconv>
#include <exception>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace Quorvella::DailyTaskSystem {

ENGINE_REGISTER_COMPONENT(DailyTaskManager);

using QuorVella::Constants;

namespace {

// Accepts the text only if the number uses all of it: "3" gives 3, while "3a" stops before the "a"
// and gives none. Empty text, leading spaces, a plus sign and values beyond int32_t give none as
// well.
std::optional<int32_t> WholeNumber(const std::string& text) {
    int32_t                      value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The entry of a pool for a rotation index: the index itself, wrapped within a shorter pool.
const MetaKit::SubAchievement* EntryOf(const std::vector<MetaKit::SubAchievement>& pool, int64_t index) {
    // With three entries, index 4 gives entry 1. A negative index is refused first, since its
    // remainder would be negative too and the cast would turn it into a huge position. The
    // returned pointer leads into the pool, so it holds only until that pool changes; PickEntry
    // copies the task at once.
    if (pool.empty() || index < 0) {
        return nullptr;
    }
    return &pool[static_cast<size_t>(index % static_cast<int64_t>(pool.size()))];
}

}  // namespace

DailyTaskManager::DailyTaskManager() = default;
// Defined here, where DailyTaskTimer is a complete type; the header only declares it, and the
// unique_ptr cannot destroy an incomplete type.
DailyTaskManager::~DailyTaskManager() = default;

void DailyTaskManager::Reflect(Engine::Fields& fields) {
    fields.Field("activatableAmountOfTask", activatableAmountOfTask);
    fields.Field("dailyTaskButton", dailyTaskButton);
    fields.Field("_taskPopup", _taskPopup);
    fields.Field("timerText", timerText);
}

void DailyTaskManager::OnEnable() {
    // The bridge has to exist by the time this component is enabled, as the lookup is not repeated
    // until the next enable.
    Managers::AchievementManager* const bridge = Managers::AchievementManager::Instance();
    if (bridge == nullptr) {
        Engine::Debug::LogError(
            "DailyTaskManager found no AchievementManager: place the bridge before the daily tasks in the "
            "scene, or no gameplay progress reaches the tasks.");
        return;
    }
    bridge->AddHandler(*this, LifetimeToken());
    // Tells OnDisable that there is a handler to take back; after an enable that found no bridge
    // it stays false and nothing is removed.
    _registered = true;
}

void DailyTaskManager::OnDisable() {
    if (_registered) {
        if (Managers::AchievementManager* const bridge = Managers::AchievementManager::Instance()) {
            bridge->RemoveHandler(*this);
        }
        _registered = false;
    }
    if (_taskTimer != nullptr) {
        _taskTimer->OnDestroy();
    }
}

void DailyTaskManager::Start() {
    // The sequence runs once per component, so a second call can neither turn the rotation again
    // nor replace the timer.
    if (_started) {
        return;
    }
    _started = true;
    StartSequence().Forget();
}

// InitializeTasks logs its own failures, so the sequence goes on after one: the popup then finds
// no gift box, logs that and stays unbuilt, while the timer still starts. A cancellation is
// rethrown instead and ends the sequence before the popup or the timer's start.
Engine::Task<void> DailyTaskManager::StartSequence() {
    _taskTimer = std::make_unique<DailyTaskTimer>(timerText);
    const bool newDay = _taskTimer->IsNewDay();
    co_await Engine::Owned(this, InitializeTasks(!newDay));
    if (DailyTaskPopUp* const popup = _taskPopup.Get()) {
        popup->Initialize();
    } else {
        Engine::Debug::LogError(
            "DailyTaskManager has no _taskPopup set in the scene: the tasks are not shown.");
    }
    _taskTimer->StartTimer();
}

void DailyTaskManager::UpdateProgression(AchievementProgressionType achievementProgressionType,
                                         int64_t                    amount) {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        // Listeners have to cast the payload to exactly ProgressionReport, as std::any does not
        // convert between types. Without a bus the report is dropped.
        bus->TriggerEvent(Constants::DailyTaskUpdateProgression,
                          std::any(ProgressionReport(achievementProgressionType, amount)));
    }
}

std::vector<MetaKit::SubAchievement> DailyTaskManager::GetAllActiveTaskLists() const {
    std::vector<MetaKit::SubAchievement> tasks;
    tasks.reserve(PoolCount);
    for (const std::optional<MetaKit::SubAchievement>& task : _categoryActiveTasks) {
        // The placeholder keeps positions aligned, so element 0 is category 1 even when another
        // category has no task. The popup recognises a placeholder by its empty Id and makes no
        // row for it.
        tasks.push_back(task.value_or(MetaKit::SubAchievement{}));
    }
    return tasks;
}

Engine::GameObject* DailyTaskManager::DailyTaskButton() const {
    return dailyTaskButton.Get();
}

const std::vector<MetaKit::SubAchievement>& DailyTaskManager::Pool(int category) const {
    // Categories count from 1 and the array from 0. A wrong number throws here, whereas
    // GetTaskPool answers it with null because its number comes from task data.
    if (category < 1 || category > PoolCount) {
        throw Engine::ArgumentOutOfRangeException(
            fmt::format("DailyTaskManager has pools 1 to {}, not {}.", PoolCount, category));
    }
    return _categoryAllTasks[static_cast<size_t>(category - 1)];
}

Engine::Task<void> DailyTaskManager::InitializeTasks(bool loadPreviousActiveTask) {
    try {
        const std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementsSystem.Get();
        if (achievements == nullptr) {
            throw Engine::InvalidOperationException(
                "the kit's AchievementsSystem is not among the start-up systems");
        }
        // The refresh comes before the query and before any pool is cleared. If it throws, or the
        // kit lists no achievement, the pools, the pick and the stored counter all stay as they
        // were.
        co_await Engine::Owned(this, achievements->RefreshAsync());
        const std::vector<MetaKit::Achievement> available =
            achievements->GetAvailableRepeatAchievements(DailyTaskCategory);
        if (available.empty()) {
            Engine::Debug::LogError("Achievement data is empty!");
            co_return;
        }
        // Emptied before refilling, since AddTasksToPools only appends and a second initialisation
        // would otherwise hold each task twice.
        for (std::vector<MetaKit::SubAchievement>& pool : _categoryAllTasks) {
            pool.clear();
        }
        // The category is meant to hold one achievement; with several the last one wins.
        for (const MetaKit::Achievement& achievement : available) {
            _giftBoxAchievement = achievement;
        }
        // The order of this loop becomes the order inside each pool, and the rotation index counts
        // along it. A different order would make the same stored counter pick other tasks.
        for (const auto& [id, task] : _giftBoxAchievement->SubAchievements) {
            if (id.starts_with(DailyTaskIdPrefix)) {
                AddTasksToPools(task);
            }
        }
        if (loadPreviousActiveTask) {
            SetPreviousActiveTasks();
        } else {
            SetActiveDailyTasks();
        }
    } catch (const Engine::TaskCanceledException&) {
        // Passed on so that StartSequence stops too; the handler below would log it as an error
        // and let the sequence continue.
        throw;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("Exception occurred: {}", error.what()));
    }
}

int32_t DailyTaskManager::GetTaskCategoryId(const MetaKit::SubAchievement& task) {
    std::string text;
    if (!task.AdditionalProperties.TryGetValue(CategoryIdKey, text)) {
        Engine::Debug::LogError("Additional properties does not have 'CategoryId' key.");
        return 0;
    }
    const std::optional<int32_t> category = WholeNumber(text);
    if (!category) {
        // One task's bad data leaves that task out instead of every task of the day.
        Engine::Debug::LogError(
            fmt::format("The task {} gives 'CategoryId' '{}', which is no whole number.", task.Id, text));
        return 0;
    }
    return *category;
}

std::vector<MetaKit::SubAchievement>* DailyTaskManager::GetTaskPool(const MetaKit::SubAchievement& task) {
    const int32_t category = GetTaskCategoryId(task);
    // The 0 that GetTaskCategoryId returns for bad data falls outside the range too, so such a
    // task ends up without a pool and AddTasksToPools leaves it out.
    if (category < 1 || category > PoolCount) {
        return nullptr;
    }
    return &_categoryAllTasks[static_cast<size_t>(category - 1)];
}

void DailyTaskManager::AddTasksToPools(const MetaKit::SubAchievement& task) {
    std::vector<MetaKit::SubAchievement>* const pool = GetTaskPool(task);
    if (pool == nullptr) {
        Engine::Debug::LogError(fmt::format("Could not determine the correct pool for task ID: {}", task.Id));
        return;
    }
    pool->push_back(task);
}

void DailyTaskManager::ClearPick() {
    for (std::optional<MetaKit::SubAchievement>& task : _categoryActiveTasks) {
        task.reset();
    }
}

void DailyTaskManager::PickEntry(int32_t index) {
    // Cleared first, so that a category whose pool is empty now shows no task instead of keeping
    // an earlier pick.
    ClearPick();
    for (int category = 0; category < PoolCount; ++category) {
        const MetaKit::SubAchievement* const entry =
            EntryOf(_categoryAllTasks[static_cast<size_t>(category)], index);
        if (entry == nullptr) {
            Engine::Debug::LogError(fmt::format(
                "The daily task pool {} is empty: that category has no task today.", category + 1));
            continue;
        }
        _categoryActiveTasks[static_cast<size_t>(category)] = *entry;
    }
}

// With four entries in the first pool and a stored counter of 4, the index is 4 % 4 = 0 and 1 is
// stored; the next new day picks index 1 and stores 2. At index 3 a pool of three entries wraps to
// its entry 0. A negative stored counter is treated as 0.
void DailyTaskManager::SetActiveDailyTasks() {
    const int32_t counter = std::max(0, Engine::PlayerPrefs::GetInt(Constants::DailyTaskCategoryIndex, 0));
    const std::vector<MetaKit::SubAchievement>& first = _categoryAllTasks[0];
    // The first pool sets the rotation; without it the counter itself turns every pool.
    const int32_t index = first.empty() ? counter : counter % static_cast<int32_t>(first.size());
    PickEntry(index);
    // Storing index + 1 keeps the value above 0 after a pick, which is how SetPreviousActiveTasks
    // tells a repeat from a first pick.
    Engine::PlayerPrefs::SetInt(Constants::DailyTaskCategoryIndex, index + 1);
}

// Undoes the + 1 of the last pick: a stored 4 picks index 3 again. The counter is not written on
// this path, so further starts on the same day keep giving the same index.
void DailyTaskManager::SetPreviousActiveTasks() {
    const int32_t counter = Engine::PlayerPrefs::GetInt(Constants::DailyTaskCategoryIndex, 0);
    if (counter <= 0) {
        SetActiveDailyTasks();
        return;
    }
    PickEntry(counter - 1);
}

}  // namespace Quorvella::DailyTaskSystem
