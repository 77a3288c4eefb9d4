// A saved game damaged or edited between two runs: every count the game reads back at load (the
// map's and the player's documents, the device preferences, the ledger's pending deltas and
// reservations) is held to the range the game relies on, with a warning naming the key, and the
// next run plays on the shipped content instead of failing, overflowing or showing what no play
// reaches.
#include "app/HeadlessRunner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* MapDocument = "Map_Saved_Datamap01";
constexpr const char* PlayerDocument = "Player_Dataplayer";
constexpr int64_t     CounterLimit = std::numeric_limits<int32_t>::max() - 1;

// The device preferences of a data folder, opened while no run holds it.
class Device {
public:
    explicit Device(const fs::path& data) : _store((data / "preferences.db").string()) {}

    json Json(const std::string& key) const { return json::parse(std::get<std::string>(*_store.Get(key))); }
    void SetJson(const std::string& key, const json& value) { _store.Set(key, value.dump()); }
    void SetInt(const std::string& key, int32_t value) { _store.Set(key, value); }
    void SetFloat(const std::string& key, float value) { _store.Set(key, value); }

    // Sets one key of a saved document and counts the document far ahead, so the next start takes
    // this copy over the backend's, as it would take a copy edited on the device.
    void SetInDocument(const std::string& document, const std::string& key, const json& value) {
        json saved = Json(document);
        saved["SaveVersion"] = saved["SaveVersion"].get<int64_t>() + 100000;
        saved[key] = value;
        SetJson(document, saved);
    }

private:
    Engine::SqlitePreferencesStore _store;
};

// One bad value: how it is written into the saved game, the warning that must name it, and what
// the next run then shows.
struct BadValue {
    std::string                                   label;
    std::function<void(Device&)>                  write;
    std::string                                   warning;
    std::function<void(const json&, const json&)> check;  // (the next run's report, the first run's)
};

// The shipped first day played once; each case resumes a copy of its data folder.
class SavedRangePlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_first = new TestSupport::TempFolder("arcade-saved-range-first");
        Engine::Application::ResetForTests();
        s_firstReport = AppTests::PlayAndReadReport(AppTests::ShippedRun(*s_first, "first_day.json", 200));
    }
    static void TearDownTestSuite() {
        delete s_first;
        s_first = nullptr;
    }

    // Plays 20 seconds on a copy of the first day's folder after `value` was written into it.
    static AppTests::RunResult Resume(const BadValue& value, const TestSupport::TempFolder& folder) {
        fs::copy(s_first->Path() / "data", folder.Path() / "data", fs::copy_options::recursive);
        fs::remove(folder.Path() / "data" / "run.lock");
        {
            Device device(folder.Path() / "data");
            value.write(device);
        }
        Engine::Application::ResetForTests();
        return AppTests::PlayWith(AppTests::ShippedRun(folder, "", 20));
    }

    static inline TestSupport::TempFolder* s_first = nullptr;
    static inline json                     s_firstReport;
};

TEST_F(SavedRangePlayTest, EachSavedCountOutOfItsRangeIsHeldToItNamedAndTheNextRunPlaysOn) {
    ASSERT_TRUE(s_firstReport["failures"].empty()) << s_firstReport["failures"];
    const auto map = [](const char* key, json value) {
        return [key, value](Device& device) { device.SetInDocument(MapDocument, key, value); };
    };
    const auto player = [](const char* key, json value) {
        return [key, value](Device& device) { device.SetInDocument(PlayerDocument, key, value); };
    };
    const auto field = [](const char* name, json expected) {
        return
            [name, expected](const json& report, const json&) { EXPECT_EQ(report[name], expected) << name; };
    };
    const auto                  plays = [](const json&, const json&) {};
    const std::vector<BadValue> cases = {
        // The day number: a 64-bit or text value stopped the clock's start (the run failed), a
        // negative one was shown, and one at the end of 32 bits overflowed at the next day.
        {"a day past 32 bits", map("DayCount", int64_t{5000000000}),
         "The saved \"DayCount\" of 5000000000 is outside 0 to 2147483646; 2147483646 is used.",
         field("day", CounterLimit)},
        {"a day below none", map("DayCount", -5), "The saved \"DayCount\" of -5 is outside 0 to 2147483646",
         field("day", 0)},
        {"a day that is text", map("DayCount", "x"),
         "The saved \"DayCount\" is text, not a count; the default 0 is used.", field("day", 0)},
        {"the day's state past 32 bits", map("DayStatus", int64_t{1} << 40), "The saved \"DayStatus\" of",
         field("day_state", "Day")},
        // Stars: below none they were shown and reached the level's arithmetic; past 32 bits they
        // were cut to a number of the wrong size (5000000003 became 705032707, level 31).
        {"stars below none", map("GainedStar", std::numeric_limits<int32_t>::min()),
         "The saved \"GainedStar\" of -2147483648 is outside 0 to 2147483646", field("stars", 0)},
        {"stars past 32 bits", map("GainedStar", int64_t{5000000003}),
         "The saved \"GainedStar\" of 5000000003 is outside 0 to 2147483646", field("stars", CounterLimit)},
        {"a prestige level below none", map("PrestigeLevel", std::numeric_limits<int32_t>::min()),
         "The saved \"PrestigeLevel\" of -2147483648 is outside 0 to 2147483646", field("prestige_level", 0)},
        {"a prestige level past 64-bit products", map("PrestigeLevel", int64_t{1000000000000000000}),
         "The saved \"PrestigeLevel\" of 1000000000000000000 is outside 0",
         field("prestige_level", CounterLimit)},
        // A pile of 1e300 bills was cast to a whole number out of range.
        {"a pile past 64 bits", map("MoneyOnCase", -1e300),
         "the saved \"MoneyOnCase\" of -9223372036854775808", field("pile_bills", 0)},
        {"a document version at the end of 64 bits", map("SaveVersion", std::numeric_limits<int64_t>::max()),
         "", plays},
        // The player's document: machines past 32 bits stopped the customers' start (the run
        // failed); the day's free energy claims past the limit were all offered.
        {"machines past 32 bits", player("OpenedMachineCount", int64_t{5000000000}),
         "The saved \"OpenedMachineCount\" of 5000000000 is outside 0 to 2147483646", plays},
        {"zones at the end of 32 bits, which the next zone overflowed", player("OpenedZoneCount", 2147483647),
         "The saved \"OpenedZoneCount\" of 2147483647 is outside 0 to 2147483646", plays},
        {"free energy claims past the day's limit", player("EnergyOfferFreeUsage", 1000),
         "The saved \"EnergyOfferFreeUsage\" of 1000 is outside 0 to 1; 1 is used.",
         [](const json& report, const json&) { EXPECT_EQ(report["energy_offers_left"]["Free"], 1); }},
        // Device preferences.
        {"gacha tokens below none",
         [](Device& device) { device.SetInt("GatchaTokenAmountInGatchaMachine", -5); },
         "The saved \"GatchaTokenAmountInGatchaMachine\" of -5 is outside 0 to 2147483646",
         field("gacha_tokens_in_machine", 0)},
        {"energy videos past the day's three",
         [](Device& device) { device.SetInt("remaining_energy_ad_count", 1000000); },
         "The saved \"remaining_energy_ad_count\" of 1000000 is outside 0 to 3; 3 is used.", plays},
        {"a machine's energy that is not finite",
         [](Device& device) {
             device.SetFloat("DeviceEnergypc_map01_01", std::numeric_limits<float>::infinity());
         },
         "The saved \"DeviceEnergypc_map01_01\" of inf is no finite number; 0 is used.", plays},
        // The ledger: a delta past 2^53 was summed with the balance (9e18 showed the int limit as
        // cash); a reservation within 32 bits but above the balance showed the cash below 0.
        {"a cash delta past 2^53",
         [](Device& device) {
             json deltas = device.Json("pavro-resources-delta");
             deltas["cash_map01"] = int64_t{9000000000000000000};
             device.SetJson("pavro-resources-delta", deltas);
         },
         "the saved \"pavro-resources-delta\" holds 9000000000000000000 cash_map01",
         [](const json& report, const json& first) {
             // The first day's own pending delta is gone with it; what the backend holds stays.
             EXPECT_GE(report["cash"].get<int64_t>(), 0);
             EXPECT_LE(report["cash"].get<int64_t>(), first["cash"].get<int64_t>());
         }},
    };
    for (const BadValue& value : cases) {
        SCOPED_TRACE(value.label);
        const TestSupport::TempFolder folder("arcade-saved-range");
        const Engine::LogCapture      log;
        const AppTests::RunResult     run = Resume(value, folder);
        EXPECT_EQ(run.code, 0) << run.errors.substr(0, 2000);
        EXPECT_TRUE(run.report["failures"].empty()) << run.report["failures"];
        EXPECT_TRUE(run.report["map_ready"].get<bool>());
        if (!value.warning.empty()) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, value.warning)) << value.warning;
        }
        value.check(run.report, s_firstReport);
    }
}

// A reservation the backend's spending left above the balance: the ledger keeps it (its net goes
// below nothing until it settles) and the wallet shows no cash, not a negative amount.
TEST_F(SavedRangePlayTest, AReservationAboveTheBalanceIsKeptAndTheCashShowsNothing) {
    const TestSupport::TempFolder folder("arcade-saved-range-reserved");
    const BadValue                reserved{"a reservation above the balance",
                            [](Device& device) {
                                json reservations = device.Json("pavro-partial-consumptions");
                                reservations["held"] = {{"cash_map01", 2000000000}};
                                device.SetJson("pavro-partial-consumptions", reservations);
                            },
                            "",
                            {}};
    const AppTests::RunResult     run = Resume(reserved, folder);
    EXPECT_EQ(run.code, 0) << run.errors.substr(0, 2000);
    EXPECT_EQ(run.report["cash"], 0);
    EXPECT_EQ(run.report["open_payments"]["held"], 2000000000);
}

}  // namespace
