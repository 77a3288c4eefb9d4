/*
 * Checks the data side of the leaderboards: the language codes that select a regional board, the
 * setup of the data asset, and the providers that load records and decide which row is pinned. The
 * plain tests need no engine or server. BackendProviderTest brings up a signed-in client over an
 * embedded server; its tests write scores as rivals or as the player, load a provider, and compare
 * the owners and the pinned id. Scores have to be written before the load, because a provider
 * keeps the records it fetched until it is initialized again.
 */
#include "platform/backend/AccountService.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/FriendService.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/LeaderboardService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/LeaderboardsSystem.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/leaderboards/FriendsBackendLeaderboardProvider.h"
#include "ui_template/leaderboards/GlobalBackendLeaderboardProvider.h"
#include "ui_template/leaderboards/LeaderboardDataAsset.h"
#include "ui_template/leaderboards/LocalLeaderboardProvider.h"
#include "ui_template/leaderboards/RegionalBackendLeaderboardProvider.h"
#include "ui_template/leaderboards/Utilities.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace LeaderboardProviderTests {
namespace {

using Engine::SystemLanguage;
using Lirra::Leaderboards::FriendsBackendLeaderboardProvider;
using Lirra::Leaderboards::GlobalBackendLeaderboardProvider;
using Lirra::Leaderboards::LeaderboardDataAsset;
using Lirra::Leaderboards::LeaderboardProvider;
using Lirra::Leaderboards::LocalLeaderboardProvider;
using Lirra::Leaderboards::RegionalBackendLeaderboardProvider;
using Lirra::Utils::Utilities;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(LeaderboardLanguageTable, GivesEveryLanguageItsRegionCode) {
    // These codes become part of regional board ids, as in "region-IW", so changing one would send
    // players of that language to another board. They are a fixed mix rather than one standard:
    // Hebrew and Indonesian use the older language codes IW and IN, Belarusian uses the country
    // code BY, and both written forms of Chinese share CN while plain Chinese is ZH. Hindi,
    // Unknown and the cast value 99 give EN.
    const std::pair<SystemLanguage, const char*> table[] = {
        {SystemLanguage::Afrikaans, "AF"},
        {SystemLanguage::Arabic, "AR"},
        {SystemLanguage::Basque, "EU"},
        {SystemLanguage::Belarusian, "BY"},
        {SystemLanguage::Bulgarian, "BG"},
        {SystemLanguage::Catalan, "CA"},
        {SystemLanguage::Chinese, "ZH"},
        {SystemLanguage::Czech, "CS"},
        {SystemLanguage::Danish, "DA"},
        {SystemLanguage::Dutch, "NL"},
        {SystemLanguage::English, "EN"},
        {SystemLanguage::Estonian, "ET"},
        {SystemLanguage::Faroese, "FO"},
        {SystemLanguage::Finnish, "FI"},
        {SystemLanguage::French, "FR"},
        {SystemLanguage::German, "DE"},
        {SystemLanguage::Greek, "EL"},
        {SystemLanguage::Hebrew, "IW"},
        {SystemLanguage::Hungarian, "HU"},
        {SystemLanguage::Icelandic, "IS"},
        {SystemLanguage::Indonesian, "IN"},
        {SystemLanguage::Italian, "IT"},
        {SystemLanguage::Japanese, "JA"},
        {SystemLanguage::Korean, "KO"},
        {SystemLanguage::Latvian, "LV"},
        {SystemLanguage::Lithuanian, "LT"},
        {SystemLanguage::Norwegian, "NO"},
        {SystemLanguage::Polish, "PL"},
        {SystemLanguage::Portuguese, "PT"},
        {SystemLanguage::Romanian, "RO"},
        {SystemLanguage::Russian, "RU"},
        {SystemLanguage::SerboCroatian, "SH"},
        {SystemLanguage::Slovak, "SK"},
        {SystemLanguage::Slovenian, "SL"},
        {SystemLanguage::Spanish, "ES"},
        {SystemLanguage::Swedish, "SV"},
        {SystemLanguage::Thai, "TH"},
        {SystemLanguage::Turkish, "TR"},
        {SystemLanguage::Ukrainian, "UK"},
        {SystemLanguage::Vietnamese, "VI"},
        {SystemLanguage::ChineseSimplified, "CN"},
        {SystemLanguage::ChineseTraditional, "CN"},
        {SystemLanguage::Hindi, "EN"},
        {SystemLanguage::Unknown, "EN"},
        {static_cast<SystemLanguage>(99), "EN"},
    };
    // The language is added to the message because a bare code mismatch would not tell which row
    // failed.
    for (const auto& [language, code] : table) {
        EXPECT_EQ(Utilities::Get2LetterISOCodeFromSystemLanguage(language), code)
            << Engine::ToString(language);
    }
}

// A data asset as a content file would hold it, without providers.
std::shared_ptr<LeaderboardDataAsset> DataAsset(const std::vector<std::vector<std::string>>& categories) {
    // Categories are named C0, C1 and so on by position, so they start out unique; sub-category
    // names are taken as given, which lets a test pass a repeated one. SetUp is left to the
    // caller, so names can still be changed before it runs.
    auto asset = std::make_shared<LeaderboardDataAsset>();
    for (size_t i = 0; i < categories.size(); ++i) {
        LeaderboardDataAsset::Category category;
        category.CategoryName = "C" + std::to_string(i);
        for (const std::string& name : categories[i]) {
            category.SubCatagories.push_back(LeaderboardDataAsset::SubCategory{name, nullptr});
        }
        asset->Catagories.push_back(std::move(category));
    }
    return asset;
}

TEST(LeaderboardDataAssetSetUp, CountsCategoriesAndTheLargestSubCategoryList) {
    // The name "a" appears in two categories on purpose: sub-category names have to be unique
    // within their own category, not across the asset.
    const auto asset = DataAsset({{"a"}, {"a", "b", "c"}, {"x", "y"}});
    asset->SetUp();
    EXPECT_EQ(asset->MaxCategoryCount(), 3);
    // This is the length of the longest list, {a, b, c}, not the total of 1 + 3 + 2 = 6.
    EXPECT_EQ(asset->MaxSubCategoryCount(), 3);
    ASSERT_EQ(asset->CatagoriesDict().Count(), 3);
    // The dictionary entry is the very element held in Catagories, not a copy, so it holds good
    // only while that element stays where it is.
    const LeaderboardDataAsset::Category* const second = asset->CatagoriesDict().At("C1");
    EXPECT_EQ(second, &asset->Catagories[1]);
    EXPECT_THAT(second->SubCatagoriesDict.Keys(), ElementsAre("a", "b", "c"));

    // An asset without categories is not an error at this level: SetUp gives zero counts and an
    // empty dictionary.
    const auto empty = DataAsset({});
    empty->SetUp();
    EXPECT_EQ(empty->MaxCategoryCount(), 0);
    EXPECT_EQ(empty->MaxSubCategoryCount(), 0);
    EXPECT_TRUE(empty->CatagoriesDict().IsEmpty());
}

TEST(LeaderboardDataAssetSetUp, ARepeatedNameFails) {
    const auto categories = DataAsset({{"a"}, {"b"}});
    // Renames the second category from C1 to C0, the name the first one already has.
    categories->Catagories[1].CategoryName = "C0";
    EXPECT_THROW(categories->SetUp(), Engine::ArgumentException);

    // Here the repeat lies inside a single category, so the failure comes from the sub-category
    // names.
    const auto subCategories = DataAsset({{"a", "a"}});
    EXPECT_THROW(subCategories->SetUp(), Engine::ArgumentException);
}

TEST(LocalLeaderboard, MakesNumberedRowsAndPinsNothing) {
    LocalLeaderboardProvider provider;
    // Pinning is switched on to show that the flag alone pins nothing: this provider leaves the
    // pinned id empty.
    provider._pinPlayerCell = true;
    // Asking before the first load is allowed and counts as an empty board.
    EXPECT_EQ(provider.GetItemCount(), 0);
    EXPECT_FALSE(provider.IsPinnedCellSet());

    provider._leaderboardLength = 3;
    Engine::Task<void> load = provider.Initialize();
    // The local rows are made on the spot, so the task is already done without a frame being
    // stepped.
    ASSERT_TRUE(load.IsCompleted());
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> rows;
    for (const auto& record : *provider.LoadedRecords()) {
        rows.emplace_back(record->Username(), record->Rank(), record->Score(), record->OwnerId());
    }
    // Name and rank count from 1 and the owner id from 0. The score is 5555 less 13 for each row
    // above, so the third row has 5555 - 26 = 5529.
    EXPECT_THAT(rows, ElementsAre(std::make_tuple("1_Name", "1", "5555", "0"),
                                  std::make_tuple("2_Name", "2", "5542", "1"),
                                  std::make_tuple("3_Name", "3", "5529", "2")));
    // The lookup goes by owner id, not by rank: id "2" belongs to the row ranked 3.
    EXPECT_EQ(provider.GetIndexOfItemWithId("2"), 2);
    EXPECT_FALSE(provider.IsPinnedCellSet());

    // A reload replaces the rows instead of adding to them; with a length of 0 the earlier three
    // are gone.
    provider._leaderboardLength = 0;
    Engine::Task<void> reload = provider.Initialize();
    EXPECT_EQ(provider.GetItemCount(), 0);
}

TEST(LeaderboardProviderPin, IsSetOnlyWithPinningOnAndAPinnedId) {
    // All four combinations of the flag and an id: a pin needs both, so an id left over with
    // pinning off has no effect.
    const std::tuple<bool, std::string, bool> cases[] = {
        {true, "owner", true}, {true, "", false}, {false, "owner", false}, {false, "", false}};
    for (const auto& [pin, id, set] : cases) {
        LocalLeaderboardProvider provider;
        provider._pinPlayerCell = pin;
        provider.set_PinnedRecordId(id);
        EXPECT_EQ(provider.IsPinnedCellSet(), set) << pin << " '" << id << "'";
    }
}

// The kit's leaderboards and backend systems, signed in, in the container of a running
// coordinator, over an embedded backend with the leaderboard "ui_template_sample" (regional).
class BackendProviderTest : public TestSupport::EngineFixture {
protected:
    // Regional boards have ids derived from this one, such as "ui_template_sample-region-EN".
    static constexpr const char* Board = "ui_template_sample";

    // Brings the world up in order: the client first, then the board on the server, then the
    // systems in a container that a coordinator starts. Tests begin with the leaderboards system
    // initialized and the log empty.
    void SetUp() override {
        EngineFixture::SetUp();
        _world = std::make_unique<TestSupport::SignedInWorld>();
        _world->BuildClient();
        Backend::LeaderboardDefinition definition;
        definition.Id = Board;
        // The regional test writes to and reads from per-region boards beneath this definition.
        definition.Regional = true;
        _world->server->Leaderboards().Create(definition);
        leaderboards = std::make_shared<MetaKit::LeaderboardsSystem>(_world->logger, _world->backend);
        auto container =
            std::make_shared<MetaKit::SystemsContainer>("leaderboard-tests", nullptr, _world->logger);
        container->Add(_world->backend);
        container->Add(leaderboards);
        // The container is handed over through a static, so it is put there before the component
        // is added.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        // Startup takes several frames at most, but the wait is capped at 600 so that a startup
        // that never finishes fails the assertion below instead of hanging.
        for (int frame = 0; frame < 600 && !container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        ASSERT_TRUE(leaderboards->IsInitialized());
        // The static shared pointer would otherwise keep this test's container alive into the next
        // test.
        TestSupport::ContainerCoordinator::NextContainer.reset();
        logger = _world->logger;
        // Drops the messages logged during startup, so that a later Contains can match only what
        // the test itself caused.
        logger->Clear();
    }
    void TearDown() override {
        // Gives work still under way some frames to finish while the engine is up. The
        // leaderboards system is then released before the world whose logger and backend it was
        // built with.
        StepFrames(10);
        EngineFixture::TearDown();
        leaderboards.reset();
        _world.reset();
    }

    // Reads the id from the current session, so it needs the signed-in state that SetUp leaves
    // behind.
    std::string Player() const { return _world->backend->CurrentSession()->UserId(); }
    // Another player's score, written on the server.
    std::string Rival(const std::string& device, int64_t score, const std::string& board = Board) {
        // A device name of its own gives each rival its own account. The score is written directly
        // on the server, so the client's session stays that of the player.
        const std::string id = _world->server->Accounts().AuthenticateDevice(device, true, device).UserId;
        _world->server->Leaderboards().Write(board, id, device, score, 0, "{}");
        return id;
    }
    // Writes through the client as the signed-in player. Without a region the score goes to the
    // base board; "region-IW" puts it on the board with that suffix.
    void Submit(int64_t score, std::optional<std::string> region = {}) {
        TestSupport::Await(leaderboards->WriteLeaderboardRecordAsync(Board, score, 0, {}, std::move(region)));
    }
    template <class Provider>
    std::shared_ptr<Provider> MakeProvider(bool pin = true) {
        // Sets in code the fields that a content file would otherwise fill. Nothing is loaded yet,
        // so a test can still change them.
        auto provider = std::make_shared<Provider>();
        provider->_leaderboardId = Board;
        provider->_pinPlayerCell = pin;
        return provider;
    }
    static void Load(LeaderboardProvider& provider) {
        Engine::Task<void> load = provider.Initialize();
        TestSupport::Await(load);
    }
    // Keeps the order in which the provider holds the records, so comparing the result checks
    // ranking as well as membership.
    static std::vector<std::string> Owners(const LeaderboardProvider& provider) {
        std::vector<std::string> owners;
        for (const auto& record : *provider.LoadedRecords()) {
            owners.push_back(record->OwnerId());
        }
        return owners;
    }

    std::shared_ptr<MetaKit::LeaderboardsSystem> leaderboards;
    std::shared_ptr<MetaKit::MemoryLogger>       logger;

private:
    std::unique_ptr<TestSupport::SignedInWorld> _world;

protected:
    // Gives tests the server and the transport while ownership of the world stays private to the
    // fixture.
    TestSupport::SignedInWorld& World() { return *_world; }
};

TEST_F(BackendProviderTest, TheGlobalBoardLoadsTheTopRowsAndPinsThePlayer) {
    const std::string first = Rival("rival-1", 50);
    const std::string third = Rival("rival-2", 10);
    // The player's 30 falls between the rivals' 50 and 10, which puts the player at index 1
    // whatever the order of writing.
    Submit(30);
    const auto provider = MakeProvider<GlobalBackendLeaderboardProvider>();

    Load(*provider);

    EXPECT_THAT(Owners(*provider), ElementsAre(first, Player(), third));
    EXPECT_EQ(provider->PinnedRecordId(), Player());
    EXPECT_TRUE(provider->IsPinnedCellSet());
    EXPECT_EQ(provider->GetIndexOfItemWithId(Player()), 1);
}

TEST_F(BackendProviderTest, AnUnknownIdIsMinusOneWithAnError) {
    Submit(30);
    const auto provider = MakeProvider<GlobalBackendLeaderboardProvider>();
    Load(*provider);

    // A missing id is reported by -1 and an error in the log, not by an exception, so callers have
    // to check the result before using it as an index.
    EXPECT_EQ(provider->GetIndexOfItemWithId("nobody"), -1);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error,
                                 "Could not find item with ID nobody in current leaderboard records"));
}

TEST_F(BackendProviderTest, APlayerBelowTheFirstHundredGetsNoPin) {
    // The rivals score 1000 to 1148, all above the player's 5, which leaves the player in place
    // 150, well outside the 100 rows that are loaded.
    for (int i = 0; i < 149; ++i) {
        Rival("rival-" + std::to_string(i), 1000 + i);
    }
    Submit(5);
    const auto provider = MakeProvider<GlobalBackendLeaderboardProvider>();

    Load(*provider);

    EXPECT_EQ(provider->GetItemCount(), 100);
    // The pin is looked for among the loaded rows, so a player who does have a score further down
    // still gets an empty id, and a warning instead of an error.
    EXPECT_EQ(provider->PinnedRecordId(), "");
    EXPECT_FALSE(provider->IsPinnedCellSet());
    EXPECT_TRUE(logger->Contains(
        LogSeverity::Warning,
        "[LeaderboardProvider] player ID was not found in [ui_template_sample] leaderboard"));
}

TEST_F(BackendProviderTest, TheRegionalBoardIsTheOneOfTheDeviceLanguage) {
    // Hebrew has a code of its own, while Hindi is one of the languages that share EN.
    const std::tuple<SystemLanguage, std::string> cases[] = {{SystemLanguage::Hebrew, "region-IW"},
                                                             {SystemLanguage::Hindi, "region-EN"}};
    // The player has a score on the Hebrew board and none on the English one, so each round can be
    // told apart by its owners and by its pin.
    Submit(30, std::string("region-IW"));
    const std::string english = Rival("rival-en", 40, std::string(Board) + "-region-EN");
    for (const auto& [language, region] : cases) {
        SCOPED_TRACE(region);
        // Set before the load, which picks the board from it. Both providers get the same plain
        // board id, so the language is the one difference between the rounds.
        Engine::Application::SetSystemLanguage(language);
        const auto provider = MakeProvider<RegionalBackendLeaderboardProvider>();
        Load(*provider);
        if (language == SystemLanguage::Hebrew) {
            EXPECT_THAT(Owners(*provider), ElementsAre(Player()));
            EXPECT_EQ(provider->PinnedRecordId(), Player());
            // The record carries the full id with its region, although the provider was given the
            // base id.
            EXPECT_EQ(provider->LoadedRecords()->front()->LeaderboardId(), "ui_template_sample-region-IW");
        } else {
            EXPECT_THAT(Owners(*provider), ElementsAre(english));
            // The rival's row loads, but the player is not on this board, so pinning finds nobody.
            EXPECT_EQ(provider->PinnedRecordId(), "");
        }
    }
}

TEST_F(BackendProviderTest, TheFriendsBoardHoldsTheFriendsAndThePlayer) {
    // With 99 the stranger would head the list if the friends filter let the score through.
    Rival("stranger", 99);
    const std::string friendId = Rival("friend", 40);
    Submit(20);
    // The friendship is made on the server before the load. The player is not a friend of their
    // own yet still belongs on the board, by score below the friend's 40.
    World().server->Friends().Add(Player(), {friendId}, {});
    const auto provider = MakeProvider<FriendsBackendLeaderboardProvider>();

    Load(*provider);

    EXPECT_THAT(Owners(*provider), ElementsAre(friendId, Player()));
    EXPECT_EQ(provider->PinnedRecordId(), Player());
}

TEST_F(BackendProviderTest, AFailedLoadFaultsAndKeepsTheOldRows) {
    Rival("rival-1", 50);
    Submit(30);
    const auto provider = MakeProvider<GlobalBackendLeaderboardProvider>();
    Load(*provider);
    const std::vector<std::string> before = Owners(*provider);

    // The first load has to succeed before the connection goes, since there would be no old rows
    // to keep otherwise.
    World().transport->SetOffline(true);
    Engine::Task<void> load = provider->Initialize();
    // Steps to the end without raising the failure, so that the task can be examined; Result then
    // throws it.
    TestSupport::StepUntilDone(load);

    ASSERT_TRUE(load.IsCompleted());
    EXPECT_ANY_THROW(load.Result());
    // New records take the place of the old ones only after a load succeeds, so rows and pin both
    // survive the failure.
    EXPECT_THAT(Owners(*provider), ElementsAreArray(before));
    EXPECT_EQ(provider->PinnedRecordId(), Player());
}

TEST_F(BackendProviderTest, ProvidersAndTheDataAssetLoadFromContent) {
    // The files refer to each other by path without folder root or extension: "Row" is
    // prefabs/Row.json and "Boards/Global" is resources/Boards/Global.json. Types and fields go by
    // their names in code, including the spelling "Catagories", so renaming a field in code means
    // changing the content too.
    WriteContent("prefabs/Row.json", R"({"name": "Row", "components": [{"type": "RectTransform"},
        {"type": "PlayerLeaderboardItem"}]})");
    WriteContent("resources/Boards/Global.json", R"({"type": "GlobalBackendLeaderboardProvider",
        "fields": {"_leaderboardId": "ui_template_sample", "_pinPlayerCell": true, "LeaderboardItem": "Row"}})");
    WriteContent("resources/Boards/Local.json", R"({"type": "LocalLeaderboardProvider",
        "fields": {"_leaderboardId": "local", "LeaderboardItem": "Row", "_leaderboardLength": 40}})");
    WriteContent("resources/Boards/Data.json", R"({"type": "LeaderboardDataAsset", "fields": {"Catagories": [
        {"CategoryName": "Global", "SubCatagories": [
            {"SubCategoryName": "All", "LeaderboardProvider": "Boards/Global"},
            {"SubCategoryName": "Local", "LeaderboardProvider": "Boards/Local"}]}]}})");

    const auto data = Engine::Resources::Load<LeaderboardDataAsset>("Boards/Data");
    ASSERT_NE(data, nullptr);
    // Loading fills the category list; the dictionaries used below are built by SetUp.
    data->SetUp();
    const auto& subCategories = data->CatagoriesDict().At("Global")->SubCatagoriesDict;
    const auto  global = subCategories.At("All").LeaderboardProvider;
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->LeaderboardId(), "ui_template_sample");
    EXPECT_NE(global->LeaderboardItem, nullptr);
    // Loading the same path again gives the same object, so the asset and any other user of the
    // path share one provider and its records.
    EXPECT_EQ(global, Engine::Resources::Load<GlobalBackendLeaderboardProvider>("Boards/Global"));
    // The asset holds providers by their base type; the cast shows that the type named in the
    // content was made, and the length that a field of the derived type was read.
    const auto local =
        std::dynamic_pointer_cast<LocalLeaderboardProvider>(subCategories.At("Local").LeaderboardProvider);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->_leaderboardLength, 40);
}

}  // namespace
}  // namespace LeaderboardProviderTests
