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
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "foundation/save_and_scenes/TutorialConfig.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/HandlerTransport.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using QuorVella::RCData;
using QuorVella::RCDataReader;
using QuorVella::RemoteConfigSystem;
using Json = nlohmann::ordered_json;

const std::vector<std::string> ExpectedNames = {"MinBuildNumber",
                                                "StoreLink",
                                                "AdsConfig",
                                                "FeedbackForm",
                                                "PlayerAbilityConfig",
                                                "CenterLevelExp",
                                                "GamerRoadRewards",
                                                "SkinsConfig",
                                                "ShopCategories",
                                                "Notifications",
                                                "FirstDayShopCategories",
                                                "IAPOffersConfig",
                                                "Tutorials",
                                                "GameplayTutorials",
                                                "SessionRecordingThreshold",
                                                "DailyRewardConfig",
                                                "UnlockingNightTime",
                                                "UnlockingDaytime",
                                                "Boosters",
                                                "CorvintPredictionDatas",
                                                "EnergySystemConfig",
                                                "EnergyOffersConfig"};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream      in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An RCData envelope around a record's JSON text.
std::string Envelope(const std::string& data, bool enable = true, int minBuild = 0) {
    return fmt::format(R"({{"data": {}, "enable": {}, "minBuildNum": {}}})", data, enable ? "true" : "false",
                       minBuild);
}

// Local defaults used by most tests: plain texts, every kind of member, and two typed records.
const std::string Defaults = R"({
    "MinBuildNumber": "0",
    "StoreLink": "https://store.example/default",
    "UnlockingDaytime": true,
    "UnlockingNightTime": false,
    "SessionRecordingThreshold": 40,
    "Boosters": {"data": {"config": {"Magnet": {"spawnCooldown": 60, "conditions": []}}},
                 "enable": true, "minBuildNum": 90},
    "ShopCategories": {"data": {"config": {"Gems": {"order": 1}}}, "enable": true, "minBuildNum": 0}
})";

// A remote-config system over a scripted live-ops service: the tests set the flags it answers and
// read back what the game asked for. The running build is 57.
class RemoteConfigTest : public TestSupport::EngineFixture {
protected:
    static constexpr int32_t Build = 57;

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteContent("resources/ResourcesData.json",
                     fmt::format(R"({{"type": "ResourcesDataAsset", "fields": {{"ConfigrationsData":
                                     "{{\"ActiveEnvironment\": 2, \"BuildNumber\": {}}}"}}}})",
                                 Build));
        _resources = std::make_shared<QuorVella::ResourcesSystem>(_logger);
        TestSupport::Await(_resources->InitializeAsync());

        _transport = std::make_shared<Backend::HandlerTransport>(
            [this](const Backend::TransportRequest& request) { return Answer(request); });
        auto client = std::make_shared<MetaKit::LiveOpsClient>(_transport, "api-key");
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> liveOps) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = liveOps->AuthenticateAsync("player", {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        _liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, client, authorizer, false);
        _system = std::make_shared<RemoteConfigSystem>(_liveOps, _resources);
    }

    Backend::TransportResponse Answer(const Backend::TransportRequest& request) {
        if (request.Operation == "liveops_authenticate") {
            return {Backend::Status::Ok, R"({"token": "session-token", "user_id": "player"})"};
        }
        if (request.Operation == "liveops_flags_get") {
            _flagRequests.push_back(Json::parse(request.Body));
            return {Backend::Status::Ok, Json{{"flags", _flags}}.dump()};
        }
        return {Backend::Status::NotFound, R"({"code": 404, "message": "not here"})"};
    }

    void AddFlag(const std::string& name, const std::string& value) {
        _flags.push_back(Json{{"name", name}, {"value", value}});
    }

    // Signs in to live-ops, then initialises the system over `defaults`.
    void Start(const std::string& defaults = Defaults) {
        WriteContent("resources/DefaultRemoteConfig.json", defaults);
        TestSupport::Await(_liveOps->InitializeAsync());
        TestSupport::Await(_system->InitializeAsync());
    }

    // Steps until the initialisation ends and yields its failure, or none.
    std::optional<std::string> InitializeFailure() {
        Engine::Task<void> initialize = _system->InitializeAsync();
        TestSupport::StepUntilDone(initialize);
        EXPECT_TRUE(initialize.IsCompleted());
        try {
            initialize.Result();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::nullopt;
    }

    std::shared_ptr<MetaKit::MemoryLogger>      _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<QuorVella::ResourcesSystem> _resources;
    std::shared_ptr<Backend::HandlerTransport>  _transport;
    std::shared_ptr<MetaKit::LiveOpsSystem>     _liveOps;
    std::shared_ptr<RemoteConfigSystem>         _system;
    Json                                        _flags = Json::array();  // what the service answers
    std::vector<Json>                           _flagRequests;           // flag requests it received
    Engine::LogCapture                          _log;
};

TEST_F(RemoteConfigTest, FetchesTheTwentyTwoNamesOnceAndCountsAsInitialised) {
    EXPECT_EQ(_system->Name(), "Remote Config System");
    EXPECT_EQ(_system->FlagNameList(), ExpectedNames);
    EXPECT_EQ(RemoteConfigSystem::SessionRecordingThresholdFlag, ExpectedNames[14]);
    EXPECT_FALSE(_system->IsInitialized());

    Start();
    EXPECT_TRUE(_system->IsInitialized());
    ASSERT_EQ(_flagRequests.size(), 1u);
    EXPECT_EQ(_flagRequests[0]["names"].get<std::vector<std::string>>(), ExpectedNames);

    TestSupport::Await(_system->InitializeAsync());
    EXPECT_EQ(_flagRequests.size(), 1u) << "a second initialisation fetches nothing";
}

TEST_F(RemoteConfigTest, PlainReadsTakeTheFlagWhenItHasTextAndTheLocalDefaultOtherwise) {
    AddFlag("MinBuildNumber", "12");
    AddFlag("StoreLink", "");  // empty: the default applies
    AddFlag("boosters", Envelope(R"({"config": {}})"));
    AddFlag("UnlockingNightTime", "TRUE");
    AddFlag("UnlockingNightTime", "ignored: only the first flag of a name counts");
    Start();

    EXPECT_EQ(_system->GetData("MinBuildNumber"), "12");
    EXPECT_EQ(_system->GetData("StoreLink"), "https://store.example/default");
    EXPECT_EQ(_system->GetData("UnlockingNightTime"), "TRUE");
    EXPECT_EQ(_system->GetData("UnlockingDaytime"), "True") << "absent from the service";
    EXPECT_EQ(_system->GetData("boosters"), Envelope(R"({"config": {}})"));
    EXPECT_EQ(_system->GetData("NobodyHasThis"), std::nullopt);
    EXPECT_EQ(_system->GetData<QuorVella::BoosterConfig>("NobodyHasThis"), std::nullopt);
    EXPECT_EQ(_system->GetDefaultData("MinBuildNumber"), "0") << "the default stays readable";

    // "boosters" is not "Boosters": the typed read gets the local default's magnet.
    const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
    ASSERT_TRUE(boosters);
    EXPECT_EQ(boosters->data.Config.Count(), 1);
}

TEST_F(RemoteConfigTest, LocalDefaultsGiveTextsByTheirJsonKind) {
    Start();
    EXPECT_EQ(_system->GetDefaultData("StoreLink"), "https://store.example/default");
    EXPECT_EQ(_system->GetDefaultData("UnlockingDaytime"), "True");
    EXPECT_EQ(_system->GetDefaultData("UnlockingNightTime"), "False");
    EXPECT_EQ(_system->GetDefaultData("SessionRecordingThreshold"), "40");
    const std::optional<std::string> envelope = _system->GetDefaultData("ShopCategories");
    ASSERT_TRUE(envelope);
    EXPECT_EQ(Json::parse(*envelope), Json::parse(R"({"data": {"config": {"Gems": {"order": 1}}},
                                                    "enable": true, "minBuildNum": 0})"));
}

TEST_F(RemoteConfigTest, RemoteRecordsAboveTheRunningBuildGiveWayToTheDefault) {
    AddFlag("Boosters", Envelope(R"({"config": {"ChipRain": {"spawnCooldown": 5}}})", true, Build + 1));
    AddFlag("ShopCategories", Envelope(R"({"config": {"Items": {"order": 4}}})", true, Build));
    Start();

    // The default's own minimum build (90) is higher still and is not consulted.
    const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
    ASSERT_TRUE(boosters);
    EXPECT_EQ(boosters->minBuildNumber, 90);
    ASSERT_NE(boosters->data.Config.Find(QuorVella::BoosterType::Magnet), nullptr);
    EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::Magnet)->spawnCooldown, 60);
    EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::ChipRain), nullptr);

    const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->data.config.Keys(), std::vector<std::string>{"Items"})
        << "a record for this build applies";
}

TEST_F(RemoteConfigTest, ADisabledRemoteRecordIsReturnedUnchanged) {
    AddFlag("ShopCategories", Envelope(R"({"config": {"Items": {"order": 4}}})", false));
    Start();
    const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->isEnabled);
    ASSERT_NE(shop->data.config.Find("Items"), nullptr);
    EXPECT_EQ(shop->data.config.Find("Items")->order, 4);
}

TEST_F(RemoteConfigTest, AnInvalidRemoteRecordFallsBackToTheDefaultWithOneWarningNamingTheKey) {
    AddFlag("Boosters", Envelope(R"({"config": {"Magnet": {"spawnCooldown": "soon"}}})"));
    AddFlag("ShopCategories", R"({"data": {"config": )");  // cut off
    Start();

    for (int read = 0; read < 2; ++read) {
        const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
        ASSERT_TRUE(boosters);
        EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::Magnet)->spawnCooldown, 60);
        const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
        ASSERT_TRUE(shop);
        EXPECT_NE(shop->data.config.Find("Gems"), nullptr);
    }
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "\"Boosters\""));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "data.config.Magnet.spawnCooldown"));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "\"ShopCategories\""));
    EXPECT_EQ(_log.Count(Engine::LogLevel::Warning), 2u) << "each key is reported once";
}

TEST_F(RemoteConfigTest, AnInvalidLocalDefaultFailsTheTypedReadNamingTheKey) {
    Start(R"({"EnergyOffersConfig": {"data": {"config": {"Free": {"claimLimit": [1]}}}, "enable": true},
              "Tutorials": ""})");
    try {
        (void)_system->GetData<QuorVella::EnergyOfferConfig>("EnergyOffersConfig");
        ADD_FAILURE() << "an invalid default must not read as a record";
    } catch (const Engine::ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("\"EnergyOffersConfig\""), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("data.config.Free.claimLimit"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(_system->GetDefaultData("EnergyOffersConfig").has_value()) << "the plain read still answers";
    EXPECT_EQ(_system->GetData<QuorVella::TutorialConfig>("Tutorials"), std::nullopt) << "an empty default";
}

TEST_F(RemoteConfigTest, AFailedFetchFailsInitialisationButTheDefaultsStillAnswer) {
    AddFlag("MinBuildNumber", "12");
    WriteContent("resources/DefaultRemoteConfig.json", Defaults);
    TestSupport::Await(_liveOps->InitializeAsync());
    _transport->SetOffline(true);

    EXPECT_TRUE(InitializeFailure().has_value());
    EXPECT_FALSE(_system->IsInitialized());
    EXPECT_FALSE(_system->FlagsOnServer().has_value());
    EXPECT_EQ(_system->GetData("MinBuildNumber"), "0");
    EXPECT_TRUE(_system->GetData<QuorVella::BoosterConfig>("Boosters").has_value());
}

struct BrokenResourceCase {
    const char* name;
    const char* text;  // none: no resource at all
};

class RemoteConfigResourceTest : public RemoteConfigTest,
                                 public ::testing::WithParamInterface<BrokenResourceCase> {};

TEST_P(RemoteConfigResourceTest, AMissingOrUnreadableResourceFailsBeforeTheFetch) {
    if (GetParam().text != nullptr) {
        WriteContent("resources/DefaultRemoteConfig.json", GetParam().text);
    }
    TestSupport::Await(_liveOps->InitializeAsync());

    const std::optional<std::string> failure = InitializeFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("DefaultRemoteConfig"), std::string::npos) << *failure;
    EXPECT_TRUE(_flagRequests.empty()) << "nothing is fetched";
    EXPECT_FALSE(_system->IsInitialized());
    EXPECT_EQ(_system->GetData("MinBuildNumber"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Resources, RemoteConfigResourceTest,
                         ::testing::Values(BrokenResourceCase{"Missing", nullptr},
                                           BrokenResourceCase{"NotJson", "{\"MinBuildNumber\": "},
                                           BrokenResourceCase{"NotAnObject", "[\"MinBuildNumber\"]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, ShopCategoriesAndTheFirstDayShopReadIntoTheSameRecordInDocumentOrder) {
    const std::string shop = Envelope(R"({"config": {
        "Items": {"order": 2, "barIsVisible": true, "layoutGroup": "Grid", "layoutColumn": 2,
                  "cellSizeX": 420.5, "cellSizeY": 520},
        "Bundles": {"order": 1}}})");
    AddFlag("ShopCategories", shop);
    AddFlag("FirstDayShopCategories", shop);
    Start();
    for (const char* key : {"ShopCategories", "FirstDayShopCategories"}) {
        const std::optional<RCData<QuorVella::ShopCategoriesConfig>> record =
            _system->GetData<QuorVella::ShopCategoriesConfig>(key);
        ASSERT_TRUE(record) << key;
        EXPECT_EQ(record->data.config.Keys(), (std::vector<std::string>{"Items", "Bundles"})) << key;
        const auto& items = *record->data.config.Find("Items");
        EXPECT_TRUE(items.isVisible);
        EXPECT_EQ(items.layoutGroup, "Grid");
        EXPECT_EQ(items.layoutColumn, 2);
        EXPECT_FLOAT_EQ(items.cellSizeX, 420.5f);
        const auto& bundles = *record->data.config.Find("Bundles");
        EXPECT_FALSE(bundles.isVisible) << "a missing member keeps its zero value";
        EXPECT_TRUE(bundles.layoutGroup.empty());
    }
}

struct ConditionCase {
    const char*                                    text;
    QuorVella::BoosterConfig::BoosterConditionType expected;
};

class BoosterConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(BoosterConditionTest, TypeNamesMatchIgnoringCaseAndAnyOtherWordIsZone) {
    QuorVella::BoosterConfig::BoosterCondition condition;
    condition.ConditionTypeString = GetParam().text;
    EXPECT_EQ(condition.ConditionType(), GetParam().expected) << GetParam().text;
}

using ConditionType = QuorVella::BoosterConfig::BoosterConditionType;
INSTANTIATE_TEST_SUITE_P(Texts, BoosterConditionTest,
                         ::testing::Values(ConditionCase{"DayCount", ConditionType::DayCount},
                                           ConditionCase{"daycount", ConditionType::DayCount},
                                           ConditionCase{"DAYCOUNT", ConditionType::DayCount},
                                           ConditionCase{"Zone", ConditionType::Zone},
                                           ConditionCase{"zone", ConditionType::Zone},
                                           ConditionCase{"DayCounts", ConditionType::Zone},
                                           ConditionCase{"Weekday", ConditionType::Zone},
                                           ConditionCase{"", ConditionType::Zone}));

TEST(RCDataReaderTest, EnumerationsReadFromNumbersOrNamesAlsoAsDictionaryKeys) {
    const auto record = RCDataReader::Parse<RCData<QuorVella::BoosterConfig>>(R"({"data": {"config": {
        "Magnet": {"activityDuration": 30, "conditions": [{"ConditionType": "daycount", "ConditionId": "3"}]},
        "2": {"activityDuration": 10},
        "energycell": {"positionCooldown": 7.0}}}, "enable": true})");
    ASSERT_TRUE(record);
    const auto& config = record->data.Config;
    EXPECT_EQ(config.Keys(), (std::vector<QuorVella::BoosterType>{QuorVella::BoosterType::Magnet,
                                                                  QuorVella::BoosterType::ChipRain,
                                                                  QuorVella::BoosterType::EnergyCell}));
    EXPECT_EQ(config.Find(QuorVella::BoosterType::Magnet)->Conditions.at(0).ConditionType(),
              ConditionType::DayCount);
    EXPECT_EQ(config.Find(QuorVella::BoosterType::EnergyCell)->positionCooldown, 7);
    EXPECT_EQ(record->minBuildNumber, 0);

    const auto ability = RCDataReader::Parse<QuorVella::PlayerAbilityConfig>(
        R"({"playerAbilityLevels": [{"type": "MoveSpeed"}, {"type": 4, "playerCoinCost": 20}, null]})");
    ASSERT_TRUE(ability);
    ASSERT_EQ(ability->playerAbilityLevels.size(), 3u);
    EXPECT_EQ(ability->playerAbilityLevels[0].type, QuorVella::PlayerAbilityType::MoveSpeed);
    EXPECT_EQ(ability->playerAbilityLevels[1].type, QuorVella::PlayerAbilityType::CollectionRadius);
    EXPECT_EQ(ability->playerAbilityLevels[1].cost, 20);
    EXPECT_EQ(ability->playerAbilityLevels[2].type, QuorVella::PlayerAbilityType::None);

    EXPECT_EQ(RCDataReader::Parse<QuorVella::SkinsConfig>("null"), std::nullopt);
}

TEST(RCDataReaderTest, MemberNamesMatchExactlyFirstThenIgnoringCase) {
    // The centre-level record is written both ways; both read the same.
    for (const char* text : {R"({"MaxLevelThresholds": [10, 20, 30], "levelDatas": [{"target": 5,
                                 "energyValues": {"maxEnergy": 50, "refillSec": 60, "refillCount": 5}}]})",
                             R"({"maxLevelThresholds": [10, 20, 30], "levelDatas": [{"target": 5,
                                 "EnergyValues": {"MaxEnergy": 50, "RefillSec": 60, "RefillCount": 5}}]})"}) {
        const auto config = RCDataReader::Parse<QuorVella::CenterLevelConfig>(text);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->maxLevelThresholds, (std::vector<int32_t>{10, 20, 30}));
        ASSERT_EQ(config->levelDatas.size(), 1u);
        EXPECT_EQ(config->levelDatas[0].EnergyValues.MaxEnergy, 50);
        EXPECT_EQ(config->levelDatas[0].EnergyValues.RefillCount, 5);
    }
    const auto exact =
        RCDataReader::Parse<QuorVella::FeedbackFormData>(R"({"URL": "upper", "url": "exact"})");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->url, "exact");
}

struct InvalidRecordCase {
    const char* text;
    const char* where;  // the path the message names
};

class RCDataReaderFailureTest : public ::testing::TestWithParam<InvalidRecordCase> {};

TEST_P(RCDataReaderFailureTest, AValueOfTheWrongKindNamesWhereItIs) {
    try {
        (void)RCDataReader::Parse<RCData<QuorVella::DailyRewardConfig>>(GetParam().text);
        ADD_FAILURE() << "read: " << GetParam().text;
    } catch (const QuorVella::RCDataException& error) {
        EXPECT_EQ(error.Path(), GetParam().where) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, RCDataReaderFailureTest,
    ::testing::Values(
        InvalidRecordCase{R"({"data": {"cashDatas": [{"amount": 1.5}]}})", "data.cashDatas[0].amount"},
        InvalidRecordCase{R"({"data": {"cashDatas": [{"amount": 3000000000}]}})", "data.cashDatas[0].amount"},
        InvalidRecordCase{R"({"data": {"dailyRewardDatas": [{"items": [{"type": "Diamond"}]}]}})",
                          "data.dailyRewardDatas[0].items[0].type"},
        InvalidRecordCase{R"({"data": {"multiplierMap02": "2"}})", "data.multiplierMap02"},
        InvalidRecordCase{R"({"data": [], "enable": true})", "data"},
        InvalidRecordCase{R"({"enable": "yes"})", "enable"}, InvalidRecordCase{"[1, 2", ""}));

// The shipped defaults: every name has one, and every typed record reads into its record type
// with values the readers can work with.
class DefaultRemoteConfigTest : public RemoteConfigTest {
protected:
    void SetUp() override {
        RemoteConfigTest::SetUp();
        Start(ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/DefaultRemoteConfig.json"));
    }

    template <class T>
    RCData<T> Record(const std::string& key) {
        std::optional<RCData<T>> record;
        EXPECT_NO_THROW(record = _system->GetDefaultData<T>(key)) << key;
        EXPECT_TRUE(record.has_value()) << key;
        if (!record) {
            return {};
        }
        EXPECT_EQ(record->minBuildNumber, 0) << key;
        EXPECT_EQ(record->isEnabled, key != "CorvintPredictionDatas") << key;
        return *record;
    }

    static bool IsWholeNumber(const std::optional<std::string>& text) {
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
    EXPECT_EQ(_system->GetDefaultData("MinBuildNumber"), "0");
    EXPECT_TRUE(IsWholeNumber(_system->GetDefaultData(RemoteConfigSystem::SessionRecordingThresholdFlag)));
    EXPECT_EQ(_system->GetDefaultData("UnlockingDaytime"), "true");
    EXPECT_EQ(_system->GetDefaultData("UnlockingNightTime"), "true");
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
    ASSERT_GE(levels.levelDatas.size(), static_cast<size_t>(levels.maxLevelThresholds.back()));
    for (size_t i = 0; i < levels.levelDatas.size(); ++i) {
        EXPECT_GT(levels.levelDatas[i].EnergyValues.MaxEnergy, 0) << i;
        EXPECT_GT(levels.levelDatas[i].EnergyValues.RefillSec, 0) << i;
        if (i > 0) {
            EXPECT_GT(levels.levelDatas[i].target, levels.levelDatas[i - 1].target) << i;
        }
    }

    EXPECT_FALSE(Record<QuorVella::GamerRoadRewardConfig>("GamerRoadRewards").data.gamerRoadItems.empty());

    const auto skins = Record<QuorVella::SkinsConfig>("SkinsConfig").data.skinDatas;
    ASSERT_FALSE(skins.empty());
    EXPECT_TRUE(std::any_of(skins.begin(), skins.end(), [](const auto& skin) {
        return skin.IsDefault && skin.SkinName == "default_character";
    }));

    for (const char* key : {"ShopCategories", "FirstDayShopCategories"}) {
        EXPECT_GT(Record<QuorVella::ShopCategoriesConfig>(key).data.config.Count(), 0) << key;
    }

    const auto notifications = Record<QuorVella::NotificationConfig>("Notifications").data.config;
    EXPECT_GT(notifications.Count(), 0);
    for (const auto& [hours, messages] : notifications) {
        EXPECT_TRUE(IsWholeNumber(hours)) << hours;
        EXPECT_FALSE(messages.empty()) << hours;
    }

    EXPECT_GT(Record<QuorVella::IAPOffersConfig>("IAPOffersConfig").data.config.Count(), 0);
    EXPECT_GT(Record<QuorVella::TutorialConfig>("Tutorials").data.config.Count(), 0);

    // Every gameplay tutorial that waits for another names one configured before it.
    const auto gameplay = Record<QuorVella::GameplayTutorialConfig>("GameplayTutorials").data.config;
    std::vector<std::string> seen;
    for (const auto& [id, tutorial] : gameplay) {
        EXPECT_FALSE(tutorial.conditions.empty()) << id;
        for (const auto& condition : tutorial.conditions) {
            if (condition.type == 2) {
                EXPECT_NE(std::find(seen.begin(), seen.end(), condition.id), seen.end()) << id;
            }
        }
        seen.push_back(id);
    }

    const auto daily = Record<QuorVella::DailyRewardConfig>("DailyRewardConfig").data;
    EXPECT_EQ(daily.dailyRewardDatas.size(), 7u) << "one entry per calendar tile";
    EXPECT_FALSE(daily.periodicDailyRewardItemDatas.empty());
    ASSERT_FALSE(daily.cashDatas.empty());
    EXPECT_GE(daily.cashDatas.back().MaxDevice, 100) << "the last cash row covers any machine count";

    const auto boosters = Record<QuorVella::BoosterConfig>("Boosters").data.Config;
    for (const auto type : {QuorVella::BoosterType::Magnet, QuorVella::BoosterType::Hoverboard,
                            QuorVella::BoosterType::ChipRain, QuorVella::BoosterType::EnergyCell}) {
        ASSERT_NE(boosters.Find(type), nullptr) << static_cast<int>(type);
        EXPECT_GT(boosters.Find(type)->spawnCooldown, 0);
        EXPECT_GT(boosters.Find(type)->positionCooldown, 0);
    }

    EXPECT_TRUE(
        Record<QuorVella::CorvintPredictionDatasConfig>("CorvintPredictionDatas").data.predictions.empty())
        << "prediction keys come from the service, never from the build";

    const auto energy = Record<QuorVella::EnergySystemConfig>("EnergySystemConfig").data;
    EXPECT_GT(energy.EnergyUsageTime, 0);
    EXPECT_FALSE(energy.EnergyUsagePerSec.empty());
    EXPECT_FALSE(energy.CellProducerLevelDatas.empty());

    const auto offers = Record<QuorVella::EnergyOfferConfig>("EnergyOffersConfig").data.Config;
    for (const auto type : {QuorVella::EnergyOfferType::Free, QuorVella::EnergyOfferType::Rv,
                            QuorVella::EnergyOfferType::Gem}) {
        ASSERT_NE(offers.Find(type), nullptr) << static_cast<int>(type);
        EXPECT_GT(offers.Find(type)->claimLimit, 0);
    }
}

// The game's live-ops service in the process, seeded from content/backend/liveops/flags.json, as
// the start-up reaches it.
class RemoteConfigServiceTest : public TestSupport::EngineFixture {
protected:
    static constexpr const char* Host = "liveops.remote-config.test";

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteContent(
            "resources/ResourcesData.json",
            R"({"type": "ResourcesDataAsset", "fields": {"ConfigrationsData": "{\"BuildNumber\": 3}"}})");
        WriteContent(
            "resources/DefaultRemoteConfig.json",
            ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/DefaultRemoteConfig.json"));
        MetaKit::EmbeddedServicesOptions options;
        options.ContentDirectory = ARCADE_CONTENT_DIR;
        options.ServerKey = "server-key";
        options.BackendAddress = Backend::Endpoints::Address("http", "127.0.0.1", 7350);
        options.LiveOpsAddress = Backend::Endpoints::Address("https", Host, 443);
        options.LiveOpsApiKey = "api-key";
        options.InstallLedger = false;
        options.InstallKit = false;
        options.InstallStore = false;
        _services = std::make_unique<MetaKit::EmbeddedServices>(std::move(options));

        auto resources = std::make_shared<QuorVella::ResourcesSystem>(_logger);
        TestSupport::Await(resources->InitializeAsync());
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> client) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = client->AuthenticateAsync("player", {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, "https", Host, 443, "api-key",
                                                                authorizer, false);
        TestSupport::Await(liveOps->InitializeAsync());
        _system = std::make_shared<RemoteConfigSystem>(liveOps, resources);
    }

    void TearDown() override {
        _system.reset();
        _services.reset();
        Backend::Endpoints::Clear();
        TestSupport::EngineFixture::TearDown();
    }

    static std::vector<std::string> Names(const std::vector<MetaKit::LiveOpsFlag>& flags) {
        std::vector<std::string> names;
        for (const auto& flag : flags) {
            names.push_back(flag.Name);
        }
        return names;
    }

    std::shared_ptr<MetaKit::MemoryLogger>     _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::unique_ptr<MetaKit::EmbeddedServices> _services;
    std::shared_ptr<RemoteConfigSystem>        _system;
};

TEST_F(RemoteConfigServiceTest, TheSeededFlagsReachTheGameAndEmptyOnesLeaveTheDefaults) {
    const Json seed =
        Json::parse(ReadFile(std::filesystem::path(ARCADE_CONTENT_DIR) / "backend/liveops/flags.json"));
    TestSupport::Await(_system->InitializeAsync());
    ASSERT_TRUE(_system->FlagsOnServer().has_value());

    // The service answers the seeded names the game asks for, in the game's order.
    std::vector<std::string> expected;
    for (const std::string& name : _system->FlagNameList()) {
        if (seed["flags"].contains(name)) {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(Names(*_system->FlagsOnServer()), expected);
    ASSERT_TRUE(seed["flags"].contains("MinBuildNumber"));
    EXPECT_EQ(_system->GetData("MinBuildNumber"), seed["flags"]["MinBuildNumber"].get<std::string>());
    for (const auto& flag : *_system->FlagsOnServer()) {
        if (flag.Value.empty()) {
            EXPECT_EQ(_system->GetData(flag.Name), _system->GetDefaultData(flag.Name)) << flag.Name;
        }
    }
}

TEST_F(RemoteConfigServiceTest, TheServiceIsAskedForExactlyTheTwentyTwoNames) {
    Json flags = Json::object();
    for (const std::string& name : ExpectedNames) {
        flags[name] = "remote " + name;
    }
    flags["NotAskedFor"] = "never fetched";
    _services->LiveOps()->LoadFlags(Json{{"flags", flags}}.dump());

    TestSupport::Await(_system->InitializeAsync());
    ASSERT_TRUE(_system->FlagsOnServer().has_value());
    EXPECT_EQ(Names(*_system->FlagsOnServer()), ExpectedNames);
    EXPECT_EQ(_system->GetData("StoreLink"), "remote StoreLink");
    EXPECT_EQ(_system->GetData("NotAskedFor"), std::nullopt);
}

}  // namespace
