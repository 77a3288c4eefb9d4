/*
 * Checks what start-up and the player see when the network is missing, at three levels: the whole
 * boot scene, the network check alone, and the dialog alone. In the boot tests a failed check
 * raises the dialog and freezes the time scale, and start-up waits until a later check succeeds or
 * an OK retry ends the wait. The smaller fixtures call the check or the dialog directly, without
 * the boot scene. Connectivity, the simulated network's routes and the time scale are shared
 * static state, so what a test sets there outlives the objects it made.
 */
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticObject.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/GooglePlaySystem.h"
#include "foundation/startup/NoConnectionPopUp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/FixedJoystick.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::CheckNetworkSystem;
using QuorVella::NoConnectionPopUp;

// Turns waits given in seconds into frames to step: 2 seconds are 120 frames.
constexpr int FramesPerSecond = 60;

// Host and path come from the system's own ProbeUrl, so the routes set up here follow that address
// if it changes.
std::string ProbeHost() {
    return Engine::WebAddress::Parse(CheckNetworkSystem::ProbeUrl)->host;
}

std::string ProbePath() {
    return Engine::WebAddress::Parse(CheckNetworkSystem::ProbeUrl)->path;
}

// Counts requests by their full URL, so other traffic in the sent list does not disturb the
// numbers the tests expect.
size_t ProbesSent() {
    size_t count = 0;
    for (const Engine::WebRequestMessage& request : Engine::SimulatedNetwork::SentRequests()) {
        count += request.url == CheckNetworkSystem::ProbeUrl ? 1 : 0;
    }
    return count;
}

// ---- the start-up walk ----------------------------------------------------------------------

class NetworkCheckStartupTest : public StartupFixture {
protected:
    // A start-up left waiting would keep its flows, and the systems they hold, suspended for
    // good: the device comes online and start-up runs to its end first.
    void TearDown() override {
        Engine::Connectivity::SetOnline(true);
        // Being online is not enough: one test removes the probe page's route, and without a page
        // to answer, each further check would fail and the wait would go on.
        ServeProbePage();
        // Null when a test stopped before the boot scene was up; then there is no start-up to
        // finish.
        if (QuorVella::GameCoordinator* const coordinator = Coordinator()) {
            for (int frame = 0; frame < 900 && !coordinator->CompletionStepsDone(); ++frame) {
                StepFrames(1);
            }
        }
        // The dialog sets the time scale to 0 while it is up, and the value is global, so it is
        // put back for whatever test runs next.
        Engine::Time::set_timeScale(1);
        StartupFixture::TearDown();
    }

    // Loads the boot scene and steps `seconds` of frames.
    QuorVella::GameCoordinator* LoadBoot(float seconds) {
        Engine::SceneManager::LoadSceneNow("boot");
        StepFrames(static_cast<int>(seconds * FramesPerSecond));
        return Coordinator();
    }

    static NoConnectionPopUp* Dialog() { return Engine::FindObjectOfType<NoConnectionPopUp>(); }

    static std::shared_ptr<CheckNetworkSystem> NetworkCheck(const QuorVella::GameCoordinator& coordinator) {
        return coordinator.GetSystem<CheckNetworkSystem>();
    }

    // No system after the network check has been asked to do anything: the store-games service
    // was never asked and nobody signed in to the backend (only the network monitor's health
    // checks reach it).
    void ExpectHeldAtTheNetworkCheck(const QuorVella::GameCoordinator& coordinator) {
        EXPECT_FALSE(coordinator.Container()->IsInitialized());
        EXPECT_TRUE(Sdk::StoreGamesPlatform::Calls().empty());
        EXPECT_FALSE(Delivered("authenticate_device"));
        const auto backend = coordinator.GetSystem<MetaKit::BackendSystem>();
        // ASSERT leaves only this helper, not the test that called it; it keeps the next line from
        // using a null pointer.
        ASSERT_NE(backend, nullptr);
        EXPECT_FALSE(backend->IsInitialized());
    }

    // The dialog's own flag, its two visible parts and the frozen game are checked together,
    // because each could be wrong while the others are right.
    void ExpectDialogUp(const NoConnectionPopUp& dialog) {
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_TRUE(dialog.background->activeSelf());
        EXPECT_TRUE(dialog.noConnectionPopUp->activeSelf());
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    }
};

TEST_F(NetworkCheckStartupTest, AnOfflineDeviceHoldsStartUpAtTheCheckUntilItComesOnline) {
    Engine::Connectivity::SetOnline(false);
    QuorVella::GameCoordinator* const coordinator = LoadBoot(12);  // two retries and more
    ASSERT_NE(coordinator, nullptr);

    ExpectHeldAtTheNetworkCheck(*coordinator);
    // The device's own connectivity state is enough to fail the check, so the probe is skipped.
    // This is also why the count after reconnecting is exactly one.
    EXPECT_EQ(ProbesSent(), 0u) << "an unreachable device sends no request";
    NoConnectionPopUp* const dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ExpectDialogUp(*dialog);
    // This panel belongs to a retry started with OK, and nobody has pressed it.
    EXPECT_FALSE(dialog->reconnectingTextPanel->activeSelf());

    // The next check after the device is back finds it, without anybody pressing OK.
    Engine::Connectivity::SetOnline(true);
    // Seven seconds leave room for the 5 second wait between checks plus the rest of start-up; the
    // loop ends early once the container is ready.
    for (int frame = 0; frame < 7 * FramesPerSecond && !coordinator->Container()->IsInitialized(); ++frame) {
        StepFrames(1);
    }
    EXPECT_TRUE(coordinator->Container()->IsInitialized());
    EXPECT_TRUE(NetworkCheck(*coordinator)->IsInitialized());
    EXPECT_TRUE(coordinator->GetSystem<MetaKit::BackendSystem>()->IsInitialized());
    EXPECT_EQ(ProbesSent(), 1u);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->background->activeSelf());
    EXPECT_FALSE(dialog->noConnectionPopUp->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Start-up got through because the check succeeded, not because the wait was broken off as an
    // OK retry does.
    EXPECT_FALSE(_log.Contains("Initialization canceled"));
}

TEST_F(NetworkCheckStartupTest, AReachableDeviceWhoseProbeFailsIsOfflineToo) {
    // Connectivity still reports the device online, but the page no longer answers. This separates
    // a failed probe from an unreachable device.
    Engine::SimulatedNetwork::Unroute(ProbeHost(), ProbePath());
    QuorVella::GameCoordinator* const coordinator = LoadBoot(6);
    ASSERT_NE(coordinator, nullptr);

    ExpectHeldAtTheNetworkCheck(*coordinator);
    // The second probe goes out while the dialog holds the time scale at 0, so the wait between
    // checks must not depend on scaled time. A third would come at about 10 seconds, after the 6
    // stepped here.
    EXPECT_EQ(ProbesSent(), 2u) << "one probe at once and one after the 5000 ms wait";
    ASSERT_NE(Dialog(), nullptr);
    ExpectDialogUp(*Dialog());
}

TEST_F(NetworkCheckStartupTest, OkOnTheDialogLetsStartUpGoOnAndTheDialogComesBackWhileOffline) {
    Engine::Connectivity::SetOnline(false);
    QuorVella::GameCoordinator* const coordinator = LoadBoot(1);
    ASSERT_NE(coordinator, nullptr);
    NoConnectionPopUp* const dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // The steps below are built around this wait: after 2 seconds the retry has not run, after 4
    // it has. Changing the scene's value means changing those steps too.
    ASSERT_EQ(dialog->timeToWaitForReconnect, 3);

    dialog->okButton->Click();
    EXPECT_TRUE(dialog->isCheckingConnection);
    EXPECT_FALSE(dialog->noConnectionPopUp->activeSelf());
    EXPECT_TRUE(dialog->reconnectingTextPanel->activeSelf());
    EXPECT_TRUE(dialog->background->activeSelf()) << "the game stays blocked while it retries";
    EXPECT_FALSE(dialog->okButton->interactable());
    // Calls the handler directly, past the button that has just become non-interactable, so the
    // handler's own guard is what is tested.
    dialog->OkButton();  // a second press while the retry runs does nothing
    EXPECT_TRUE(dialog->isCheckingConnection);

    // Before the retry: start-up still waits.
    StepFrames(2 * FramesPerSecond);
    ExpectHeldAtTheNetworkCheck(*coordinator);

    // The retry's check ends the start-up wait; start-up goes on without a connection.
    StepFrames(2 * FramesPerSecond);
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "Initialization canceled"));
    // The check stays uninitialised for good although the container goes on to finish, so later
    // code cannot read a finished start-up as proof of a connection.
    EXPECT_FALSE(NetworkCheck(*coordinator)->IsInitialized());
    EXPECT_FALSE(Sdk::StoreGamesPlatform::Calls().empty()) << "the systems after the check initialise";
    for (int frame = 0; frame < 600 && !coordinator->Container()->IsInitialized(); ++frame) {
        StepFrames(1);
    }
    EXPECT_TRUE(coordinator->Container()->IsInitialized());

    // Still offline: the dialog is back and OK works again.
    EXPECT_FALSE(dialog->isCheckingConnection);
    ExpectDialogUp(*dialog);
    EXPECT_FALSE(dialog->reconnectingTextPanel->activeSelf());
    EXPECT_TRUE(dialog->okButton->interactable());
}

TEST_F(NetworkCheckStartupTest, AnOkRetryThatFindsTheConnectionClosesTheDialog) {
    Engine::Connectivity::SetOnline(false);
    QuorVella::GameCoordinator* const coordinator = LoadBoot(1);
    ASSERT_NE(coordinator, nullptr);
    NoConnectionPopUp* const dialog = Dialog();
    ASSERT_NE(dialog, nullptr);

    dialog->okButton->Click();
    // The connection returns after the press but before the retry's 3 second wait is over, so it
    // is the retry that finds it.
    Engine::Connectivity::SetOnline(true);
    // Three seconds for the retry's wait and half a second for its check to finish.
    StepFrames(3 * FramesPerSecond + 30);

    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->background->activeSelf());
    EXPECT_FALSE(dialog->reconnectingTextPanel->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The retry's own check cancelled the start-up wait, so the system itself stays uninitialised.
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "Initialization canceled"));
    EXPECT_FALSE(NetworkCheck(*coordinator)->IsInitialized());
    StepFrames(FramesPerSecond);  // the close animation
    // Looked at only after the extra second: the dialog counts as hidden before the flag is
    // expected to clear.
    EXPECT_FALSE(dialog->isCheckingConnection);
}

// ---- the probe ------------------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    int64_t     status;  // the page's answer; 0 for an exchange that breaks off
    bool        online;
};

// Runs on the plain engine fixture, with no boot scene or coordinator, so the requests counted
// below come from the one check the test makes.
class ProbeTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, OnlyASuccessfulAnswerCountsAsOnline) {
    const ProbeCase& test = GetParam();
    // Captures the case by value, so the route's handler keeps its own copy however long the route
    // stays registered.
    Engine::SimulatedNetwork::Route(ProbeHost(), ProbePath(), [test](const Engine::WebRequestMessage&) {
        // Zero stands for an exchange with no HTTP answer at all, so it is turned into a
        // connection error instead of a response with code 0.
        if (test.status == 0) {
            return Engine::SimulatedResponse::Fail(Engine::WebRequestResult::ConnectionError, "reset");
        }
        Engine::SimulatedResponse response;
        response.responseCode = test.status;
        return response;
    });
    // The dialog reference is empty. CheckConnectionAsync reports its result as a bool, and that
    // is all this test reads.
    CheckNetworkSystem system{Engine::Ref<NoConnectionPopUp>()};

    EXPECT_EQ(TestSupport::Await(system.CheckConnectionAsync()), test.online);
    // One request even for the failing cases: a single check does not retry by itself. The
    // assertion also protects the indexing below.
    ASSERT_EQ(Engine::SimulatedNetwork::SentRequests().size(), 1u);
    EXPECT_EQ(Engine::SimulatedNetwork::SentRequests()[0].method, "GET");
    EXPECT_EQ(Engine::SimulatedNetwork::SentRequests()[0].address.scheme, "https");
}

// 204 passes like 200, so an answer without a body counts as online. 404 and 503 do come from a
// server, but a reply alone is not enough.
INSTANTIATE_TEST_SUITE_P(Answers, ProbeTest,
                         ::testing::Values(ProbeCase{"Ok", 200, true}, ProbeCase{"NoContent", 204, true},
                                           ProbeCase{"NotFound", 404, false},
                                           ProbeCase{"ServerError", 503, false},
                                           ProbeCase{"BrokenOff", 0, false}),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                             return std::string(info.param.name);
                         });

class CheckNetworkSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Engine::SimulatedNetwork::Route(ProbeHost(), ProbePath(), [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
        // Half a second keeps a probe under way while the tests step 5 frames, about 83 ms at 60
        // frames a second. Without the delay there might be nothing left to overlap or cancel.
        Engine::SimulatedNetwork::SetDelayMs(500);
    }

    Engine::LogCapture _log;
};

// Two checks overlap on the same system. If starting the second cancelled the first, the first
// would come back false.
TEST_F(CheckNetworkSystemTest, ANewerCheckDoesNotStopAProbeInFlight) {
    CheckNetworkSystem system{Engine::Ref<NoConnectionPopUp>()};
    Engine::Task<bool> first = system.CheckConnectionAsync();
    StepFrames(5);
    Engine::Task<bool> second = system.CheckConnectionAsync();

    EXPECT_TRUE(TestSupport::Await(std::move(first)));
    EXPECT_TRUE(TestSupport::Await(std::move(second)));
}

// A cancelled check returns false just as a failed one does. The difference is that it must leave
// the dialog alone, and since this system has none, the log tells the two apart.
TEST_F(CheckNetworkSystemTest, CancelOperationsEndsAProbeInFlightWithoutShowingTheDialog) {
    CheckNetworkSystem system{Engine::Ref<NoConnectionPopUp>()};
    Engine::Task<bool> check = system.CheckNetworkAndHandleUI();
    StepFrames(5);
    system.CancelOperations();

    EXPECT_FALSE(TestSupport::Await(std::move(check)));
    // Without a dialog, showing it would have said so.
    EXPECT_FALSE(_log.Contains("has no NoConnectionPopUp"));
}

TEST_F(CheckNetworkSystemTest, ShutdownEndsAStartUpWait) {
    Engine::Connectivity::SetOnline(false);
    auto               system = std::make_shared<CheckNetworkSystem>(Engine::Ref<NoConnectionPopUp>());
    Engine::Task<void> initialize = system->InitializeAsync();
    StepFrames(10);
    // Confirms that start-up is really waiting; otherwise the shutdown below would have nothing to
    // end.
    ASSERT_FALSE(initialize.IsCompleted());

    // Shutdown is awaited before the start-up task because the device stays offline: nothing else
    // in this test would end that wait.
    TestSupport::Await(system->ShutdownAsync());
    TestSupport::Await(std::move(initialize));
    EXPECT_FALSE(system->IsInitialized());
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "Initialization canceled"));
}

// ---- the dialog -----------------------------------------------------------------------------

// The dialog as the boot scene lays it out, made in code.
class NoConnectionDialogTest : public TestSupport::EngineFixture {
protected:
    // The parts are wired up by hand, and each child starts inactive, so every test begins with
    // the dialog down. The OK button sits under the dialog part, as its child.
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Engine::GameObject* const root = Engine::GameObject::Create("NoConnectionPopUp");
        _dialog = root->AddComponent<NoConnectionPopUp>();
        _dialog->background = Child(root, "Background");
        _dialog->noConnectionPopUp = Child(root, "Dialog");
        _dialog->reconnectingTextPanel = Child(root, "ReconnectingPanel");
        _dialog->okButton =
            Child(_dialog->noConnectionPopUp.Get(), "OkButton")->AddComponent<Engine::Button>();
    }

    void TearDown() override {
        // Tests here set scales such as 0.5 or end with the dialog still up, so the global value
        // is reset before the engine fixture goes down.
        Engine::Time::set_timeScale(1);
        TestSupport::EngineFixture::TearDown();
    }

    static Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
        Engine::GameObject* const child = Engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        child->SetActive(false);
        return child;
    }

    // A map scene's host with a visible joystick.
    General::GameManager* MakeHost() {
        Engine::GameObject* const   stick = Engine::GameObject::Create("Joystick");
        General::GameManager* const host =
            Engine::GameObject::Create("GameManager")->AddComponent<General::GameManager>();
        host->joystick = stick->AddComponent<Engine::FixedJoystick>();
        return host;
    }

    static bool JoystickShown(const General::GameManager& host) {
        return host.joystick->gameObject()->activeSelf();
    }

    NoConnectionPopUp* _dialog = nullptr;
    Engine::LogCapture _log;
};

TEST_F(NoConnectionDialogTest, ShowingBlocksAndFreezesTheGameAndHidingRestoresTheTimeScaleItFound) {
    Engine::Time::set_timeScale(0.5f);
    // Leaves the panel and the button as a running retry would, so the checks after showing prove
    // that both are reset.
    _dialog->reconnectingTextPanel->SetActive(true);
    _dialog->okButton->set_interactable(false);

    _dialog->ShowNoConnectionPopUp();
    EXPECT_TRUE(_dialog->background->activeSelf());
    EXPECT_TRUE(_dialog->noConnectionPopUp->activeSelf());
    EXPECT_FALSE(_dialog->reconnectingTextPanel->activeSelf());
    EXPECT_TRUE(_dialog->okButton->interactable());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The scale is already 0 at this point. If the second show saved it again, hiding would
    // restore 0 and leave the game frozen; the first value, 0.5, has to survive.
    _dialog->ShowNoConnectionPopUp();  // a start-up retry shows it again

    _dialog->HideNoConnectionPopUp();
    EXPECT_FALSE(_dialog->background->activeSelf());
    EXPECT_FALSE(_dialog->noConnectionPopUp->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f) << "not 0 from the second show, and not always 1";
}

TEST_F(NoConnectionDialogTest, HidingADialogThatIsNotUpLeavesTimeScaleAndJoystickAlone) {
    General::GameManager* const host = MakeHost();
    host->SetJoystick(false);  // a popup holds the joystick
    Engine::Time::set_timeScale(0.25f);

    // If hiding acted on a dialog that is down, it would cancel the popup's request, taking the
    // count from 1 to 0 and showing the joystick, or overwrite the 0.25 scale.
    _dialog->HideNoConnectionPopUp();  // every successful check does this
    EXPECT_EQ(Engine::Time::timeScale(), 0.25f);
    EXPECT_FALSE(JoystickShown(*host));
    EXPECT_EQ(host->JoystickRequestCount(), 1);
}

// Hiding the joystick is a counted request, and it shows again when the count returns to 0. The
// dialog may hold one request at most, however often it is shown.
TEST_F(NoConnectionDialogTest, InAMapSceneTheDialogHidesTheJoystickAndGivesItBack) {
    General::GameManager* const host = MakeHost();

    _dialog->ShowNoConnectionPopUp();
    EXPECT_FALSE(JoystickShown(*host));
    EXPECT_EQ(host->JoystickRequestCount(), 1);
    // A second request here would make the count 2, and the single hide below would leave the
    // joystick hidden.
    _dialog->ShowNoConnectionPopUp();
    EXPECT_EQ(host->JoystickRequestCount(), 1);

    _dialog->HideNoConnectionPopUp();
    EXPECT_TRUE(JoystickShown(*host));
    EXPECT_EQ(host->JoystickRequestCount(), 0);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(NoConnectionDialogTest, InAMapSceneWithHapticsShowingTheDialogPlaysTheFailureHaptic) {
    using QuorVella::Systems::Haptic::HapticObject;
    using QuorVella::Systems::Haptic::HapticSystem;
    using QuorVella::Systems::Haptic::HapticType;
    using Sdk::Haptics::HapticsPlatform;
    Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, 1);  // the player keeps haptics on
    auto failure = std::make_shared<HapticObject>();
    failure->HapticType = HapticType::Failure;
    failure->PresetType = Sdk::Haptics::HapticPreset::Failure;
    failure->IsPreset = true;
    HapticSystem* const haptics = Engine::GameObject::Create("HapticSystem")->AddComponent<HapticSystem>();
    haptics->hapticRefs = {failure};
    // The host starts its systems when it wakes, as a map scene's does.
    Engine::GameObject* const hostObject = Engine::GameObject::Create("GameManager");
    // Inactive while it is being set up: on an active object the host could wake before systemRefs
    // is filled and start no systems. Activating it afterwards lets it wake with the list in
    // place.
    hostObject->SetActive(false);
    auto* const host = hostObject->AddComponent<General::GameManager>();
    host->systemRefs = {Engine::Ref<QuorVella::BaseSystemAbstract>(haptics)};
    hostObject->SetActive(true);
    // Without a running haptic system, a missing vibration below would say nothing about the
    // dialog.
    ASSERT_TRUE(haptics->IsInitialized());

    _dialog->ShowNoConnectionPopUp();
    ASSERT_EQ(HapticsPlatform::Vibrations().size(), 1u);
    // The entry is marked as a preset, so it has to be played by its preset name and not as a
    // clip.
    EXPECT_FALSE(HapticsPlatform::Vibrations()[0].IsClip);
    EXPECT_EQ(HapticsPlatform::Vibrations()[0].Name, "Failure");
    _dialog->HideNoConnectionPopUp();
    EXPECT_EQ(HapticsPlatform::Vibrations().size(), 1u) << "hiding plays nothing";
}

TEST_F(NoConnectionDialogTest, AJoystickAPopupHidLeavesItHiddenWhenTheDialogCloses) {
    General::GameManager* const host = MakeHost();
    host->SetJoystick(false);  // the popup's request

    _dialog->ShowNoConnectionPopUp();
    _dialog->HideNoConnectionPopUp();
    EXPECT_FALSE(JoystickShown(*host));
    // What remains is the popup's own request. The dialog gave back its own and no more, so the
    // joystick returns only when the popup closes.
    EXPECT_EQ(host->JoystickRequestCount(), 1);

    host->SetJoystick(true);  // the popup closes
    EXPECT_TRUE(JoystickShown(*host));
}

TEST_F(NoConnectionDialogTest, ARetryWithoutACheckNetworkSystemComesBackOfflineAndCanBeRetried) {
    _dialog->ShowNoConnectionPopUp();
    // Starts the retry directly with a 1 second wait instead of the dialog's own setting. The
    // dialog has frozen the time scale, yet 65 frames are enough, so this wait does not use scaled
    // time either.
    _dialog->OkButtonProcesses(1);
    EXPECT_TRUE(_dialog->isCheckingConnection);
    StepFrames(FramesPerSecond + 5);

    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "NoConnectionPopUp found no CheckNetworkSystem"));
    // A retry that finds no system to ask ends like a failed check: the flag is cleared and the
    // button works, so the player is not stuck behind the blocked screen.
    EXPECT_FALSE(_dialog->isCheckingConnection);
    EXPECT_TRUE(_dialog->IsShown());
    EXPECT_TRUE(_dialog->noConnectionPopUp->activeSelf());
    EXPECT_TRUE(_dialog->okButton->interactable());
}

}  // namespace
}  // namespace StartupTests
