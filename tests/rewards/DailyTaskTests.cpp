// The daily tasks: the day check and the rotating pick over the five pools, the rows' counting
// rules, the popup's gift box and its opening animation, and the countdown to the next UTC day.
#include "foundation/Constants.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/DayNightCycle.h"
#include "rewards/daily_tasks/DailyTaskItem.h"
#include "rewards/daily_tasks/DailyTaskManager.h"
#include "rewards/daily_tasks/DailyTaskPopUp.h"
#include "rewards/daily_tasks/DailyTaskTimer.h"
#include "tests/rewards/RewardsFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::Constants;
using Quorvella::DailyTaskSystem::DailyTaskItem;
using Quorvella::DailyTaskSystem::DailyTaskManager;
using Quorvella::DailyTaskSystem::DailyTaskPopUp;
using Quorvella::DailyTaskSystem::DailyTaskTimer;
using Type = AchievementProgressionType;

// Ten in the morning leaves exactly 14 hours to the next UTC midnight, which the day-check offsets
// below depend on.
constexpr int64_t kJan15 = 1768471200000;  // 2026-01-15T10:00:00Z

// The order of props matters: a row takes its kind from the first property, so callers put the
// progression type first unless they mean otherwise.
MetaKit::SubAchievement Task(const std::string&                                      id,
                             const std::vector<std::pair<std::string, std::string>>& props, int64_t max = 1) {
    MetaKit::SubAchievement task;
    task.Id = id;
    task.Name = id;
    task.MaxCount = max;
    for (const auto& [key, value] : props) {
        task.AdditionalProperties.Add(key, value);
    }
    return task;
}

// The ids come in category order, one per category. A category with nothing to pick shows as an
// empty string, so positions still line up.
std::vector<std::string> ActiveIds(const DailyTaskManager& manager) {
    std::vector<std::string> ids;
    for (const MetaKit::SubAchievement& task : manager.GetAllActiveTaskLists()) {
        ids.push_back(task.Id);
    }
    return ids;
}

// --- The day and the pick --------------------------------------------------------------------

class DailyTaskPickTest : public TestSupport::EngineFixture {
protected:
    // A manager with pools of the given sizes, tasks named "c<category>_<entry>"; it never starts.
    DailyTaskManager* Manager(const std::vector<int>& sizes) {
        DailyTaskManager* const manager =
            Engine::GameObject::Create("DailyTasks")->AddComponent<DailyTaskManager>();
        for (size_t category = 0; category < sizes.size(); ++category) {
            // Category ids start at 1 while the vector index starts at 0, hence the + 1 in both
            // the name and the property. Entries stay zero-based: c3_1 is the second task of
            // category 3.
            for (int entry = 0; entry < sizes[category]; ++entry) {
                manager->AddTasksToPools(Task(
                    fmt::format("c{}_{}", category + 1, entry),
                    {{"AchievementProgressionType", "1"}, {"CategoryId", std::to_string(category + 1)}}));
            }
        }
        return manager;
    }
};

TEST_F(DailyTaskPickTest, TheRotationPicksOneEntryOfEveryPoolAndWrapsWithinShorterPools) {
    struct Case {
        const char*              name;
        std::vector<int>         sizes;
        // The counter is one ahead of the entry last picked, and 0 means that nothing has been
        // picked yet.
        int32_t                  counter;  // "DailyTaskCategoryIndex" before the pick
        bool                     sameDay;
        std::vector<std::string> picked;
        int32_t                  counterAfter;
    };
    const std::vector<int> four = {4, 4, 4, 4, 4};
    // A new day picks the entry at the counter and stores that entry plus one: 3 picks entry 3 and
    // leaves 4, then 4 wraps to entry 0 and leaves 1. The same day picks the counter minus one and
    // leaves it unchanged, except that 0 acts as a first pick. A shorter pool wraps the entry by
    // its own size: entry 3 becomes 1 in a pool of two and 0 in a pool of three. With sizes 2, 6,
    // 2, 2, 2 the longer pool does not extend the cycle.
    const Case             cases[] = {
                    {"first start", four, 0, false, {"c1_0", "c2_0", "c3_0", "c4_0", "c5_0"}, 1},
                    {"the same day", four, 3, true, {"c1_2", "c2_2", "c3_2", "c4_2", "c5_2"}, 3},
                    {"the same day, never picked", four, 0, true, {"c1_0", "c2_0", "c3_0", "c4_0", "c5_0"}, 1},
                    {"a new day at 3 of 4", four, 3, false, {"c1_3", "c2_3", "c3_3", "c4_3", "c5_3"}, 4},
                    {"the next new day", four, 4, false, {"c1_0", "c2_0", "c3_0", "c4_0", "c5_0"}, 1},
                    {"a longer pool's extra entries",
                     {2, 6, 2, 2, 2},
                     3,
                     false,
                     {"c1_1", "c2_1", "c3_1", "c4_1", "c5_1"},
                     2},
                    {"a shorter pool wraps", {4, 4, 2, 3, 4}, 3, false, {"c1_3", "c2_3", "c3_1", "c4_0", "c5_3"}, 4},
                    {"a reload after a pool shrank",
                     {4, 4, 2, 4, 4},
                     4,
                     true,
                     {"c1_3", "c2_3", "c3_1", "c4_3", "c5_3"},
                     4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rotation state lives in the player preferences, not in the manager, so it has to be
        // stored before either pick reads it.
        Engine::PlayerPrefs::SetInt(Constants::DailyTaskCategoryIndex, c.counter);
        DailyTaskManager* const manager = Manager(c.sizes);
        if (c.sameDay) {
            // Restoring must not advance the rotation, or reopening the game on one day would
            // change the tasks. Only the other branch moves on to a new entry.
            manager->SetPreviousActiveTasks();
        } else {
            manager->SetActiveDailyTasks();
        }
        EXPECT_EQ(ActiveIds(*manager), c.picked);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(Constants::DailyTaskCategoryIndex, -1), c.counterAfter);
        Engine::Destroy(manager->gameObject());
    }
}

TEST_F(DailyTaskPickTest, AnEmptyPoolLeavesOnlyItsCategoryWithoutATask) {
    Engine::LogCapture      log;
    DailyTaskManager* const manager = Manager({3, 0, 3, 3, 3});
    manager->SetActiveDailyTasks();
    // The empty pool still occupies its place with a blank task. Categories 3 to 5 therefore keep
    // their positions, and the other four picks are unaffected.
    EXPECT_EQ(ActiveIds(*manager), (std::vector<std::string>{"c1_0", "", "c3_0", "c4_0", "c5_0"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The daily task pool 2 is empty"));
}

TEST_F(DailyTaskPickTest, ATaskWithoutAUsableCategoryIsLoggedAndLeftOutOfEveryPool) {
    struct Case {
        const char*                                      name;
        std::vector<std::pair<std::string, std::string>> props;
        std::vector<std::string>                         errors;
    };
    // A missing or unreadable CategoryId logs two errors, its own cause and then the failed
    // placement. A readable number outside the range logs only the second. The text 2x is refused
    // as a whole and not read as 2.
    const Case cases[] = {
        {"no CategoryId",
         {{"AchievementProgressionType", "1"}},
         {"Additional properties does not have 'CategoryId' key.",
          "Could not determine the correct pool for task ID: bad"}},
        {"a category outside 1 to 5",
         {{"AchievementProgressionType", "1"}, {"CategoryId", "9"}},
         {"Could not determine the correct pool for task ID: bad"}},
        {"no whole number",
         {{"AchievementProgressionType", "1"}, {"CategoryId", "2x"}},
         {"gives 'CategoryId' '2x'", "Could not determine the correct pool for task ID: bad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyTaskManager* const manager = Manager({1, 1, 1, 1, 1});
        // Capturing starts after the five valid tasks are in place, so the exact count below
        // covers the bad task's messages alone.
        Engine::LogCapture      log;
        manager->AddTasksToPools(Task("bad", c.props));
        for (int category = 1; category <= 5; ++category) {
            // Each pool still holds just its one valid task, which shows that the bad one was not
            // put into a default pool either.
            EXPECT_EQ(manager->Pool(category).size(), 1u);
        }
        for (const std::string& error : c.errors) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, error)) << error;
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors.size());
        Engine::Destroy(manager->gameObject());
    }
}

TEST_F(DailyTaskPickTest, TheDayCheckComparesTheWholeUtcDate) {
    // The expected value comes from the same DayNumber function that the timer stores. It stands
    // for the full date, so 15 alone does not match it.
    const int32_t jan15 = DailyTaskTimer::DayNumber(Engine::DateTime::FromUnixMilliseconds(kJan15));
    struct Case {
        const char* name;
        int32_t     storedDay;
        int32_t     counter;
        int64_t     nowMs;
        bool        newDay;
    };
    // From 10:00, 13 hours reach 23:00 on the same date, and 14 hours reach 00:00 on the next.
    // Adding 31 days gives 15 February, which a comparison of days of the month would take for the
    // same day. That product is computed in 64 bits because 31 x 86,400,000 exceeds a 32-bit int.
    // A counter of 0 makes even a matching date a new day, since no tasks were picked for it.
    const Case cases[] = {
        {"the same date, later", jan15, 2, kJan15 + 13 * 3600'000, false},
        {"the same date before any pick", jan15, 0, kJan15, true},
        {"the next date", jan15, 2, kJan15 + 14 * 3600'000, true},
        {"the same day number a month later", jan15, 2, kJan15 + int64_t{31} * 86'400'000, true},
        {"a day of the month kept by an older build", 15, 2, kJan15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::WallClock::SetUtcNowMs(c.nowMs);
        Engine::PlayerPrefs::SetInt(Constants::DailyTaskDay, c.storedDay);
        Engine::PlayerPrefs::SetInt(Constants::DailyTaskCategoryIndex, c.counter);
        // Both keys are filled beforehand so that their removal on a new day, and their survival
        // on the same day, can be seen.
        Engine::PlayerPrefs::SetInt(DailyTaskItem::DayCounterForDailyTask, 4);
        Engine::PlayerPrefs::SetInt(DailyTaskItem::HappyCustomerAmountForDailyTask, 9);
        // The day check works without a label, so an empty reference is enough here.
        DailyTaskTimer timer{Engine::Ref<Engine::TextLabel>()};
        // The answer comes with side effects: on a new day the two happy-customer counters are
        // deleted and today's number is stored. A second call would therefore compare against the
        // new date, so callers should keep the first result.
        EXPECT_EQ(timer.IsNewDay(), c.newDay);
        EXPECT_EQ(Engine::PlayerPrefs::HasKey(DailyTaskItem::DayCounterForDailyTask), !c.newDay);
        EXPECT_EQ(Engine::PlayerPrefs::HasKey(DailyTaskItem::HappyCustomerAmountForDailyTask), !c.newDay);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(Constants::DailyTaskDay, 0),
                  c.newDay ? DailyTaskTimer::DayNumber(Engine::DateTime::UtcNow()) : c.storedDay);
    }
}

TEST(DailyTaskTimerTest, TheCountdownShowsWholeHoursAndMinutesToTheNextUtcMidnight) {
    struct Case {
        Engine::DateTime now;
        const char*      text;
    };
    // At 16:54:30 there are 7:05:30 left, shown as 7h 5m with no leading zero and the seconds
    // dropped. One second before midnight already shows 0h 0m, while midnight itself counts as the
    // start of a full 24 hours.
    const Case cases[] = {
        {Engine::DateTime(2026, 1, 15, 16, 54, 30, Engine::DateTimeKind::Utc), "7h 5m"},
        {Engine::DateTime(2026, 1, 15, 0, 0, 1, Engine::DateTimeKind::Utc), "23h 59m"},
        {Engine::DateTime(2026, 1, 15, 23, 59, 59, Engine::DateTimeKind::Utc), "0h 0m"},
        {Engine::DateTime(2026, 1, 15, 0, 0, 0, Engine::DateTimeKind::Utc), "24h 0m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyTaskTimer::TimerText(DailyTaskTimer::TimeToNextDay(c.now)), c.text)
            << c.now.ToString();
    }
}

TEST_F(DailyTaskPickTest, ATaskWhoseKindOrWindowIsNoWholeNumberIsLoggedAndCountsNothing) {
    struct Case {
        const char*                                      name;
        std::vector<std::pair<std::string, std::string>> props;
        const char*                                      error;
    };
    // The category is valid in both cases, so the only fault is the number under study. The text 3
    // days is rejected as a whole and not read as 3.
    const Case cases[] = {
        {"the kind",
         {{"AchievementProgressionType", "seven"}, {"CategoryId", "1"}},
         "gives the kind 'seven'"},
        {"kind 7's window",
         {{"AchievementProgressionType", "7"}, {"CategoryId", "1"}, {"count", "3 days"}},
         "gives \"count\" '3 days'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture   log;
        DailyTaskItem* const row = Engine::GameObject::Create("Row")->AddComponent<DailyTaskItem>();
        // The row is set up alone, with null for the other two arguments, and must come through a
        // bad property without throwing.
        row->Setup(Task("odd", c.props, 20), nullptr, nullptr);
        EXPECT_FALSE(row->IsActiveTask());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        // The end of a day reaches it without a throw and counts nothing.
        EXPECT_NO_THROW(row->OnEvent(
            Constants::DailyTaskUpdateProgression,
            std::any(Quorvella::DailyTaskSystem::ProgressionReport(Type::HappyCustomerInGameDay, 5))));
        // The report of 5 would have been added to this sum if the row had been active.
        EXPECT_EQ(row->HappyCustomerAmount(), 0);
        Engine::Destroy(row->gameObject());
    }
}

// --- The rows and the popup on a world ------------------------------------------------------

// Five tasks, one per category; task_4 lists its category first, so its kind reads as 4.
constexpr const char* kAchievements = R"({"achievements": {"open_first_arcade": {"name": "Grand Opening"}},
 "repeat_achievements": {"daily_tasks": {"name": "Daily Gift", "category": "DailyTask",
   "reset_interval_sec": 86400, "max_count": 30, "reward": {"currencies": {"gem": 20}},
   "sub_achievements": {
     "daily_task_1": {"name": "Open a machine", "max_count": 1, "reward": {"currencies": {"player_coin": 10}},
       "additional_properties": {"AchievementProgressionType": "1", "CategoryId": "1"}},
     "daily_task_2": {"name": "Ten happy at once", "max_count": 10, "reward": {"currencies": {"player_coin": 10}},
       "additional_properties": {"AchievementProgressionType": "5", "CategoryId": "2"}},
     "daily_task_3": {"name": "Twenty happy in 3 days", "max_count": 20, "reward": {"currencies": {"player_coin": 20}},
       "additional_properties": {"AchievementProgressionType": "7", "CategoryId": "3", "count": "3"}},
     "daily_task_4": {"name": "Repair", "max_count": 1, "reward": {"currencies": {"player_coin": 10}},
       "additional_properties": {"CategoryId": "4", "AchievementProgressionType": "2"}},
     "daily_task_5": {"name": "Two days", "max_count": 2, "reward": {"currencies": {"player_coin": 10}},
       "additional_properties": {"AchievementProgressionType": "11", "CategoryId": "5"}}}}}})";

// The achievement manager finds its info popup by the path Canvas/AchievementInfoPopup, so the
// child's name and the reference must change together. The DailyTasks prefab supplies the popup
// and its five rows.
constexpr const char* kScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "AchievementManager", "components": [{"type": "AchievementManager", "fields": {
      "achievementInfoPopup": {"ref": "Canvas/AchievementInfoPopup", "component": "AchievementInfoPopup"}}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"prefab": "UI/AchievementInfoPopup", "name": "AchievementInfoPopup"},
                {"prefab": "UI/DailyTasks", "name": "DailyTasks"}]}]})";

// The fixture is itself the listener for completed tasks, so a case can compare what a row shows,
// what the kit counted and what was announced.
class DailyTaskWorldTest : public RewardsFixture, public QuorVella::IEventListener {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // The clock and the game day are set before the world and the scene exist, so the day
        // check and the three-day window both start from known values. DayCounter is static and
        // would otherwise carry over from an earlier case.
        Engine::WallClock::SetUtcNowMs(kJan15);
        QuorVella::DayNightCycle::DayCounter = 5;
        StartWorld(kAchievements);
        // A fatal assertion inside StartWorld only leaves that function. Without this check the
        // scene would be loaded on a world that never started.
        if (HasFatalFailure()) {
            return;
        }
        Load();
    }

    // Also used to build the scene a second time. It registers the listener at its end, so a
    // caller that loads again has to remove the earlier registration first.
    void Load() {
        LoadScene(kScene);
        Seconds(1);
        ASSERT_NE(Popup(), nullptr);
        ASSERT_TRUE(Popup()->IsInitialized());
        ASSERT_EQ(Popup()->DailyTaskItems().size(), 5u);
        QuorVella::EventManager::Instance()->AddListener(Constants::DailyTaskProgressCompleted, this);
    }

    void OnEvent(std::string_view, const std::any& data) override {
        // The cast must name the exact type that was sent, or std::any throws. Only the amount,
        // the pair's second part, is kept.
        completions.push_back(std::any_cast<Quorvella::DailyTaskSystem::TaskCompletion>(data).second);
    }

    static DailyTaskPopUp* Popup() { return DailyTaskPopUp::Current(); }
    // The popup is looked up on each call and never cached, so the helper stays valid after the
    // scene has been loaded again. The index is zero-based and follows the category order.
    static DailyTaskItem*  Row(int index) {
         return Popup()->DailyTaskItems()[static_cast<size_t>(index)].Get();
    }
    static float Slider(int index) { return Row(index)->taskProgressBar->value(); }
    // A report reaches the kit asynchronously, so the helper lets half a second pass before a
    // caller reads the counts. Cases that need overlapping reports call the manager directly.
    static void  Report(Type type, int64_t amount) {
         Managers::AchievementManager::Report(type, amount);
         Seconds(0.5f);
    }
    // Takes the row's zero-based index, so Task(1) reads daily_task_2. Inside this fixture the
    // name hides the free Task function that builds a task.
    int64_t Task(int index) const {
        return ServerCount("daily_tasks", fmt::format("daily_task_{}", index + 1));
    }
    int64_t Gift() const { return ServerCount("daily_tasks"); }
    // What the kit has paid the player in the currency (this world's kit keeps its own wallet).
    int64_t Paid(const std::string& currency) const {
        return _world->kit->Currencies().Balance(_world->UserId(), currency);
    }

    std::vector<int64_t> completions;  // the amounts of "DailyTaskProgressCompleted", in order
};

TEST_F(DailyTaskWorldTest, HappyCustomersAtOnceCountOnlyADayThatBeatsTheTarget) {
    // Reaching the target of 10 exactly is not enough for this kind; the report has to exceed it,
    // and nothing is sent for a tie.
    Report(Type::HappyCustomerAtOnce, 10);
    EXPECT_EQ(Task(1), 0);
    EXPECT_FALSE(Row(1)->IsCompleted);
    Report(Type::HappyCustomerAtOnce, 11);
    EXPECT_EQ(Task(1), 10);  // 11 sent, the kit stops at the target
    EXPECT_TRUE(Row(1)->IsCompleted);
    // The event carries the reported 11, not the 10 at which the kit stopped.
    EXPECT_EQ(completions, (std::vector<int64_t>{11}));
    EXPECT_EQ(Gift(), 11);  // the gift grows by the completing report's amount
}

TEST_F(DailyTaskWorldTest, HappyCustomersOverDaysSumWithinTheirWindowAndResetAfterIt) {
    // The task has a window of 3 and begins on day 5, so days 5, 6 and 7 belong to it. Three
    // reports of 5 give 15, still short of the target of 20.
    for (const int32_t day : {5, 6, 7}) {
        QuorVella::DayNightCycle::DayCounter = day;
        Report(Type::HappyCustomerInGameDay, 5);
    }
    EXPECT_EQ(Row(2)->HappyCustomerAmount(), 15);
    EXPECT_EQ(Slider(2), 15.0f);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(DailyTaskItem::HappyCustomerAmountForDailyTask, 0), 15);
    EXPECT_EQ(Task(2), 0);  // nothing reaches the kit before the target
    // Day 8 is three days after the start, so the window is over. The sum falls back to 0, and the
    // 5 reported on this day is not counted towards a new one.
    QuorVella::DayNightCycle::DayCounter = 8;
    Report(Type::HappyCustomerInGameDay, 5);
    EXPECT_EQ(Row(2)->HappyCustomerAmount(), 0);
    EXPECT_EQ(Slider(2), 0.0f);
    EXPECT_EQ(Task(2), 0);
}

TEST_F(DailyTaskWorldTest, HappyCustomersOverDaysSendTheirWholeSumOnceItReachesTheTarget) {
    Report(Type::HappyCustomerInGameDay, 12);
    QuorVella::DayNightCycle::DayCounter = 6;
    // The first 12 stays local. With the second the sum is 24, which passes 20, and it is sent in
    // one piece: the kit caps the task at 20, while the event and the gift both receive 24.
    Report(Type::HappyCustomerInGameDay, 12);
    EXPECT_TRUE(Row(2)->IsCompleted);
    EXPECT_EQ(Task(2), 20);
    EXPECT_EQ(completions, (std::vector<int64_t>{24}));
    EXPECT_EQ(Gift(), 24);
}

TEST_F(DailyTaskWorldTest, WithTheHudButtonOffNothingReachesTheKitWhileTheLocalSumStillGrows) {
    // The state of this button decides whether rows send progress at all. An ordinary row then
    // stays at 0, since its progress comes only through the kit.
    Popup()->DailyTaskManager()->DailyTaskButton()->SetActive(false);
    Report(Type::NewDevice, 1);
    Report(Type::HappyCustomerInGameDay, 25);
    EXPECT_EQ(Task(0), 0);
    EXPECT_FALSE(Row(0)->IsCompleted);
    EXPECT_EQ(Slider(0), 0.0f);
    EXPECT_EQ(Row(2)->HappyCustomerAmount(), 25);
    // The local sum runs on to 25, but the bar stops at its maximum of 20.
    EXPECT_EQ(Slider(2), 20.0f);
    EXPECT_EQ(Task(2), 0);
    EXPECT_TRUE(completions.empty());
}

TEST_F(DailyTaskWorldTest, CompletionIsRaisedOnceAcrossInterleavedReports) {
    // Both reports' kit updates are in flight together; the first to resume completes the row.
    Managers::AchievementManager::Report(Type::SpendDay, 2);
    // Sent without waiting, so the second report starts before the first has finished. Each alone
    // meets the target of 2, so both could try to complete the row.
    Managers::AchievementManager::Report(Type::SpendDay, 2);
    Seconds(0.5f);
    // A report after completion is ignored as well: the list still has one entry and the kit's
    // count stays at 2.
    Report(Type::SpendDay, 2);
    EXPECT_TRUE(Row(4)->IsCompleted);
    EXPECT_EQ(completions, (std::vector<int64_t>{2}));
    EXPECT_EQ(Task(4), 2);
}

// The pool is found through the CategoryId key, but the kind is the value of whichever property
// comes first. Here that value is 4, so the task sits in the right row yet answers to repair
// reports.
TEST_F(DailyTaskWorldTest, ARowMatchesReportsByItsFirstProperty) {
    Report(Type::CollectMoney, 1);  // "AchievementProgressionType" names 2, but it is not first
    EXPECT_FALSE(Row(3)->IsCompleted);
    Report(Type::RepairDevice, 1);  // the first value, the category "4"
    EXPECT_TRUE(Row(3)->IsCompleted);
    EXPECT_EQ(Task(3), 1);
}

TEST_F(DailyTaskWorldTest, TheGiftSummaryFollowsTheClaimedRows) {
    for (int i = 0; i < 3; ++i) {
        // The flag is set on the row only and the kit is not told. That is enough for the summary,
        // which counts the rows' own flags.
        Row(i)->IsClaimed = true;
    }
    Popup()->UpdateUI();
    Seconds(1);
    EXPECT_EQ(Popup()->progressBarText->text(), "3/5");
    EXPECT_FLOAT_EQ(Popup()->progressSlider->value(), 0.6f);
    // Three of five rows fill the bar to 0.6, but the button, the light and the pointer wait for
    // the last row.
    EXPECT_FALSE(Popup()->claimButton->interactable());
    EXPECT_FALSE(Popup()->lightBeam->activeSelf());
    EXPECT_FALSE(Popup()->claimPointer->activeSelf());

    for (int i = 3; i < 5; ++i) {
        Row(i)->IsClaimed = true;
    }
    Popup()->UpdateUI();
    Seconds(1);
    EXPECT_EQ(Popup()->progressBarText->text(), "5/5");
    EXPECT_TRUE(Popup()->claimButton->interactable());
    EXPECT_TRUE(Popup()->lightBeam->activeSelf());
    EXPECT_TRUE(Popup()->alertMarker->activeSelf());
    EXPECT_TRUE(Popup()->claimPointer->activeSelf());

    // The kit has none of the rows claimed: the gift's claim fails and leaves it claimable; the
    // pointer does not come back once the button was pressed.
    Engine::LogCapture log;
    // Taken before the press, so that the check at the end proves the failed claim paid nothing.
    const int64_t      gems = Paid("gem");
    Popup()->ClaimButton();
    Seconds(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error claiming achievements: "));
    EXPECT_FALSE(Popup()->IsClaimed());
    EXPECT_TRUE(Popup()->claimButton->interactable());
    EXPECT_FALSE(Popup()->claimPointer->activeSelf());
    EXPECT_EQ(Paid("gem"), gems);
}

TEST_F(DailyTaskWorldTest, ARefusedClaimLeavesTheTaskClaimableAndAnAcceptedOnePaysItsCoins) {
    Report(Type::NewDevice, 1);
    Popup()->Show();  // the opening shows the finished row's claim button
    Seconds(3);
    ASSERT_TRUE(Row(0)->GetClaimButton()->gameObject()->activeSelf());
    // The button's object is named after the task's id, so code that looks it up by name depends
    // on the id.
    EXPECT_EQ(Row(0)->GetClaimButton()->gameObject()->name(), "daily_task_1ClaimButton");
    Engine::LogCapture log;
    // Only the claim itself runs offline; the report before it has already reached the kit, so the
    // task is complete there.
    _world->transport->SetOffline(true);
    Row(0)->ClaimButton();
    Seconds(1);
    _world->transport->SetOffline(false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error claiming achievements: "));
    EXPECT_FALSE(Row(0)->IsClaimed);
    // The button has to become usable again after a failure, otherwise the player could not repeat
    // the claim.
    EXPECT_TRUE(Row(0)->GetClaimButton()->interactable());
    EXPECT_EQ(Paid("player_coin"), 0);

    // The same button is pressed again with the connection back. The balance of exactly 10 shows
    // that the failed attempt was not also paid.
    Row(0)->ClaimButton();
    Seconds(1);
    EXPECT_TRUE(Row(0)->IsClaimed);
    EXPECT_EQ(Paid("player_coin"), 10);
}

TEST_F(DailyTaskWorldTest, AClaimedGiftStaysClaimedWhenThePopupIsBuiltAgain) {
    // Each report completes one row by itself. The second needs 11 because that kind must exceed
    // its target of 10, while the third completes at exactly 20.
    Report(Type::NewDevice, 1);
    Report(Type::HappyCustomerAtOnce, 11);
    Report(Type::HappyCustomerInGameDay, 20);
    Report(Type::RepairDevice, 1);
    Report(Type::SpendDay, 2);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Row(i)->IsCompleted) << i;
        // The five claims are started back to back without waiting for one another. The pause
        // after the loop lets them all finish before the gift is claimed.
        Row(i)->ClaimButton();
    }
    Seconds(2);
    EXPECT_EQ(Popup()->progressBarText->text(), "5/5");
    // This time the kit itself knows the five claims, so the gift is accepted, unlike when only
    // the rows' flags are set.
    Popup()->ClaimButton();
    Seconds(3);
    EXPECT_TRUE(Popup()->IsClaimed());
    EXPECT_EQ(Popup()->progressBarText->text(), "COMPLETED");
    EXPECT_EQ(Paid("gem"), 20);

    // Load registers this listener again, so the old registration is removed before the scene is
    // replaced.
    QuorVella::EventManager::Instance()->RemoveListener(Constants::DailyTaskProgressCompleted, this);
    Load();  // the next map scene, the same UTC day
    EXPECT_TRUE(Popup()->IsClaimed());
    EXPECT_EQ(Popup()->progressBarText->text(), "COMPLETED");
    EXPECT_TRUE(Popup()->tickObj->activeSelf());
    // The rows are new objects after the load, so their claimed state must have been restored and
    // cannot be a leftover in memory.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Row(i)->IsClaimed) << i;
    }
}

TEST_F(DailyTaskWorldTest, TheOpeningSoundsTheRowThatGrewMostTheFirstOfEqualRows) {
    struct Case {
        const char*        name;
        std::vector<float> progress;  // each row's new progress; they showed 0 at the last opening
        int                most;      // -1: none
    };
    // Rows are compared by growth relative to their own target, not by the raw number. In the
    // second case 1 of 1 is a full share and beats 5 of 10 and 10 of 20. In the third, 10 of 20
    // and 1 of 2 are both one half, so the lower index wins.
    const Case cases[] = {
        {"none grew", {0, 0, 0, 0, 0}, -1},
        {"the largest share", {1, 5, 10, 0, 1}, 0},  // 1 of 1 against 1 of 2 and 10 of 20
        {"the first of equal rows", {0, 0, 10, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i) {
            // The baseline is set again for each case, so that growth is measured from 0 and not
            // from an earlier case's values. The slider takes the task's own units, not a
            // fraction.
            Row(i)->lastProgress = 0;
            Row(i)->taskProgressBar->set_value(c.progress[static_cast<size_t>(i)]);
        }
        Popup()->ChooseLongestSliderAnim();
        // When no row has grown there is no row to sound, and the popup reports null, which users
        // of the result must allow for.
        EXPECT_EQ(Popup()->MostIncrementedTask(), c.most < 0 ? nullptr : Row(c.most));
    }
}

TEST_F(DailyTaskWorldTest, TheSliderSoundPlaysOnlyWhileTheGamesSoundsAreOn) {
    Popup()->Show();
    Seconds(0.2f);
    for (const bool on : {false, true}) {
        // The switch is read when the sound starts: with it off, the start request leaves the
        // sound inactive.
        Quorvella::Systems::Sound::SoundManager::IsSoundsActive = on;
        Popup()->StartSliderSound();
        EXPECT_EQ(Popup()->IsSliderSoundActive(), on);
        // Stopping between the rounds lets each one begin from silence, so the state seen belongs
        // to that round's setting.
        Popup()->StopSliderSound();
    }
    // The switch is static and outlives this case, so it is left on for whatever runs next.
    Quorvella::Systems::Sound::SoundManager::IsSoundsActive = true;
}

}  // namespace
}  // namespace RewardsTests
