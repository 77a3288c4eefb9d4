/*
 * Runs CheckLinkAccount against the embedded backend with a fake store-games service and checks
 * which account the device ends on and what happens to the other one. SetUp boots a start, so a
 * device account with a live session exists before each test. Where a cloud account already holds
 * the identity, the check runs as a task that waits at the chooser: a test steps frames until the
 * chooser is up, clicks a card and only then awaits the task. Outcomes are read back from the
 * server, the device preferences and the list of delivered calls, which is cleared first wherever
 * its content matters.
 */
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/IStoreGamesSignIn.h"
#include "foundation/startup/SilentLoginUI.h"
#include "foundation/startup/SilentLoginUser.h"
#include "platform/backend/AccountService.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Session.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <optional>
#include <string>
#include <vector>

#include <algorithm>

#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::GameCoordinator;
using QuorVella::SilentLoginUI;
using QuorVella::SilentLoginUser;

// The store-games service as the sign-in sees it: signed in as `playerId`, handing out a fresh
// server code ("<player id>:<n>", which the embedded backend resolves) for every link and unlink.
class FakeStoreGames final : public QuorVella::IStoreGamesSignIn {
public:
    // The token is built from the member and not from the parameter, which has been moved from by
    // then.
    explicit FakeStoreGames(std::string playerId, bool signedIn = true)
        : _playerId(std::move(playerId)), _token(_playerId + ":0"), _signedIn(signedIn) {}

    bool                      IsInitialized() const override { return _signedIn; }
    // Ends in ":0", while GenerateToken starts at ":1", so this fixed token never equals a
    // generated code.
    const std::string&        Token() const override { return _token; }
    Engine::Task<std::string> GenerateToken() override {
        // Counting before the code is built makes the codes "gp-player:1", "gp-player:2" and so
        // on, so no two calls hand out the same one.
        ++generated;
        co_return _playerId + ":" + std::to_string(generated);
    }

    // Public so that a test can expect 0, which shows that the check ended before it asked for a
    // code.
    int generated = 0;

private:
    // Has to stay declared before _token: members are initialised in the order of declaration, and
    // _token is built from this one.
    std::string _playerId;
    std::string _token;
    bool        _signedIn;
};

// Progress of the device account that only the device preferences hold.
constexpr const char* UnsyncedKey = "Map_Saved_Datamap01";
// The part before the colon is the identity, so "gp-player:setup", "gp-player:1" and
// "gp-player:check" all stand for the same player.
constexpr const char* StoreGamesPlayer = "gp-player";

// Fixture with a device account that is already signed in and has progress only this device knows.
// Its helpers start the check, make a competing cloud account, drive the chooser and ask the
// server who owns what.
class CheckLinkAccountTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        _coordinator = Boot();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use the coordinator without checking it again.
        ASSERT_NE(_coordinator, nullptr);
        _backend = _coordinator->GetSystem<MetaKit::BackendSystem>();
        ASSERT_TRUE(_backend && _backend->IsInitialized());
        _active = _backend->CurrentSession();
        // Written after Boot, because a start that creates an account resets the account's
        // preferences and could take this entry with it.
        Engine::PlayerPrefs::SetString(UnsyncedKey, R"({"cash": 120})");
        // Drops the calls of the start, so that an empty list later means the check itself made
        // none.
        _transport->ClearDelivered();
    }

    // Returns the task without awaiting it, so a test can click in the chooser while the check
    // waits. The account is a parameter so that a test can pass one that differs from the
    // server's.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    Check(std::shared_ptr<QuorVella::IStoreGamesSignIn> playSystem,
          std::optional<MetaKit::ApiAccount>            account) {
        return _coordinator->CheckLinkAccount(_backend->Client(), _active, DeviceId(), std::move(account),
                                              std::move(playSystem), nullptr);
    }
    // The usual case: the account is the one the backend system holds for the current session.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    Check(std::shared_ptr<QuorVella::IStoreGamesSignIn> playSystem) {
        return Check(std::move(playSystem), _backend->CurrentAccount());
    }

    static std::string DeviceId() { return Engine::Application::deviceUniqueIdentifier(); }

    // An account made earlier on another install with the store-games identity, with a saved
    // gamer-road level of 4 and, when asked, another device still linked to it.
    std::shared_ptr<MetaKit::Session> MakeCloudAccount(bool withAnotherDevice) {
        // Passing true lets the sign-in make the account; the look-ups in this fixture pass false,
        // so they cannot create one by accident.
        auto cloud =
            Await(_client->AuthenticateStoreGamesAsync(std::string(StoreGamesPlayer) + ":setup", true));
        // The cards show the saved level plus one: this 4 appears as "Lvl 5", and an account with
        // no saved player as "Lvl 1".
        Await(_client->WriteStorageObjectsAsync(
            cloud, {MetaKit::WriteStorageObject{"Player_Data", "player", R"({"GamerRoadLevel": 4})"}}));
        // This link decides what KEEP does with the cloud account later: with it the account
        // survives, without it the account is deleted.
        if (withAnotherDevice) {
            Await(_client->LinkDeviceAsync(cloud, "other-device"));
        }
        _transport->ClearDelivered();
        return cloud;
    }

    // Steps until the chooser is up and takes clicks.
    SilentLoginUI* WaitForChooser() {
        // Polls for at most 120 frames, so a chooser that never opens fails the test and does not
        // hang it. Existing is not enough: a click counts only once the group is interactable and
        // both cards are there.
        for (int frame = 0; frame < 120; ++frame) {
            SilentLoginUI* chooser = Engine::FindObjectOfType<SilentLoginUI>();
            if (chooser != nullptr && chooser->canvasGroup->interactable() && chooser->Users().size() == 2) {
                StepFrames(5);  // the cards' values arrive in the background
                return chooser;
            }
            StepFrames(1);
        }
        // ADD_FAILURE records the failure but does not stop the test, so callers still have to
        // assert that the pointer is not null.
        ADD_FAILURE() << "the account chooser did not open";
        return nullptr;
    }

    // Finds a card by its visible label, "KEEP" for the device account and "RESTORE" for the cloud
    // account, so a test need not rely on the order of the cards. Gives null when no card has the
    // label.
    static SilentLoginUser* CardWithButton(SilentLoginUI& chooser, const std::string& label) {
        for (SilentLoginUser* card : chooser.Users()) {
            if (card->buttonText->text() == label) {
                return card;
            }
        }
        return nullptr;
    }

    static void Choose(SilentLoginUser& card) {
        // The card has a Button of its own that merely selects it. The child button is the one
        // that confirms, and the check goes on only after that.
        card.transform()->Find("ChooseButton")->gameObject()->GetComponent<Engine::Button>()->Click();
    }

    // Signs in with the identity without creating an account, so the answer is the account that
    // holds the identity on the server at this moment.
    std::string OwnerOfStoreGames() {
        return Await(_client->AuthenticateStoreGamesAsync(std::string(StoreGamesPlayer) + ":check", false))
            ->UserId();
    }

    std::optional<MetaKit::BackendStatus>
    AccountReadFailure(const std::shared_ptr<MetaKit::Session>& session) {
        // Reading the account doubles as a test of whether it still exists: nullopt means the read
        // worked, and a deleted account answers Unauthorized. Exceptions of other types are not
        // caught and fail the test.
        try {
            Await(_client->GetAccountAsync(session));
        } catch (const MetaKit::BackendException& error) {
            return error.Status();
        }
        return std::nullopt;
    }

    GameCoordinator*                        _coordinator = nullptr;
    std::shared_ptr<MetaKit::BackendSystem> _backend;
    // The device account's session as it was after Boot. Comparing a result with it compares
    // pointers, so those tests demand this very session object and not just one for the same user.
    std::shared_ptr<MetaKit::Session>       _active;
};

TEST_F(CheckLinkAccountTest, WithoutASignedInStoreGamesServiceTheActiveSessionStays) {
    const auto notSignedIn = std::make_shared<FakeStoreGames>(StoreGamesPlayer, false);
    // Two ways of having no service: no object at all, and an object that is not signed in. Both
    // must end the check in the same way.
    for (const std::shared_ptr<QuorVella::IStoreGamesSignIn>& playSystem :
         {std::shared_ptr<QuorVella::IStoreGamesSignIn>(),
          std::shared_ptr<QuorVella::IStoreGamesSignIn>(notSignedIn)}) {
        // Without this the message from the first round would satisfy the second.
        _log.Clear();
        EXPECT_EQ(Await(Check(playSystem)), _active);
        EXPECT_TRUE(_log.Contains(Engine::LogLevel::Info,
                                  "CheckLinkSilentLogin an error occured: playSystem is not initialized"));
    }
    EXPECT_EQ(notSignedIn->generated, 0);
    EXPECT_TRUE(_transport->Delivered().empty());
}

TEST_F(CheckLinkAccountTest, AnAccountThatAlreadyCarriesTheIdentityIsLeftAlone) {
    const auto          playSystem = std::make_shared<FakeStoreGames>(StoreGamesPlayer);
    MetaKit::ApiAccount linked = *_backend->CurrentAccount();
    // Only the local copy is changed. The server's account still has no identity, so the check has
    // to decide by the account it is given. The id differs from the fake's on purpose: any
    // identity already there ends the check, not just a matching one.
    linked.User.StoreGamesId = "gp-earlier";

    EXPECT_EQ(Await(Check(playSystem, linked)), _active);
    EXPECT_EQ(playSystem->generated, 0);
    EXPECT_TRUE(_transport->Delivered().empty());
}

TEST_F(CheckLinkAccountTest, WithoutACloudAccountTheIdentityIsLinkedToTheDeviceAccount) {
    const auto playSystem = std::make_shared<FakeStoreGames>(StoreGamesPlayer);

    EXPECT_EQ(Await(Check(playSystem)), _active);
    // Passing true counts inactive objects too, which is why the template shows up and the
    // expected number is 1 and not 0.
    EXPECT_EQ(Engine::FindObjectsOfType<SilentLoginUI>(true).size(), 1u) << "no chooser besides the template";
    // Read from the server, because the returned session is the old one and would not show whether
    // the link went through.
    EXPECT_EQ(Await(_client->GetAccountAsync(_active)).User.StoreGamesId, StoreGamesPlayer);
    EXPECT_EQ(OwnerOfStoreGames(), _active->UserId());
    EXPECT_FALSE(_log.Contains(Engine::LogLevel::Warning, "CheckLinkSilentLogin")) << "the usual first link";
}

TEST_F(CheckLinkAccountTest, RestoreSwitchesToTheCloudAccountAndOnlyThenDropsTheDeviceProgress) {
    const auto cloud = MakeCloudAccount(false);
    const auto playSystem = std::make_shared<FakeStoreGames>(StoreGamesPlayer);
    // Kept as a task and not awaited yet: it cannot finish until a card is chosen, which happens
    // further down.
    auto       check = Check(playSystem);

    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);
    const std::vector<SilentLoginUser*> cards = chooser->Users();
    ASSERT_EQ(cards.size(), 2u);
    // The order is fixed, the device account first and the cloud account second; the indexes below
    // rely on it.
    EXPECT_FALSE(cards[0]->IsCloud());
    EXPECT_EQ(cards[0]->buttonText->text(), "KEEP");
    EXPECT_TRUE(cards[0]->deviceTag->activeSelf());
    EXPECT_FALSE(cards[0]->cloudTag->activeSelf());
    EXPECT_TRUE(cards[1]->IsCloud());
    EXPECT_EQ(cards[1]->buttonText->text(), "RESTORE");
    EXPECT_EQ(cards[1]->levelText->text(), "Lvl 5");
    EXPECT_EQ(cards[1]->gemText->text(), "0");
    EXPECT_EQ(cards[0]->levelText->text(), "Lvl 1") << "the device account has no saved player yet";
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(UnsyncedKey)) << "nothing is cleared before the choice";

    Choose(*cards[1]);
    const auto chosen = Await(std::move(check));
    EXPECT_EQ(chosen->UserId(), cloud->UserId());
    // The device account is gone and this device now reaches the cloud account.
    EXPECT_EQ(AccountReadFailure(_active), MetaKit::BackendStatus::Unauthorized);
    // With creation off, this sign-in can succeed only through a device link that exists, so it
    // proves the link was moved.
    EXPECT_EQ(Await(_client->AuthenticateDeviceAsync(DeviceId(), false))->UserId(), cloud->UserId());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(UnsyncedKey));
    // The sampling number belongs to the device and not to an account, so it outlives the clearing
    // that removes the progress.
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(GameCoordinator::SessionRecordingSampleKey));

    StepFrames(60);
    EXPECT_EQ(Engine::FindObjectOfType<SilentLoginUI>(), nullptr) << "the chooser closes";
}

// A card shows its account's wallet, saved level and last change, the change in local time.
TEST_F(CheckLinkAccountTest, ACardShowsItsAccountsCoinsGemsLevelAndLastChangeInLocalTime) {
    const auto cloud = MakeCloudAccount(false);
    // The clock has to be moved before the wallet is changed, because the change is stamped with
    // the time set here.
    Engine::WallClock::SetUtcNowMs(1767310200000);  // 2026-01-01T23:30:00Z, the sessions still good
    Engine::WallClock::SetLocalOffsetMinutes(60);   // 00:30 on the 2nd, local time
    _server->Accounts().UpdateWallet(cloud->UserId(), {{"gem", 25}, {"player_coin", 1234}});
    auto check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));

    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);
    SilentLoginUser* const restore = CardWithButton(*chooser, "RESTORE");
    SilentLoginUser* const keep = CardWithButton(*chooser, "KEEP");
    ASSERT_NE(restore, nullptr);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(restore->playerCoinText->text(), "1234");
    EXPECT_EQ(restore->gemText->text(), "25");
    EXPECT_EQ(restore->levelText->text(), "Lvl 5");
    // 23:30 UTC plus 60 minutes is 00:30 on the next day, so both the date and the hour depend on
    // the offset. A card that showed UTC would read 01.01.2026 here.
    EXPECT_EQ(restore->dateText->text(), "02.01.2026");
    EXPECT_EQ(restore->timeText->text(), "12:30 AM");
    // The device account last changed at its sign-in, at midnight UTC.
    EXPECT_EQ(keep->dateText->text(), "01.01.2026");
    // Midnight UTC plus the same 60 minutes: the hour moves and the date does not.
    EXPECT_EQ(keep->timeText->text(), "01:00 AM");

    Choose(*keep);
    EXPECT_EQ(Await(std::move(check))->UserId(), _active->UserId());
}

TEST_F(CheckLinkAccountTest, RestoreMovesTheDeviceToTheCloudAccountBeforeRemovingTheDeviceAccount) {
    const auto     cloud = MakeCloudAccount(false);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);

    // Opening the chooser took backend calls of its own; clearing them here leaves only those that
    // follow the choice.
    _transport->ClearDelivered();
    Choose(*CardWithButton(*chooser, "RESTORE"));
    const auto chosen = Await(std::move(check));

    EXPECT_EQ(chosen->UserId(), cloud->UserId());
    EXPECT_EQ(AccountReadFailure(_active), MetaKit::BackendStatus::Unauthorized);
    const auto& delivered = _transport->Delivered();
    const auto  link = std::find(delivered.begin(), delivered.end(), "link_device");
    const auto  remove = std::find(delivered.begin(), delivered.end(), "account_delete");
    // Both calls must be present before their positions are compared, since end() would otherwise
    // count as a position.
    ASSERT_NE(link, delivered.end());
    ASSERT_NE(remove, delivered.end());
    // The order matters because a failure between the two calls must leave the device with an
    // account. Were the deletion first, a link that failed after it would leave none.
    EXPECT_LT(link - delivered.begin(), remove - delivered.begin());
}

TEST_F(CheckLinkAccountTest, ARestoreWhoseDeviceMoveFailsKeepsTheDeviceAccount) {
    MakeCloudAccount(false);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);

    // An earlier account_get left in the list would end the wait below at once, and the connection
    // would drop too soon.
    _transport->ClearDelivered();
    Choose(*CardWithButton(*chooser, "RESTORE"));
    // Lets the restore get as far as reading the account, so that the connection breaks between
    // that call and the move, not before both.
    for (int frame = 0; frame < 120 && !Delivered("account_get"); ++frame) {
        StepFrames(1);
    }
    _transport->SetOffline(true);  // the move is the next call
    EXPECT_EQ(Await(std::move(check)), _active);
    // The account can be read back only with the connection restored; otherwise the check below
    // would report the lost connection.
    _transport->SetOffline(false);

    EXPECT_EQ(AccountReadFailure(_active), std::nullopt);
    EXPECT_FALSE(Delivered("account_delete"));
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(UnsyncedKey));
}

TEST_F(CheckLinkAccountTest, ARestoreThatCannotReachTheBackendKeepsTheDeviceAccountAndItsProgress) {
    MakeCloudAccount(false);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);

    // Offline before the click, so even the first call after the choice fails. The test above
    // covers the later break.
    _transport->SetOffline(true);
    Choose(*CardWithButton(*chooser, "RESTORE"));
    EXPECT_EQ(Await(std::move(check)), _active);
    _transport->SetOffline(false);

    EXPECT_EQ(AccountReadFailure(_active), std::nullopt);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(UnsyncedKey));
    EXPECT_TRUE(
        _log.Contains(Engine::LogLevel::Warning, "CheckLinkSilentLogin could not settle the cloud account"));
}

// The parameter tells whether another device is linked to the cloud account, which is what decides
// between giving up the identity and deletion.
class KeepTest : public CheckLinkAccountTest, public ::testing::WithParamInterface<bool> {};

// KEEP: the identity moves to the device account. A cloud account another device still uses only
// gives the identity up; one that nothing else reaches is deleted.
TEST_P(KeepTest, KeepMovesTheIdentityToTheDeviceAccount) {
    const bool     cloudHasAnotherDevice = GetParam();
    const auto     cloud = MakeCloudAccount(cloudHasAnotherDevice);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);

    Choose(*CardWithButton(*chooser, "KEEP"));
    EXPECT_EQ(Await(std::move(check)), _active);

    EXPECT_EQ(OwnerOfStoreGames(), _active->UserId());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(UnsyncedKey)) << "KEEP loses nothing";
    if (cloudHasAnotherDevice) {
        // The other device still reaches its account by its own link, without an account being
        // created, so taking the identity away has not cut it off.
        const auto other = Await(_client->AuthenticateDeviceAsync("other-device", false));
        EXPECT_EQ(other->UserId(), cloud->UserId());
        EXPECT_TRUE(Await(_client->GetAccountAsync(other)).User.StoreGamesId.empty());
    } else {
        EXPECT_EQ(AccountReadFailure(cloud), MetaKit::BackendStatus::Unauthorized);
    }
}

INSTANTIATE_TEST_SUITE_P(CloudAccount, KeepTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest builds the test names from this, so the texts must
                             // differ and hold nothing but letters, digits and underscores.
                             return info.param ? std::string("UsedByAnotherDevice")
                                               : std::string("OnlyOnStoreGames");
                         });

TEST_F(CheckLinkAccountTest, SelectingACardWithoutConfirmingKeepsWaiting) {
    MakeCloudAccount(false);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);
    SilentLoginUser* keep = CardWithButton(*chooser, "KEEP");
    SilentLoginUser* restore = CardWithButton(*chooser, "RESTORE");

    // These clicks go to the cards' own buttons, not to the confirming child button that Choose
    // uses.
    restore->gameObject()->GetComponent<Engine::Button>()->Click();
    keep->gameObject()->GetComponent<Engine::Button>()->Click();
    // Long enough for a check that took a selection for a choice to finish, which the next line
    // would then catch.
    StepFrames(90);
    EXPECT_FALSE(check.IsCompleted());
    EXPECT_EQ(chooser->SelectedUser(), keep);

    // Confirms at last, so the pending task ends inside the test.
    Choose(*keep);
    EXPECT_EQ(Await(std::move(check)), _active);
}

TEST_F(CheckLinkAccountTest, AChooserClosedWithoutAChoiceLeavesTheDeviceAccountAsItWas) {
    const auto     cloud = MakeCloudAccount(false);
    auto           check = Check(std::make_shared<FakeStoreGames>(StoreGamesPlayer));
    SilentLoginUI* chooser = WaitForChooser();
    ASSERT_NE(chooser, nullptr);

    // The chooser pointer must not be used after this line, since its object is destroyed at once.
    Engine::DestroyImmediate(chooser->gameObject());
    EXPECT_EQ(Await(std::move(check)), _active);

    // The identity stays with the cloud account, which the device account cannot take it from.
    EXPECT_EQ(OwnerOfStoreGames(), cloud->UserId());
    EXPECT_EQ(AccountReadFailure(_active), std::nullopt);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(UnsyncedKey));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, "closed without a choice"));
}

}  // namespace
}  // namespace StartupTests
