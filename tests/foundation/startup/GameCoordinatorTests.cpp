/*
 * Boots the whole start again and again under different conditions and checks the account, the
 * stored session, the preferences, the live-ops properties and the state of each system. Most
 * tests prepare the device or the server, call Boot and read the results from the coordinator and
 * the stores; those about a later start call Restart between two boots, with the changes for the
 * second one made in between. SignInFilesTest swaps the stores for ones on real files, which have
 * to be opened before Boot and let go before their folder is removed. The active environment is 2
 * unless a test writes another configuration.
 */
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/startup/GameCoordinator.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "services/analytics/AnalyticsRunFigures.h"
#include "tests/foundation/startup/StartupFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::GameCoordinator;

// Something a previous account left in the device preferences (the save system's player mirror).
constexpr const char* LeftoverKey = "Player_Dataplayer";

// A device whose store-games service signs the player in.
class GameCoordinatorTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // Has to be set before Boot, since the store-games sign-in happens during the start.
        Sdk::StoreGamesPlatform::SetSignInResult(Sdk::SignInStatus::Success);
    }

    // True when a log entry of any level contains `text`.
    bool Logged(const std::string& text) const { return _log.Contains(text); }
};

TEST_F(GameCoordinatorTest, FirstStartCreatesTheAccountSignsInEverywhereAndStartsFromCleanPreferences) {
    // One entry that belongs to an account and one that belongs to the device. The new account's
    // reset must drop the first and keep the second.
    Engine::PlayerPrefs::SetString(LeftoverKey, R"({"GamerRoadLevel": 9})");
    Engine::PlayerPrefs::SetInt(GameCoordinator::SessionRecordingSampleKey, 37);

    GameCoordinator* coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);

    // Every built system, in the order of the start-up list, initialised.
    EXPECT_EQ(SystemNames(*coordinator), (std::vector<std::string>{"CheckNetworkSystem",
                                                                   "ResourcesSystem",
                                                                   "GooglePlaySystem",
                                                                   "CloudAnalyticsSystem",
                                                                   "BackendSystem",
                                                                   "AttributionSystem",
                                                                   "LiveOpsSystem",
                                                                   "AnalyticsSystem",
                                                                   "SceneSystem",
                                                                   "InventorySystem",
                                                                   "EnergiesSystem",
                                                                   "EconomySystem",
                                                                   "ProgressionSystem",
                                                                   "PavroSystem",
                                                                   "Save System",
                                                                   "AdMediationSystem",
                                                                   "SocialSdkSystem",
                                                                   "InAppReviewSystem",
                                                                   "Remote Config System",
                                                                   "TutorialSystem",
                                                                   "",
                                                                   "MobileNotificationSystem",
                                                                   "AchievementsSystem"}));
    // Every system initialised but the session recording (its name is empty), which the shipped
    // threshold "99" leaves off for every player, without a failure.
    for (const auto& system : coordinator->Container()->Systems()) {
        // The empty name marks the one system that stays off, so the expected value follows from
        // the name alone.
        EXPECT_EQ(system->IsInitialized(), !system->Name().empty()) << system->Name();
    }
    // A system that stays off by its own decision is not a failure, so this list is empty although
    // not every system is initialised.
    EXPECT_TRUE(coordinator->Container()->InitializationFailures().empty());
    EXPECT_TRUE(coordinator->AccountCreated());
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    const std::string user = UserOf(*coordinator);
    ASSERT_FALSE(user.empty());

    // The new account's reset: the old account's data is gone, the device's own keys stay, and the
    // sign-in keys written afterwards hold this account's session for this environment.
    // (The save system mirrors the new account's empty player document under the same key.)
    EXPECT_EQ(Engine::PlayerPrefs::GetString(LeftoverKey).find("GamerRoadLevel"), std::string::npos);
    const auto saves = coordinator->GetSystem<QuorVella::SaveSystem>();
    ASSERT_NE(saves, nullptr);
    ASSERT_NE(saves->PlayerData(), nullptr);
    EXPECT_FALSE(saves->PlayerData()->Data().ContainsKey("GamerRoadLevel"));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::SessionRecordingSampleKey), 37);
    // The coordinator must take the number it found and not draw a new one.
    EXPECT_EQ(coordinator->SessionRecordingSamplingNumber(), 37);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::LastActiveEnvironmentKey), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(GameCoordinator::DeviceIdKey),
              Engine::Application::deviceUniqueIdentifier());
    // Read from the credential store and not from the coordinator, since this is what the next
    // start will work from.
    const auto stored = StoredSession();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->UserId(), user);
    // The tokens are credentials: the plain preferences never hold them.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(GameCoordinator::AuthTokenKey));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(GameCoordinator::RefreshTokenKey));

    // The live-ops service knows the player with the device's properties and this start's ones.
    const auto properties = _liveOps->PropertiesOf(user);
    ASSERT_TRUE(properties.has_value());
    const auto has = [](const Backend::LiveOpsService::Properties& set, const std::string& key,
                        const std::string& value) {
        // Looks for the exact pair, so a key with another value fails just as an absent key does.
        return std::find(set.begin(), set.end(), std::pair(key, value)) != set.end();
    };
    // The build number is expected in both sets, as the device's own property here and as this
    // start's custom property below.
    EXPECT_TRUE(has(properties->Default, "buildNumber", "57"));
    EXPECT_TRUE(has(properties->Default, "version", "2.3.4"));
    EXPECT_TRUE(has(properties->Default, "platform", "Android"));
    EXPECT_TRUE(has(properties->Default, "language", "English"));
    EXPECT_TRUE(has(properties->Custom, "appVersion", "2.3.4"));
    EXPECT_TRUE(has(properties->Custom, "buildNumber", "57"));
    EXPECT_TRUE(has(properties->Custom, "noAdsOwned", "False"));
    EXPECT_TRUE(has(properties->Custom, "robotOwned", "False"));

    // Credentials never reach the log.
    for (const Engine::LogEntry& entry : _log.Entries()) {
        // The whole log is searched at every level, because a token written even once at the
        // lowest level would already be out.
        EXPECT_EQ(entry.message.find(stored->AuthToken()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(stored->RefreshToken()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(ServerKey), std::string::npos) << entry.message;
    }
}

TEST_F(GameCoordinatorTest, SecondStartRestoresTheStoredSessionAndKeepsThePreferences) {
    // The first start creates the account and stores its session; this id is what the second start
    // has to arrive at.
    const std::string first = UserOf(*Boot());
    Restart();
    // Written between the two starts, so it stands for data of the account that is restored. A
    // start that creates no account must not clear it.
    Engine::PlayerPrefs::SetString(LeftoverKey, "{}");

    GameCoordinator* coordinator = Boot();
    EXPECT_EQ(UserOf(*coordinator), first);
    EXPECT_FALSE(coordinator->AccountCreated());
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    // The stored session was enough, so the device did not have to sign in again.
    EXPECT_FALSE(Delivered("authenticate_device"));
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(LeftoverKey));
}

// The start that creates the account reports the install before the launch; every later start
// reports its launch only.
TEST_F(GameCoordinatorTest, OnlyTheStartThatCreatesTheAccountReportsTheInstallAndEveryStartItsLaunch) {
    // The events travel through the live-ops transport, so the names are complete only when no
    // call is in flight. Waits at most 60 frames and returns a copy of the current run's names.
    const auto arrivedNames = [this] {
        for (int frame = 0; frame < 60 && _liveOpsTransport->InFlightCount() > 0; ++frame) {
            StepFrames(1);
        }
        return Lirra::Analytics::AnalyticsRunFigures::Current().liveOpsNames;
    };
    ASSERT_TRUE(Boot()->CompletionStepsDone());
    // The order is part of the check: the install has to arrive before the launch.
    EXPECT_EQ(arrivedNames(), (std::vector<std::string>{"firstOpen", "gameOpened"}));
    Restart();
    ASSERT_TRUE(Boot()->CompletionStepsDone());
    EXPECT_EQ(arrivedNames(), std::vector<std::string>{"gameOpened"});
}

// What the player owns reaches the live-ops properties of the next start: a count of 1 is owned.
TEST_F(GameCoordinatorTest, TheOwnedItemsOfAStartReachTheLiveOpsProperties) {
    const std::string user = UserOf(*Boot());
    ASSERT_FALSE(user.empty());
    // Granted straight on the server while no start is running, so the next start can learn of it
    // only by loading the inventory.
    _services->Kit()->Inventory().Grant(user, {{"no_ads", 1}, {"robot_helper", 1}}, false);
    Restart();

    GameCoordinator* coordinator = Boot();
    ASSERT_TRUE(coordinator->CompletionStepsDone());
    const auto properties = _liveOps->PropertiesOf(user);
    ASSERT_TRUE(properties.has_value());
    const auto has = [&](const std::string& key, const std::string& value) {
        return std::find(properties->Custom.begin(), properties->Custom.end(), std::pair(key, value)) !=
               properties->Custom.end();
    };
    // Ownership goes out as the text "True" or "False"; the first-start test sees "False" for the
    // same two keys.
    EXPECT_TRUE(has("noAdsOwned", "True"));
    EXPECT_TRUE(has("robotOwned", "True"));
}

// One row of the table below: what happens to the stored session between two starts, and whether
// the second start has to sign in by device because of it.
struct StoredSessionCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int64_t     hoursLater;         // between the first and the second start
    int         storedEnvironment;  // written over "PPLastActiveEnv" before the second start; 0 keeps it
    bool        loggedOut;          // the server ended the stored session meanwhile
    // The expected outcome: true when the second start must call authenticate_device, false when
    // the stored session has to do.
    bool        signsInAfresh;
};

class StoredSessionTest : public GameCoordinatorTest,
                          public ::testing::WithParamInterface<StoredSessionCase> {};

// Sessions last seven days on the embedded server.
TEST_P(StoredSessionTest, IsReusedOnlyWhileItLastsADayAndBelongsToTheActiveEnvironment) {
    const StoredSessionCase& test = GetParam();
    const std::string        user = UserOf(*Boot());
    if (test.loggedOut) {
        const auto stored = StoredSession();
        // Ends the session on the server only. The tokens on the device stay as they are and still
        // look valid by their expiry.
        Await(_client->SessionLogoutAsync(stored));
    }
    Restart();
    // Turns hours into milliseconds. It comes before the second Boot, which compares the session's
    // expiry with this clock.
    Engine::WallClock::AdvanceMs(test.hoursLater * 3600 * 1000);
    if (test.storedEnvironment != 0) {
        Engine::PlayerPrefs::SetInt(GameCoordinator::LastActiveEnvironmentKey, test.storedEnvironment);
    }

    GameCoordinator* coordinator = Boot();
    EXPECT_EQ(Delivered("authenticate_device"), test.signsInAfresh);
    // The device stays linked to its account, so a fresh sign-in finds the same user and creates
    // nothing.
    EXPECT_EQ(UserOf(*coordinator), user) << "the device keeps its account either way";
    EXPECT_FALSE(coordinator->AccountCreated());
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    // Whatever was written before the start, the active environment must be stored again after it.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::LastActiveEnvironmentKey), 2);
    const auto stored = StoredSession();
    ASSERT_NE(stored, nullptr);
    // Holds for a reused and for a new session alike: what is stored after a start lasts for at
    // least another day.
    EXPECT_FALSE(stored->HasExpired(Engine::DateTime::UtcNow().AddDays(1)));
}

// Each row that signs in afresh isolates one cause. After 6 * 24 + 1 = 145 of the 168 hours, 23
// are left, which is less than the day required. In the last two rows only one hour has passed, so
// expiry cannot be the reason: one has environment 1 stored while 2 is active, and the other has a
// session that looks good until the server refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSessionTest,
    ::testing::Values(StoredSessionCase{"ExpiresIn25Hours", 6 * 24 - 25, 0, false, false},
                      StoredSessionCase{"ExpiresIn23Hours", 6 * 24 + 1, 0, false, true},
                      StoredSessionCase{"StoredForAnotherEnvironment", 1, 1, false, true},
                      StoredSessionCase{"RefusedByTheServer", 1, 0, true, true}),
    [](const ::testing::TestParamInfo<StoredSessionCase>& info) { return std::string(info.param.name); });

// The device's stores on real files, as the runner opens them in its data folder.
class SignInFilesTest : public GameCoordinatorTest {
protected:
    // Also called after Restart, so that the second start reads what is in the files and not what
    // a store still holds in memory.
    void OpenStores() {
        // The stores in use are let go first, so that the same files are not opened a second time
        // while the old ones are still attached.
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::CredentialStore::UseStore(nullptr);
        Engine::PlayerPrefs::UseStore(
            std::make_shared<Engine::SqlitePreferencesStore>((_data.Path() / "preferences.db").string()));
        Engine::CredentialStore::UseStore(std::make_shared<Engine::CredentialStore>(
            _data.Path() / "credentials", _data.Path() / "credentials.key"));
    }
    void TearDown() override {
        // The base shuts the start down while the stores are still there. They are let go
        // afterwards, and still before _data is destroyed together with the fixture.
        GameCoordinatorTest::TearDown();
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::CredentialStore::UseStore(nullptr);
    }

    // Every byte the data folder holds, SQLite's log included.
    std::string FolderBytes() const {
        // Reads the files lying directly in the folder, whatever their names, so a token left in a
        // side file is found as well.
        std::string bytes;
        for (const auto& entry : std::filesystem::directory_iterator(_data.Path())) {
            bytes += ReadFile(entry.path());
        }
        return bytes;
    }

    // Lives as long as the fixture, so both starts of a test work on the same files.
    TestSupport::TempFolder _data{"arcade-signin"};
};

TEST_F(SignInFilesTest, TheTokensAreSealedOutsideThePreferencesAndOutliveARestart) {
    OpenStores();
    const std::string user = UserOf(*Boot());
    const auto        stored = StoredSession();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->UserId(), user);

    Restart();
    OpenStores();
    // Neither token is anywhere in the data folder as text: not in the preferences, not in the
    // sealed file.
    const std::string bytes = FolderBytes();
    // The tokens to look for were taken from the session before the restart; the files themselves
    // should give no readable copy.
    EXPECT_EQ(bytes.find(stored->AuthToken()), std::string::npos);
    EXPECT_EQ(bytes.find(stored->RefreshToken()), std::string::npos);
    // Shows that the preferences really came back from the file. Otherwise the two searches above
    // could pass on a folder with nothing in it.
    EXPECT_NE(Engine::PlayerPrefs::GetString(GameCoordinator::DeviceIdKey), "");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::LastActiveEnvironmentKey), 2);

    GameCoordinator* coordinator = Boot();
    EXPECT_EQ(UserOf(*coordinator), user);
    EXPECT_FALSE(Delivered("authenticate_device")) << "the stored session was read back";
}

TEST_F(SignInFilesTest, ATamperedCredentialFileIsRefusedAndThePlayerSignsInAgain) {
    OpenStores();
    const std::string user = UserOf(*Boot());
    Restart();
    // The store is detached first, so that it neither holds the file nor writes over the bytes
    // changed below.
    Engine::CredentialStore::UseStore(nullptr);
    const std::filesystem::path sealed = _data.Path() / "credentials";
    std::string                 bytes = ReadFile(sealed);
    // Keeps the index size() - 3 inside the text: for a string shorter than three bytes the
    // subtraction would wrap around.
    ASSERT_GT(bytes.size(), 40u);
    // Flipping one bit is sure to change the byte, for example 0x41 to 0x40, whereas writing a
    // fixed value could match what was there.
    bytes[bytes.size() - 3] ^= 0x01;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // OpenStores reads the file.
    std::ofstream(sealed, std::ios::binary | std::ios::trunc) << bytes;

    OpenStores();
    // The refusal comes when the store is opened, before any start runs.
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "could not be opened"));
    // A refused file counts as an empty one: the store works but has no token, which is what sends
    // the next start to the device sign-in.
    EXPECT_FALSE(Engine::CredentialStore::Active()->HasKey(GameCoordinator::AuthTokenKey));

    GameCoordinator* coordinator = Boot();
    EXPECT_TRUE(Delivered("authenticate_device"));
    EXPECT_EQ(UserOf(*coordinator), user) << "the device id finds the same account";
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    const auto stored = StoredSession();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->UserId(), user);
}

TEST_F(GameCoordinatorTest, ClearingTheAccountPreferencesClearsTheCredentials) {
    Boot();
    ASSERT_NE(StoredSession(), nullptr);

    // Called on the class, without a coordinator, and it works on whichever stores are active.
    GameCoordinator::ClearAccountPreferences();

    EXPECT_TRUE(Engine::CredentialStore::Active()->Keys().empty());
    EXPECT_NE(Engine::PlayerPrefs::GetString(GameCoordinator::DeviceIdKey), "")
        << "the device's own key stays";
}

TEST_F(GameCoordinatorTest, ContainerGoesOnPastAFailingSystem) {
    // Takes the live-ops host away before the start. The address has to be the one from the
    // configuration, port 443 included, or the service would still be reached.
    Backend::Endpoints::Unregister(Backend::Endpoints::Address("https", LiveOpsHost, 443));

    GameCoordinator* coordinator = Boot();
    // The remote configuration fetches its flags from the live-ops service, so it fails with it,
    // and the gameplay tutorials refuse to start without it. The session recording (named "")
    // reads its threshold from the local defaults, whose "99" leaves it off.
    for (const auto& system : coordinator->Container()->Systems()) {
        const bool needsLiveOps = system->Name() == "LiveOpsSystem" ||
                                  system->Name() == "Remote Config System" ||
                                  system->Name() == "TutorialSystem";
        // Systems that do not depend on live-ops have to be up although they come after the failed
        // one in the list, so one failure must not end the walk.
        EXPECT_EQ(system->IsInitialized(), !needsLiveOps && !system->Name().empty()) << system->Name();
    }
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "LiveOpsSystem, initialize failed: "));
    // The completion steps end where they need the live-ops service.
    EXPECT_FALSE(coordinator->CompletionStepsDone());
}

TEST_F(GameCoordinatorTest, AnOfflineBackendLeavesTheSignInKeysUntouched) {
    // Offline from the beginning, so there is no sign-in whose result could be stored.
    _transport->SetOffline(true);

    GameCoordinator* coordinator = Boot();
    // For the container this means that the walk has ended, not that each system came up: the user
    // on the next line is empty.
    EXPECT_TRUE(coordinator->Container()->IsInitialized());
    EXPECT_TRUE(UserOf(*coordinator).empty());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(GameCoordinator::AuthTokenKey));
    EXPECT_FALSE(Engine::CredentialStore::Active()->HasKey(GameCoordinator::AuthTokenKey));
    // The environment is recorded along with a session. If it were written without one, it would
    // describe a sign-in that never took place.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(GameCoordinator::LastActiveEnvironmentKey));
    EXPECT_FALSE(coordinator->CompletionStepsDone());
}

TEST_F(GameCoordinatorTest, SamplingNumberIsDrawnOnceAndKept) {
    const int32_t drawn = Boot()->SessionRecordingSamplingNumber();
    // The number lies between 1 and 99, both included.
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 99);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::SessionRecordingSampleKey), drawn);

    Restart();
    // Another seed for the random numbers, so a second draw could hardly give the same number.
    // Equality then shows that the stored one was read.
    Engine::Random::InitState(12345);
    EXPECT_EQ(Boot()->SessionRecordingSamplingNumber(), drawn);
}

TEST_F(GameCoordinatorTest, ARestoredAccountWithoutThisDeviceGetsItLinked) {
    // The tokens of an account this device is not linked to, as a restore whose device link did
    // not get through leaves them.
    const auto cloud = Await(_client->AuthenticateStoreGamesAsync("gp-player:1", true));
    // Puts the tokens where a start looks for them, so Boot takes this account over without
    // signing in by device.
    StoreSession(*cloud);
    // Must match the active environment, or the start would drop the stored session and sign in by
    // device instead.
    Engine::PlayerPrefs::SetInt(GameCoordinator::LastActiveEnvironmentKey, 2);

    GameCoordinator* coordinator = Boot();
    EXPECT_EQ(UserOf(*coordinator), cloud->UserId());
    EXPECT_TRUE(Delivered("link_device"));
    // With creation off, the device id can lead only to an account it is already linked to, so
    // this proves the link on the server.
    const auto device =
        Await(_client->AuthenticateDeviceAsync(Engine::Application::deviceUniqueIdentifier(), false));
    EXPECT_EQ(device->UserId(), cloud->UserId());
}

TEST_F(GameCoordinatorTest, AMissingConfigurationFailsTheStartAndStillEndsTheWalk) {
    // Removed after SetUp has written it, so everything else the start needs is in place.
    std::filesystem::remove(_content / "resources/ResourcesData.json");

    // Loads the boot scene by hand and steps a few frames; the coordinator exists even though its
    // start fails.
    Engine::SceneManager::LoadSceneNow("boot");
    StepFrames(10);
    GameCoordinator* coordinator = Coordinator();
    ASSERT_NE(coordinator, nullptr);
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error,
                              "Couldn't find ResourcesData file inside the Resources folder"));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Exception, "ResourcesData asset is missing"));
    // The walk must be reported as ended even with no system built, so that whoever waits for the
    // container is not left waiting.
    EXPECT_TRUE(coordinator->Container()->IsInitialized());
    EXPECT_TRUE(coordinator->Container()->Systems().empty());
}

TEST_F(GameCoordinatorTest, ProductionWritesOnlyWarningsAndWorse) {
    // Starts from the most talkative level, so that the Warning found below must have been set by
    // the start itself.
    Engine::Debug::SetLevel(Engine::LogLevel::Debug);
    // Makes environment 1 the active one, which is also the value expected in the preferences at
    // the end.
    WriteConfiguration(1);

    GameCoordinator* coordinator = Boot();
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    EXPECT_EQ(Engine::Debug::Level(), Engine::LogLevel::Warning);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameCoordinator::LastActiveEnvironmentKey), 1);
}

}  // namespace
}  // namespace StartupTests
