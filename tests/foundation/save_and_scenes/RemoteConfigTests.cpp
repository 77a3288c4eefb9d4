/*
 * Pins down which source answers a remote-config read: the fetched flag or the local default.
 * Plain reads return text and take the flag if it has any. Typed reads parse that text into a
 * record and fall back to the default when the remote record is invalid or needs a newer build.
 * Most tests add flags first and then call Start, because the flags are fetched once, during
 * initialisation. The remaining ones break the network or the default resource to see what
 * initialisation and later reads do.
 */
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/EnergyOfferConfig.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "foundation/save_and_scenes/TutorialConfig.h"
#include "tests/foundation/save_and_scenes/RemoteConfigTestSupport.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace RemoteConfigTests;

TEST_F(RemoteConfigTest, FetchesTheTwentyTwoNamesOnceAndCountsAsInitialised) {
    EXPECT_EQ(_system->Name(), "Remote Config System");
    EXPECT_EQ(_system->FlagNameList(), ExpectedNames);
    // Position 14 counts from 0, so it is the fifteenth name in the list.
    EXPECT_EQ(RemoteConfigSystem::SessionRecordingThresholdFlag, ExpectedNames[14]);
    EXPECT_FALSE(_system->IsInitialized());

    Start();
    EXPECT_TRUE(_system->IsInitialized());
    ASSERT_EQ(_flagRequests.size(), 1u);
    // Compares the names inside the request body, so both the set of names and their order are
    // checked as sent.
    EXPECT_EQ(_flagRequests[0]["names"].get<std::vector<std::string>>(), ExpectedNames);

    // The second call must complete without an error and leave the request count at 1.
    TestSupport::Await(_system->InitializeAsync());
    EXPECT_EQ(_flagRequests.size(), 1u) << "a second initialisation fetches nothing";
}

TEST_F(RemoteConfigTest, PlainReadsTakeTheFlagWhenItHasTextAndTheLocalDefaultOtherwise) {
    AddFlag("MinBuildNumber", "12");
    AddFlag("StoreLink", "");  // empty: the default applies
    // Differs from the real key by its first letter. Flag names are matched with regard to case,
    // unlike member names inside a record.
    AddFlag("boosters", Envelope(R"({"config": {}})"));
    AddFlag("UnlockingNightTime", "TRUE");
    AddFlag("UnlockingNightTime", "ignored: only the first flag of a name counts");
    Start();

    EXPECT_EQ(_system->GetData("MinBuildNumber"), "12");
    EXPECT_EQ(_system->GetData("StoreLink"), "https://store.example/default");
    EXPECT_EQ(_system->GetData("UnlockingNightTime"), "TRUE");
    // The default is the JSON value true, which is turned into the text "True" with a capital. The
    // flag "TRUE" above is passed on as received.
    EXPECT_EQ(_system->GetData("UnlockingDaytime"), "True") << "absent from the service";
    EXPECT_EQ(_system->GetData("boosters"), Envelope(R"({"config": {}})"));
    EXPECT_EQ(_system->GetData("NobodyHasThis"), std::nullopt);
    EXPECT_EQ(_system->GetData<QuorVella::BoosterConfig>("NobodyHasThis"), std::nullopt);
    EXPECT_EQ(_system->GetDefaultData("MinBuildNumber"), "0") << "the default stays readable";

    // "boosters" is not "Boosters": the typed read gets the local default's magnet.
    const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
    ASSERT_TRUE(boosters);
    // The remote "boosters" has an empty config and would count 0; the 1 is the Magnet entry of
    // the local default.
    EXPECT_EQ(boosters->data.Config.Count(), 1);
}

TEST_F(RemoteConfigTest, LocalDefaultsGiveTextsByTheirJsonKind) {
    Start();
    EXPECT_EQ(_system->GetDefaultData("StoreLink"), "https://store.example/default");
    EXPECT_EQ(_system->GetDefaultData("UnlockingDaytime"), "True");
    EXPECT_EQ(_system->GetDefaultData("UnlockingNightTime"), "False");
    // Numbers become their digits as text: 40 reads as "40".
    EXPECT_EQ(_system->GetDefaultData("SessionRecordingThreshold"), "40");
    const std::optional<std::string> envelope = _system->GetDefaultData("ShopCategories");
    ASSERT_TRUE(envelope);
    // Both sides are parsed before comparing, so the spacing of the returned text does not matter.
    EXPECT_EQ(Json::parse(*envelope), Json::parse(R"({"data": {"config": {"Gems": {"order": 1}}},
                                                    "enable": true, "minBuildNum": 0})"));
}

TEST_F(RemoteConfigTest, RemoteRecordsAboveTheRunningBuildGiveWayToTheDefault) {
    // Asks for build 58 while 57 is running, so the record is passed over although it is valid and
    // enabled. The next flag asks for exactly 57 and is used: the limit is inclusive.
    AddFlag("Boosters", Envelope(R"({"config": {"ChipRain": {"spawnCooldown": 5}}})", true, Build + 1));
    AddFlag("ShopCategories", Envelope(R"({"config": {"Items": {"order": 4}}})", true, Build));
    Start();

    // The default's own minimum build (90) is higher still and is not consulted.
    const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
    ASSERT_TRUE(boosters);
    // The 90 proves that the whole default record was returned, envelope included, and not the
    // remote envelope with other data.
    EXPECT_EQ(boosters->minBuildNumber, 90);
    ASSERT_NE(boosters->data.Config.Find(QuorVella::BoosterType::Magnet), nullptr);
    EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::Magnet)->spawnCooldown, 60);
    // Nothing of the refused remote record may be mixed into the default.
    EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::ChipRain), nullptr);

    const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->data.config.Keys(), std::vector<std::string>{"Items"})
        << "a record for this build applies";
}

TEST_F(RemoteConfigTest, ADisabledRemoteRecordIsReturnedUnchanged) {
    // The enable member is for the caller to act on: GetData hands the record over with isEnabled
    // false and does not switch to the default.
    AddFlag("ShopCategories", Envelope(R"({"config": {"Items": {"order": 4}}})", false));
    Start();
    const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->isEnabled);
    ASSERT_NE(shop->data.config.Find("Items"), nullptr);
    EXPECT_EQ(shop->data.config.Find("Items")->order, 4);
}

TEST_F(RemoteConfigTest, AnInvalidRemoteRecordFallsBackToTheDefaultWithOneWarningNamingTheKey) {
    // This text is valid JSON with a word where a number belongs, while the next flag is not
    // complete JSON. Both kinds of damage must lead to the default.
    AddFlag("Boosters", Envelope(R"({"config": {"Magnet": {"spawnCooldown": "soon"}}})"));
    AddFlag("ShopCategories", R"({"data": {"config": )");  // cut off
    Start();

    // Reads both keys twice. That makes four failed reads of a remote record, yet the count below
    // must be 2, one warning for each key.
    for (int read = 0; read < 2; ++read) {
        const auto boosters = _system->GetData<QuorVella::BoosterConfig>("Boosters");
        ASSERT_TRUE(boosters);
        EXPECT_EQ(boosters->data.Config.Find(QuorVella::BoosterType::Magnet)->spawnCooldown, 60);
        const auto shop = _system->GetData<QuorVella::ShopCategoriesConfig>("ShopCategories");
        ASSERT_TRUE(shop);
        EXPECT_NE(shop->data.config.Find("Gems"), nullptr);
    }
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "\"Boosters\""));
    // The warning also carries the path inside the record, so the faulty member can be found from
    // the log alone.
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "data.config.Magnet.spawnCooldown"));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "\"ShopCategories\""));
    EXPECT_EQ(_log.Count(Engine::LogLevel::Warning), 2u) << "each key is reported once";
}

TEST_F(RemoteConfigTest, AnInvalidLocalDefaultFailsTheTypedReadNamingTheKey) {
    // Has an array where claimLimit takes a single value. No flag is added, so the typed read goes
    // straight to this default.
    Start(R"({"EnergyOffersConfig": {"data": {"config": {"Free": {"claimLimit": [1]}}}, "enable": true},
              "Tutorials": ""})");
    // With the default itself invalid there is nothing left to fall back to, so the read throws.
    // The message has to name both the key and the path inside the record.
    try {
        (void)_system->GetData<QuorVella::EnergyOfferConfig>("EnergyOffersConfig");
        ADD_FAILURE() << "an invalid default must not read as a record";
    } catch (const Engine::ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("\"EnergyOffersConfig\""), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("data.config.Free.claimLimit"), std::string::npos)
            << error.what();
    }
    // GetDefaultData returns the text without reading it into a record, so the bad member does not
    // affect it.
    EXPECT_TRUE(_system->GetDefaultData("EnergyOffersConfig").has_value()) << "the plain read still answers";
    EXPECT_EQ(_system->GetData<QuorVella::TutorialConfig>("Tutorials"), std::nullopt) << "an empty default";
}

TEST_F(RemoteConfigTest, AFailedFetchFailsInitialisationButTheDefaultsStillAnswer) {
    AddFlag("MinBuildNumber", "12");
    WriteContent("resources/DefaultRemoteConfig.json", Defaults);
    // Signing in comes before going offline, so that the failure arises in the flag fetch and not
    // in the authentication.
    TestSupport::Await(_liveOps->InitializeAsync());
    _transport->SetOffline(true);

    EXPECT_TRUE(InitializeFailure().has_value());
    EXPECT_FALSE(_system->IsInitialized());
    // An empty optional says that no answer was received, which differs from an answer with no
    // flags in it.
    EXPECT_FALSE(_system->FlagsOnServer().has_value());
    // The flag's "12" never arrived, so the default "0" answers. The defaults must therefore be
    // loaded before the fetch and kept when it fails.
    EXPECT_EQ(_system->GetData("MinBuildNumber"), "0");
    EXPECT_TRUE(_system->GetData<QuorVella::BoosterConfig>("Boosters").has_value());
}

struct BrokenResourceCase {
    const char* name;
    const char* text;  // none: no resource at all
};

// Combines the fixture with WithParamInterface, since TestWithParam would bring in a second
// ::testing::Test base.
class RemoteConfigResourceTest : public RemoteConfigTest,
                                 public ::testing::WithParamInterface<BrokenResourceCase> {};

TEST_P(RemoteConfigResourceTest, AMissingOrUnreadableResourceFailsBeforeTheFetch) {
    // Without this write the resource does not exist, because SetUp creates none. For the same
    // reason the test must not call Start, which would write a valid one.
    if (GetParam().text != nullptr) {
        WriteContent("resources/DefaultRemoteConfig.json", GetParam().text);
    }
    TestSupport::Await(_liveOps->InitializeAsync());

    const std::optional<std::string> failure = InitializeFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("DefaultRemoteConfig"), std::string::npos) << *failure;
    // Shows the order inside initialisation: the defaults are read first, and a failure there
    // stops it before a request is sent.
    EXPECT_TRUE(_flagRequests.empty()) << "nothing is fetched";
    EXPECT_FALSE(_system->IsInitialized());
    // With neither defaults nor flags there is no source left, so the read is empty and does not
    // throw.
    EXPECT_EQ(_system->GetData("MinBuildNumber"), std::nullopt);
}

// The last argument builds the test names from the name field, so those must be unique and contain
// just letters and digits. NotJson is cut off, while NotAnObject is valid JSON of the wrong kind.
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
        // Items has order 2 and Bundles order 1, yet Items comes first: the keys follow the text,
        // and sorting by the order member is left to the caller.
        EXPECT_EQ(record->data.config.Keys(), (std::vector<std::string>{"Items", "Bundles"})) << key;
        const auto& items = *record->data.config.Find("Items");
        // The JSON member is called barIsVisible while the field is isVisible, so this also checks
        // the mapping between the two names.
        EXPECT_TRUE(items.isVisible);
        EXPECT_EQ(items.layoutGroup, "Grid");
        EXPECT_EQ(items.layoutColumn, 2);
        EXPECT_FLOAT_EQ(items.cellSizeX, 420.5f);
        const auto& bundles = *record->data.config.Find("Bundles");
        EXPECT_FALSE(bundles.isVisible) << "a missing member keeps its zero value";
        EXPECT_TRUE(bundles.layoutGroup.empty());
    }
}

}  // namespace
