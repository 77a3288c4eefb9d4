/*
 * Drives start-up against a scripted store-games platform and then checks the notification consent
 * popup on its own. The sign-in tests set the result the platform will report, boot the
 * coordinator, and compare the platform's recorded calls with the token, the log, the messages
 * delivered to the backend and the resulting account. The scripted result has to be set before
 * Boot, because sign-in runs during boot. The consent tests need no coordinator: their fixture
 * builds a template window and a handler, and each test calls the handler directly.
 */
#include "foundation/startup/GameCenterSystem.h"
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/GooglePlaySystem.h"
#include "foundation/startup/NotificationConsentHandler.h"
#include "foundation/startup/SilentLoginUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::GooglePlaySystem;
using Sdk::SignInStatus;
using Sdk::StoreGamesPlatform;

// Reduces the recorded calls to their operation names in call order, so a test can compare the
// whole sequence at once and notice an extra call as well as an absent one.
std::vector<std::string> Operations() {
    std::vector<std::string> operations;
    for (const Sdk::StoreGamesCall& call : StoreGamesPlatform::Calls()) {
        operations.push_back(call.Operation);
    }
    return operations;
}

// Adds to the start-up fixture what the sign-in tests share: the scripted player's id, the codes
// issued to that player, and a way to have a cloud account in place before boot.
class StoreGamesSignInTest : public StartupFixture {
protected:
    static std::string Player() { return StoreGamesPlatform::Settings().PlayerId; }

    // Every server code the stand-in handed out so far.
    static std::vector<std::string> IssuedCodes() {
        // Rebuilds the codes from the platform's counter instead of reading them from the system
        // under test. Numbering starts at 1, so a count of 2 gives the player id followed by ":1"
        // and ":2".
        std::vector<std::string> codes;
        for (int64_t n = 1; n <= StoreGamesPlatform::CodesIssued(); ++n) {
            codes.push_back(Player() + ":" + std::to_string(n));
        }
        return codes;
    }

    std::shared_ptr<MetaKit::Session> MakeCloudAccount() {
        // The suffix "setup" is not a number, so this code can't equal one that IssuedCodes
        // rebuilds.
        auto cloud = Await(_client->AuthenticateStoreGamesAsync(Player() + ":setup", true));
        // Must follow the authentication: it forgets that request, so a later
        // Delivered("authenticate_store_games") reports on start-up and not on this preparation.
        _transport->ClearDelivered();
        return cloud;
    }
};

TEST_F(StoreGamesSignInTest, ASignedInPlayerGetsTheIdentityLinkedToTheDeviceAccount) {
    StoreGamesPlatform::SetSignInResult(SignInStatus::Success);
    QuorVella::GameCoordinator* const coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);

    const auto playSystem = coordinator->GetSystem<GooglePlaySystem>();
    ASSERT_NE(playSystem, nullptr);
    EXPECT_TRUE(playSystem->IsInitialized());
    // Token keeps the first code. The second one, ending in ":2", is requested for linking and
    // does not replace it.
    EXPECT_EQ(playSystem->Token(), Player() + ":1");
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Info, "Login with Google Play games successful."));
    // Signed in, fetched the code, then a fresh code for the link.
    EXPECT_EQ(Operations(), (std::vector<std::string>{"Activate", "Authenticate", "RequestServerSideAccess",
                                                      "RequestServerSideAccess"}));
    // Index 2 is the first RequestServerSideAccess, right after Activate and Authenticate.
    EXPECT_EQ(StoreGamesPlatform::Calls()[2].Detail, "forceRefresh=False");

    const auto backend = coordinator->GetSystem<MetaKit::BackendSystem>();
    ASSERT_TRUE(backend && backend->IsInitialized());
    // Asks the backend for the account behind the live session, so the link is confirmed by stored
    // data and not just by the calls made.
    EXPECT_EQ(Await(_client->GetAccountAsync(backend->CurrentSession())).User.StoreGamesId, Player());
    // One instance is the count without a chooser, so the expected number is one and not zero.
    EXPECT_EQ(Engine::FindObjectsOfType<QuorVella::SilentLoginUI>(true).size(), 1u) << "no chooser";

    // The codes are credentials.
    ASSERT_EQ(IssuedCodes().size(), 2u);
    for (const std::string& code : IssuedCodes()) {
        for (const Engine::LogEntry& entry : _log.Entries()) {
            EXPECT_EQ(entry.message.find(code), std::string::npos) << entry.message;
        }
    }
}

// Runs the same start-up once for each unsuccessful status, since they should all lead to the same
// device sign-in.
class FailedStoreGamesSignInTest : public StoreGamesSignInTest,
                                   public ::testing::WithParamInterface<SignInStatus> {};

// Even with a cloud account on the player's identity, a start without the store-games sign-in
// plays the device account: no chooser, no store-games call to the backend.
TEST_P(FailedStoreGamesSignInTest, StartUpGoesOnAndSignsInWithTheDeviceId) {
    MakeCloudAccount();
    StoreGamesPlatform::SetSignInResult(GetParam());
    QuorVella::GameCoordinator* const coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);

    const auto playSystem = coordinator->GetSystem<GooglePlaySystem>();
    ASSERT_NE(playSystem, nullptr);
    // A failed sign-in leaves the system registered with the coordinator but uninitialized and
    // with an empty token, so callers have to check IsInitialized and not just that the system
    // exists.
    EXPECT_FALSE(playSystem->IsInitialized());
    EXPECT_TRUE(playSystem->Token().empty());
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning,
                              "Login Unsuccessful " + std::string(Sdk::ToString(GetParam()))));
    EXPECT_TRUE(_log.Contains(
        Engine::LogLevel::Error,
        "Initalize failed when initalizing GooglePlaySystem : InvalidOperationException: Failed"));
    // The sequence ends at Authenticate: no server code is requested once sign-in has failed.
    EXPECT_EQ(Operations(), (std::vector<std::string>{"Activate", "Authenticate"}));

    // The failure stays within the one system: the container still counts as initialized and the
    // completion steps still run.
    EXPECT_TRUE(coordinator->Container()->IsInitialized());
    EXPECT_TRUE(coordinator->CompletionStepsDone());
    EXPECT_TRUE(Delivered("authenticate_device"));
    EXPECT_FALSE(Delivered("authenticate_store_games"));
    EXPECT_FALSE(Delivered("link_store_games"));
    // Signs in again with the same device id to learn which user it belongs to. This comes after
    // the Delivered checks, as the test's own request could otherwise satisfy the one for
    // "authenticate_device".
    const auto device =
        Await(_client->AuthenticateDeviceAsync(Engine::Application::deviceUniqueIdentifier(), false));
    EXPECT_EQ(UserOf(*coordinator), device->UserId());
    EXPECT_TRUE(Await(_client->GetAccountAsync(device)).User.StoreGamesId.empty());
    EXPECT_EQ(Engine::FindObjectsOfType<QuorVella::SilentLoginUI>(true).size(), 1u) << "no chooser";
}

INSTANTIATE_TEST_SUITE_P(Statuses, FailedStoreGamesSignInTest,
                         ::testing::Values(SignInStatus::Canceled, SignInStatus::InternalError,
                                           SignInStatus::NetworkError),
                         [](const ::testing::TestParamInfo<SignInStatus>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the status text has to keep to that
                             // form.
                             return std::string(Sdk::ToString(info.param));
                         });

TEST_F(StoreGamesSignInTest, EveryCodeIsFreshAndNoneComesWithoutASignIn) {
    GooglePlaySystem system;
    // Await rethrows the task's failure here. The attempt uses up no code, which the final count
    // of 3 depends on.
    EXPECT_THROW(Await(system.GenerateToken()), Engine::InvalidOperationException) << "not signed in yet";

    StoreGamesPlatform::SetSignInResult(SignInStatus::Success);
    Await(system.InitializeAsync());
    ASSERT_TRUE(system.IsInitialized());
    // InitializeAsync took code 1 as the token, so this call gets code 2 and the next gets code 3.
    const std::string first = Await(system.GenerateToken());
    const std::string second = Await(system.GenerateToken());
    EXPECT_NE(first, system.Token());
    EXPECT_NE(first, second);
    // Redeeming shows that the code stands for the signed-in player, beyond merely differing from
    // the others.
    EXPECT_EQ(StoreGamesPlatform::RedeemServerCode(second), Player());

    Await(system.InitializeAsync());  // once signed in, nothing more is asked
    // One code from initialization and two from GenerateToken make 3; a repeated sign-in that
    // fetched another would make it 4.
    EXPECT_EQ(StoreGamesPlatform::CodesIssued(), 3);
}

TEST_F(StoreGamesSignInTest, TheGameCentreNeverCountsAsSignedIn) {
    QuorVella::GameCenterSystem system("com.quorvella.arcade");
    // Completes without throwing and still leaves the system uninitialized, so a finished task is
    // no sign of a sign-in here.
    Await(system.InitializeAsync());
    EXPECT_FALSE(system.IsInitialized());
    EXPECT_EQ(system.BundleId(), "com.quorvella.arcade");
    EXPECT_EQ(system.Name(), "GameCenterSystem");

    MetaKit::MemoryLogger logger;
    // The failure handler gets the exception as a pointer and logs it as system name, exception
    // type and message, which is why the expected text ends in "InvalidOperationException: x".
    Await(system.InitializeFailedAsync(logger,
                                       std::make_exception_ptr(Engine::InvalidOperationException("x"))));
    EXPECT_TRUE(
        logger.Contains(MetaKit::LogSeverity::Error,
                        "Initalize failed when initalizing GameCenterSystem : InvalidOperationException: x"));
}

// ---- notification consent -------------------------------------------------------------------

class NotificationConsentTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Keeps the preferences in a fresh memory store, so counts written by one test reach
        // neither the next test nor the machine's own settings.
        Engine::PlayerPrefs::UseStore(std::make_shared<Engine::MemoryPreferencesStore>());
        Engine::GameObject* const window = Engine::GameObject::Create("ConsentWindow");
        Engine::GameObject* const allow = Engine::GameObject::Create("Allow");
        allow->transform()->SetParent(window->transform(), false);
        // This listener belongs to the template's button. It counts clicks so that a test can tell
        // whether a copy of the button still calls it.
        allow->AddComponent<Engine::Button>()->onClick().AddListener([this] { ++_templateClicks; });
        window->SetActive(false);
        _handler = Engine::GameObject::Create("NotificationConsent")
                       ->AddComponent<QuorVella::NotificationConsentHandler>();
        _handler->popupRoot = window;
    }

    QuorVella::NotificationConsentHandler* _handler = nullptr;
    int                                    _templateClicks = 0;
};

TEST_F(NotificationConsentTest, ARequestCanBeSentWhileNoneWasCounted) {
    struct Case {
        bool    stored;
        int32_t count;
        bool    canSend;
    };
    for (const Case& test : {Case{false, 0, true}, Case{true, 0, true}, Case{true, -2, true},
                             Case{true, 1, false}, Case{true, 3, false}}) {
        // Clearing the key first makes the unstored case a truly absent key and not a leftover
        // from the previous round.
        Engine::PlayerPrefs::DeleteKey(QuorVella::NotificationConsentHandler::PermissionsRequestedKey);
        if (test.stored) {
            Engine::PlayerPrefs::SetInt(QuorVella::NotificationConsentHandler::PermissionsRequestedKey,
                                        test.count);
        }
        // A missing count is treated like 0, and any count of 0 or less allows a request: -2
        // passes while 1 and 3 do not.
        EXPECT_EQ(_handler->CanSendRequest(), test.canSend) << test.stored << " " << test.count;
    }
    // Asking does not count: nothing raises the number.
    Engine::PlayerPrefs::DeleteKey(QuorVella::NotificationConsentHandler::PermissionsRequestedKey);
    _handler->CreatePopup();
    _handler->Show();
    EXPECT_TRUE(_handler->CanSendRequest());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(QuorVella::NotificationConsentHandler::PermissionsRequestedKey));
}

TEST_F(NotificationConsentTest, ThePopupIsAnInstanceOfTheTemplateWhoseButtonClosesIt) {
    EXPECT_EQ(_handler->PopupId(), "NotificationConsent");
    EXPECT_EQ(_handler->Priority(), 9999);
    EXPECT_FALSE(_handler->HideCurrencyPlus());

    _handler->Show();  // nothing to show yet
    _handler->CreatePopup();
    Engine::GameObject* const popup = _handler->PopupInstance();
    ASSERT_NE(popup, nullptr);
    // The handler shows a copy, so closing the popup can destroy it without losing the template.
    EXPECT_NE(popup, _handler->popupRoot.Get());
    EXPECT_FALSE(popup->activeSelf());
    _handler->CreatePopup();
    EXPECT_EQ(_handler->PopupInstance(), popup) << "one instance";

    _handler->Show();
    EXPECT_TRUE(popup->activeSelf());
    _handler->Hide();
    EXPECT_FALSE(popup->activeSelf());
    // Shown again so that the click below lands on a visible popup.
    _handler->Show();

    // The copied button lost the template's listeners and closes the popup instead.
    popup->GetComponentInChildren<Engine::Button>()->Click();
    EXPECT_EQ(_templateClicks, 0);
    // The handler drops its reference at once, whereas the object is looked for after a frame has
    // passed, which gives its destruction time to finish.
    EXPECT_EQ(_handler->PopupInstance(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Engine::GameObject::Find("ConsentWindow(Clone)"), nullptr);
    EXPECT_NE(_handler->popupRoot.Get(), nullptr) << "the template stays";
}

TEST_F(NotificationConsentTest, TheAnswerReachesWhicheverActionIsSet) {
    std::vector<std::string> answers;
    _handler->Granted();  // neither set: nothing to call
    _handler->Denied();
    _handler->OnGrant = [&answers] { answers.push_back("granted"); };
    _handler->Granted();
    // With only OnGrant set, a denial is dropped and not kept for later, so "denied" appears once
    // although Denied is called again after this.
    _handler->Denied();
    _handler->OnDenied = [&answers] { answers.push_back("denied"); };
    _handler->Denied();
    EXPECT_EQ(answers, (std::vector<std::string>{"granted", "denied"}));
}

TEST_F(NotificationConsentTest, TheTimedWaitEndsWithThePopup) {
    Engine::Task<void> wait = _handler->RequrireConsent(10000);
    // Thirty frames fall far short of the 10000 wait, so the cancellation below comes from
    // destroying the handler and not from the time running out.
    StepFrames(30);
    EXPECT_FALSE(wait.IsCompleted());
    // Cancels the wait immediately, with no frame in between. It also ends the life of _handler,
    // so the second half creates another one.
    Engine::DestroyImmediate(_handler->gameObject());
    EXPECT_TRUE(wait.IsCanceled());

    // Without a reason to stop it ends on time.
    Engine::GameObject* const other = Engine::GameObject::Create("Other");
    Engine::Task<void>        timed =
        other->AddComponent<QuorVella::NotificationConsentHandler>()->RequrireConsent(500);
    // The checks bracket the 500 wait: still pending after 29 frames, finished by frame 31.
    StepFrames(29);
    EXPECT_FALSE(timed.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(timed.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace StartupTests
