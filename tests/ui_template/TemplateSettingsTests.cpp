/*
 * Tests the template's settings manager and settings screen against an in-process backend, first
 * with managers made in code and then through the sample scene. The base fixture signs a device
 * in, puts the backend and a ready-made configuration into a systems container, and waits for that
 * container to initialise. Tests seed one JSON document in the preferences, initialise a manager,
 * drive it by numeric interaction id or by tapping controls, and then compare the saved map, the
 * stored document and the backend's account. The saved map is static and outlives a manager, so a
 * test that needs a fresh read must reset it before making the next one. Seeding has to come
 * before initialisation, which is when the document is read.
 */
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/Operations.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/ICrashLogSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/settings/AbstractSettingsManager.h"
#include "ui_template/settings/SettingsManager.h"
#include "ui_template/settings/SettingsScreen.h"
#include "ui_template/ui/UISystem.h"
#include "ui_template/utils/CopyToClipboard.h"

#include <algorithm>
#include <any>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplateSettingsTests {
namespace {

using Lirra::UI::Template::AbstractSettingsManager;
using Lirra::UI::Template::SettingsManager;
using Lirra::UI::Template::SettingsScreen;
using ::testing::ElementsAre;
using ::testing::Pair;

// The whole settings map lives under this one preferences key as a JSON object whose values are
// strings, the switches included ("True", not true).
constexpr const char* kKey = AbstractSettingsManager::SettingsPrefsKey;

// The resources system with a build configuration handed to it instead of the shipped asset.
class ConfiguredResources final : public QuorVella::ResourcesSystem {
public:
    ConfiguredResources(std::shared_ptr<MetaKit::ILogger> logger, QuorVella::ConfigurationData configuration)
        : ResourcesSystem(std::move(logger)), _configuration(std::move(configuration)) {}

protected:
    // Awaits nothing, so the configuration is in place as soon as the coroutine has run. The
    // member is kept and not moved from, so a repeated load would hand over the same values.
    Engine::Task<void> LoadConfigData() override {
        SetConfigurationData(_configuration);
        co_return;
    }

private:
    QuorVella::ConfigurationData _configuration;
};

// Records what reaches the crash reports.
class RecordingCrashLog final : public MetaKit::ICrashLogSystem {
public:
    void SetCrashLogUser(const std::shared_ptr<MetaKit::IUserSystem>& /*user*/) override {}
    // An exception_ptr gives no direct access to its message, so the error is rethrown and caught
    // here. Only errors derived from std::exception are recorded.
    void SendException(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            errors.emplace_back(failure.what());
        }
    }
    void SendLog(std::string_view /*message*/) override {}

    // Messages in order of arrival. A test that runs several cases clears the list between them,
    // so that a count of one refers to the current case.
    std::vector<std::string> errors;
};

// Flattens the program-wide map into a vector in its iteration order. ElementsAre on the result
// therefore checks the order of the entries as well as their values.
std::vector<std::pair<std::string, std::string>> Saved() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : AbstractSettingsManager::SavedSettings()) {
        entries.emplace_back(key, value);
    }
    return entries;
}

// A signed-in device whose kit holds the backend and a resources system with a configuration, as
// a scene that places the template's settings finds them.
class SettingsTest : public TestSupport::EngineFixture {
protected:
    // The order matters: the sign-in comes first because the tests expect a current session as
    // soon as a manager initialises, and the systems are added before the coordinator gets the
    // container.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
        world = std::make_unique<TestSupport::SignedInWorld>();
        world->SignIn();
        QuorVella::ConfigurationData configuration;
        // The two identifiers end differently on purpose of comparison: the support mail is
        // expected to say "arcadecentre", which the development identifier could not supply.
        configuration._production.AndroidApplicationIdentifier = "com.quorvella.arcadecentre";
        configuration._dev.AndroidApplicationIdentifier = "com.quorvella.devbuild";
        configuration.ClientVersion = "1.4.2";
        configuration.BuildNumber = 57;
        configuration.TermsOfServiceUrl = "https://quorvella.example/terms";
        configuration.PrivacyPolicyUrl = "https://quorvella.example/privacy";
        container = std::make_shared<MetaKit::SystemsContainer>("settings-tests", nullptr, world->logger);
        container->Add(world->backend);
        container->Add(std::make_shared<ConfiguredResources>(world->logger, configuration));
        crashLog = std::make_shared<RecordingCrashLog>();
        container->CrashLog().Add(crashLog);
        // This static slot is how the container reaches the coordinator, so it is filled before
        // the component is added and emptied only once initialisation is confirmed. Left filled,
        // it would keep the container alive beyond this test.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        // The limit of 60 frames turns a start-up that never finishes into a failed assertion
        // below instead of an endless loop.
        for (int frame = 0; frame < 60 && !container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        ASSERT_TRUE(container->IsInitialized());
        TestSupport::ContainerCoordinator::NextContainer.reset();
    }
    // Engine objects are torn down while the container and the world still exist, since components
    // may refer to both until they are gone.
    void TearDown() override {
        StepFrames(10);
        EngineFixture::TearDown();
        container.reset();
        world.reset();
    }

    // A manager on an object of its own, outside any screen; initialised unless told otherwise.
    SettingsManager* MakeManager(bool initialise = true) {
        // The game object owns the component, so the returned pointer must not be used once that
        // object has been destroyed.
        auto* const manager = Engine::GameObject::Create("TemplateSettings")->AddComponent<SettingsManager>();
        manager->_supportEmailAddress = "help@quorvella.example";
        // Calling this directly fills the saved map before the method returns, so tests can check
        // it without stepping a frame. Tests pass false when the manager is only needed as a
        // reference for a screen.
        if (initialise) {
            manager->Initialize();
        }
        return manager;
    }
    // A process that starts again on the same device: the program-wide map is gone, the stored
    // document stays.
    static void Restart() { AbstractSettingsManager::ResetSavedSettings(); }

    // This is the name held by the local session, while AccountName asks the backend. The two can
    // differ, for example after a session is restored from tokens issued before a rename.
    std::string SessionName() const { return world->backend->CurrentSession()->Username(); }
    std::string AccountName() {
        return TestSupport::Await(world->client->GetAccountAsync(world->backend->CurrentSession()))
            .User.Username;
    }

    std::unique_ptr<TestSupport::SignedInWorld> world;
    std::shared_ptr<MetaKit::SystemsContainer>  container;
    std::shared_ptr<RecordingCrashLog>          crashLog;
};

// With nothing stored, the defaults are created in a fixed order: the four switches, then the
// name, then the id.
TEST_F(SettingsTest, AFirstStartWritesTheFourSwitchesOnWithTheSessionNameAndTheUserId) {
    MakeManager();
    EXPECT_THAT(Saved(), ElementsAre(Pair("Music", "True"), Pair("Sfx", "True"), Pair("Haptic", "True"),
                                     Pair("Notifications", "True"), Pair("Username", SessionName()),
                                     Pair("PlayerId", world->UserId())));
    // Compares the complete text, so a change in key order, spacing or value type of the stored
    // document shows up here.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey),
              R"({"Music":"True","Sfx":"True","Haptic":"True","Notifications":"True","Username":")" +
                  SessionName() + R"(","PlayerId":")" + world->UserId() + R"("})");
}

// Existing entries are updated in place: PlayerId stays first although its value changes from
// "old-id" to the current user id, and the two switches stored as "False" are left alone.
TEST_F(SettingsTest, AStoredDocumentKeepsItsOrderAndValuesAndGetsTheCurrentNameAndId) {
    Engine::PlayerPrefs::SetString(
        kKey,
        R"({"PlayerId":"old-id","Sfx":"False","Username":"Old","Music":"True","Haptic":"True","Notifications":"False"})");
    SettingsManager* const manager = MakeManager();
    EXPECT_THAT(Saved(), ElementsAre(Pair("PlayerId", world->UserId()), Pair("Sfx", "False"),
                                     Pair("Username", SessionName()), Pair("Music", "True"),
                                     Pair("Haptic", "True"), Pair("Notifications", "False")));
    // A second initialisation does nothing; a restart reads back what was written.
    Engine::PlayerPrefs::SetString(kKey, R"({"Music":"False"})");
    // The store now says "False" while the map still holds "True". Had this second call read the
    // store again, the next check would see "False".
    manager->Initialize();
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Music"), "True");
    Restart();
    MakeManager();
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Music"), "False");
}

// A missing switch is appended after the stored ones. Here Sfx lands fourth, behind Notifications,
// and the name and id follow it.
TEST_F(SettingsTest, AStoredDocumentMissingASwitchGetsItOnAndItsFlipWorks) {
    Engine::PlayerPrefs::SetString(kKey, R"({"Music":"False","Haptic":"True","Notifications":"True"})");
    SettingsManager* const manager = MakeManager();
    EXPECT_THAT(Saved(), ElementsAre(Pair("Music", "False"), Pair("Haptic", "True"),
                                     Pair("Notifications", "True"), Pair("Sfx", "True"),
                                     Pair("Username", SessionName()), Pair("PlayerId", world->UserId())));
    // Id 2 is the sound switch. It was filled in as "True", so one flip gives "False" in both the
    // map and the stored document.
    TestSupport::Await(manager->OnInteractionInvoked(2));
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Sfx"), "False");
    EXPECT_NE(Engine::PlayerPrefs::GetString(kKey).find(R"("Sfx":"False")"), std::string::npos);
}

// The three documents fail in different ways: the first is cut off, the second is an array where
// an object is needed, and the third holds a boolean where a string is needed.
TEST_F(SettingsTest, AnUnreadableDocumentGoesToTheCrashReportsAndTheDefaultsAreWrittenOverIt) {
    for (const char* const stored : {R"({"Music": )", R"(["Music"])", R"({"Music": false})"}) {
        Restart();
        crashLog->errors.clear();
        Engine::PlayerPrefs::SetString(kKey, stored);
        auto* const manager = MakeManager();
        EXPECT_EQ(crashLog->errors.size(), 1u) << stored;
        EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Music"), "True") << stored;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the result is 0 if the document begins with the default Music entry and
        // npos otherwise.
        EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey).rfind(R"({"Music":"True",)", 0), 0u) << stored;
        // Destroying the manager and stepping a frame keeps managers from piling up across the
        // cases.
        Engine::Destroy(manager->gameObject());
        StepFrames(1);
    }
}

// A switch counts as on only at exactly "True"; its flip turns exactly "True" into "False" and
// anything else into "True".
TEST_F(SettingsTest, AFlipTurnsExactlyTrueOffAndAnythingElseOn) {
    struct Case {
        const char* stored;
        const char* flipped;
    };
    // The comparison is case-sensitive and has no notion of truthy text: "true" and "yes" both
    // read as off, so their flip goes to "True", as it does for the empty string.
    for (const Case& test : {Case{"True", "False"}, Case{"False", "True"}, Case{"true", "True"},
                             Case{"yes", "True"}, Case{"", "True"}}) {
        Restart();
        Engine::PlayerPrefs::SetString(kKey, std::string(R"({"Music":"True","Sfx":"True","Haptic":")") +
                                                 test.stored + R"(","Notifications":"True"})");
        auto* const manager = MakeManager();
        EXPECT_EQ(SettingsManager::IsOn(AbstractSettingsManager::SavedSettings().At("Haptic")),
                  std::string(test.stored) == "True");
        // Subscribed after initialisation, so the write made there is not counted and one flip
        // must give exactly 1. The handler refers to this local, which is why the manager is
        // destroyed before the iteration ends.
        int writes = 0;
        manager->OnSettingsUpdated.Subscribe([&writes] { ++writes; });
        TestSupport::Await(manager->OnInteractionInvoked(3));
        EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Haptic"), test.flipped) << test.stored;
        EXPECT_EQ(writes, 1);
        Engine::Destroy(manager->gameObject());
        StepFrames(1);
    }
}

// An unknown id must leave the stored document byte for byte as it was, which the comparison with
// the copy taken here proves.
TEST_F(SettingsTest, AnUndefinedIdFailsNamingItAndChangesNothing) {
    SettingsManager* const manager = MakeManager();
    const std::string      stored = Engine::PlayerPrefs::GetString(kKey);
    for (const int id : {0, 12, -3}) {
        Engine::Task<void> task = manager->OnInteractionInvoked(id);
        // The failure is carried by the returned task and not thrown by the call itself. Result()
        // is what rethrows it, so a caller that ignores the task would not notice the error.
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.Result();
            // Reached only if Result() returns normally. An exception of another type is not
            // caught below and fails the test too.
            FAIL();
        } catch (const Engine::ArgumentException& error) {
            EXPECT_STREQ(error.what(),
                         ("The given Id hasn't been defined in the Enums. ID:" + std::to_string(id)).c_str());
        }
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey), stored);
    // The rate button is defined and does nothing.
    const Engine::Task<void> rate = manager->OnInteractionInvoked(7);
    EXPECT_TRUE(rate.IsCompletedSuccessfully());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey), stored);
    EXPECT_TRUE(Engine::Application::OpenedUrls().empty());
}

// The expected address is spelled out in full because the mail text is one escaped string: line
// breaks become %0A, the slash in the system name %2F, and version 1.4.2 with build 57 reads
// v1.4.2(57) before its brackets are escaped.
TEST_F(SettingsTest, TheSupportMailCarriesTheEscapedSubjectAndTheFilledInBody) {
    // The clock is pinned because the body contains the date, written month first in UTC: 4 March
    // appears as 03/04/2026.
    Engine::WallClock::SetUtcNowMs(1772600767000);  // 2026-03-04T05:06:07Z
    Engine::SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
    SettingsManager* const manager = MakeManager();
    TestSupport::Await(manager->OnInteractionInvoked(8));
    ASSERT_EQ(Engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Engine::Application::OpenedUrls()[0],
              "mailto:help@quorvella.example?subject=arcadecentre%20Feedback&body="
              "Please%20enter%20your%20message%20here%0A%0A%0A%0A________%0A%0A%20DO%20NOT%20MODIFY%20THIS%0A"
              "Game%20Name%3A%20arcadecentre%20%0ADate%3A%2003%2F04%2F2026%2005%3A06%3A07%20%0A"
              "OS%3A%20Android%20OS%2014%20%2F%20API-34%0AGame%20Version%3A%20v1.4.2%2857%29%0A"
              "User%20ID%3A%20" +
                  Lirra::UI::Template::SettingsManager::EscapeMailText(world->UserId()) +
                  "%20%20%0A________");
    // Only spaces become "%20": a plus of the text stays escaped as itself.
    EXPECT_EQ(SettingsManager::EscapeMailText("a+b c"), "a%2Bb%20c");
}

TEST_F(SettingsTest, TheLinksOpenTheConfiguredAddressesAndTheIdButtonCopiesTheUserId) {
    SettingsManager* const manager = MakeManager();
    // Ids 9 and 10 open the terms and the privacy policy. Opened addresses are collected in order,
    // so swapping the two would fail the check.
    TestSupport::Await(manager->OnInteractionInvoked(9));
    TestSupport::Await(manager->OnInteractionInvoked(10));
    EXPECT_THAT(Engine::Application::OpenedUrls(),
                ElementsAre("https://quorvella.example/terms", "https://quorvella.example/privacy"));
    TestSupport::Await(manager->OnInteractionInvoked(6));
    EXPECT_EQ(Engine::Application::GetClipboard(), world->UserId());
    // Empty text is copied like any other and replaces the user id on the clipboard; it is not
    // skipped.
    Lirra::Utils::CopyToClipboard::CopyText("");
    EXPECT_EQ(Engine::Application::GetClipboard(), "");
}

TEST_F(SettingsTest, ARenameToTheSessionNameSendsNothingAndAnotherNameRenamesTheAccount) {
    SettingsManager* const manager = MakeManager();
    const std::string      signedInAs = SessionName();
    // Drops the requests made during set-up, so that the list shows only what the rename sends.
    world->transport->ClearDelivered();
    TestSupport::Await(manager->ValidateNewUsername(SessionName()));
    // Gives a request that was started but not awaited a few frames to arrive. Without them an
    // empty list would prove less.
    StepFrames(5);
    EXPECT_TRUE(world->transport->Delivered().empty());

    // Quotes and letters beyond ASCII travel and are stored as typed.
    const std::string name = "Zoë \"Ümit\" 李";
    int               writes = 0;
    manager->OnSettingsUpdated.Subscribe([&writes] { ++writes; });
    TestSupport::Await(manager->ValidateNewUsername(name));
    // Checked before AccountName(), which sends a request of its own and would add to the list.
    // The list is cleared again further down for the same reason.
    EXPECT_THAT(world->transport->Delivered(), ElementsAre(std::string(Backend::Operations::AccountUpdate)));
    EXPECT_EQ(AccountName(), name);
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Username"), name);
    EXPECT_EQ(writes, 1);
    // The document is parsed and not searched as text, because the quotes in the name are escaped
    // in JSON and the raw text differs from the name. The cast throws if the value is not a
    // string.
    const auto stored = MetaKit::Json::ParseObject(Engine::PlayerPrefs::GetString(kKey));
    EXPECT_EQ(std::any_cast<std::string>(stored.At("Username")), name);

    // The session holds the new name: the same name again sends nothing, the one it signed in with
    // is a rename again.
    EXPECT_EQ(SessionName(), name);
    world->transport->ClearDelivered();
    TestSupport::Await(manager->ValidateNewUsername(name));
    EXPECT_TRUE(world->transport->Delivered().empty());
    TestSupport::Await(manager->ValidateNewUsername(signedInAs));
    EXPECT_EQ(AccountName(), signedInAs);
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Username"), signedInAs);
}

// The next start restores the session from the tokens issued before the rename, which carry the
// old name: the name shown comes from the account read after the sign-in.
TEST_F(SettingsTest, ARenamedPlayerIsShownTheNewNameAfterARestart) {
    SettingsManager* const manager = MakeManager();
    TestSupport::Await(manager->ValidateNewUsername("Ada"));
    // Holding the session here keeps its tokens available after the backend's current session is
    // replaced.
    const std::shared_ptr<MetaKit::Session> before = world->backend->CurrentSession();

    Restart();
    Engine::Destroy(manager->gameObject());
    StepFrames(1);
    world->backend->SetSession(MetaKit::Session::Restore(before->AuthToken(), before->RefreshToken()));
    ASSERT_NE(SessionName(), "Ada");  // what the stored tokens say
    // Has to run before the manager is made: initialisation copies the session's name into the
    // saved map, and until this read the restored session still has the old one.
    TestSupport::Await(world->backend->RefreshAccountAsync());
    MakeManager();
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Username"), "Ada");
}

// Covers two ways a rename can fail, a name that is already in use and a backend that cannot be
// reached. Both end in the same warning, and the awaited call does not throw.
TEST_F(SettingsTest, ANameTheBackendRefusesIsLoggedAndTheSavedNameStays) {
    SettingsManager* const manager = MakeManager();
    // Signs a second device in under the name "Taken", so that the first account's attempt to use
    // it collides.
    TestSupport::Await(world->client->AuthenticateDeviceAsync("device-2", true, "Taken"));
    const std::string stored = Engine::PlayerPrefs::GetString(kKey);
    const std::string before = AccountName();
    for (const bool offline : {false, true}) {
        // Without clearing, a warning left over from the earlier pass could be mistaken for one
        // from this pass.
        world->logger->Clear();
        world->transport->SetOffline(offline);
        const std::string name = offline ? "Brand" : "Taken";
        TestSupport::Await(manager->ValidateNewUsername(name));
        EXPECT_TRUE(world->logger->Contains(MetaKit::LogSeverity::Warning,
                                            "[SettingsManager] The backend refused the new name " + name))
            << name;
        EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Username"), SessionName());
        EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey), stored);
    }
    // AccountName asks the backend, so the connection must be back before the final check.
    world->transport->SetOffline(false);
    EXPECT_EQ(AccountName(), before);
}

// The shipped sample scene over that device: its settings screen, its manager and popups.
class SettingsSceneTest : public SettingsTest {
protected:
    // The hook runs after the device is signed in but before the scene loads, because the scene's
    // manager reads the stored document while it starts.
    void SetUp() override {
        SettingsTest::SetUp();
        BeforeLoad();
        Engine::SceneManager::LoadScene("ui_template_sample");
        // There may be no sample instance in the first frames, so the null test comes before
        // IsStarted(). The loop gives up after 60 frames and the assertions below report which
        // condition failed.
        for (int frame = 0; frame < 60 && (Sample() == nullptr || !Sample()->IsStarted()); ++frame) {
            StepFrames(1);
        }
        ASSERT_NE(Sample(), nullptr);
        ASSERT_TRUE(Sample()->IsStarted());
        StepFrames(30);
        screen = dynamic_cast<SettingsScreen*>(Sample()->uiSystem.Get()->GetScreen<SettingsScreen>());
        ASSERT_NE(screen, nullptr);
    }
    // Lets a derived fixture seed the preferences at the one point where the scene will still pick
    // them up.
    virtual void BeforeLoad() {}

    static Lirra::UI::Sample::UITemplateSample* Sample() {
        return Lirra::UI::Sample::UITemplateSample::Instance();
    }
    static void Tap(const std::string& control) {
        std::string failure;
        // A failed ASSERT returns from Tap only, not from the calling test, which goes on with its
        // next step. The message from the click tells which tap failed.
        ASSERT_TRUE(Engine::UIInput::Click(control, &failure)) << failure;
        StepFrames(20);  // past the popups' animations and a backend call
    }
    void OpenSettings() {
        Tap("HomeSettingsButton");
        Tap("SettingsTemplateButton");
        ASSERT_TRUE(Sample()->uiSystem.Get()->IsScreenActive<SettingsScreen>());
    }
    // Which switches show on, in the screen's order (music, sound, haptics, notifications).
    std::vector<bool> Shown() const {
        std::vector<bool> on;
        for (const SettingsScreen::StatefulSettingsButton& button : screen->_statefulButtons) {
            // A switch is drawn by two objects of which exactly one may be active. Checking that
            // here means a switch showing both or neither is reported in each test that reads the
            // switches.
            EXPECT_NE(button.OnState.Get()->activeSelf(), button.OffState.Get()->activeSelf());
            on.push_back(button.OnState.Get()->activeSelf());
        }
        return on;
    }

    // The message box on show (the template lies in an inactive holder).
    static Lirra::UI::Template::GeneralPopup* ShownPopup() {
        // A null result means no message box is open, and the tests rely on that to see that a box
        // has closed.
        return Engine::FindObjectOfType<Lirra::UI::Template::GeneralPopup>();
    }

    // Looked up by SetUp through the UI system, which the scene provides; the fixture does not own
    // it.
    SettingsScreen* screen = nullptr;
};

// Starts the scene with one switch off, in second place, so that a screen which merely kept its
// default look or mixed up the order would be noticed.
class StoredSfxOffSceneTest : public SettingsSceneTest {
    void BeforeLoad() override {
        Engine::PlayerPrefs::SetString(
            kKey, R"({"Music":"True","Sfx":"False","Haptic":"True","Notifications":"True"})");
    }
};

TEST_F(StoredSfxOffSceneTest, TheScreenShowsTheSavedSwitchesNameAndIdAndFollowsEveryWrite) {
    EXPECT_THAT(Shown(), ElementsAre(true, false, true, true));
    EXPECT_EQ(screen->_playerNameText.Get()->text(), SessionName());
    EXPECT_EQ(screen->_playerIdText.Get()->text(), world->UserId());
    EXPECT_EQ(screen->Buttons().Count(), 11);

    OpenSettings();
    Tap("SettingsSfxButton");
    Tap("SettingsMusicButton");
    // From on, off, on, on, the tap on sound gives four switches on, and the tap on music then
    // turns only the first one off.
    EXPECT_THAT(Shown(), ElementsAre(false, true, true, true));
    EXPECT_EQ(AbstractSettingsManager::SavedSettings().At("Music"), "False");
    // Hidden, the screen stays in view but lets touches through to the screen shown instead.
    Tap("SettingsBackButton");
    std::string failure;
    EXPECT_FALSE(Engine::UIInput::Click("SettingsMusicButton", &failure));
}

TEST_F(SettingsSceneTest, TheRenameButtonRenamesTheAccountThroughTheChangeNamePopup) {
    OpenSettings();
    Tap("SettingsRenameButton");
    // Found by name, since the popup is a copy created when the button is tapped. The pointer is
    // good only until the popup closes.
    Engine::GameObject* const field = Engine::GameObject::Find("UsernameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetComponent<Engine::InputField>()->text(), SessionName());
    field->GetComponent<Engine::InputField>()->set_text("Ada");
    Tap("RenameSubmitButton");
    StepFrames(20);

    // The new name is checked at the backend and on the screen's label separately, since an update
    // of one does not imply the other.
    EXPECT_EQ(AccountName(), "Ada");
    EXPECT_EQ(screen->_playerNameText.Get()->text(), "Ada");
    EXPECT_TRUE(world->logger->Contains(MetaKit::LogSeverity::Info,
                                        "a submit was invoked with the current username being Ada"));
    // The copy is closed and destroyed; closing a second one renames nothing.
    EXPECT_EQ(Engine::GameObject::Find("UsernameField"), nullptr);
    Tap("SettingsRenameButton");
    // The next popup starts from the name the account has now.
    Engine::GameObject* const again = Engine::GameObject::Find("UsernameField");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Engine::InputField>()->text(), "Ada");
    // Closing without submitting is a different path from the submit above: it logs the
    // interaction and leaves the account at "Ada".
    Tap("RenameCloseButton");
    EXPECT_TRUE(
        world->logger->Contains(MetaKit::LogSeverity::Info, "An Interaction of type: Close was invoked"));
    EXPECT_EQ(Engine::GameObject::Find("UsernameField"), nullptr);
    EXPECT_EQ(AccountName(), "Ada");
}

TEST_F(SettingsSceneTest, DeletingAfterTheConfirmationClearsThePreferencesAndQuits) {
    // A key that has nothing to do with the settings. Its absence at the end shows that the
    // deletion clears the other preferences too, not just the settings document.
    Engine::PlayerPrefs::SetString("Map_Saved_Datamap01", "{}");
    OpenSettings();
    Tap("SettingsDeleteButton");
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->_headerText->text(), "Delete Account");
    EXPECT_EQ(ShownPopup()->_icon->sprite(), ShownPopup()->_iconsList.back().Sprite);
    EXPECT_FALSE(world->logger->Contains(MetaKit::LogSeverity::Error, "Couldn't find icon"));
    Tap("MessageAction2Button");
    StepFrames(10);

    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(kKey));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Map_Saved_Datamap01"));
    // The account no longer exists, so asking the backend for it must fail.
    EXPECT_THROW(AccountName(), std::exception);
    EXPECT_EQ(ShownPopup(), nullptr);
}

// Neither a "No" nor a deletion that the backend never receives may clear the preferences or quit.
// Local data goes only after the backend has deleted the account.
TEST_F(SettingsSceneTest, DecliningOrAFailedDeletionKeepsTheAccountAndThePreferences) {
    OpenSettings();
    Tap("SettingsDeleteButton");
    Tap("MessageAction1Button");  // "No"
    EXPECT_EQ(ShownPopup(), nullptr);

    world->transport->SetOffline(true);
    Tap("SettingsDeleteButton");
    Tap("MessageAction2Button");  // "Yes", which the backend cannot hear
    StepFrames(20);
    // The confirmation box has been replaced by an error box, so the header is compared to tell
    // the two apart.
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->_headerText->text(), "Error");
    EXPECT_TRUE(world->logger->Contains(MetaKit::LogSeverity::Error,
                                        "Error while trying to delete Account, please try again later: "));
    Tap("MessageAction1Button");  // "Ok"
    EXPECT_EQ(ShownPopup(), nullptr);
    world->transport->SetOffline(false);

    EXPECT_FALSE(Engine::Application::QuitRequested());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(kKey));
    EXPECT_EQ(AccountName(), SessionName());
}

// A screen built in code: a switch for the music placed as on, and the name and id texts.
class CodeScreen {
public:
    // Only assembles the scene data and leaves Initialize() to the test, which can therefore still
    // add buttons or change ids first.
    explicit CodeScreen(AbstractSettingsManager* manager) {
        object = Engine::GameObject::Create("CodeSettingsScreen");
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::CanvasGroup>();
        screen = object->AddComponent<SettingsScreen>();
        screen->_settingsManager.Reset(manager);
        SettingsScreen::StatefulSettingsButton music;
        music.InteractionID = 1;
        // Both state objects are children of the screen's object, so destroying that object
        // removes them with it.
        music.OnState.Reset(Engine::GameObject::Create("On", object->transform()));
        music.OffState.Reset(Engine::GameObject::Create("Off", object->transform()));
        music.OffState.Get()->SetActive(false);
        screen->_statefulButtons.push_back(std::move(music));
    }
    bool MusicShownOn() const { return screen->_statefulButtons[0].OnState.Get()->activeSelf(); }

    Engine::GameObject* object = nullptr;
    SettingsScreen*     screen = nullptr;
};

// The screen learns the values from the manager's write events. The manager has already made its
// initial write here, so the stored "False" for music is not shown and the scene's "on" state
// stays.
TEST_F(SettingsTest, AScreenInitialisedAfterItsManagerShowsItsSceneStateUntilTheNextWrite) {
    Engine::PlayerPrefs::SetString(
        kKey, R"({"Music":"False","Sfx":"True","Haptic":"True","Notifications":"True"})");
    SettingsManager* const manager = MakeManager();
    CodeScreen             late(manager);
    late.screen->Initialize();
    EXPECT_TRUE(late.MusicShownOn());
    // Id 3 flips the haptics, not the music, yet the music switch is corrected: a write refreshes
    // the screen's switch from the saved map whichever setting changed.
    TestSupport::Await(manager->OnInteractionInvoked(3));
    EXPECT_FALSE(late.MusicShownOn());
    // Gone, the screen hears no more writes.
    Engine::Destroy(late.object);
    StepFrames(1);
    // There is nothing left to compare; the step passes if the write completes without reaching
    // the destroyed screen.
    TestSupport::Await(manager->OnInteractionInvoked(3));
}

// A missing manager is only logged, whereas contradictory button data throws during
// initialisation.
TEST_F(SettingsTest, AScreenRefusesSceneDataItCannotServe) {
    Engine::LogCapture log;
    CodeScreen         unmanaged(nullptr);
    unmanaged.screen->Initialize();
    EXPECT_TRUE(world->logger->Contains(
        MetaKit::LogSeverity::Error, "[Settings Screen] Settings Manager needs to be assigned in inspector"));

    SettingsManager* const manager = MakeManager(false);
    CodeScreen             repeated(manager);
    // Id 1 already belongs to the music switch, and an id may appear only once across the switches
    // and the plain buttons.
    repeated.screen->_statelessButtons.push_back({1, {}});
    EXPECT_THROW(repeated.screen->Initialize(), Engine::ArgumentException);

    CodeScreen wrongSwitch(manager);
    // Id 5 does not stand for an on/off setting, so a button with two states cannot be tied to it.
    // This raises a different exception type from the repeated id.
    wrongSwitch.screen->_statefulButtons[0].InteractionID = 5;
    EXPECT_THROW(wrongSwitch.screen->Initialize(), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace UITemplateSettingsTests
