#include "app/HeadlessRunner.h"
#include "tests/app/ShippedRun.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kLabelEntity = "framework_sample_upgradable_01";
constexpr const char* kExchanger = "framework_sample_exchanger_01";
constexpr const char* kExchangerWorker = "framework_sample_exchanger_worker_01";

std::string ChainScript() {
    return std::string(ARCADE_CONTENT_DIR) + "/play/arcade_framework_sample_chain.json";
}

int64_t Total(const nlohmann::json& amounts) {
    int64_t total = 0;
    for (const auto& [id, amount] : amounts.items()) {
        total += amount.get<int64_t>();
    }
    return total;
}

// The shipped chain script on the sample floor: the player fells wood at a tree and picks up the
// drops, takes crates from the factory's output, and pays the upgrade label in two visits with a
// walk to the factory between them. The label completes and its entity rises to level 2, one above
// where a run without input leaves it.
TEST(FrameworkChainPlayTest, ThePlayerFarmsCollectsAndPaysTheUpgradeLabelInTwoVisits) {
    TestSupport::TempFolder   folder{"arcade-framework-chain"};
    ArcadeCentre::PlayOptions options = AppTests::FrameworkSampleRun(folder, 90);
    options.inputPath = ChainScript();
    const nlohmann::json report = AppTests::PlayAndReadReport(options);

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0) << report["script"];
    EXPECT_GE(report["framework_farmed"].get<int>(), 6);
    EXPECT_EQ(report["framework_labels_completed"], 1);
    EXPECT_EQ(report["framework_levels"][kLabelEntity], 2);
    // The label now sells level 3 (6 wood and 12 crates).
    const nlohmann::json& next = report["framework_labels"][kLabelEntity];
    EXPECT_LE(next.value("framework_sample_wood", 0), 6);
    EXPECT_LE(next.value("framework_sample_crate", 0), 12);
    EXPECT_GT(Total(next), 9);

    // Meanwhile the exchanger worker carries the factory's crates to the exchanger, which keeps
    // them though they were never in the ledger, and its exchange characters buy them.
    EXPECT_GT(report["framework_worker_deliveries"][kExchangerWorker].get<int64_t>(), 0);
    EXPECT_GT(report["framework_exchanges_at"][kExchanger].get<int64_t>(), 0);
    EXPECT_GT(report["framework_exchanges"].get<int64_t>(), 0);
}

// The same script cut off after the first visit and the walk away from the label: part of the
// price is paid and stays reserved, the label is not complete and its entity keeps its level.
TEST(FrameworkChainPlayTest, TheFirstVisitPaysPartOfThePriceAndTheRestWaitsForTheSecond) {
    TestSupport::TempFolder folder{"arcade-framework-chain-half"};
    nlohmann::json          script = nlohmann::json::parse(std::ifstream(ChainScript()));
    size_t                  labelVisits = 0;
    nlohmann::json          firstVisit = nlohmann::json::array();
    for (const nlohmann::json& entry : script) {
        if (entry.value("walk_to", "") == "FrameworkUpgradeLabel(Clone)" && ++labelVisits == 2) {
            break;
        }
        firstVisit.push_back(entry);
    }
    ASSERT_EQ(labelVisits, 2u);
    firstVisit.push_back({{"end", true}});
    const std::string path = (folder.Path() / "first_visit.json").string();
    std::ofstream(path) << firstVisit.dump();

    ArcadeCentre::PlayOptions options = AppTests::FrameworkSampleRun(folder, 90);
    options.inputPath = path;
    const nlohmann::json report = AppTests::PlayAndReadReport(options);

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["framework_labels_completed"], 0);
    EXPECT_EQ(report["framework_levels"][kLabelEntity], 1);
    const int64_t unpaid = Total(report["framework_labels"][kLabelEntity]);
    EXPECT_GT(unpaid, 0);
    EXPECT_LT(unpaid, 9);  // of 3 wood and 6 crates
}

// The shipped collect script: once the floor has made some exchanges, the player takes the coins
// the exchanger and the checkout counter hold and the wood the worker brought to the storage.
TEST(FrameworkChainPlayTest, TheCollectScriptTakesAtTheExchangerTheCounterAndTheStorage) {
    TestSupport::TempFolder   folder{"arcade-framework-collect"};
    ArcadeCentre::PlayOptions options = AppTests::FrameworkSampleRun(folder, 150);
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/arcade_framework_sample_collect.json";
    const nlohmann::json report = AppTests::PlayAndReadReport(options);

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0) << report["script"];
    const nlohmann::json& taken = report["framework_player_taken"];
    for (const char* const source :
         {kExchanger, "framework_sample_checkout_counter_01", "framework_sample_storage_01"}) {
        EXPECT_GT(taken.value(source, int64_t{0}), 0) << source << ": " << taken;
    }
}

// The shipped factory script: the player picks up the four ore lying on the floor and pays them in
// on the input pad of the factory built at its second level, which makes two crates from every two
// ore; the first factory makes its crates by itself.
TEST(FrameworkChainPlayTest, TheFactoryScriptPaysOreOnTheInputPadAndTheFactoryMakesCratesFromIt) {
    TestSupport::TempFolder   folder{"arcade-framework-factory"};
    ArcadeCentre::PlayOptions options = AppTests::FrameworkSampleRun(folder, 60);
    options.inputPath = std::string(ARCADE_CONTENT_DIR) + "/play/arcade_framework_sample_factory.json";
    const nlohmann::json report = AppTests::PlayAndReadReport(options);

    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["input_actions_missed"], 0) << report["script"];
    EXPECT_EQ(report["framework_levels"]["framework_sample_factory_02"], 2);
    EXPECT_EQ(report["framework_stock"]["framework_sample_factory_02"], 4);
}

TEST(FrameworkChainPlayTest, WithoutInputThePlayerFarmsNothingAndCompletesNoLabel) {
    TestSupport::TempFolder folder{"arcade-framework-chain-idle"};
    const nlohmann::json    report = AppTests::PlayAndReadReport(AppTests::FrameworkSampleRun(folder, 12));
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["framework_farmed"], 0);
    EXPECT_EQ(report["framework_labels_completed"], 0);
    EXPECT_TRUE(report["framework_player_taken"].empty());
    EXPECT_EQ(report["framework_stock"]["framework_sample_factory_02"], 0);  // no ore, no cycle
}

}  // namespace
