#include "tests/app/ShippedRun.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The shipped offers script plays a new game of map01, claims the free energy offer from the HUD
// (a tap that finds no open control counts as missed) and opens the saga map with the starter
// tokens still on the floor: the lost-earnings popup offers their cash free (the first time ever),
// the claim pays it and clears the floor, and then the saga map opens.
TEST(OffersPlayTest, TheFreeEnergyOfferFromTheHudAndTheFloorsCashBeforeTheSagaMap) {
    TestSupport::TempFolder folder("arcade-play-offers");
    const auto report = AppTests::PlayAndReadReport(AppTests::ShippedRun(folder, "offers.json", 20));
    EXPECT_EQ(report["input_actions_missed"], 0);
    EXPECT_TRUE(report["failures"].empty()) << report["failures"];
    EXPECT_EQ(report["energy_offers_left"], nlohmann::json({{"Free", 0}, {"Rv", 3}, {"Gem", 5}}));
    EXPECT_EQ(report["lost_earnings_offered"], 500);  // the 25 starter tokens
    EXPECT_EQ(report["tokens_on_floor"], 0);
    EXPECT_EQ(report["cash"], report["lost_earnings_offered"]);
    std::vector<std::string> shown;
    for (const nlohmann::json& popup : report["popups_shown"]) {
        shown.push_back(popup["id"]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"EnergyOfferPopup", "TokenCollectPopup", "SagaMapPopup"}));

    // The same run without the energy taps ends with 20 energy less: what the free offer gave.
    std::ifstream  shipped(std::string(ARCADE_CONTENT_DIR) + "/play/offers.json");
    nlohmann::json script = nlohmann::json::parse(shipped);
    nlohmann::json withoutEnergy = nlohmann::json::array();
    for (const nlohmann::json& entry : script) {
        if (entry.value("tap", "").rfind("EnergyOffer", 0) != 0) {
            withoutEnergy.push_back(entry);
        }
    }
    TestSupport::TempFolder other("arcade-play-offers-plain");
    const std::string       scriptPath = (other.Path() / "no_energy.json").string();
    std::ofstream(scriptPath) << withoutEnergy.dump();
    ArcadeCentre::PlayOptions options = AppTests::ShippedRun(other, "", 20);
    options.inputPath = scriptPath;
    const auto plain = AppTests::PlayAndReadReport(options);
    EXPECT_EQ(plain["energy_offers_left"], nlohmann::json({{"Free", 1}, {"Rv", 3}, {"Gem", 5}}));
    EXPECT_FLOAT_EQ(report["energy"].get<float>() - plain["energy"].get<float>(), 20.0f);
}

}  // namespace
