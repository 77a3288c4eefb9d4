// The first-day shop played in process on the shipped map01 of a new account that has been
// offered its first day: the HUD button shows with its countdown, a tap opens the first-day shop
// and a tap on the rush card's buy control buys the rush there.
#include "app/report/FirstDayShopSection.h"
#include "app/report/Report.h"
#include "centre/ui/Countdown.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"
#include "shop/FirstDayShop.h"
#include "shop/FirstDayShopButton.h"
#include "shop/ShopReport.h"
#include "tests/support/BootedMap01.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using QuorVella::Scripts::Core::UI::FirstDayShop;
using QuorVella::Scripts::Core::UI::FirstDayShopButton;
using QuorVella::Scripts::Core::UI::ShopReportFields;

// The condition is tested before each frame and once more after the loop, so one that already
// holds steps no frame, and one that comes true on the last frame still counts. It can be called
// again after it has held, so it must be safe to repeat.
bool StepUntil(const std::function<bool()>& done, int frames = 900) {
    for (int frame = 0; frame < frames && !done(); ++frame) {
        TestSupport::BootedMap01::Step(1);
    }
    return done();
}

// An empty string means either that there is no popup queue or that nothing is active in it.
std::string OnShow() {
    const auto* const queue = General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
    const QuorVella::IDisplayItem* const item = queue != nullptr ? queue->ActiveUI() : nullptr;
    return item != nullptr ? item->PopupId() : std::string();
}

// Runs just this one report section on an empty object. If the section wrote no such field, the
// lookup yields null, which compares unequal to true.
nlohmann::json FirstDayShopField() {
    nlohmann::json report = nlohmann::json::object();
    ArcadeCentre::FirstDayShopSection({}, report);
    return report["first_day_shop"];
}

TEST(FirstDayShopPlayTest, TheOfferedFirstDaysButtonOpensTheShopAndTheRushIsBoughtThere) {
    TestSupport::BootedMap01 map(
        "map01", [] { Engine::PlayerPrefs::SetInt(FirstDayShopButton::FirstDayOfferedKey, 1); });
    const FirstDayShopButton* const button = Engine::FindObjectOfType<FirstDayShopButton>(true);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    EXPECT_EQ(FirstDayShopField(), true);
    const QuorVella::Countdown* const timer = button->shopButtonTimer.Get();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->TimerStarted());
    // Both bounds are strict: 23.5 hours left passes, while exactly 24 fails, so the countdown
    // must already be running down.
    const double hoursLeft = (timer->EndTime() - Engine::DateTime::UtcNow()).TotalHours();
    EXPECT_GT(hoursLeft, 23.0);
    EXPECT_LT(hoursLeft, 24.0);
    EXPECT_FALSE(timer->countdownText->text().empty());

    std::string failure;
    ASSERT_TRUE(Engine::UIInput::Click("FirstDayShopButton", &failure)) << failure;
    const FirstDayShop* const shop = Engine::FindObjectOfType<FirstDayShop>(true);
    ASSERT_NE(shop, nullptr);
    // The popup's content may turn active some frames after the tap, so its identity is checked
    // only once the content is there.
    ASSERT_TRUE(StepUntil([shop] { return shop->storeContent->gameObject()->activeSelf(); }));
    EXPECT_EQ(OnShow(), "FirstDayShop");

    ASSERT_TRUE(Engine::UIInput::Click("First Day Rush", &failure)) << failure;
    // The whole list is compared, so a second purchase or one credited to another shop fails too.
    ASSERT_TRUE(StepUntil([] { return !ShopReportFields()["store_purchases"].empty(); }));
    EXPECT_EQ(ShopReportFields()["store_purchases"],
              nlohmann::json::parse(R"([{"item": "first_day_rush", "shop": "FirstDayShop"}])"));
    // The reload after the mark lists the first day without the rush the player now owns.
    ASSERT_TRUE(StepUntil([shop] {
        // Both conditions matter: with the content still hidden, the tap below could fail for that
        // reason and prove nothing about the card.
        return !shop->transactionSuccess->activeSelf() && shop->storeContent->gameObject()->activeSelf();
    }));
    // This tap has to miss; the popup check after it shows that the shop itself is still open.
    EXPECT_FALSE(Engine::UIInput::Click("First Day Rush"));
    EXPECT_EQ(OnShow(), "FirstDayShop");
    ASSERT_TRUE(Engine::UIInput::Click("FirstDayShopCloseButton", &failure)) << failure;
    TestSupport::BootedMap01::Step(2);
    EXPECT_EQ(OnShow(), "");
    // Stepping stops once nothing is in flight, or after 600 frames, so the test cannot hang here.
    for (int frame = 0; frame < 600 && map.InFlight() > 0; ++frame) {
        TestSupport::BootedMap01::Step(1);
    }
    TestSupport::BootedMap01::Step(10 * 60);
}

}  // namespace
