#include "app/HeadlessRunner.h"
#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The field's value is read four times a second, so a step waiting for it is done up to this
// long after the game reached it.
constexpr double kFieldReadInterval = 0.25;

// The price of a map01 arcade machine's first level in the ledger seed.
int64_t FirstMachinePrice() {
    const auto seed =
        nlohmann::json::parse(std::ifstream(std::string(ARCADE_CONTENT_DIR) + "/backend/ledger/config.json"));
    return seed.at("definitions")
        .at("map01_arcade_machine")
        .at("costs")
        .at(0)
        .at("cash_map01")
        .get<int64_t>();
}

nlohmann::json PlayFirstDay(const TestSupport::TempFolder& folder) {
    Engine::Application::ResetForTests();  // a run is a process of its own: no stop carried over
    return AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "first_day.json", 600));
}

// A new game plays its first day as a new player would: the starter tokens into cash, the first
// machine bought, which starts the 90-second day, and the customers' tokens gathered and cashed
// until the day's results, declined; then the script ends the run.
TEST(FirstDayTest, ANewGamePlaysItsFirstDayToItsResultsAndTheWalletAgreesWithTheFlows) {
    TestSupport::TempFolder folder("arcade-first-day");
    Engine::LogCapture      log;
    const nlohmann::json    report = PlayFirstDay(folder);
    // No stacked token outlived its pool when the run shut down.
    EXPECT_FALSE(log.Contains("no token pool serves"));

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0);
    const nlohmann::json& script = report["script"];
    EXPECT_EQ(script["name"], "first_day");
    EXPECT_EQ(script["failed_step"], "");
    EXPECT_EQ(script["steps_done"], script["steps"].size());
    for (const nlohmann::json& step : script["steps"]) {
        EXPECT_TRUE(step["done_at"].is_number()) << step;
    }

    EXPECT_EQ(report["devices_bought"], 1);
    EXPECT_EQ(report["devices"]["pc_map01_02"], 1);
    EXPECT_GT(report["tokens_exchanged"].get<int64_t>(), 25);
    EXPECT_GT(report["customers_served"].get<int64_t>(), 0);
    ASSERT_EQ(report["days"].size(), 1u) << report["days"];
    const nlohmann::json& day = report["days"][0];
    EXPECT_EQ(day["day"], 0);
    EXPECT_GT(day["earnings"].get<int64_t>(), 500);  // the starter cash and the customers' plays
    EXPECT_GT(day["happy_customers"].get<int64_t>(), 0);
    // The machines serve what the spawner sends: most customers leave happy.
    EXPECT_GE(day["happy_customers"].get<int64_t>(), day["sad_customers"].get<int64_t>());
    // The machines' tokens lay on the floor while the player stood at the exchange (the script's
    // wait for them), and none fell through it.
    ASSERT_EQ(script["steps"][6]["kind"], "wait_for");
    EXPECT_EQ(report["catch_plane_moves"], 0);
    EXPECT_GT(day["energy_consumption"].get<double>(), 0);
    EXPECT_EQ(day["record"], true);
    EXPECT_EQ(day["bonus"], 0);
    EXPECT_EQ(report["day"], 0);
    EXPECT_EQ(report["day_state"], "Night");
    EXPECT_EQ(report["popup"], "");

    // The day ran its full length from the purchase (the step after the walk to the pay area).
    const double bought = script["steps"][4]["done_at"].get<double>();
    ASSERT_EQ(script["steps"][4]["kind"], "wait_for");
    ASSERT_FALSE(report["popups_shown"].empty());
    EXPECT_EQ(report["popups_shown"][0]["id"], "EndOfDayPopUp");
    EXPECT_GE(report["popups_shown"][0]["at"].get<double>() - bought, 90.0 - kFieldReadInterval);

    int64_t held = 0;
    for (const auto& [transaction, amount] : report["open_payments"].items()) {
        held += amount.get<int64_t>();
    }
    EXPECT_EQ(report["cash"].get<int64_t>(),
              report["cash_collected"].get<int64_t>() - FirstMachinePrice() - held);
    // The HUD shows that cash; the day's interstitial revealed the shop button.
    EXPECT_EQ(report["hud"]["cash"], QuorVella::Scripts::Areas::Interfaces::IUITextUpdate::ShortTheMoneyText(
                                         report["cash"].get<double>()));
    EXPECT_EQ(report["shop_button"], true);
    EXPECT_EQ(report["first_day_shop"], false);  // the first day is not offered before pc_map01_03
}

// The same seed and script on two new data folders play the same game.
TEST(FirstDayTest, TwoRunsWithTheSameSeedAndScriptGiveTheSameReport) {
    TestSupport::TempFolder first("arcade-first-day-a");
    TestSupport::TempFolder second("arcade-first-day-b");
    nlohmann::json          one = PlayFirstDay(first);
    nlohmann::json          two = PlayFirstDay(second);
    EXPECT_NE(one["user_id"], two["user_id"]);
    one.erase("user_id");
    two.erase("user_id");
    EXPECT_EQ(one, two) << nlohmann::json::diff(one, two);
}

// A run without a script on the folder of a first day resumes its night with what the day left
// (the run ended in the second of the day's save), and ends no day.
TEST(FirstDayTest, ASecondRunResumesTheNightWithWhatTheFirstDayLeft) {
    TestSupport::TempFolder folder("arcade-first-day-resume");
    const nlohmann::json    first = PlayFirstDay(folder);
    Engine::Application::ResetForTests();
    const nlohmann::json resumed = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "", 30));
    EXPECT_TRUE(resumed["failures"].empty()) << resumed["failures"];
    EXPECT_EQ(resumed["day"], 0);
    EXPECT_EQ(resumed["day_state"], "Night");
    EXPECT_TRUE(resumed["days"].empty());
    EXPECT_EQ(resumed["cash"], first["cash"]);
    EXPECT_EQ(resumed["hud"], first["hud"]);
    EXPECT_EQ(resumed["shop_button"], true);  // from the start: the device has displayed an interstitial
    EXPECT_EQ(resumed["interstitial_ads"], 0);
    EXPECT_EQ(resumed["pile_bills"], first["pile_bills"]);
    EXPECT_EQ(resumed["devices"], first["devices"]);
}

struct FailingScript {
    const char* name;
    const char* script;
    const char* failedStep;  // the start of the report's failed_step
    bool        beforeTheRun;
    double      endsBy = 60;  // the run ends this soon (simulated seconds; the ceiling is 120)
};

class FirstDayFailureTest : public ::testing::TestWithParam<FailingScript> {};

// A script that cannot go on fails the run at its step, at once, and the run never hangs on it.
TEST_P(FirstDayFailureTest, FailsAtItsStepWithANonZeroExit) {
    TestSupport::TempFolder     folder("arcade-first-day-fails");
    const std::filesystem::path path = folder.Path() / "script.json";
    std::ofstream(path) << GetParam().script;
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(folder, "", 120);
    options.inputPath = path.string();
    ::testing::internal::CaptureStderr();
    const int         code = ArcadeCentre::HeadlessRunner(options).Play();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    const auto report = nlohmann::json::parse(std::ifstream(options.reportPath));
    ASSERT_FALSE(report["failures"].empty());
    if (GetParam().beforeTheRun) {
        EXPECT_EQ(report["frames"], 0);
        EXPECT_NE(errors.find(GetParam().failedStep), std::string::npos) << errors;
        return;
    }
    const std::string failed = report["script"]["failed_step"].get<std::string>();
    EXPECT_EQ(failed.rfind(GetParam().failedStep, 0), 0u) << failed;
    EXPECT_LE(report["simulated_seconds"].get<double>(), GetParam().endsBy);  // it ended with its script
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstDayFailureTest,
    ::testing::Values(
        FailingScript{"UnknownObject",
                      R"([{"wait_for": "map_ready", "value": true, "limit": 30},
                          {"walk_to": "NoSuchObject", "within": 1, "limit": 20}])",
                      "entry 1: walk_to no active object named 'NoSuchObject'", false},
        FailingScript{"AStandThatNeverHolds",
                      R"([{"wait_for": "map_ready", "value": true, "limit": 30},
                          {"wait_for": "cash", "value": 1000000, "limit": 2}])",
                      "entry 1: wait_for 'cash' did not reach 1000000 within 2 s", false},
        FailingScript{"UnknownPopup",
                      R"([{"wait_for": "map_ready", "value": true, "limit": 30},
                          {"wait": 100},
                          {"when_popup": "NoSuchPopUp", "tap": "EndOfDayNoThanksButton"}])",
                      "entry 2 when_popup: no popup 'NoSuchPopUp' in the scene", false},
        FailingScript{"UnknownControl",
                      R"([{"wait_for": "map_ready", "value": true, "limit": 30},
                          {"wait": 100},
                          {"when_popup": "EndOfDayPopUp", "tap": "NoSuchButton"}])",
                      "entry 2 when_popup: no control 'NoSuchButton' in the scene", false},
        FailingScript{"RunEndsFirst",
                      R"([{"wait_for": "map_ready", "value": true, "limit": 30}, {"wait": 500}])",
                      "entry 1 wait: not done when the run ended", false, 120},
        FailingScript{"UnknownField", R"([{"wait_for": "no_such_field", "value": 1, "limit": 5}])",
                      "entry 0 wait_for no_such_field: no report field 'no_such_field'", true},
        FailingScript{"UnknownStepKind", R"([{"wait": 1}, {"fly_to": "TokenExchange"}])",
                      "entry 1: unknown step \"fly_to\"", true}),
    [](const ::testing::TestParamInfo<FailingScript>& info) { return std::string(info.param.name); });

}  // namespace
