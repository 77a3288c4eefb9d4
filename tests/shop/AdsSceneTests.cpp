// The advertisement manager in the shipped map01, booted as a device boots it: each rewarded
// placement that a feature of the map asks for is paid to that feature through the ad network
// and the event bus, and with a network that never fills, each feature hears that the video
// cannot pay and can be used again.
#include "centre/customers/RichCustomerSystem.h"
#include "centre/helpers/TemporaryTokenHelperNpc.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/ui/TokenCollectPopup.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "progression/CellProducer.h"
#include "progression/DayNightCycle.h"
#include "progression/DayNightSwitch.h"
#include "progression/EndOfDayPopUp.h"
#include "progression/EnergySystemManager.h"
#include "progression/NotEnoghEnergyPopup.h"
#include "progression/ProgressionReport.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/TemporaryTokenHelperBoost.h"
#include "shop/AdsManager.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::AdsManager;
using Strings = std::vector<std::string>;

constexpr int kVideoFrames = 4 * 60;  // a video of 2 s, its late-reward grace and the reload

// Counts the rich customer's activations, which its paid video starts.
class Activations final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view, const std::any&) override { ++count; }
    int  count = 0;
};

Engine::Button* ButtonNamed(const std::string& name) {
    for (Engine::Button* const button : Engine::FindObjectsOfType<Engine::Button>(true)) {
        if (button->gameObject()->name() == name) {
            return button;
        }
    }
    return nullptr;
}

QuorVella::EnergySystemManager* Energy() {
    return General::GameManager::Instance()->GetSystem<QuorVella::EnergySystemManager>();
}

std::shared_ptr<TembuPavro::Core::PavroSystem> Ledger() {
    return MetaKit::MetaKitCoordinator::Instance()->GetSystem<TembuPavro::Core::PavroSystem>();
}

// One rewarded placement of the map: how its feature asks for a video, a figure the payment
// raises, and how to tell that the feature can be used again after a video that paid nothing.
struct Placement {
    const char*                  name = {};
    const char*                  placement = {};
    std::function<void()>        prepare = {};  // before the ask; may be empty
    std::function<void()>        ask = {};
    std::function<double()>      figure = {};
    std::function<bool()>        usable = {};    // may be empty: the feature holds nothing while it waits
    bool                         popup = false;  // the feature is a popup on show, which holds the pause
    std::shared_ptr<Activations> activations = {};
};

Placement EnergyRecover() {
    Placement row{"EnergyRecover", "EnergyRecover"};
    row.prepare = []() {
        ButtonNamed("EnergyOfferButton")->Click();
        TestSupport::BootedMap01::Step(60);
    };
    row.ask = []() { ButtonNamed("EnergyOfferAdButton")->Click(); };
    row.figure = []() { return static_cast<double>(Energy()->CurrentEnergyAmount()); };
    row.usable = []() { return ButtonNamed("EnergyOfferAdButton")->interactable(); };
    row.popup = true;
    return row;
}

Placement NotEnoughEnergy() {
    Placement row{"NotEnoughEnergy", "NotEnoughEnergy"};
    row.prepare = []() {
        Engine::FindObjectOfType<QuorVella::NotEnoghEnergyPopup>(true)->TriggerShow();
        TestSupport::BootedMap01::Step(60);
    };
    row.ask = []() { Engine::FindObjectOfType<QuorVella::NotEnoghEnergyPopup>(true)->OnAdClick(); };
    row.figure = []() { return static_cast<double>(Energy()->CurrentEnergyAmount()); };
    row.usable = []() {
        const auto* const popup = Engine::FindObjectOfType<QuorVella::NotEnoghEnergyPopup>(true);
        return popup->canvasGrp.Get()->interactable();
    };
    row.popup = true;
    return row;
}

Placement SpeedUpTheCell() {
    Placement row{"SpeedUpTheCell", "speedUpTheCell"};
    row.prepare = []() {
        // The producer at its first level, as buying it at the centre's second level leaves it.
        TestSupport::Await(Ledger()->SetEntityLevelAsync("energy_cell_map01_01", 1));
        TestSupport::BootedMap01::Step(30);
    };
    row.ask = []() { Engine::FindObjectOfType<QuorVella::CellProducer>(true)->OnAdClick(); };
    row.figure = []() {
        return static_cast<double>(QuorVella::CurrencyManager::Instance()->GetEnergyCellAmount());
    };
    return row;
}

Placement RichCustomer() {
    Placement row{"RichCustomer", "RichCustomer"};
    row.activations = std::make_shared<Activations>();
    row.prepare = [activations = row.activations]() {
        QuorVella::EventManager::Instance()->AddListener(
            Customers::RichCustomerSystem::RichCustomerSystem::ActivatedEvent, activations.get());
    };
    row.ask = []() {
        Engine::FindObjectOfType<Customers::RichCustomerSystem::RichCustomerSystem>(true)->OnAdClick();
    };
    row.figure = [activations = row.activations]() { return static_cast<double>(activations->count); };
    return row;
}

Placement TokenCollect() {
    using Quorvella::UI::TokenCollectPopup;
    Placement row{"TokenCollectPopup", "TokenCollectPopup"};
    row.prepare = []() {
        // Not the first offer ever, which is free: a later one asks for a video.
        Engine::PlayerPrefs::SetInt(TokenCollectPopup::FirstTimeKey(), 1);
        Engine::FindObjectOfType<TokenCollectPopup>(true)
            ->InitializeAndShowPopup(Quorvella::UI::TokenCollectPopupType::LostEarnings, 300)
            .Forget();
        TestSupport::BootedMap01::Step(120);
    };
    row.ask = []() { Engine::FindObjectOfType<TokenCollectPopup>(true)->AdsClaimButton(); };
    row.figure = []() { return static_cast<double>(QuorVella::CurrencyManager::Instance()->GetCash()); };
    row.usable = []() {
        return Engine::FindObjectOfType<TokenCollectPopup>(true)->gameObject()->activeSelf();
    };
    row.popup = true;
    return row;
}

// The temporary robot's offer, a helper boost of the booster popup: its placement is its name.
Placement TokenHelper() {
    Placement row{"TokenHelper", "TokenHelper"};
    row.prepare = []() {
        Engine::FindObjectOfType<UI::BoosterPopUp>(true)->SetHelperPopup(
            Engine::FindObjectOfType<Boosters::TemporaryTokenHelperBoost>(true));
        TestSupport::BootedMap01::Step(60);
    };
    row.ask = []() { Engine::FindObjectOfType<UI::BoosterPopUp>(true)->AdsButton(); };
    row.figure = []() {
        return Engine::FindObjectOfType<Helpers::TemporaryTokenHelperNpc>(true)->IsSold() ? 1.0 : 0.0;
    };
    row.usable = []() {
        return Engine::FindObjectOfType<UI::BoosterPopUp>(true)->gameObject()->activeSelf();
    };
    row.popup = true;
    return row;
}

// The day's results, shown once their claim buttons have come in.
Placement CashMultiplier() {
    Placement row{"CashMultiplier", "CashMultiplier"};
    row.prepare = []() {
        ::TokenAndMoneySystem::TokenExchange::set_TodayEarningMoney(500);
        QuorVella::RecordEndedDay(QuorVella::DayNightCycle::DayCounter);
        Engine::FindObjectOfType<QuorVella::EndOfDayPopUp>(true)->TriggerShow();
        TestSupport::BootedMap01::Step(8 * 60);
    };
    row.ask = []() { Engine::FindObjectOfType<QuorVella::EndOfDayPopUp>(true)->PlayRewardedAd(); };
    row.figure = []() { return static_cast<double>(QuorVella::CurrencyManager::Instance()->GetCash()); };
    row.usable = []() { return Engine::FindObjectOfType<QuorVella::EndOfDayPopUp>(true)->IsActive(); };
    row.popup = true;
    return row;
}

class AdsSceneTest : public ::testing::TestWithParam<Placement> {
protected:
    void TearDown() override {
        const Placement& row = GetParam();
        if (row.activations != nullptr && QuorVella::EventManager::Instance() != nullptr) {
            QuorVella::EventManager::Instance()->RemoveListener(
                Customers::RichCustomerSystem::RichCustomerSystem::ActivatedEvent, row.activations.get());
            row.activations->count = 0;
        }
    }
};

TEST_P(AdsSceneTest, ThePlacementsVideoPaysItsFeatureEndToEnd) {
    const Placement&         row = GetParam();
    TestSupport::BootedMap01 map;
    AdsManager* const        ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    if (row.prepare) {
        row.prepare();
    }
    const double before = row.figure();
    row.ask();
    TestSupport::BootedMap01::Step(kVideoFrames);
    EXPECT_GT(row.figure(), before) << row.placement << " paid nothing to its feature";
    const int32_t* const count = ads->RewardedPlacementCounts().Find(row.placement);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(ads->TotalRewardedCount(), 1);
    EXPECT_EQ(ads->PauseCount(), 0);
    EXPECT_EQ(ads->JoystickRequestCount(), 0);
}

TEST_P(AdsSceneTest, WithANetworkThatNeverFillsTheFeatureHearsSoAndStaysUsable) {
    const Placement& row = GetParam();
    Sdk::AdsPlatform::Configure({.FillRate = 0});
    TestSupport::BootedMap01       map;
    AdsManager* const              ads = AdsManager::Instance();
    Strings                        unpaid;
    Engine::ScopedSignalConnection connection = AdsManager::OnRewardedUnpaid.SubscribeScoped(
        [&unpaid](const std::string& placement) { unpaid.push_back(placement); });
    if (row.prepare) {
        row.prepare();
    }
    const double before = row.figure();
    row.ask();
    TestSupport::BootedMap01::Step(kVideoFrames);
    EXPECT_EQ(unpaid, Strings{row.placement});
    EXPECT_EQ(row.figure(), before);
    if (row.usable) {
        EXPECT_TRUE(row.usable()) << row.placement << " still waits for the video";
    }
    // Asked again, it hears again: nothing waits for ever.
    row.ask();
    TestSupport::BootedMap01::Step(kVideoFrames);
    EXPECT_EQ(unpaid.size(), 2u);
    EXPECT_EQ(ads->TotalRewardedCount(), 0);
    EXPECT_EQ(General::GameManager::Instance()->PauseCount(), row.popup ? 1 : 0) << "only a popup's pause";
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsSceneTest,
                         ::testing::Values(EnergyRecover(), NotEnoughEnergy(), SpeedUpTheCell(),
                                           RichCustomer(), TokenCollect(), TokenHelper(), CashMultiplier()),
                         [](const auto& info) { return std::string(info.param.name); });

// The wallet's gem and energy-cell spends cap the time since the last advertisement, as a paid
// video does.
class AdsSpendTest : public ::testing::TestWithParam<bool> {};

TEST_P(AdsSpendTest, AWalletSpendPostponesTheNextInterstitial) {
    const bool                        gem = GetParam();
    TestSupport::BootedMap01          map;
    AdsManager* const                 ads = AdsManager::Instance();
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (gem) {
        wallet->GrantGem(10);
    } else {
        wallet->GrantEnergyCell(10);
    }
    TestSupport::BootedMap01::Step(60 * 60);
    const float minimum = ads->Config().data.interstitialConfig.minIntervalAfterRW;
    ASSERT_GT(Engine::Time::time() - ads->LastAdsTime(), minimum + 1);
    ASSERT_TRUE(gem ? wallet->ConsumeGem(1) : wallet->ConsumeEnergyCell(1));
    EXPECT_NEAR(Engine::Time::time() - ads->LastAdsTime(), minimum, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsSpendTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Gem" : "EnergyCell"); });

// The night switch used directly (a control of the scene) shows the night's interstitial between
// its own hook and its hide; stood out, it shows none (the day-night scripts play that).
TEST(AdsNightTest, TheNightSwitchUsedDirectlyShowsTheNightInterstitial) {
    TestSupport::BootedMap01 map;
    ASSERT_EQ(Sdk::AdsPlatform::Count("ShowInterstitial"), 0);
    Engine::FindObjectOfType<QuorVella::DayNightSwitch>(true)->Interact();
    EXPECT_EQ(Sdk::AdsPlatform::Count("ShowInterstitial"), 1);
    TestSupport::BootedMap01::Step(3 * 60);
    EXPECT_EQ(AdsManager::Instance()->InterstitialsDisplayed(), 1);
    EXPECT_EQ(AdsManager::Instance()->PauseCount(), 0);
}

}  // namespace
}  // namespace ShopTests
