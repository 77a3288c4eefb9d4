// The shop as a popup on the shipped map01: the scroll to a target category, found or not, and
// every gem button of the game that, short of gems, opens the shop at "Gems" above its popup,
// which the queue shows again, still offering, when the shop closes.
#include "centre/customers/RichCustomerPopUp.h"
#include "centre/customers/RichCustomerSystem.h"
#include "centre/ui/TokenCollectPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/UIInput.h"
#include "progression/CellProducer.h"
#include "progression/EndOfDayPopUp.h"
#include "progression/NotEnoghEnergyPopup.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/TemporaryTokenHelperBoost.h"
#include "progression/offers/EnergyOfferPopup.h"
#include "shop/IAPOfferManager.h"
#include "tests/shop/ShopFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

constexpr int kFrames035 = 21;  // 0.35 s of 60 frames a second

using ShopPopup = ShopWorld;

TEST_F(ShopPopup, TargetCategoryIsFoundIgnoringCaseAndScrolledTo) {
    shop->SetTargetCategoryAndShowShop("gems");
    ASSERT_EQ(OnShow(), "Store");
    ASSERT_TRUE(StepUntil([this] { return ContentShown(); }));
    Engine::RectTransform* const content = shop->scrollRect->content();
    const ShopCategory* const    gems = Bar("Gems");
    ASSERT_NE(gems, nullptr);
    const float start = content->anchoredPosition().y;
    Step(kFrames035 - 3);
    EXPECT_EQ(shop->TargetCategory(), "gems");
    EXPECT_EQ(content->anchoredPosition().y, start);
    Step(6 + 40);  // the search, then the half-second move
    EXPECT_EQ(shop->TargetCategory(), "");
    // The content rose to bring the lowest bar up (as far as the scroll view lets it).
    EXPECT_GT(content->anchoredPosition().y, start + 100);
    EXPECT_FALSE(log.Contains("not found"));
}

TEST_F(ShopPopup, AbsentTargetWarnsAfterTheDelayAndIsCleared) {
    shop->SetTargetCategoryAndShowShop("Nope");
    ASSERT_TRUE(StepUntil([this] { return ContentShown(); }));
    const float start = shop->scrollRect->content()->anchoredPosition().y;
    Step(kFrames035 - 3);
    EXPECT_FALSE(log.Contains("Category 'Nope' not found!"));
    Step(6);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Category 'Nope' not found!"));
    EXPECT_EQ(shop->TargetCategory(), "");
    Step(60);
    EXPECT_EQ(shop->scrollRect->content()->anchoredPosition().y, start);

    // The next plain show searches nothing.
    ASSERT_TRUE(Engine::UIInput::Click("StoreCloseButton"));
    Step(2);
    log.Clear();
    OpenShop();
    Step(60);
    EXPECT_FALSE(log.Contains("not found"));
}

TEST_F(ShopPopup, TheHudsGemPlusOpensTheShopAtGemsAndItsShopButtonPlainly) {
    ASSERT_TRUE(StepUntil([] { return Engine::UIInput::Click("GemPlusButton"); }, 120));
    EXPECT_EQ(OnShow(), "Store");
    EXPECT_EQ(shop->TargetCategory(), "Gems");
    ASSERT_TRUE(StepUntil([this] { return ContentShown(); }));
    Step(kFrames035 + 3);
    EXPECT_EQ(shop->TargetCategory(), "");
    ASSERT_TRUE(Engine::UIInput::Click("StoreCloseButton"));
    EXPECT_EQ(OnShow(), "");

    // The shop's show revealed the shop button for good.
    ASSERT_TRUE(StepUntil([] { return Engine::UIInput::Click("ShopButton"); }, 120));
    EXPECT_EQ(OnShow(), "Store");
    EXPECT_EQ(shop->TargetCategory(), "");
    ASSERT_TRUE(StepUntil([this] { return ContentShown(); }));
    EXPECT_NE(Bar("Items"), nullptr);
}

// A gem button of the game: how its popup opens (none for the cell producer's panel) and its tap.
struct GemButton {
    const char*           name;
    const char*           popup;  // the popup it sits on, "" for none
    std::function<void()> open;
    std::function<void()> tap;
};

template <class T>
T* Live() {
    T* const found = Engine::FindObjectOfType<T>(true);
    if (found == nullptr) {
        throw std::runtime_error("map01 has no live component of the type asked for");
    }
    return found;
}

std::vector<GemButton> GemButtons() {
    using Customers::RichCustomerSystem::RichCustomerSystem;
    using Quorvella::UI::TokenCollectPopup;
    return {
        {"lost earnings", TokenCollectPopup::Id,
         [] {
             Engine::PlayerPrefs::SetInt(TokenCollectPopup::FirstTimeKey(), 1);  // its free claim is used
             Live<TokenCollectPopup>()
                 ->InitializeAndShowPopup(Quorvella::UI::TokenCollectPopupType::LostEarnings, 300)
                 .Forget();
         },
         [] { Live<TokenCollectPopup>()->GemClaimButton(); }},
        {"rich customer", "RichCustomerPopUp", [] { Live<RichCustomerSystem>()->popUp->TriggerShow(); },
         [] { Live<RichCustomerSystem>()->OnGemClick(); }},
        {"day's results", QuorVella::EndOfDayPopUp::Id,
         [] { Live<QuorVella::EndOfDayPopUp>()->TriggerShow(); },
         [] { Live<QuorVella::EndOfDayPopUp>()->TakeMoneyButton(); }},
        {"not enough energy", QuorVella::NotEnoghEnergyPopup::Id,
         [] { Live<QuorVella::NotEnoghEnergyPopup>()->TriggerShow(); },
         [] { Live<QuorVella::NotEnoghEnergyPopup>()->OnGemClick(); }},
        {"energy offers", QuorVella::EnergyOfferPopup::Id,
         [] { Live<QuorVella::EnergyOfferPopup>()->TriggerShow(); },
         [] { Live<QuorVella::EnergyOfferPopup>()->OnGemButtonClicked(); }},
        {"cell producer", "", [] {}, [] { Live<QuorVella::CellProducer>()->OnGemClick(); }},
        {"helper robot", UI::BoosterPopUp::Id,
         [] { Live<UI::BoosterPopUp>()->SetHelperPopup(Live<Boosters::TemporaryTokenHelperBoost>()); },
         [] { Live<UI::BoosterPopUp>()->BoosterTakeButton(); }},
    };
}

TEST_F(ShopPopup, EveryGemButtonShortOfGemsOpensTheShopAtGemsAndItsPopupComesBack) {
    // The starter pack would follow the day's results: the offer manager sits this test out.
    Live<QuorVella::Scripts::Core::UI::IAPOfferManager>()->set_enabled(false);
    for (const GemButton& button : GemButtons()) {
        SCOPED_TRACE(button.name);
        button.open();
        ASSERT_TRUE(StepUntil([&button] { return OnShow() == button.popup; }, 120));
        Step(90);  // the popup's entrance
        button.tap();
        EXPECT_EQ(OnShow(), "Store");
        EXPECT_EQ(shop->TargetCategory(), "Gems");
        ASSERT_TRUE(StepUntil([this] { return ContentShown(); }));
        Step(kFrames035 + 3);
        EXPECT_NE(Bar("Gems"), nullptr);
        EXPECT_FALSE(log.Contains("not found"));

        ASSERT_TRUE(Engine::UIInput::Click("StoreCloseButton"));
        EXPECT_EQ(OnShow(), button.popup);
        Step(90);
        // Still offering: with the gems it lacked, the same button now pays.
        Wallet().GrantGem(3);
        button.tap();
        EXPECT_EQ(Wallet().GetGemAmount(), 0);
        EXPECT_NE(OnShow(), "Store");
        StepUntil([] { return OnShow().empty(); }, 600);
        while (!OnShow().empty()) {
            Queue()->HidePopUp();
        }
        Step(30);
    }
}

}  // namespace
}  // namespace ShopTests
