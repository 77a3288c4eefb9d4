/*
 * Loads the default remote configuration from the content directory and checks that its values
 * satisfy what the game's record types expect. The fixture starts the config system with that
 * file's text; tests then read entries either as plain text or through a helper that parses them
 * into a record and checks the common fields. Most checks concern relations between values, such
 * as sorted limits, enough rows and references to earlier entries, so the numbers can be tuned
 * without editing the tests.
 */
#include "foundation/save_and_scenes/AdsConfig.h"
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/CenterLevelConfig.h"
#include "foundation/save_and_scenes/CorvintPredictionDatasConfig.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/save_and_scenes/EnergyOfferConfig.h"
#include "foundation/save_and_scenes/EnergySystemConfig.h"
#include "foundation/save_and_scenes/FeedbackFormData.h"
#include "foundation/save_and_scenes/GameplayTutorialConfig.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/IAPOffersConfig.h"
#include "foundation/save_and_scenes/NotificationConfig.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "foundation/save_and_scenes/TutorialConfig.h"
#include "tests/foundation/save_and_scenes/RemoteConfigTestSupport.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace RemoteConfigTests;

class DefaultRemoteConfigTest : public RemoteConfigTest {
protected:
    // The base fixture is set up before Start, which receives the real content file and not a
    // sample made for the test. Editing that file can therefore fail these tests.
    void SetUp() override {
        RemoteConfigTest::SetUp();
        Start(ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/DefaultRemoteConfig.json"));
    }

    template <class T>
    RCData<T> Record(const std::string& key) {
        // Starts empty and is filled inside the macro, so a parse error is reported with its key
        // and the function goes on. A missing or unreadable entry then yields a default record,
        // which lets the caller continue to its own checks.
        std::optional<RCData<T>> record;
        EXPECT_NO_THROW(record = _system->GetDefaultData<T>(key)) << key;
        EXPECT_TRUE(record.has_value()) << key;
        if (!record) {
            return {};
        }
        EXPECT_EQ(record->minBuildNumber, 0) << key;
        // The comparison yields the expected flag: true for other keys, false for
        // CorvintPredictionDatas, which must be switched off by default.
        EXPECT_EQ(record->isEnabled, key != "CorvintPredictionDatas") << key;
        return *record;
    }

    static bool IsWholeNumber(const std::optional<std::string>& text) {
        // Parsing has to stop exactly at the end of the text: "12" passes, while "12h" stops at
        // the h and fails. The empty text needs its own test, because its start is also its end. A
        // leading minus sign is accepted.
        int32_t value = 0;
        return text && !text->empty() &&
               std::from_chars(text->data(), text->data() + text->size(), value).ptr ==
                   text->data() + text->size();
    }
};

TEST_F(DefaultRemoteConfigTest, EveryNameHasADefaultAndThePlainTextsHaveTheirForm) {
    for (const std::string& name : ExpectedNames) {
        EXPECT_TRUE(_system->GetDefaultData(name).has_value()) << name;
    }
    // Compares the optional itself with the text, so a missing entry is a failed check and not a
    // read of an empty optional.
    EXPECT_EQ(_system->GetDefaultData("MinBuildNumber"), "0");
    EXPECT_TRUE(IsWholeNumber(_system->GetDefaultData(RemoteConfigSystem::SessionRecordingThresholdFlag)));
    EXPECT_EQ(_system->GetDefaultData("UnlockingDaytime"), "true");
    EXPECT_EQ(_system->GetDefaultData("UnlockingNightTime"), "true");
    // rfind with position 0 returns 0 only if the text begins with this prefix.
    EXPECT_EQ(_system->GetDefaultData("StoreLink")->rfind("https://", 0), 0u);
}

TEST_F(DefaultRemoteConfigTest, EveryTypedRecordReadsIntoItsRecordType) {
    const auto ads = Record<QuorVella::AdsConfig>("AdsConfig").data.interstitialConfig;
    EXPECT_GT(ads.interval, 60.0f) << "a rewarded ad keeps the next interstitial 60 s away";
    EXPECT_GT(ads.firstInterval, 0.0f);

    EXPECT_FALSE(Record<QuorVella::FeedbackFormData>("FeedbackForm").data.url.empty());

    const auto abilities = Record<QuorVella::PlayerAbilityConfig>("PlayerAbilityConfig").data;
    EXPECT_GT(abilities.playerCoinGemValue, 0.0f);
    ASSERT_FALSE(abilities.playerAbilityLevels.empty());
    for (const auto& step : abilities.playerAbilityLevels) {
        EXPECT_NE(step.type, QuorVella::PlayerAbilityType::None);
    }

    const auto levels = Record<QuorVella::CenterLevelConfig>("CenterLevelExp").data;
    ASSERT_GE(levels.maxLevelThresholds.size(), 3u) << "one cap per prestige level";
    EXPECT_TRUE(std::is_sorted(levels.maxLevelThresholds.begin(), levels.maxLevelThresholds.end()));
    // The caps are sorted, so the last is the largest and there must be at least that many level
    // rows. With caps of 10, 20 and 30, for example, 30 rows would be needed. The size check above
    // also keeps back() off an empty list.
    ASSERT_GE(levels.levelDatas.size(), static_cast<size_t>(levels.maxLevelThresholds.back()));
    for (size_t i = 0; i < levels.levelDatas.size(); ++i) {
        EXPECT_GT(levels.levelDatas[i].EnergyValues.MaxEnergy, 0) << i;
        EXPECT_GT(levels.levelDatas[i].EnergyValues.RefillSec, 0) << i;
        if (i > 0) {
            // Targets must rise strictly, so two levels can't share one. The sorted check on the
            // caps, by contrast, allows equal neighbours.
            EXPECT_GT(levels.levelDatas[i].target, levels.levelDatas[i - 1].target) << i;
        }
    }

    EXPECT_FALSE(Record<QuorVella::GamerRoadRewardConfig>("GamerRoadRewards").data.gamerRoadItems.empty());

    const auto skins = Record<QuorVella::SkinsConfig>("SkinsConfig").data.skinDatas;
    ASSERT_FALSE(skins.empty());
    // Both conditions must hold for the same skin; a default skin under another name is not
    // enough.
    EXPECT_TRUE(std::any_of(skins.begin(), skins.end(), [](const auto& skin) {
        return skin.IsDefault && skin.SkinName == "default_character";
    }));

    // Two entries share one record type, and each must hold at least one category.
    for (const char* key : {"ShopCategories", "FirstDayShopCategories"}) {
        EXPECT_GT(Record<QuorVella::ShopCategoriesConfig>(key).data.config.Count(), 0) << key;
    }

    const auto notifications = Record<QuorVella::NotificationConfig>("Notifications").data.config;
    EXPECT_GT(notifications.Count(), 0);
    for (const auto& [hours, messages] : notifications) {
        // The hours are keys and therefore text, so they are checked for being numbers here.
        EXPECT_TRUE(IsWholeNumber(hours)) << hours;
        EXPECT_FALSE(messages.empty()) << hours;
    }

    EXPECT_GT(Record<QuorVella::IAPOffersConfig>("IAPOffersConfig").data.config.Count(), 0);
    EXPECT_GT(Record<QuorVella::TutorialConfig>("Tutorials").data.config.Count(), 0);

    // Every gameplay tutorial that waits for another names one configured before it.
    const auto gameplay = Record<QuorVella::GameplayTutorialConfig>("GameplayTutorials").data.config;
    // Holds the ids already passed, in the order the configuration yields them.
    std::vector<std::string> seen;
    for (const auto& [id, tutorial] : gameplay) {
        EXPECT_FALSE(tutorial.conditions.empty()) << id;
        for (const auto& condition : tutorial.conditions) {
            if (condition.type == 2) {
                EXPECT_NE(std::find(seen.begin(), seen.end(), condition.id), seen.end()) << id;
            }
        }
        // Added after its own conditions were checked, so a tutorial that waits for itself fails
        // just like one that waits for a later entry.
        seen.push_back(id);
    }

    const auto daily = Record<QuorVella::DailyRewardConfig>("DailyRewardConfig").data;
    EXPECT_EQ(daily.dailyRewardDatas.size(), 7u) << "one entry per calendar tile";
    EXPECT_FALSE(daily.periodicDailyRewardItemDatas.empty());
    ASSERT_FALSE(daily.cashDatas.empty());
    // Only the last row is looked at, so the row with the widest range has to stay at the end.
    EXPECT_GE(daily.cashDatas.back().MaxDevice, 100) << "the last cash row covers any machine count";

    const auto boosters = Record<QuorVella::BoosterConfig>("Boosters").data.Config;
    for (const auto type : {QuorVella::BoosterType::Magnet, QuorVella::BoosterType::Hoverboard,
                            QuorVella::BoosterType::ChipRain, QuorVella::BoosterType::EnergyCell}) {
        // Fatal, because the entry is dereferenced right after. A booster type missing from the
        // configuration ends the test here.
        ASSERT_NE(boosters.Find(type), nullptr) << static_cast<int>(type);
        EXPECT_GT(boosters.Find(type)->spawnCooldown, 0);
        EXPECT_GT(boosters.Find(type)->positionCooldown, 0);
    }

    EXPECT_TRUE(
        Record<QuorVella::CorvintPredictionDatasConfig>("CorvintPredictionDatas").data.predictions.empty())
        << "prediction keys come from the service, never from the build";

    const auto energy = Record<QuorVella::EnergySystemConfig>("EnergySystemConfig").data;
    EXPECT_GT(energy.EnergyUsageTime, 0);
    // The list sizes are left open; only an empty one is refused.
    EXPECT_FALSE(energy.EnergyUsagePerSec.empty());
    EXPECT_FALSE(energy.CellProducerLevelDatas.empty());

    const auto offers = Record<QuorVella::EnergyOfferConfig>("EnergyOffersConfig").data.Config;
    for (const auto type : {QuorVella::EnergyOfferType::Free, QuorVella::EnergyOfferType::Rv,
                            QuorVella::EnergyOfferType::Gem}) {
        ASSERT_NE(offers.Find(type), nullptr) << static_cast<int>(type);
        // A limit of zero would leave an offer present that could never be claimed.
        EXPECT_GT(offers.Find(type)->claimLimit, 0);
    }
}

// The game's live-ops service in the process, seeded from content/backend/liveops/flags.json, as

}  // namespace
