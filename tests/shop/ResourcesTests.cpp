// The HUD's top bar: its counters show the wallet in the short money form while the bar is
// enabled, catch up when it is enabled again, never reach a destroyed counter, shake and flash on
// their own currency's shortage, and the hidden counters' reveals.
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/shop/HudFixture.h"
#include "tests/shop/TestPopup.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::ResourceUIUpdate;

struct MoneyCase {
    int         amount;
    const char* shown;
};

// Runs on the bare engine fixture, so the counter and its label are built by hand and neither a
// HUD nor a wallet is involved.
class MoneyTextTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyTextTest, ACounterShowsItsAmountInTheShortMoneyForm) {
    Engine::GameObject* const text = Engine::GameObject::Create("Text");
    auto* const               label = text->AddComponent<Engine::TextLabel>();
    auto* const counter = Engine::GameObject::Create("Counter")->AddComponent<ResourceUIUpdate>();
    counter->resourceCountText.Reset(label);

    // The integer overload shortens the amount, keeping one decimal for a single leading digit and
    // dropping it for two: 2500 gives "2.5K", 12345 gives "12K". Amounts under a thousand stay as
    // they are.
    counter->UpdateText(GetParam().amount);
    EXPECT_EQ(label->text(), GetParam().shown);
    // The string overload bypasses the money form, so text that is no number arrives unchanged.
    counter->UpdateText(std::string("as given"));
    EXPECT_EQ(counter->Text(), "as given");
}

INSTANTIATE_TEST_SUITE_P(Amounts, MoneyTextTest,
                         ::testing::Values(MoneyCase{950, "950"}, MoneyCase{2500, "2.5K"},
                                           MoneyCase{12345, "12K"}, MoneyCase{1234567, "1.2M"}));

// Gives each test a loaded map and four known balances, one per counter and each of a different
// magnitude, so a counter bound to the wrong currency would show a visibly wrong text.
class ResourcesTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        LoadMap();  // the wallet first, so balances can be set before the HUD's first frame
        SetBalance("cash_map01", 2500);
        SetBalance("gem", 12345);
        SetBalance("player_coin", 950);
        SetBalance("energy_cell", 1234567);
    }

    // The payload's exact type matters, since std::any matches no convertible types: a bare
    // literal would be stored as const char*, which is why callers wrap names in std::string.
    static void Raise(const char* eventType, const std::any& payload = {}) {
        QuorVella::EventManager::Instance()->TriggerEvent(eventType, payload);
    }
};

TEST_F(ResourcesTest, TheBarFillsItsCountersOnItsFirstFrameAndFollowsTheWalletWhileEnabled) {
    LoadHud();
    EXPECT_TRUE(Bar()->IsInitialized());
    EXPECT_EQ(Shown("CashCounter"), "2.5K");
    EXPECT_EQ(Shown("GemCounter"), "12K");
    EXPECT_EQ(Shown("PlayerCoinCounter"), "950");
    EXPECT_EQ(Shown("EnergyCellCounter"), "1.2M");

    Wallet()->GrantGem(5);
    // 2500 less 1500 leaves 1000, which reads "1K" with no ".0".
    Wallet()->ConsumeCash(1500);
    EXPECT_EQ(Shown("GemCounter"), "12K");  // 12,350
    EXPECT_EQ(Shown("CashCounter"), "1K");

    Bar()->set_enabled(false);
    // The wallet moves to 1500 cash and 1000 coins while the bar is off. Even the explicit refresh
    // of all texts below must not reach the disabled bar, so both labels keep their old values.
    Wallet()->GrantCash(500);
    Wallet()->GrantPlayerCoin(50);
    Wallet()->UpdateAllResourcesText();
    EXPECT_EQ(Shown("CashCounter"), "1K");
    EXPECT_EQ(Shown("PlayerCoinCounter"), "950");

    Bar()->set_enabled(true);  // catches up at once, then follows again
    EXPECT_EQ(Shown("CashCounter"), "1.5K");
    EXPECT_EQ(Shown("PlayerCoinCounter"), "1K");
    Wallet()->ConsumeEnergyCell(1234567);
    EXPECT_EQ(Shown("EnergyCellCounter"), "0");

    // Enabled again and again, the bar holds one binding per counter.
    const int bound = Wallet()->OnCashAmountChange.Count();
    // A binding added on enable without being removed on disable would make the count grow by one
    // with each cycle.
    Bar()->set_enabled(false);
    Bar()->set_enabled(true);
    EXPECT_EQ(Wallet()->OnCashAmountChange.Count(), bound);
}

TEST_F(ResourcesTest, AMissingCounterIsSkippedWhenFillingAndBindingAndTheOthersStillWork) {
    // The capture must exist before the HUD loads, or exceptions logged during the bar's first
    // frame would be missed.
    Engine::LogCapture log;
    // The names given are the counters left out of the HUD; reading one of them later yields an
    // empty string.
    LoadHud({"EnergyCellCounter", "GemCounter"});
    EXPECT_TRUE(Bar()->IsInitialized());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
    EXPECT_EQ(Shown("CashCounter"), "2.5K");
    EXPECT_EQ(Shown("GemCounter"), "");
    Wallet()->GrantGem(1);
    Wallet()->GrantCash(500);
    EXPECT_EQ(Shown("GemCounter"), "");
    EXPECT_EQ(Shown("CashCounter"), "3K");
}

TEST_F(ResourcesTest, AfterAMapChangeTheWalletReachesNoDestroyedCounterOrBar) {
    // Both counts are taken before any HUD exists, so the checks measure just what the bar adds,
    // whatever else already listens: one cash binding, and four shortage bindings, as many as
    // there are counters.
    const int cashBefore = Wallet()->OnCashAmountChange.Count();
    const int shortBefore = Wallet()->OnResourceNotEnough.Count();
    LoadHud();
    EXPECT_EQ(Wallet()->OnCashAmountChange.Count(), cashBefore + 1);
    EXPECT_EQ(Wallet()->OnResourceNotEnough.Count(), shortBefore + 4);

    // A counter destroyed under a live bar is not called (the sanitizers would catch a call).
    Engine::Destroy(Engine::GameObject::Find("Hud/TopBar/GemCounter"));
    // The destruction needs a frame to take effect before the wallet raises its events again.
    StepFrames(1);
    Wallet()->GrantGem(1);
    EXPECT_FALSE(Wallet()->HasEnoughGem(1000000, true));

    // The next map's scene: the wallet lives on, the old HUD is gone with everything it joined.
    LoadHud();
    QuorVella::CurrencyManager* const wallet = Wallet();
    ASSERT_NE(wallet, nullptr);
    // The same totals as after the first load: the old bar's bindings went with it and the new
    // bar's took their place. Bindings left behind would give 2 and 8 more than at the start
    // instead of 1 and 4.
    EXPECT_EQ(wallet->OnCashAmountChange.Count(), cashBefore + 1);
    EXPECT_EQ(wallet->OnResourceNotEnough.Count(), shortBefore + 4);
    wallet->GrantCash(500);
    wallet->UpdateAllResourcesText();
    EXPECT_FALSE(wallet->HasEnoughCash(1e9, true));
    // The 2500 cash set before the first HUD survived the scene change, and the 500 granted since
    // makes 3000.
    EXPECT_EQ(Shown("CashCounter"), "3K");
}

TEST_F(ResourcesTest, AShortageShakesAndFlashesOnlyItsOwnCounterWhichEndsInPlaceAndWhite) {
    LoadHud();
    ResourceUIUpdate* const gem = Counter("GemCounter");
    ASSERT_TRUE(gem->IsInitialized());
    Engine::TextLabel* const gemText = TextOf("GemCounter");
    Engine::TextLabel* const cashText = TextOf("CashCounter");
    // Resting positions are read before the shortage, because the shake moves the label away from
    // them.
    const glm::vec3          home = gemText->transform()->position();
    const glm::vec3          cashHome = cashText->transform()->position();
    EXPECT_EQ(gem->TextPosition(), home);

    // 20000 is more than the 12345 gems held, and the true asks for the shortage to be reported.
    EXPECT_FALSE(Wallet()->HasEnoughGem(20000, true));
    float farthest = 0;
    // White has a green of 1 and pure red a green of 0, so the minimum over the frames tells how
    // far the flash went.
    float reddest = 1;  // the lowest green seen
    for (int frame = 0; frame < 12; ++frame) {
        StepFrames(1);
        farthest = std::max(farthest, glm::length(gemText->transform()->position() - home));
        reddest = std::min(reddest, gemText->color().g);
        EXPECT_EQ(cashText->transform()->position(), cashHome);
        EXPECT_EQ(cashText->color(), Engine::Color::white);
    }
    EXPECT_GT(farthest, 1.0f);
    EXPECT_LT(reddest, 0.1f);

    // Enough frames for the feedback to run out. The comparisons are exact, so a label left
    // slightly off its place or slightly tinted fails.
    StepFrames(60);
    EXPECT_EQ(gemText->transform()->position(), home);
    EXPECT_EQ(gemText->color(), Engine::Color::white);

    EXPECT_FALSE(Wallet()->HasEnoughEnergyCell(2000000, false));  // not reported: no feedback
    EXPECT_FALSE(Wallet()->HasEnoughGatchaToken(1, true));        // no counter answers for it
    StepFrames(5);
    for (const char* name : {"CashCounter", "GemCounter", "PlayerCoinCounter", "EnergyCellCounter"}) {
        EXPECT_EQ(TextOf(name)->color(), Engine::Color::white) << name;
    }
}

// The scale of the counter each frame for `frames` frames.
std::vector<float> Scales(Engine::Transform* counter, int frames) {
    std::vector<float> scales;
    for (int frame = 0; frame < frames; ++frame) {
        // The sample is taken after the step, so the first entry already includes one frame of
        // animation; 60 frames cover one second.
        Engine::Runtime::Step(1.0f / 60.0f);
        scales.push_back(counter->localScale().x);
    }
    return scales;
}

TEST_F(ResourcesTest, TheEnergyCellCounterIsRevealedOnceByItsOwnTutorialOnly) {
    LoadHud();
    UI::Resources* const    bar = Bar();
    ResourceUIUpdate* const cells = Counter("EnergyCellCounter");
    bar->HideEnergyCellCounter();
    EXPECT_FALSE(cells->gameObject()->activeSelf());
    EXPECT_TRUE(bar->ListensForTutorials());

    // Three events that must be ignored: a similar but different name, no payload, and a payload
    // that is not a string.
    Raise(UI::Resources::TutorialCompletedEvent, std::string("UnlockCellProducer"));
    Raise(UI::Resources::TutorialCompletedEvent);
    Raise(UI::Resources::TutorialCompletedEvent, 7);
    StepFrames(2);
    EXPECT_FALSE(cells->gameObject()->activeSelf());

    Raise(UI::Resources::TutorialCompletedEvent, std::string("UnlockEnergyCellProducer"));
    EXPECT_TRUE(cells->gameObject()->activeSelf());
    // The reveal happens within the event call itself: the counter is already active at scale zero
    // before a frame has run, and the pop grows from there.
    EXPECT_EQ(cells->transform()->localScale().x, 0.0f);
    EXPECT_FALSE(bar->ListensForTutorials());
    const std::vector<float> pop = Scales(cells->transform(), 60);
    // The tolerance allows for the peak falling between two sampled frames.
    EXPECT_NEAR(*std::max_element(pop.begin(), pop.end()), 1.5f, 0.03f);
    EXPECT_FLOAT_EQ(pop.back(), 1.0f);
    EXPECT_EQ(Shown("EnergyCellCounter"), "1.2M");  // hidden, it still followed the wallet

    Raise(UI::Resources::TutorialCompletedEvent, std::string("UnlockEnergyCellProducer"));
    const std::vector<float> after = Scales(cells->transform(), 30);
    // A replayed pop would start again from zero, so a scale of exactly 1 in all 30 frames shows
    // the repeated event did nothing.
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float scale) { return scale == 1.0f; }));
}

TEST_F(ResourcesTest, APopupCloseOfNoKnownKindRevealsNoPlayerCoinCounterAndTheRevealPopsOnce) {
    LoadHud();
    UI::Resources* const    bar = Bar();
    ResourceUIUpdate* const coins = Counter("PlayerCoinCounter");
    bar->HidePlayerCoinCounter();
    EXPECT_FALSE(coins->gameObject()->activeSelf());
    EXPECT_TRUE(bar->ListensForPopups());

    TestPopup* const other = TestPopup::Create("OtherPopup", 0, false);
    Raise(UI::Resources::PopUpOnHideEvent);
    // The cast sets the type stored in the payload: without it std::any would hold a TestPopup*,
    // which a listener asking for an AbstractPopup* could not read.
    Raise(UI::Resources::PopUpOnHideEvent, static_cast<QuorVella::Scripts::Core::UI::AbstractPopup*>(other));
    StepFrames(2);
    EXPECT_FALSE(coins->gameObject()->activeSelf());
    // An unrelated close must not use up the subscription, or the real one would later go unheard.
    EXPECT_TRUE(bar->ListensForPopups());

    bar->RevealPlayerCoinCounter();
    EXPECT_FALSE(bar->ListensForPopups());
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    const std::vector<float> pop = Scales(coins->transform(), 60);
    EXPECT_NEAR(*std::max_element(pop.begin(), pop.end()), 1.5f, 0.03f);
    EXPECT_FLOAT_EQ(pop.back(), 1.0f);
}

TEST_F(ResourcesTest, ADestroyedBarLeavesTheBus) {
    LoadHud();
    Bar()->HidePlayerCoinCounter();
    Bar()->HideEnergyCellCounter();
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // Counted after both hides, so it includes the bar's own listener; other listeners may share
    // this event, hence the check for one fewer rather than zero.
    const size_t                   popups = bus->ListenerCount(UI::Resources::PopUpOnHideEvent);
    Engine::Destroy(Engine::GameObject::Find("Hud"));
    StepFrames(1);
    EXPECT_EQ(bus->ListenerCount(UI::Resources::PopUpOnHideEvent), popups - 1);
    EXPECT_EQ(bus->ListenerCount(UI::Resources::TutorialCompletedEvent), 0u);
}

}  // namespace
}  // namespace ShopTests
