// The first-day shop and its HUD button on the shipped map01: the first-day window read from the
// account's creation (its offset applied), the button's start rule, the listing with its no-content
// text, the rush card's rows, the cards' countdowns, and the cards left out.
#include "centre/ui/Countdown.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "shop/FirstDayRush.h"
#include "shop/FirstDayRushReward.h"
#include "shop/FirstDayShop.h"
#include "shop/FirstDayShopButton.h"
#include "shop/ShopItemContent.h"
#include "tests/shop/ShopFixture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using QuorVella::RCData;
using QuorVella::ShopCategoriesConfig;
using QuorVella::Scripts::Core::UI::FirstDayRush;
using QuorVella::Scripts::Core::UI::FirstDayRushReward;
using QuorVella::Scripts::Core::UI::FirstDayShop;
using QuorVella::Scripts::Core::UI::FirstDayShopButton;
using QuorVella::Scripts::Core::UI::ShopItemContent;

// The instant that both window tests measure from. Every valid creation text in them names this
// same moment, whatever offset it is written with.
const DateTime kNewYear(2026, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);

// Each text must come out as midnight UTC on 1 January 2026: 05:30 at +05:30 loses its five and a
// half hours, and 19:00 at -05:00 gains five and so crosses into the new year. The last text has
// no offset and must be read as UTC. With the device set two hours ahead, reading it as local time
// would give 22:00 on 31 December.
TEST(FirstDayWindow, TheCreationTimeIsTheInstantItNames) {
    // A device clock two hours ahead of UTC must not move the instant either.
    Engine::WallClock::SetLocalOffsetMinutes(120);
    for (const char* text : {"2026-01-01T00:00:00.0000000Z", "2026-01-01T05:30:00+05:30",
                             "2025-12-31T19:00:00-05:00", "2026-01-01T00:00:00"}) {
        const DateTime instant = FirstDayShop::CreateTimeInstant(text);
        EXPECT_EQ(instant, kNewYear) << text;
        EXPECT_EQ(instant.Kind(), Engine::DateTimeKind::Utc) << text;
    }
    // Text that is no date must throw, so a bad creation time cannot pass for a real instant.
    EXPECT_THROW(FirstDayShop::CreateTimeInstant("yesterday"), Engine::FormatException);
    // The offset is set on the class, not on an object, so it would carry over into later tests. A
    // failed EXPECT does not leave the test, so a wrong instant in the loop still gets here.
    Engine::WallClock::SetLocalOffsetMinutes(0);
}

// The end of the window is inclusive: exactly 24 h after the creation is still the first day, and
// one minute more is not.
TEST(FirstDayWindow, LastsTwentyFourHoursFromTheInstant) {
    struct Case {
        const char* created;
        TimeSpan    since;  // from 2026-01-01T00:00Z
        bool        firstDay;
    };
    const Case cases[] = {
        {"2026-01-01T00:00:00.0000000Z", TimeSpan::FromMinutes(23 * 60 + 59), true},
        {"2026-01-01T00:00:00.0000000Z", TimeSpan::FromHours(24), true},
        {"2026-01-01T00:00:00.0000000Z", TimeSpan::FromMinutes(24 * 60 + 1), false},
        // Its clock time alone (10:00) would leave 14 hours.
        {"2026-01-01T10:00:00+10:00", TimeSpan::FromMinutes(24 * 60 + 1), false},
        // Its clock time alone (19:00 the day before) would end the day already.
        {"2025-12-31T19:00:00-05:00", TimeSpan::FromHours(20), true},
    };
    for (const Case& c : cases) {
        // The current time is passed in, so this test needs no device clock. For the -05:00 row it
        // is 20:00 UTC on 1 January, 20 h after the true instant. Counted from 19:00 UTC the day
        // before it would be 25 h, and the row would fail.
        EXPECT_EQ(FirstDayShop::IsFirstDay(FirstDayShop::CreateTimeInstant(c.created), kNewYear + c.since),
                  c.firstDay)
            << c.created << " + " << c.since.TotalMinutes() << " min";
    }
}

// Works on an achievement built by hand, with no scene booted: the machine levels come from the
// callback, which answers 3 for any entity.
TEST(FirstDayRushCredit, TheCardsOwnIdsNameItsMilestones) {
    MetaKit::Achievement rush;
    rush.Id = "spring_rush";
    // Each tuple holds a milestone's id, the entity it watches and the level it asks for. The
    // level is text, as the additional properties hold it.
    for (const auto& [key, entity, level] :
         {std::tuple{"spring_rush_1", "pc_map01_01", "2"}, std::tuple{"spring_rush_2", "pc_map01_02", "3"}}) {
        MetaKit::SubAchievement milestone;
        milestone.Id = key;
        milestone.AdditionalProperties.Add("progressCompleteEntity", entity);
        milestone.AdditionalProperties.Add("progressCompleteEntityLevel", level);
        // The key and the milestone's own Id are the same here, so the ids expected below do not
        // tell which of the two was read.
        rush.SubAchievements.Add(key, milestone);
    }
    // Both machines at level 3: above the first milestone's 2 credits it, at the second's 3 does not.
    const auto counts = StoreItem::RushMilestoneCounts(rush, "spring_rush_bought", "spring_rush",
                                                       [](const std::string&) { return 3; });
    // Flattened to "id=count" in the order returned, so the one comparison checks ids, counts,
    // order and that nothing extra was credited.
    std::vector<std::string> credited;
    for (const auto& [id, count] : counts) {
        credited.push_back(id + "=" + std::to_string(count));
    }
    EXPECT_EQ(credited, (std::vector<std::string>{"spring_rush_bought=1", "spring_rush_1=1"}));
}

// The booted shop world with the first-day shop and its button at hand. Tests set the wall clock
// relative to the account's creation, not to a fixed date, so they hold whenever the account was
// made.
class FirstDayWorld : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        // The search includes inactive objects. The button needs that, as it is hidden in a new
        // game.
        firstDay.Reset(Engine::FindObjectOfType<FirstDayShop>(true));
        button.Reset(Engine::FindObjectOfType<FirstDayShopButton>(true));
        ASSERT_NE(firstDay.Get(), nullptr);
        ASSERT_NE(button.Get(), nullptr);
        const std::optional<DateTime> created = FirstDayShop::AccountCreateTime();
        // A fatal failure in SetUp skips the test body, so the tests can use createdAt and both
        // references without checking them again.
        ASSERT_TRUE(created.has_value());
        createdAt = *created;
        bootMs = Engine::WallClock::UtcNowMs();
    }
    void TearDown() override {
        // Put back before the base class shuts the world down, so that the shutdown and later
        // tests do not run on a clock moved by SetClock.
        Engine::WallClock::SetUtcNowMs(bootMs);
        ShopWorld::TearDown();
    }
    // Jumps the wall clock to a time after the account's creation. It steps no frames, so a
    // running countdown notices the jump only once the test steps.
    void SetClock(TimeSpan sinceCreation) const {
        Engine::WallClock::SetUtcNowMs((createdAt + sinceCreation).ToUnixMilliseconds());
    }
    bool ListingShown() const { return firstDay->storeContent->gameObject()->activeSelf(); }
    // The listing appears some frames after the request, so this steps until it is active. A
    // failed ASSERT here leaves only this helper and the calling test runs on, which is one reason
    // why callers check the cards they look up.
    void OpenFirstDayShop() {
        firstDay->TriggerShow();
        ASSERT_TRUE(StepUntil([this] { return ListingShown(); })) << "the first-day listing never showed";
    }
    // The cards listed, in order.
    std::vector<StoreItem*> ListedCards() const {
        std::vector<StoreItem*> cards;
        for (StoreItem* card :
             firstDay->storeContent->gameObject()->GetComponentsInChildren<StoreItem>(true)) {
            // A card that is no longer alive does not count as listed, even if the search through
            // the children still returns it.
            if (card->IsAlive()) {
                cards.push_back(card);
            }
        }
        return cards;
    }
    // Returns the first listed card with this item id, or null if there is none; callers assert on
    // the result before using it.
    StoreItem* ListedCard(const std::string& itemId) const {
        for (StoreItem* card : ListedCards()) {
            if (card->Item().Id == itemId) {
                return card;
            }
        }
        return nullptr;
    }
    // The sprites of a rush row's reward rows, in order.
    static std::vector<const Engine::Sprite*> RowIcons(const FirstDayRushReward& row) {
        std::vector<const Engine::Sprite*> icons;
        for (int i = 0; i < row.contentArea->childCount(); ++i) {
            const auto* content = row.contentArea->GetChild(i)->gameObject()->GetComponent<ShopItemContent>();
            // A child without item content, or an icon without a sprite, gives a null entry
            // instead of being skipped, so a stray child makes the comparison fail.
            icons.push_back(content != nullptr ? content->icon->sprite().get() : nullptr);
        }
        return icons;
    }
    // Used for its address alone. Comparing it with RowIcons works because the cards show the very
    // sprite object that ShopIcon returns, not a copy of it.
    static const Engine::Sprite* Icon(const char* id) { return Store::ShopIcon(id).get(); }

    Engine::Ref<FirstDayShop>       firstDay;
    Engine::Ref<FirstDayShopButton> button;
    DateTime                        createdAt;
    int64_t                         bootMs = 0;
};

// The button needs both conditions: the day must still run and the offer must have been made. The
// second case breaks only the first condition and the third only the second.
TEST_F(FirstDayWorld, TheButtonShowsOnlyOnAnOfferedFirstDay) {
    // A new game has not been offered the first day yet.
    EXPECT_FALSE(button->gameObject()->activeSelf());
    struct Case {
        const char* name;
        TimeSpan    since;
        int32_t     offered;
        bool        shown;
    };
    const Case cases[] = {
        {"23 h 59 min, offered", TimeSpan::FromMinutes(23 * 60 + 59), 1, true},
        {"24 h 1 min, offered", TimeSpan::FromMinutes(24 * 60 + 1), 1, false},
        {"1 h, not offered", TimeSpan::FromHours(1), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(c.since);
        // The clock and the offered flag must be set before the copy is activated, because it
        // decides at its start whether to stay on show.
        Engine::PlayerPrefs::SetInt(FirstDayShopButton::FirstDayOfferedKey, c.offered);
        // A button that starts now, as at the next start of the map.
        Engine::GameObject* const copy =
            Engine::Instantiate(button->gameObject(), button->transform()->parent());
        copy->SetActive(true);
        Step(2);
        const auto* const started = copy->GetComponent<FirstDayShopButton>();
        EXPECT_EQ(copy->activeSelf(), c.shown);
        // The creation time is read even when the button then hides itself.
        EXPECT_EQ(started->UserCreateTime(), createdAt);
        if (c.shown) {
            const QuorVella::Countdown* const timer = started->shopButtonTimer.Get();
            ASSERT_NE(timer, nullptr);
            // The copy must drive its own timer. If it still pointed at the original's, the checks
            // below would read the wrong button.
            EXPECT_NE(timer, button->shopButtonTimer.Get());
            EXPECT_TRUE(timer->TimerStarted());
            EXPECT_EQ(timer->EndTime(), createdAt + TimeSpan::FromHours(24));
            // 24 h less 23 h 59 min leaves 60 s; the tolerance covers the frames stepped since the
            // clock was set.
            EXPECT_NEAR((timer->EndTime() - DateTime::UtcNow()).TotalSeconds(), 60.0, 1.0);
            // A minute, read as the wall clock runs on with the frames.
            const std::string& text = timer->countdownText->text();
            EXPECT_TRUE(text == "01:00" || text == "00:59") << text;
        }
        Engine::Destroy(copy);
        // A frame for the destruction to take effect before the next case makes its copy.
        Step(1);
    }
    EXPECT_EQ(button->EntityId(), "pc_map01_03");
}

TEST_F(FirstDayWorld, TheButtonsCountdownHidesItAtTheEndOfTheDayAndItsAlertFollows) {
    // One minute before the end, so the countdown is still running when it starts.
    SetClock(TimeSpan::FromMinutes(24 * 60 - 1));
    button->gameObject()->SetActive(true);
    button->SetAlertActivity(true);
    EXPECT_TRUE(button->alertIcon->activeSelf());
    EXPECT_TRUE(button->alertGlow->activeSelf());
    button->SetTimer();
    button->SetTimer();  // a second start keeps one end action
    Step(2);
    // The button must still be on show here, or its being hidden below would prove nothing about
    // the countdown.
    ASSERT_TRUE(button->gameObject()->activeSelf());
    // Jumps to the end time itself; the frames stepped next let the countdown notice that it has
    // run out and hide the button.
    SetClock(TimeSpan::FromHours(24));
    Step(2);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    button->SetAlertActivity(false);
    EXPECT_FALSE(button->alertIcon->activeSelf());
}

// The whole listing as a player opening the shop in a new game gets it: order, owning shop, timer
// and the contents of the rush card.
TEST_F(FirstDayWorld, TheFirstDayListsItsOffersWithTheRushRows) {
    OpenFirstDayShop();
    EXPECT_EQ(OnShow(), "FirstDayShop");
    std::vector<std::string> ids;
    for (const StoreItem* card : ListedCards()) {
        // The shop name goes in with the id, so a card created for another shop would fail the
        // comparison too.
        ids.push_back(card->Item().Id + "@" + card->ShopName());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"first_day_rush@FirstDayShop", "first_day_bundle@FirstDayShop",
                                             "first_day_gems@FirstDayShop"}));
    EXPECT_TRUE(firstDay->shopButton->activeSelf());
    EXPECT_FALSE(firstDay->noContentText->activeSelf());
    EXPECT_TRUE(firstDay->timer->TimerStarted());
    EXPECT_EQ(firstDay->timer->EndTime(), createdAt + TimeSpan::FromHours(24));

    // The rush item must get its own card class; a plain StoreItem would make the cast null.
    auto* const rush = dynamic_cast<FirstDayRush*>(ListedCard("first_day_rush"));
    ASSERT_NE(rush, nullptr);
    EXPECT_EQ(rush->storeNameText->text(), "First Day Rush");
    EXPECT_EQ(rush->priceText->text(), "$2.99");
    // Fatal, because the checks below index the rows up to 3. Row 0 holds what the purchase itself
    // pays, and rows 1 to 3 hold one milestone each.
    ASSERT_EQ(rush->contentAreas.size(), 4u);
    const std::vector<std::string> titles = {
        "Guaranteed Rewards",
        "MILESTONE 1 - <color=\"yellow\">Upgrade the first machine to level 2</color>",
        "MILESTONE 2 - <color=\"yellow\">Upgrade the second machine to level 3</color>",
        "MILESTONE 3 - <color=\"yellow\">Upgrade the third machine to level 3</color>",
    };
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(rush->contentAreas[i]->title->text(), titles[i]) << "row " << i;
    }
    // The purchase achievement's gems and player coins; the third milestone's robot before its gems.
    EXPECT_EQ(RowIcons(*rush->contentAreas[0]), (std::vector<const Engine::Sprite*>{Icon("23"), Icon("25")}));
    EXPECT_EQ(RowIcons(*rush->contentAreas[1]), (std::vector<const Engine::Sprite*>{Icon("23")}));
    EXPECT_EQ(RowIcons(*rush->contentAreas[3]), (std::vector<const Engine::Sprite*>{Icon("10"), Icon("23")}));
    EXPECT_FALSE(rush->contentAreas[3]->tick->activeSelf());
}

TEST_F(FirstDayWorld, TheCardsOwnCreditAdvancesThePurchaseAndThePassedMilestones) {
    OpenFirstDayShop();
    auto* const rush = dynamic_cast<FirstDayRush*>(ListedCard("first_day_rush"));
    ASSERT_NE(rush, nullptr);
    EXPECT_EQ(rush->AchievementCategory(), "FirstDayRush");
    // The spelling is that of the achievement's id, which the lookups below use as their key.
    // Changing it here alone would break them.
    EXPECT_EQ(rush->PurchaseAchievementId(), "first_day_rush_purhcase");
    const auto achievements =
        MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::AchievementsSystem>();
    // Starting from 0 shows that the 1 awaited below comes from the unlock.
    ASSERT_EQ(achievements->Achievements().At("first_day_rush_purhcase").Count, 0);
    rush->PurchaseAchievementUnlock();
    // The credit arrives some frames after the call, so it is polled for. The milestone is checked
    // only after that.
    ASSERT_TRUE(StepUntil(
        [&achievements] { return achievements->Achievements().At("first_day_rush_purhcase").Count == 1; }));
    // A new game's first machine stands at level 1, below the first milestone's 2.
    EXPECT_EQ(achievements->Achievements().At("first_day_rush").SubAchievements.At("first_day_rush_1").Count,
              0);
}

TEST_F(FirstDayWorld, ACardsCountdownEndsItsHoursAfterTheAccountsCreation) {
    // Opening late tells the two possible starting points apart. The 12 h gems card must end 12 h
    // after the creation, with 9 h left; counted from the opening, it would end 15 h after the
    // creation.
    SetClock(TimeSpan::FromHours(3));  // opened three hours into the first day
    OpenFirstDayShop();
    struct Case {
        const char* item;
        double      hours;
    };
    // Two different lengths, so a card that simply took the shop's own 24 h would fail on the
    // gems.
    for (const Case c :
         {Case{"first_day_gems", 12}, Case{"first_day_bundle", 24}, Case{"first_day_rush", 24}}) {
        const StoreItem* const card = ListedCard(c.item);
        ASSERT_NE(card, nullptr) << c.item;
        EXPECT_TRUE(card->countdown->gameObject()->activeSelf()) << c.item;
        EXPECT_EQ(card->countdown->EndTime(), createdAt + TimeSpan::FromHours(c.hours)) << c.item;
        EXPECT_EQ(card->countdown->StartTime(), createdAt) << c.item;
    }
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "countdown value wrong"));
}

TEST_F(FirstDayWorld, AListingWithoutAVisibleBarShowsTheNoContentText) {
    // A record made by hand, so the result does not depend on the categories in the shipped
    // configuration.
    RCData<ShopCategoriesConfig> record;
    record.isEnabled = true;
    record.data.config.Add("FirstDay",
                           ShopCategoriesConfig::CategoryData{1, false, "Vertical", 1, 900, 1100});
    record.data.config.Add("Later", ShopCategoriesConfig::CategoryData{2, true, "Vertical", 1, 900, 400});
    // Nothing for either category: both bars keep their label alone and are hidden.
    firstDay->ListStoreItems({}, firstDay->BuildCategories(&record));
    // Chooses between the text and the button from what was just listed, so it has to follow
    // ListStoreItems each time.
    firstDay->ShowListingState();
    EXPECT_TRUE(firstDay->noContentText->activeSelf());
    EXPECT_FALSE(firstDay->shopButton->activeSelf());

    Engine::Transform* const content = firstDay->storeContent.Get();
    // Clears the bars of the first listing so that the second starts from empty content. Going
    // backwards keeps the remaining indices valid even if a destroyed child leaves its parent at
    // once.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        Engine::Destroy(content->GetChild(i)->gameObject());
    }
    Step(1);
    const std::vector<MetaKit::EconomyStoreItem>& kit =
        MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::EconomySystem>()->StoreItems();
    std::vector<MetaKit::EconomyStoreItem> gems;
    for (const MetaKit::EconomyStoreItem& item : kit) {
        if (item.Id == "first_day_gems") {
            gems.push_back(item);
        }
    }
    ASSERT_EQ(gems.size(), 1u);
    // The record is the same as before, so the single item is the only difference between the two
    // outcomes: one bar with something in it is enough to bring back the button and hide the text.
    firstDay->ListStoreItems(gems, firstDay->BuildCategories(&record));
    firstDay->ShowListingState();
    EXPECT_FALSE(firstDay->noContentText->activeSelf());
    EXPECT_TRUE(firstDay->shopButton->activeSelf());
}

TEST_F(FirstDayWorld, ARushWithoutItsAchievementsAndACardWithoutHoursAreLeftOut) {
    const std::vector<MetaKit::EconomyStoreItem>& kit =
        MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::EconomySystem>()->StoreItems();
    // Copies, so that spoiling two of them below leaves the kit's own items untouched for whatever
    // reads them later.
    std::vector<MetaKit::EconomyStoreItem> items;
    // The outer loop runs over the ids, so the copies come out in this order whatever order the
    // kit has. The indices used below rely on it.
    for (const char* id : {"first_day_rush", "first_day_bundle", "first_day_gems"}) {
        for (const MetaKit::EconomyStoreItem& item : kit) {
            if (item.Id == id) {
                items.push_back(item);
            }
        }
    }
    ASSERT_EQ(items.size(), 3u);
    // The rush now names an achievement that does not exist, and the bundle has a countdown that
    // is not a number. The gems stay as they were, to show that one bad card does not stop the
    // others.
    items[0].AdditionalProperties["achievementId"] = "no_such_rush";
    items[1].AdditionalProperties["countdown"] = "a day";
    // A parent outside the shop's listing, so its child count covers only the cards made here.
    Engine::GameObject* const                     parent = Engine::GameObject::Create("Cards");
    std::vector<const MetaKit::EconomyStoreItem*> listed;
    for (const MetaKit::EconomyStoreItem& item : items) {
        // These point into items, which must therefore not grow or go away while the list is in
        // use.
        listed.push_back(&item);
    }
    firstDay->CreateStoreItems(listed, parent->transform());
    // Counted without stepping a frame: a card left out must not leave even an empty object under
    // the parent.
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject()->GetComponent<StoreItem>()->Item().Id,
              "first_day_gems");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "The first-day rush card 'first_day_rush' is left out"));
    // The log must also name the missing achievement, so that the faulty entry can be found from
    // the message.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no_such_rush"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'first_day_bundle' has no whole number of hours"));
    Engine::Destroy(parent);
}

}  // namespace
}  // namespace ShopTests
