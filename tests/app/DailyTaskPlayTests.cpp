// The daily tasks in the running game: a new player's first day counts into the five tasks of
// the rotation's first entries, a later start the same UTC day shows the same five as they were
// left, and the next UTC day brings the pools' next entries, counted afresh.
#include "platform/engine/Application.h"
#include "tests/app/ShippedRun.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

nlohmann::json Play(const ArcadeCentre::PlayOptions& options) {
    Engine::Application::ResetForTests();
    return AppTests::PlayAndReadReport(options);
}

void NextDay(const TestSupport::TempFolder& folder) {
    const std::filesystem::path clock = folder.Path() / "data" / "clock.json";
    nlohmann::json              value = nlohmann::json::parse(std::ifstream(clock));
    value["utc_ms"] = value.at("utc_ms").get<int64_t>() + int64_t{86'400'000};
    std::ofstream(clock) << value.dump();
}

std::vector<std::string> Ids(const nlohmann::json& report) {
    std::vector<std::string> ids;
    for (const nlohmann::json& task : report.at("daily_tasks")) {
        ids.push_back(task.at("id"));
    }
    return ids;
}

TEST(DailyTaskPlayTest, TheSameDayShowsTheSameFiveAndTheNextDayTheNextEntries) {
    TestSupport::TempFolder folder("arcade-play-daily-tasks");
    const nlohmann::json    first = Play(AppTests::ShippedRun(folder, "daily_tasks.json", 600));
    EXPECT_TRUE(first["failures"].empty()) << first["failures"];
    ASSERT_EQ(Ids(first), (std::vector<std::string>{"daily_task_1", "daily_task_2", "daily_task_3",
                                                    "daily_task_4", "daily_task_5"}));

    const nlohmann::json again = Play(AppTests::ShippedRun(folder, "", 20));
    EXPECT_EQ(again["daily_tasks"], first["daily_tasks"]);
    EXPECT_EQ(again["daily_gift_claimed"], false);

    NextDay(folder);
    const nlohmann::json next = Play(AppTests::ShippedRun(folder, "", 20));
    ASSERT_EQ(Ids(next), (std::vector<std::string>{"daily_task_6", "daily_task_7", "daily_task_8",
                                                   "daily_task_9", "daily_task_10"}));
    for (const nlohmann::json& task : next["daily_tasks"]) {
        EXPECT_EQ(task["progress"], 0) << task;
        EXPECT_EQ(task["claimed"], false) << task;
    }
}

}  // namespace
