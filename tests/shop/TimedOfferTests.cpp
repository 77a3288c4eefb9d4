// The timed offers on the shipped map01: what an upgrade starts, what a restart brings back, when
// the starter pack is offered, and the first-day shop button's reveal.
#include "centre/ui/Countdown.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/IAPOffersConfig.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/EntityCreationData.h"
#include "ledger/core/PavroEntityData.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "shop/FirstDayShop.h"
#include "shop/FirstDayShopButton.h"
#include "shop/IAPOfferManager.h"
#include "shop/OfferButton.h"
#include "shop/OfferPopup.h"
#include "shop/ShopReport.h"
#include "shop/StarterPackButton.h"
#include "shop/StoreItem.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/TaskSupport.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using Engine::DateTime;
using Engine::PlayerPrefs;
using Engine::TimeSpan;
using QuorVella::IAPOffersConfig;
using QuorVella::Scripts::Core::UI::FirstDayShop;
using QuorVella::Scripts::Core::UI::FirstDayShopButton;
using QuorVella::Scripts::Core::UI::IAPOfferManager;
using QuorVella::Scripts::Core::UI::OfferButton;
using QuorVella::Scripts::Core::UI::OfferPopup;
using QuorVella::Scripts::Core::UI::ShopRunFigures;
using ActiveOffer = IAPOfferManager::ActiveIAPOffersData;
using Offers = Engine::Dictionary<std::string, IAPOffersConfig::OfferData>;

// The entry fires when `entity` reaches `level` by an "Upgrade". The default duration of one hour
// is what the first test later sees as 3600 seconds between an offer's start and end.
IAPOffersConfig::OfferData Offer(const std::string& item, const std::string& entity, int32_t level,
                                 const std::string& icon = "23", double hours = 1.0) {
    IAPOffersConfig::OfferData offer;
    offer.storeItemId = item;
    offer.offerDurationHours = hours;
    offer.buttonIconId = icon;
    offer.when.entityId = entity;
    offer.when.interactionType = "Upgrade";
    offer.when.level = level;
    return offer;
}

// Keeps the list's order and any repeats, so comparing the result with an expected vector also
// catches a wrong order or an item that was added twice.
std::vector<std::string> Items(const std::vector<ActiveOffer>& list) {
    std::vector<std::string> items;
    for (const ActiveOffer& offer : list) {
        items.push_back(offer.storeItemId);
    }
    return items;
}

// Runs the shop world with its scene's offer manager started, and keeps references to the manager,
// the offer popup and the first-day button. Tests may move the wall clock freely, since the time
// read at the end of SetUp is put back in TearDown.
class TimedOfferWorld : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        manager.Reset(Engine::FindObjectOfType<IAPOfferManager>(true));
        ASSERT_NE(manager.Get(), nullptr);
        // The tests read the manager's running offers at once, so no test body runs until its
        // start has finished.
        ASSERT_TRUE(StepUntil([this] { return manager->IsStarted(); }));
        popup.Reset(Engine::FindObjectOfType<OfferPopup>(true));
        // The `true` matters here: the button is inactive until its offer is made, and the search
        // has to find it all the same.
        button.Reset(Engine::FindObjectOfType<FirstDayShopButton>(true));
        bootMs = Engine::WallClock::UtcNowMs();
    }
    void TearDown() override {
        // The clock goes back first, so that the base class tears its world down at the time it
        // was set up, not at one a test jumped to.
        Engine::WallClock::SetUtcNowMs(bootMs);
        ShopWorld::TearDown();
    }
    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    // Waits for the ledger to finish the change, then runs one frame so that what follows from it
    // can happen before the caller looks.
    static void SetLevel(const std::string& entity, int32_t level) {
        TestSupport::Await(Ledger()->SetEntityLevelAsync(entity, level));
        Step(1);
    }
    // The live offer buttons of `owner`'s HUD area.
    static std::vector<OfferButton*> Buttons(const IAPOfferManager& owner) {
        std::vector<OfferButton*> buttons;
        for (OfferButton* each :
             owner.offerButtonArea->gameObject()->GetComponentsInChildren<OfferButton>(true)) {
            // The search above also returns inactive children, so buttons that are destroyed or
            // switched off are dropped here.
            if (each->IsAlive() && each->gameObject()->activeSelf()) {
                buttons.push_back(each);
            }
        }
        return buttons;
    }
    // Asks again for as long as an offer popup is on show, so one that was queued behind the first
    // is closed too. Two frames pass after each request before the queue is looked at again.
    void CloseOfferPopup() {
        while (OnShow() == OfferPopup::Id) {
            Queue()->TryHidePopup(popup.Get());
            Step(2);
        }
    }
    // Another manager over the scene's objects, started as the next scene (or run) starts one.
    IAPOfferManager* NextManager() {
        Engine::GameObject* const object = Engine::GameObject::Create("NextOfferManager");
        auto* const               next = object->AddComponent<IAPOfferManager>();
        // The new manager shares the scene manager's HUD objects, so Buttons() looks in the same
        // area for both. They are wired before the wait below, whose frames let the component
        // start.
        next->starterPackOffer = manager->starterPackOffer;
        next->offerButton = manager->offerButton;
        next->offerButtonArea = manager->offerButtonArea;
        next->noAdsButton = manager->noAdsButton;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(StepUntil([next] { return next->IsStarted(); }));
        return next;
    }
    // Grants the item on the server's side first and then refreshes the game's inventory, which is
    // the one HasItem asks. Nothing takes the item back, so it stays owned for the rest of the
    // test.
    void Own(const std::string& itemId) {
        const auto  backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
        auto* const inventory =
            General::GameManager::Instance()->GetSystem<Quorvella::Systems::Inventory::InventoryManager>();
        Map().Services().Kit()->Inventory().Grant(backend->UserId(), {{itemId, 1}}, false);
        TestSupport::Await(inventory->RefreshInventoryAsync());
        ASSERT_TRUE(inventory->HasItem(itemId)) << itemId;
    }

    Engine::Ref<IAPOfferManager>    manager;
    Engine::Ref<OfferPopup>         popup;
    Engine::Ref<FirstDayShopButton> button;
    int64_t                         bootMs = 0;
};

TEST_F(TimedOfferWorld, AnUpgradeStartsTheOffersOfItsEntityAndLevelOnly) {
    ASSERT_EQ(manager->ActiveOffers()->size(), 0u) << "a new player runs no offer";
    // Each case on an entity and store items of its own, so that the cases do not meet.
    struct Case {
        const char*              what;
        Offers                   offers;
        std::string              entity;
        int32_t                  from, to;
        std::vector<std::string> started;    // the store items that run afterwards, added by this case
        std::string              shownItem;  // the item on the popup afterwards, "" for none
    };
    // Only "at3" matches an upgrade of pc_map01_02 to level 3: "at2" has the right entity but the
    // wrong level, "other" the right level but the wrong entity.
    Offers levels;
    levels.Add("at3", Offer("gem_1", "pc_map01_02", 3));
    levels.Add("at2", Offer("gem_2", "pc_map01_02", 2));
    levels.Add("other", Offer("gem_3", "pc_map01_03", 3));
    // The two entries differ in icon and duration, so the check after the loop can tell which one
    // was kept: "23" with 3600 seconds is the first, "30" with 18000 would be the second.
    Offers sameItem;
    sameItem.Add("first", Offer("first_day_gems", "pc_map01_04", 3, "23"));
    sameItem.Add("second", Offer("first_day_gems", "pc_map01_04", 3, "30", 5.0));
    Offers twoItems;
    twoItems.Add("one", Offer("player_coin_pack", "pc_map01_05", 1));
    twoItems.Add("two", Offer("noads_24_hours", "pc_map01_05", 1, "9", 2.0));
    const std::vector<Case> cases = {
        {"2 -> 3 starts the device's level-3 offers only", levels, "pc_map01_02", 2, 3, {"gem_1"}, "gem_1"},
        {"two offers of one store item: the first only",
         sameItem,
         "pc_map01_04",
         2,
         3,
         {"first_day_gems"},
         "first_day_gems"},
        {"two different offers: both, the popup on the last",
         twoItems,
         "pc_map01_05",
         0,
         1,
         {"player_coin_pack", "noads_24_hours"},
         "noads_24_hours"},
    };
    // Offers from earlier rows go on running, so the expected list grows: gem_1, then
    // first_day_gems, then player_coin_pack and noads_24_hours.
    std::vector<std::string> running;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // The entity is brought to its `from` level with no offers configured. With the first
        // row's offers in place, reaching level 2 would already start gem_2 and spoil the list.
        manager->offers = Offers();
        SetLevel(row.entity, row.from);
        manager->offers = row.offers;
        // Counted per row because the earlier rows' buttons remain: the rows go from 0 to 1, from
        // 1 to 2 and from 2 to 4.
        const size_t buttonsBefore = Buttons(*manager).size();
        SetLevel(row.entity, row.to);
        running.insert(running.end(), row.started.begin(), row.started.end());
        EXPECT_EQ(Items(*manager->ActiveOffers()), running);
        EXPECT_EQ(Buttons(*manager).size(), buttonsBefore + row.started.size());
        // The list is saved whole, as it stands.
        EXPECT_EQ(
            IAPOfferManager::ParseActiveOffers(Player().GetString(IAPOfferManager::ActiveOffersKey, "")),
            *manager->ActiveOffers());
        Step(2);
        EXPECT_EQ(OnShow(), OfferPopup::Id);
        EXPECT_EQ(popup->storeItem->Item().Id, row.shownItem);
        CloseOfferPopup();
    }
    // The first of the two same-item offers set the kept entry: its icon and its hour.
    const ActiveOffer& kept = (*manager->ActiveOffers())[1];
    // Index 1 is first_day_gems, the only entry the second row added.
    EXPECT_EQ(kept.buttonIconId, "23");
    EXPECT_EQ(kept.endTimeSec - kept.startTimeSec, 3600);

    // A level the ledger reaches without an upgrade (a created entity) starts nothing.
    Offers created;
    // Entity and level both match the new entity, and gem_2 is not running yet, so neither a
    // mismatch nor the one-per-item rule can explain why nothing starts.
    created.Add("created", Offer("gem_2", "offer_test_device", 3));
    manager->offers = created;
    TestSupport::Await(Ledger()->CreateEntitiesAsync({{"offer_test_device", "map01_arcade_machine", 3, {}}}));
    Step(2);
    EXPECT_EQ(Items(*manager->ActiveOffers()), running);
    EXPECT_EQ(OnShow(), "");
}

TEST_F(TimedOfferWorld, ARestartBringsBackTheRunningOffersAndDropsTheOthers) {
    // Read once, so every row's start and end, and the checks below, count from the same second.
    const int64_t now = DateTime::UtcNow().ToUnixSeconds();
    struct Case {
        const char* what;
        int64_t     start, end;  // seconds from now
        bool        kept;
    };
    // Only a start in the past with an end still ahead is kept. An end equal to the present second
    // already counts as over, and a start still ahead drops the offer even though its end is ahead
    // too.
    const std::vector<Case> cases = {
        {"running, two hours left", -3600, 7200, true},
        {"ended a second ago", -7200, -1, false},
        {"ends now", -7200, 0, false},
        {"the clock went back before its start", 3600, 7200, false},
    };
    std::vector<ActiveOffer> saved;
    for (const Case& row : cases) {
        // The items are numbered in row order, gem_1 to gem_4, so the single offer that should
        // survive is gem_1.
        saved.emplace_back(std::string("gem_") + std::to_string(saved.size() + 1), now + row.start,
                           now + row.end, "23");
    }
    const std::string text = IAPOfferManager::WriteActiveOffers(saved);
    // Has to be saved before the next manager is made, as that manager takes up the saved offers
    // while it starts.
    Player().SetData(IAPOfferManager::ActiveOffersKey, text);

    IAPOfferManager* const next = NextManager();
    ASSERT_EQ(next->ActiveOffers()->size(), 1u);
    EXPECT_EQ(next->ActiveOffers()->front(), saved.front());
    const std::vector<OfferButton*> buttons = Buttons(*next);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front()->StoreItemId(), "gem_1");
    // The countdown runs to the saved end; a restart does not give the offer a fresh duration.
    EXPECT_EQ(buttons.front()->countdown->EndTime().ToUnixSeconds(), now + 7200);
    EXPECT_TRUE(buttons.front()->countdown->TimerStarted());
    EXPECT_EQ(buttons.front()->mainIcon->sprite(), Store::ShopIcon("23"));
    // The saved text waits for the next offer to be rewritten.
    EXPECT_EQ(Player().GetString(IAPOfferManager::ActiveOffersKey, ""), text);

    // The button's click arms the popup for its offer; its end takes it off.
    buttons.front()->OnButtonClick();
    Step(2);
    EXPECT_EQ(OnShow(), OfferPopup::Id);
    EXPECT_EQ(popup->storeItem->Item().Id, "gem_1");
    CloseOfferPopup();
    // One second past the end of the offer, which had 7200 seconds left. The frames after it let
    // the countdown notice and the button go.
    Engine::WallClock::SetUtcNowMs((now + 7201) * 1000);
    Step(3);
    EXPECT_TRUE(Buttons(*next).empty());
}

TEST_F(TimedOfferWorld, AnUnreadableSavedListRunsNoOffer) {
    // Three ways to fail: text that is no JSON, an object where a list is expected, and a list
    // whose store item is a number instead of a string. Each must give an empty list and a log
    // line, not an error that stops the start.
    for (const char* text : {"not json", "{\"storeItemId\": \"gem_1\"}", "[{\"storeItemId\": 3}]"}) {
        SCOPED_TRACE(text);
        Player().SetData(IAPOfferManager::ActiveOffersKey, std::string(text));
        const IAPOfferManager* const next = NextManager();
        EXPECT_TRUE(next->ActiveOffers()->empty());
        EXPECT_TRUE(Buttons(*next).empty());
        EXPECT_TRUE(log.Contains("The saved running offers do not read"));
    }
}

TEST_F(TimedOfferWorld, TheStarterPackFollowsTheDaysEndOncePerRunAndNotWithinFourHours) {
    // The scene's manager offers at the first end of day of a player never offered it.
    ASSERT_TRUE(manager->IsFirstSession());
    EXPECT_FALSE(manager->noAdsButton->activeSelf()) << "no starter-pack button before the offer";
    // The event is raised by hand, which spares the test from playing a whole day. It carries no
    // payload.
    QuorVella::EventManager::Instance()->TriggerEvent(IAPOfferManager::EndOfDayPopupCloseEvent, std::any());
    Step(2);
    EXPECT_EQ(OnShow(), "PopupOffers");
    EXPECT_TRUE(ShopRunFigures::Current().starterPackOffered);
    EXPECT_EQ(PlayerPrefs::GetInt(IAPOfferManager::StarterPackOfferedKey, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(IAPOfferManager::IsShowKey, 0), 1);
    EXPECT_TRUE(manager->noAdsButton->activeSelf());
    Queue()->TryHidePopup(Queue()->ActiveUI());
    Step(2);
    // Its own life: once.
    manager->MakeOffer();
    Step(2);
    EXPECT_EQ(OnShow(), "");

    // Uses the manager's own time format so the text can be read back, and local time.
    // lastOffer(26) is the moment 26 hours before the table below is built.
    const auto lastOffer = [](double hoursAgo) {
        return DateTime::Now().AddHours(-hoursAgo).ToString(IAPOfferManager::SessionTimeFormat);
    };
    struct Case {
        const char* what;
        std::string lastSessionTime;  // "" leaves it unset
        int32_t     isShow;
        bool        newRun;  // the manager is the first of a new run
        bool        offered;
    };
    // The first row's 30 hours would be long enough, so only the unchanged run can refuse it. The
    // last row has the same saved `isShow` of 1 but a new run and is offered, so a flag left over
    // from a killed run must not block the pack.
    const std::vector<Case> cases = {
        {"a map change in the same run", lastOffer(30), 1, false, false},
        {"26 h since the last offer, a new run", lastOffer(26), 0, true, true},
        {"3 h since the last offer, a new run", lastOffer(3), 0, true, false},
        {"an unreadable time counts as never offered", "yesterday-ish", 0, true, true},
        {"never offered", "", 0, true, true},
        {"the run after one killed without its quit", lastOffer(26), 1, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        if (row.lastSessionTime.empty()) {
            PlayerPrefs::DeleteKey(IAPOfferManager::LastSessionTimeKey);
        } else {
            PlayerPrefs::SetString(IAPOfferManager::LastSessionTimeKey, row.lastSessionTime);
        }
        PlayerPrefs::SetInt(IAPOfferManager::IsShowKey, row.isShow);
        // The run's figures still hold the offer made above, or by an earlier row, until they are
        // reset.
        if (row.newRun) {
            ShopRunFigures::Reset();
        }
        // Each row needs a manager of its own, since one that has made its offer does not make it
        // again.
        IAPOfferManager* const next = NextManager();
        next->MakeOffer();
        Step(2);
        EXPECT_EQ(next->IsStarterPackOffered(), row.offered);
        EXPECT_EQ(OnShow(), row.offered ? "PopupOffers" : "");
        if (row.offered) {
            Queue()->TryHidePopup(Queue()->ActiveUI());
            Step(2);
        }
        // The row's manager goes before the next is made, so that a single extra manager exists at
        // a time.
        Engine::Destroy(next->gameObject());
        Step(1);
    }

    // An owner of "no_ads" is never offered it, and the HUD button goes at its next start.
    Own("no_ads");
    // Apart from the owned item these are the conditions of the "never offered" row, which does
    // get the pack, so the refusal below comes from owning it.
    ShopRunFigures::Reset();
    PlayerPrefs::DeleteKey(IAPOfferManager::LastSessionTimeKey);
    IAPOfferManager* const owner = NextManager();
    owner->MakeOffer();
    Step(2);
    EXPECT_FALSE(owner->IsStarterPackOffered());
    EXPECT_EQ(OnShow(), "");
    // Calls the check directly in place of a restart of the button.
    manager->noAdsButton->GetComponent<QuorVella::Scripts::Core::UI::StarterPackButton>()->CheckNoAdsButton();
    EXPECT_FALSE(manager->noAdsButton->activeSelf());
}

TEST_F(TimedOfferWorld, PcMap0103AtLevel1RevealsTheFirstDayButtonOnTheFirstDayOnly) {
    // The rows set the clock relative to this moment, so the test does not depend on when the
    // account was made.
    const std::optional<DateTime> created = FirstDayShop::AccountCreateTime();
    ASSERT_TRUE(created.has_value());
    ASSERT_FALSE(button->gameObject()->activeSelf()) << "hidden before the offer";
    struct Case {
        const char* what;
        TimeSpan    sinceCreation;
        bool        ownsNoAds;
        bool        shown;
    };
    // Owning no_ads lasts: that case comes last.
    const std::vector<Case> cases = {
        {"25 h after the account was made", TimeSpan::FromHours(25), false, false},
        {"23 h 59 min after", TimeSpan::FromMinutes(23 * 60 + 59), false, true},
        {"inside the window, with no_ads", TimeSpan::FromHours(2), true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Every row starts as if never offered. Without this the second row's reveal would leave
        // the saved flag at 1, and the third row, which expects 0, would fail.
        button->gameObject()->SetActive(false);
        button->SetAlertActivity(false);
        PlayerPrefs::SetInt(FirstDayShopButton::FirstDayOfferedKey, 0);
        Engine::WallClock::SetUtcNowMs((*created + row.sinceCreation).ToUnixMilliseconds());
        if (row.ownsNoAds) {
            Own("no_ads");
        }
        TembuPavro::Core::PavroEntityData record;
        record.EntityId = FirstDayShopButton::OfferEntityId;
        record.Level = 1;
        // The check is called with a record made by hand, so no real upgrade is needed and only
        // the clock and the inventory vary.
        manager->CheckFirstDayOffer(record);
        Step(1);
        EXPECT_EQ(button->gameObject()->activeSelf(), row.shown);
        EXPECT_EQ(PlayerPrefs::GetInt(FirstDayShopButton::FirstDayOfferedKey, 0), row.shown ? 1 : 0);
        if (row.shown) {
            EXPECT_TRUE(button->alertIcon->activeSelf());
            EXPECT_TRUE(button->alertGlow->activeSelf());
            EXPECT_TRUE(button->shopButtonTimer->TimerStarted());
            // Another level of the device is no offer.
            button->gameObject()->SetActive(false);
            record.Level = 2;
            manager->CheckFirstDayOffer(record);
            EXPECT_FALSE(button->gameObject()->activeSelf());
        }
    }
}

}  // namespace
}  // namespace ShopTests
