/*
 * Checks the currency wallet against the ledger behind it, then the pay-area view of the wallet
 * and the flying-bill feedback. Tests act through Wallet() and compare what it returns and raises
 * with Net(), the ledger's own figure for a resource id, so a wallet that only looks right is
 * caught. WalletTest loads the map and zeroes five balances first, which lets its tests expect
 * absolute numbers; WalletOnMapTest leaves the balances as they are and compares differences.
 * WalletEvents records what is raised from its construction on, so where it is created in a test
 * decides which operations it sees.
 */
#include "centre/wallet/CurrencyManager.h"
#include "centre/wallet/GameResource.h"
#include "centre/wallet/ResourceFeedback.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/ledger/LedgerStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "tests/centre/CentreFixture.h"
#include "tests/support/TaskSupport.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using QuorVella::CurrencyManager;
using Quorvella::InteractionSystems::ResourceType;
using UI::CurrencieType;

// Every event of the wallet, as "<currency>:<value>", in the order raised.
struct WalletEvents {
    // The handlers capture this, so the recorder has to stay where it was built: a copy would hold
    // its own list, which no event reaches.
    explicit WalletEvents(CurrencyManager& wallet) {
        wallet.OnCashAmountChange.Subscribe([this](int v) { seen.push_back("cash:" + std::to_string(v)); });
        wallet.OnGemAmountChange.Subscribe([this](int v) { seen.push_back("gem:" + std::to_string(v)); });
        wallet.OnPlayerCoinAmountChange.Subscribe(
            [this](int v) { seen.push_back("coin:" + std::to_string(v)); });
        wallet.OnGatchaTokenAmountChange.Subscribe(
            [this](int v) { seen.push_back("gatcha:" + std::to_string(v)); });
        wallet.OnEnergyCellAmountChange.Subscribe(
            [this](int v) { seen.push_back("cell:" + std::to_string(v)); });
        // A shortage carries the currency's enum number instead of a balance. As the tests below
        // read it, 0 is cash, 1 gem, 2 player coin, 3 gatcha token and 4 energy cell.
        wallet.OnResourceNotEnough.Subscribe([this](CurrencieType type) {
            seen.push_back("short:" + std::to_string(static_cast<int>(type)));
        });
    }
    std::vector<std::string> seen;
};

using Strings = std::vector<std::string>;

class WalletTest : public CentreFixture {
protected:
    void SetUp() override {
        CentreFixture::SetUp();
        LoadMap();
        ASSERT_NE(Wallet(), nullptr);
        // These are ledger ids, not wallet names. Cash has one id per map, and cash_map01 is the
        // one the wallet uses on the map loaded here.
        for (const char* id : {"cash_map01", "gem", "player_coin", "gatcha_token", "energy_cell"}) {
            SetBalance(id, 0);
        }
    }
};

class WalletOnMapTest : public CentreFixture, public ::testing::WithParamInterface<int> {
protected:
    // Replaces the plain fixture setup with one for the map under test. The scene is not loaded
    // here; the test body calls LoadMap itself before it touches the wallet.
    void SetUp() override {
        SetUpOnMap(QuorVella::SceneSystem::GetMapIdFromMapsEnum(
            static_cast<QuorVella::SceneSystem::Maps>(GetParam())));
    }
};

TEST_P(WalletOnMapTest, CashIsTheLoadedMapsOwnResourceAndGrantsTruncateTowardZero) {
    LoadMap();
    const std::string id = "cash_map0" + std::to_string(GetParam());
    ASSERT_EQ(Wallet()->CashCurrencyName(), id);
    const int64_t before = Net(id);
    // A second map's cash is watched as a control: map 2 when map 1 is loaded, map 1 for the
    // others. A wallet bound to a fixed id would move the wrong balance.
    const int64_t otherMap = Net(GetParam() == 1 ? "cash_map02" : "cash_map01");

    // Both calls drop the fraction: 2.9 grants 2, then 1.99 takes 1, which leaves before + 1.
    // Rounding to nearest would give 3 and 2 instead.
    Wallet()->GrantCash(2.9);
    EXPECT_EQ(Net(id), before + 2);
    EXPECT_EQ(Wallet()->GetCash(), before + 2);
    Wallet()->ConsumeCash(1.99);
    EXPECT_EQ(Net(id), before + 1);
    EXPECT_EQ(Net(GetParam() == 1 ? "cash_map02" : "cash_map01"), otherMap);
}

// Range excludes its upper bound, so this runs maps 1 to 7. The ids are built as "cash_map0" plus
// the number, which holds for single digits only.
INSTANTIATE_TEST_SUITE_P(EveryMap, WalletOnMapTest, ::testing::Range(1, 8));

TEST_F(WalletTest, EveryOperationRaisesItsCurrencysEventWithTheBalanceAfterIt) {
    WalletEvents events(*Wallet());
    Wallet()->GrantCash(10.7);
    Wallet()->GrantGem(5);
    Wallet()->GrantPlayerCoin(3);
    Wallet()->GrantGatchaToken(2);
    Wallet()->GrantEnergyCell(4);
    // 4.5 takes 4 of the 10 that 10.7 granted, hence "cash:6" below. The gems and gatcha tokens
    // are spent down to exactly 0, which shows that a balance equal to the price is enough.
    EXPECT_TRUE(Wallet()->ConsumeCash(4.5));
    EXPECT_TRUE(Wallet()->ConsumeGem(5));
    EXPECT_TRUE(Wallet()->ConsumePlayerCoin(1));
    EXPECT_TRUE(Wallet()->ConsumeGatchaToken(2));
    EXPECT_TRUE(Wallet()->ConsumeEnergyCell(1));
    EXPECT_EQ(events.seen, (Strings{"cash:10", "gem:5", "coin:3", "gatcha:2", "cell:4", "cash:6", "gem:0",
                                    "coin:2", "gatcha:0", "cell:3"}));
    EXPECT_EQ(Net("cash_map01"), 6);
    EXPECT_EQ(Net("energy_cell"), 3);
}

TEST_F(WalletTest, ARefusedConsumeChangesNothingReturnsFalseAndStillRaisesTheOldBalance) {
    Wallet()->GrantCash(5);
    Wallet()->GrantGem(4);
    Wallet()->GrantEnergyCell(2);
    // Created after the grants, so the list holds the events of the three refused calls alone.
    WalletEvents events(*Wallet());
    EXPECT_FALSE(Wallet()->ConsumeCash(6));
    EXPECT_FALSE(Wallet()->ConsumeGem(5));
    EXPECT_FALSE(Wallet()->ConsumeEnergyCell(3));
    EXPECT_EQ(events.seen, (Strings{"cash:5", "gem:4", "cell:2"}));
    EXPECT_EQ(Net("cash_map01"), 5);
    EXPECT_EQ(Net("gem"), 4);
    EXPECT_TRUE(
        _logger->Contains(MetaKit::LogSeverity::Error,
                          "Not enough resources to consume 6 cash_map01, whole consumption cancelled."));
}

TEST_F(WalletTest, ShortPlayerCoinsAndGatchaTokensAreLoggedByTheKitWithoutLedgerOrEvent) {
    Wallet()->GrantPlayerCoin(1);
    Wallet()->GrantGatchaToken(1);
    WalletEvents events(*Wallet());
    // Emptied here so that the messages found below, and above all the one that must be absent,
    // belong to the two consumes that follow.
    _logger->Clear();
    EXPECT_FALSE(Wallet()->ConsumePlayerCoin(2));
    EXPECT_FALSE(Wallet()->ConsumeGatchaToken(2));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "Player coin is not enough for this process"));
    EXPECT_TRUE(
        _logger->Contains(MetaKit::LogSeverity::Error, "Gatcha Token is not enough for this process"));
    // The ledger was not asked: its own shortage message is absent.
    EXPECT_FALSE(_logger->Contains(MetaKit::LogSeverity::Error, "Not enough resources to consume"));
    EXPECT_EQ(Net("player_coin"), 1);
    EXPECT_EQ(Net("gatcha_token"), 1);
}

TEST_F(WalletTest, SufficiencyTestsSignalAShortageOnlyWhenAskedTo) {
    Wallet()->GrantGem(4);
    Wallet()->GrantEnergyCell(2);
    Wallet()->GrantCash(1);
    WalletEvents events(*Wallet());
    // With false the test is a silent query; with true a shortage raises OnResourceNotEnough. A
    // sufficient balance raises nothing either way, as the gem and cash checks below show.
    EXPECT_FALSE(Wallet()->HasEnoughGem(5, false));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(Wallet()->HasEnoughGem(5, true));
    EXPECT_FALSE(Wallet()->HasEnoughEnergyCell(3, true));
    EXPECT_TRUE(Wallet()->HasEnoughGem(4, true));
    EXPECT_TRUE(Wallet()->HasEnoughCash(1, true));
    // The amount asked for is not truncated here, unlike in GrantCash and ConsumeCash: with 1
    // cash, 1.5 is too much, while a truncated 1 would have passed.
    EXPECT_FALSE(Wallet()->HasEnoughCash(1.5, true));
    EXPECT_FALSE(Wallet()->HasEnoughPlayerCoin(1, true));
    EXPECT_FALSE(Wallet()->HasEnoughGatchaToken(1, true));
    EXPECT_EQ(events.seen, (Strings{"short:1", "short:4", "short:0", "short:2", "short:3"}));
}

TEST_F(WalletTest, UpdateAllResourcesTextRaisesFourEventsInOrderWithoutTheGatchaTokens) {
    Wallet()->GrantCash(7);
    Wallet()->GrantGem(6);
    Wallet()->GrantPlayerCoin(5);
    // Granted so that the missing gatcha event below cannot be put down to an empty balance.
    Wallet()->GrantGatchaToken(4);
    Wallet()->GrantEnergyCell(3);
    WalletEvents events(*Wallet());
    Wallet()->UpdateAllResourcesText();
    EXPECT_EQ(events.seen, (Strings{"cash:7", "gem:6", "coin:5", "cell:3"}));
}

TEST_F(WalletTest, ABalanceBeyondTheIntRangeReadsAsTheIntMaximum) {
    // 3,000,000,000 is above the int maximum of 2,147,483,647. The wallet's getter stops at that
    // maximum instead of wrapping to a negative number, while the ledger keeps the full amount.
    Wallet()->GrantGem(int64_t{3'000'000'000});
    EXPECT_EQ(Wallet()->GetGemAmount(), std::numeric_limits<int>::max());
    EXPECT_TRUE(Wallet()->HasEnoughGem(int64_t{2'000'000'000}, false));
    EXPECT_EQ(Net("gem"), int64_t{3'000'000'000});
}

TEST_F(WalletTest, ABalanceBelowNothingWhileAReservationHoldsMoreShowsNoCashAndComesBackAsItSettles) {
    // The backend may spend what a reservation still holds (its state is the truth): the ledger
    // keeps the reservation and its net goes below nothing, the wallet shows nothing.
    SetBalance("cash_map01", 30);
    TestSupport::Await(_ledger->SyncAsync(true, false));
    // Reserves 25 of the 30 under the key "area". When the backend's balance then becomes 10, the
    // net is 10 - 25 = -15, and the wallet shows 0 for it.
    _ledger->PartiallyConsumeResources("area", {{"cash_map01", 25}});
    _world->ledgerServer->Store().SetBalance(_backend->UserId(), "cash_map01", 10);
    TestSupport::Await(_ledger->RefreshAsync());
    ASSERT_EQ(Net("cash_map01"), -15);
    EXPECT_EQ(Wallet()->GetCash(), 0);
    EXPECT_FALSE(Wallet()->HasEnoughCash(1, false));
    ASSERT_NE(_ledger->GetPartialConsumption("area"), nullptr);
    EXPECT_EQ(_ledger->GetPartialConsumption("area")->At("cash_map01"), 25);

    // Passing false ends the reservation without spending it, so the whole backend balance of 10
    // is available again.
    _ledger->SettlePartialConsumption("area", false);
    EXPECT_EQ(Wallet()->GetCash(), 10);
}

TEST_F(WalletTest, TheWalletSurvivesTheNextMapAndItsCopyRemovesItself) {
    // The pointer is kept to compare identity after the second load: an equal balance alone would
    // not tell the old wallet from a new one.
    CurrencyManager* const first = Wallet();
    Wallet()->GrantGem(3);
    LoadMap();
    EXPECT_EQ(Wallet(), first);
    EXPECT_EQ(Engine::FindObjectsOfType<CurrencyManager>().size(), 1u);
    EXPECT_EQ(Wallet()->GetGemAmount(), 3);
}

TEST_F(WalletTest, APayAreasViewOfTheWalletFollowsItsType) {
    QuorVella::GameResource resource(ResourceType::Money);
    WalletEvents            events(*Wallet());
    EXPECT_EQ(resource.CurrentAmount(), 0);
    EXPECT_FALSE(resource.HasResource());  // under 1 cash: the shortage is signalled for Cash
    Wallet()->GrantCash(12);
    EXPECT_TRUE(resource.HasResource());
    EXPECT_EQ(resource.CurrentAmount(), 12);
    resource.Deduct(3);  // takes nothing: the area reserved the step already
    EXPECT_EQ(Net("cash_map01"), 12);

    resource.ChangeResourceType(ResourceType::Gem);
    EXPECT_FALSE(resource.HasResource());
    Wallet()->GrantGem(2);
    EXPECT_TRUE(resource.HasResource());
    EXPECT_EQ(resource.CurrentAmount(), 2);
    resource.Deduct(1);

    EXPECT_EQ(&resource.ChangeResourceType(ResourceType::Ads), &resource);
    // For the two ad types HasResource does not hang on a wallet balance: GemAndAds below reads 0
    // and still reports the resource as there.
    EXPECT_EQ(resource.CurrentAmount(), 40);
    EXPECT_TRUE(resource.HasResource());
    resource.ChangeResourceType(ResourceType::GemAndAds);
    EXPECT_EQ(resource.CurrentAmount(), 0);
    EXPECT_TRUE(resource.HasResource());
    resource.Deduct(1);
    // The second "cash:12" and "gem:2" come from Deduct, which raises the unchanged balance again.
    // The gem check at 0 and the calls on the ad types leave no entry, so a Gem shortage is not
    // signalled the way a Money one is.
    EXPECT_EQ(events.seen, (Strings{"short:0", "cash:12", "cash:12", "gem:2", "gem:2"}));
}

// The bills out of the Money pool: its copies that are active (the template stays inactive).
int ActiveBills() {
    int active = 0;
    for (Engine::GameObject* const object : Engine::AllGameObjects()) {
        // rfind with position 0 matches at the start of the name only, so copies with a suffix
        // after "MoneyTemplate" count too. The activeSelf test leaves out the template and bills
        // that are back in the pool.
        if (object->name().rfind("MoneyTemplate", 0) == 0 && object->activeSelf()) {
            ++active;
        }
    }
    return active;
}

TEST_F(WalletTest, ACashStepFliesThreeBills50msApartAndPlaysTheRisingCoinSound) {
    auto* const feedback = dynamic_cast<QuorVella::ResourceFeedback*>(Player()->ResourceFeedback.get());
    ASSERT_NE(feedback, nullptr);
    Engine::AudioHistory::Clear();
    const double       start = Engine::Time::unscaledTimeAsDouble();
    Engine::Task<void> shown =
        feedback->DisplayResourceChangeAnimation(glm::vec3(0, 2, 0), glm::vec3(3, 0, 0), ResourceType::Money);
    // The first bill flies before any frame has run, so the call does its first step at once and
    // waits afterwards.
    EXPECT_EQ(ActiveBills(), 1);
    EXPECT_TRUE(feedback->IsMakingSound());
    std::vector<int> billsSeen;
    // The one-second limit turns a task that never completes into a failed assertion instead of an
    // endless loop.
    while (!shown.IsCompleted() && Engine::Time::unscaledTimeAsDouble() - start < 1) {
        StepFrames(1);
        billsSeen.push_back(ActiveBills());
    }
    ASSERT_TRUE(shown.IsCompleted());
    const double took = Engine::Time::unscaledTimeAsDouble() - start;
    // Three bills with 50 ms after each make 0.15 s. The upper bound allows two frames at 60 per
    // second, because a wait can end only on a frame.
    EXPECT_GE(took, 0.15 - 1e-6);
    EXPECT_LT(took, 0.15 + 2.0 / 60.0);
    EXPECT_EQ(billsSeen.back(), 3);
    StepFrames(40);  // the bills land within 0.4 s and go back to the pool
    EXPECT_EQ(ActiveBills(), 0);
    EXPECT_FALSE(feedback->IsMakingSound());
    EXPECT_GE(Engine::AudioHistory::Count("CoinCollect"), 2u);
    // The pitch rises by 0.02 from 0.8 with each coin sound, so two sounds leave it at 0.84.
    EXPECT_NEAR(Player()->GetComponent<Engine::AudioSource>()->pitch(),
                0.8f + 0.02f * Engine::AudioHistory::Count("CoinCollect"), 1e-4);

    // Gems have no flying bills: the task comes back already completed and nothing leaves the
    // pool.
    Engine::Task<void> gem =
        feedback->DisplayResourceChangeAnimation(glm::vec3(0, 2, 0), glm::vec3(3, 0, 0), ResourceType::Gem);
    EXPECT_TRUE(gem.IsCompleted());
    EXPECT_EQ(ActiveBills(), 0);
}

TEST_F(WalletTest, TheCoinSoundEndsWithThePlayer) {
    // Shares ownership of the feedback, so the object can still be asked about its sound after the
    // player that referred to it is destroyed.
    std::shared_ptr<QuorVella::Scripts::Areas::Interfaces::IResourceFeedback> held =
        Player()->ResourceFeedback;
    auto* const        feedback = dynamic_cast<QuorVella::ResourceFeedback*>(held.get());
    Engine::Task<void> shown =
        feedback->DisplayResourceChangeAnimation(glm::vec3(0, 2, 0), glm::vec3(3, 0, 0), ResourceType::Money);
    // Two frames are far less than the 0.15 s the bills take, so the player is destroyed while the
    // animation and its sound are still running.
    StepFrames(2);
    Engine::Destroy(Player()->gameObject());
    StepFrames(2);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(feedback->IsMakingSound());
    StepFrames(30);  // nothing resumes into the destroyed player
}

}  // namespace
}  // namespace CentreTests
