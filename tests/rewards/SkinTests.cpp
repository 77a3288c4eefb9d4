// The skins on the shipped map01, booted as a new device boots it: the skin system's start, the
// panel's cells and main button by opening type, the alerts, the unlock quests, and the mends (the
// inventory alone owns a skin, a skin is granted once, a won skin is not lost, a store cell without
// its store item, the release, a refresh that never relocks, the gacha machine's skins).
#include "centre/player/ISkinProvider.h"
#include "centre/player/PlayerController.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "progression/gacha/GatchaRewardPopup.h"
#include "rewards/PlayerSkinProperties.h"
#include "rewards/skins/PendingSkinGrants.h"
#include "rewards/skins/SkinBox.h"
#include "rewards/skins/SkinQuests.h"
#include "rewards/skins/SkinSystemManager.h"
#include "rewards/skins/SkinUI.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::SaveValue;
using QuorVella::SkinData;
using QuorVella::SkinOpeningType;
using QuorVella::SkinQuestType;
using Quorvella::SkinSystem::SkinBox;
using Quorvella::SkinSystem::SkinUI;
using SkinSystem::PendingSkinGrants;
using SkinSystem::SkinSystemManager;
using Inventory = Quorvella::Systems::Inventory::InventoryManager;

// Both time helpers of the fixture convert seconds with this rate: StepSeconds(0.2) is 12 frames.
constexpr int kFramesPerSecond = 60;

// Keeps the events of the names it listens to, in order, with the skin ids or assets they carry.
class Recorder final : public QuorVella::IEventListener {
public:
    // Listening begins here, so events raised earlier, such as those of the boot, are not in the
    // list. The names are kept as bare pointers and must outlive the recorder; the tests pass
    // string literals.
    explicit Recorder(std::vector<const char*> events) : _events(std::move(events)) {
        for (const char* name : _events) {
            QuorVella::EventManager::Instance()->AddListener(name, this);
        }
    }
    ~Recorder() override {
        for (const char* name : _events) {
            // Asked for on each pass and checked, so a recorder that outlives the event manager
            // does not call through a null pointer.
            if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
                bus->RemoveListener(name, this);
            }
        }
    }
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        std::string what(eventType);
        // The pointer form of any_cast gives null on another type instead of throwing. A skin
        // asset yields "SetNewSkin:bunny", a std::string yields "OnSkinSelected:bunny", and any
        // other or empty payload leaves the bare event name.
        if (const auto* skin =
                std::any_cast<std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>>(&eventData)) {
            what += ":" + (*skin)->SkinId;
        } else if (const auto* id = std::any_cast<std::string>(&eventData)) {
            what += ":" + *id;
        }
        seen.push_back(what);
    }
    std::vector<std::string> seen;

private:
    std::vector<const char*> _events;
};

// The helpers look objects up in the running scene on each call and dereference most of them
// unchecked, so a test has to call Boot first. Ownership is read through the game's inventory and
// the chosen skin through the saved data, which keeps the checks independent of what a cell shows.
class SkinTest : public ::testing::Test {
protected:
    void TearDown() override { _world.reset(); }

    // Boots map01 on a new device; `beforeStart` runs once the map's scene has loaded, before its
    // first frame.
    void Boot(const std::function<void()>& beforeStart = [] {}) {
        // Assigning the new world alone would build it while the old one still exists, because
        // unique_ptr drops its old object after the new one is constructed.
        _world.reset();
        _world = std::make_unique<TestSupport::BootedMap01>("map01", beforeStart);
        // The panel may not exist in the first frames, hence the null check inside the condition.
        StepUntil([] { return Panel() != nullptr && Panel()->IsInitialized(); });
        ASSERT_NE(Panel(), nullptr);
        ASSERT_TRUE(Panel()->IsInitialized()) << "the panel initialises once the inventory is ready";
    }

    // Not cached: one test destroys the skins and creates them anew, and a stored pointer would
    // then dangle.
    static SkinUI*            Panel() { return Engine::FindObjectOfType<SkinUI>(true); }
    static SkinSystemManager* Manager() { return Engine::FindObjectOfType<SkinSystemManager>(true); }
    // Null when no cell carries the name. The tests use the result directly, so a misspelt skin id
    // crashes instead of failing an expectation.
    static SkinBox*           Cell(const std::string& skin) {
                  for (const Engine::Ref<SkinBox>& ref : Panel()->SkinBoxes()) {
                      if (ref.Get() != nullptr && ref.Get()->SkinName() == skin) {
                          return ref.Get();
            }
        }
                  return nullptr;
    }
    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    static Inventory&  Items() { return *General::GameManager::Instance()->GetSystem<Inventory>(); }
    // Reads the skin the player object was last dressed in, not the saved choice. The two are
    // checked separately, since one could change without the other.
    static std::string Worn() {
        const auto* const controller = General::GameManager::Instance()->PlayerController.Get();
        const auto&       skin = controller->SkinProvider()->LastSkinPropertie();
        return skin != nullptr ? skin->SkinId : std::string();
    }
    static void StepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A product that floating point leaves just below
        // a whole number would otherwise lose a frame; 0.05 seconds gives 3 frames, 0.3 gives 18.
        TestSupport::BootedMap01::Step(static_cast<int>(seconds * kFramesPerSecond + 0.5));
    }
    template <class Done>
    static void StepUntil(Done done, double limitSeconds = 10) {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // Running into the limit, 600 frames by default, is silent; the caller has to check the
        // outcome afterwards.
        for (int frame = 0; frame < limitSeconds * kFramesPerSecond && !done(); ++frame) {
            TestSupport::BootedMap01::Step(1);
        }
    }
    // The listeners have run by the time this returns, which is why tests check results without
    // stepping a frame. The payload must hold the exact type the listener casts to, so ids are
    // wrapped in std::string, not passed as literals.
    static void Raise(const char* eventType, const std::any& payload = {}) {
        QuorVella::EventManager::Instance()->TriggerEvent(eventType, payload);
    }
    // Changes the saved counter without raising an event, so a test can tell a quest decided at
    // its start from one decided by an event.
    static void SetCount(const char* key, int32_t value) { Player().SetData(key, SaveValue(value)); }
    static MetaKit::InventoryItem CodexItem(const std::string& id) {
        for (const MetaKit::InventoryItem& item : Items().GetAllCodexSkins()) {
            if (item.Id == id) {
                return item;
            }
        }
        // An ASSERT needs a function returning void, so this records a plain failure and hands
        // back an empty item.
        ADD_FAILURE() << id << " is no codex skin";
        return {};
    }
    // Binds the cell of `skin` to a record of the test's.
    static SkinBox* Rebind(const std::string& skin, SkinOpeningType type,
                           SkinQuestType quest = SkinQuestType::None, int64_t target = 0) {
        // Uses the cell already in the panel and binds it a second time, replacing the shipped
        // record. A quest given this way is decided in later frames, so tests step before they
        // look at it.
        SkinBox* const cell = Cell(skin);
        SkinData       data;
        data.SkinName = skin;
        data.OpenType = type;
        data.QuestType = quest;
        data.PropertyNum = target;
        cell->Bind(CodexItem(skin), Panel(), data);
        return cell;
    }
    // Grants on the server, as a purchase or a reward would, and refreshes the game's inventory.
    void GrantOnServer(const std::string& skin) const {
        const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
        // Goes straight to the server's service, past the client's transport. The game learns of
        // it through the refresh below, which is awaited so that Owns is right on return.
        _world->Services().Kit()->Inventory().Grant(backend->UserId(), {{skin, 1}}, false);
        TestSupport::Await(Items().RefreshInventoryAsync());
    }
    // Asks the game's copy of the inventory, not the server.
    static bool Owns(const std::string& skin) { return Items().HasItem(skin); }

    // The main button as the player sees it.
    struct Button {
        std::string look;  // the background's sprite name
        std::string caption;
        bool        interactable = false;
        bool        iconShown = false;
        bool        descriptionShown = false;
        std::string description;
        float       descriptionAlpha = 0;
    };
    static Button MainButton() {
        const SkinSystem::VirtualUISkinVariables& ui = Panel()->UIVariables;
        Button                                    button;
        const auto&                               sprite = ui.MainButtonBackground.Get()->sprite();
        // The look is found by comparing the background's sprite with the one each key is
        // configured with. The first match wins, so two keys sharing a sprite would both be
        // reported as the earlier one; without a match the look stays empty.
        for (const char* key : {"select", "quest", "gatchaRoad", "gamerroad", "store", "gem", "rv"}) {
            const SkinSystem::SkinButtonProperties* const look = Panel()->ButtonProperties(key);
            if (look != nullptr && look->ButtonImage == sprite && button.look.empty()) {
                button.look = key;
            }
        }
        button.caption = ui.MainButtonText.Get()->text();
        button.interactable = ui.MainButton.Get()->interactable();
        button.iconShown = ui.MainButtonIcon.Get()->gameObject()->activeSelf();
        button.descriptionShown = ui.QuestDescBg.Get()->activeSelf();
        button.description = ui.QuestDesc.Get()->text();
        button.descriptionAlpha = ui.QuestDesc.Get()->color().a;
        return button;
    }

    std::unique_ptr<TestSupport::BootedMap01> _world;
};

// ---- the skin system ----

TEST_F(SkinTest, TheFirstStartWritesAndWearsTheDefaultSkinAndShowsItsCellWorn) {
    // Starts as true so that the check below also fails if the callback never runs.
    bool inventoryReadyAtStart = true;
    // A fatal assertion inside Boot ends Boot alone. This wrapper ends the test too, before it
    // uses a panel that is missing.
    ASSERT_NO_FATAL_FAILURE(
        Boot([&inventoryReadyAtStart] { inventoryReadyAtStart = Items().IsInitialized(); }));
    EXPECT_FALSE(inventoryReadyAtStart) << "the panel came through the inventory's completion";
    EXPECT_EQ(Player().GetString("SelectedSkin", ""), "default_character");
    EXPECT_EQ(Worn(), "default_character") << "\"SetNewSkin\" carried the default skin's asset";
    EXPECT_TRUE(Manager()->IsInitalized());
    EXPECT_TRUE(Owns("default_character")) << "granted once the inventory is ready";

    SkinBox* const worn = Cell("default_character");
    EXPECT_EQ(Panel()->ActiveSkinBox(), worn);
    EXPECT_EQ(Panel()->PreviewSkinBox(), worn);
    EXPECT_TRUE(worn->ticIcon.Get()->activeSelf());
    EXPECT_TRUE(worn->corners.Get()->activeSelf());
    EXPECT_EQ(worn->backgroundImage.Get()->sprite(), Panel()->GreenBackgroundSprite());
    // The worn skin has nothing left to choose, so the button gives way to the "selected" mark.
    EXPECT_FALSE(Panel()->UIVariables.MainButton.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Panel()->UIVariables.SelectedText.Get()->activeSelf());
    EXPECT_EQ(Panel()->UIVariables.SkinName.Get()->text(), "Default Character");
    EXPECT_FALSE(worn->HasAlert()) << "a default skin never alerts";
    EXPECT_EQ(Cell("skin_cyber_ninja")->Rarity(), SkinSystem::SkinRarity::Epic) << "the codex names rarities";
}

TEST_F(SkinTest, SkinsSwitchedOffRaiseNothingAndASecondInitializeDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Created after the boot, so the shipped manager's own "SetNewSkin" from the start is not
    // counted.
    Recorder    events({"SetNewSkin"});
    auto* const manager = Engine::GameObject::Create("OtherSkins")->AddComponent<SkinSystemManager>();
    // Left at its defaults, which this test relies on to mean switched off. The manager still
    // reports itself initialised, and that is what makes the later call a second one.
    QuorVella::RCData<QuorVella::SkinsConfig> off;
    manager->Initialize(off);
    EXPECT_TRUE(manager->IsInitalized());
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(manager->GetSkinPropertie("default_character"), nullptr) << "no asset is indexed";

    // Gives the manager real assets before the second call. With an empty list the lookup below
    // would return null even if that call had indexed everything.
    manager->playerSkinProperties = Manager()->playerSkinProperties;
    QuorVella::RCData<QuorVella::SkinsConfig> on;
    on.isEnabled = true;
    manager->Initialize(on);
    EXPECT_TRUE(events.seen.empty()) << "a second Initialize does nothing";
    EXPECT_EQ(manager->GetSkinPropertie("default_character"), nullptr);
}

TEST_F(SkinTest, OnSkinSelectedDressesThePlayerInThatSkinsAsset) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Recorder events({"SetNewSkin"});
    Raise("OnSkinSelected", std::string("skin_cyber_ninja"));
    EXPECT_EQ(events.seen, std::vector<std::string>{"SetNewSkin:skin_cyber_ninja"});
    EXPECT_EQ(Worn(), "skin_cyber_ninja");
    // An id without an asset is logged and the look kept.
    Raise("OnSkinSelected", std::string("no_such_skin"));
    // Still the one event from the first, valid id.
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(Worn(), "skin_cyber_ninja");
}

TEST_F(SkinTest, SelectingAnOwnedSkinSavesItDressesThePlayerAndMovesTheWornFrame) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    GrantOnServer("bunny");
    // The grant refreshed the inventory; the cells take the new ownership over in this separate
    // refresh.
    TestSupport::Await(Panel()->RefreshAsync());
    SkinBox* const bunny = Cell("bunny");
    ASSERT_TRUE(bunny->HasSkin());
    // The tap previews the skin and binds the main button to this cell. Nothing is saved or worn
    // until that button is pressed.
    bunny->OnBoxClick();
    EXPECT_EQ(MainButton().look, "select");
    EXPECT_EQ(MainButton().caption, "SELECT");
    Recorder events({"OnSkinSelected", "SetNewSkin"});
    Panel()->UIVariables.MainButton.Get()->onClick().Invoke();  // bound to the previewed cell
    EXPECT_EQ(events.seen, (std::vector<std::string>{"OnSkinSelected:bunny", "SetNewSkin:bunny"}));
    EXPECT_EQ(Player().GetString("SelectedSkin", ""), "bunny");
    EXPECT_EQ(Worn(), "bunny");
    EXPECT_EQ(Panel()->ActiveSkinBox(), bunny);
    EXPECT_FALSE(Cell("default_character")->ticIcon.Get()->activeSelf());
    EXPECT_TRUE(Panel()->UIVariables.SelectedText.Get()->activeSelf());
}

// ---- the main button by opening type ----

TEST_F(SkinTest, TheMainButtonOfALockedSkinTellsHowItIsObtained) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // One row binds a cell to an opening type and lists what the main button must then show. The
    // target goes into the record and comes back inside the description, as the 10 in "open 10
    // machines".
    struct Case {
        std::string     label;
        std::string     skin;
        SkinOpeningType type;
        SkinQuestType   quest;
        int64_t         target;
        std::string     look;
        std::string     caption;
        bool            interactable;
        bool            icon;
        bool            description;
        std::string     text;
        float           alpha;
    };
    // The skins in these rows are not owned on a new device, so their cells are locked. Quest and
    // reward rows explain themselves through a description and a disabled button, while store and
    // video rows stay pressable and show none. The zone row has a target of 4 yet shows "Coming
    // Soon", dimmed.
    const std::vector<Case> cases = {
        {"device quest", "skin_retro_gamer", SkinOpeningType::Quest, SkinQuestType::DeviceUnlock, 10, "quest",
         "SELECT", false, false, true, "You have to open\n<color=yellow>10</color> machines.", 1.0f},
        {"zone quest", "skin_retro_gamer", SkinOpeningType::Quest, SkinQuestType::ZoneUnlock, 4, "quest",
         "SELECT", false, false, true, "Coming Soon", 0.65f},
        {"vending quest", "mexican_cactus", SkinOpeningType::Quest, SkinQuestType::VendingUnlock, 3, "quest",
         "SELECT", false, false, true, "You have to open\n<color=yellow>3</color> vending machines.", 1.0f},
        {"gatcha", "bunny", SkinOpeningType::Gatcha, SkinQuestType::None, 0, "gatchaRoad", "SELECT", false,
         false, true, "Gatcha Road Skin", 1.0f},
        {"gamer road", "skin_cyber_ninja", SkinOpeningType::GamerRoad, SkinQuestType::None, 0, "gamerroad",
         "SELECT", false, false, true, "Gamer Road Skin", 1.0f},
        {"daily reward", "skin_golden_ticket", SkinOpeningType::DailyReward, SkinQuestType::None, 0,
         "gamerroad", "SELECT", false, false, true, "Daily Reward Skin", 1.0f},
        {"store with its gem item", "skin_space_cadet", SkinOpeningType::Store, SkinQuestType::None, 0, "gem",
         "200", true, true, false, "", 1.0f},
        {"store without an item", "cookieman", SkinOpeningType::Store, SkinQuestType::None, 0, "store", "",
         true, false, false, "", 1.0f},
        {"rewarded video", "cattronaut", SkinOpeningType::RV, SkinQuestType::None, 0, "rv", "0/0", true, true,
         false, "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SkinBox* const cell = Rebind(c.skin, c.type, c.quest, c.target);
        // Three frames for the cell to take up its new record before it is tapped.
        StepSeconds(0.05);
        Cell("default_character")->OnBoxClick();  // another cell first, so the tap previews this one
        cell->OnBoxClick();
        StepSeconds(0.3);  // the caption's fade
        const Button button = MainButton();
        EXPECT_EQ(button.look, c.look);
        EXPECT_EQ(button.caption, c.caption);
        EXPECT_EQ(button.interactable, c.interactable);
        EXPECT_EQ(button.iconShown, c.icon);
        EXPECT_EQ(button.descriptionShown, c.description);
        if (c.description) {
            EXPECT_EQ(button.description, c.text);
        }
        // Checked for rows without a description too. The zone row dims the text to 0.65, and the
        // row after it expects 1 again, so a dimming that stuck would be caught here.
        EXPECT_FLOAT_EQ(button.descriptionAlpha, c.alpha);
        EXPECT_TRUE(Panel()->UIVariables.LockIcon.Get()->activeSelf());
        if (!c.interactable) {
            EXPECT_NEAR(Panel()->UIVariables.MainButtonText.Get()->color().a, 0.5f, 0.01f)
                << "the faded caption";
        }
        // The button informs: a tap selects nothing.
        cell->OnMainButtonClick();
        // Holds for the pressable store and video rows as well: pressing their button must not put
        // on a skin the player does not own.
        EXPECT_EQ(Player().GetString("SelectedSkin", ""), "default_character");
    }

    // A skin with no way shown leaves the button's look as it was, interactable, without a description.
    SkinBox* const none = Rebind("arcade_boy", SkinOpeningType::None);
    none->OnBoxClick();
    // Left over from the last row of the table, the rewarded video. Adding a row after it or
    // reordering the table changes the look expected here.
    EXPECT_EQ(MainButton().look, "rv");
    EXPECT_TRUE(MainButton().interactable);
    EXPECT_FALSE(MainButton().descriptionShown);
}

// ---- alerts ----

TEST_F(SkinTest, ANewlyOwnedSkinAlertsUntilThePanelHidesAndThenNeverAgain) {
    ASSERT_NO_FATAL_FAILURE(Boot([] {
        // Owned on the server before this start, never seen on the device.
    }));
    GrantOnServer("bunny");
    // Bound after the grant, so the cell finds the skin owned while its marker is still missing.
    SkinBox* const bunny = Rebind("bunny", SkinOpeningType::Gatcha);
    EXPECT_TRUE(bunny->HasAlert()) << "owned, not default, no marker";
    EXPECT_TRUE(bunny->alert.Get()->activeSelf());
    EXPECT_TRUE(Panel()->HasAlert());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("AlertShowed/bunny"));

    // Opening and closing the panel counts as having seen the alert, and closing it is what
    // switches the alert off.
    Panel()->Show();
    Panel()->Hide();
    EXPECT_FALSE(bunny->HasAlert());
    EXPECT_FALSE(Panel()->HasAlert());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AlertShowed/bunny"), 1) << "the marker is written as it goes off";

    Rebind("bunny", SkinOpeningType::Gatcha);
    EXPECT_FALSE(Cell("bunny")->HasAlert()) << "a dismissed alert does not return";
    // A tap dismisses one too.
    GrantOnServer("cattronaut");
    SkinBox* const cat = Rebind("cattronaut", SkinOpeningType::Gatcha);
    // Fatal, because the checks after the tap would prove nothing if no alert had been there to
    // dismiss.
    ASSERT_TRUE(cat->HasAlert());
    cat->OnBoxClick();
    EXPECT_FALSE(cat->HasAlert());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AlertShowed/cattronaut"), 1);
}

// ---- quests ----

TEST_F(SkinTest, QuestsCompleteFromTheirCountersAtStartOrOnTheirEvents) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // A target reached before the cell starts: complete at once, without any event.
    SetCount("OpenedMachineCount", 10);
    SkinBox* const reached =
        Rebind("skin_retro_gamer", SkinOpeningType::Quest, SkinQuestType::DeviceUnlock, 10);
    // No event is raised here: the counter stands at 10 against a target of 10, and that alone has
    // to bring the grant.
    StepUntil([] { return Owns("skin_retro_gamer"); });
    // Six more frames, so the cell can finish what follows the grant before its alert is checked.
    StepSeconds(0.1);
    EXPECT_TRUE(Owns("skin_retro_gamer"));
    // Quest() is cast to the counter quest to reach IsListening. The cast gives null for another
    // kind of quest, so this works just for cells bound to a counter.
    EXPECT_FALSE(dynamic_cast<SkinCounterQuest*>(reached->Quest())->IsListening());
    EXPECT_TRUE(reached->HasAlert()) << "every grant alerts";

    // A target of 0 is reached at once.
    Rebind("bunny", SkinOpeningType::Quest, SkinQuestType::VendingUnlock, 0);
    StepUntil([] { return Owns("bunny"); });
    EXPECT_TRUE(Owns("bunny"));

    // The map quest's target is one more than the record's, and it hears no event.
    SetCount("ReachedMaxMap", 2);
    SkinBox* const maps = Rebind("cattronaut", SkinOpeningType::Quest, SkinQuestType::MapComplete, 2);
    StepSeconds(0.2);
    EXPECT_EQ(maps->GetQuestDesc(), "You have to open <color=yellow>3</color> maps.");
    // The record says 2, so the target is 3. With a count of 2 the quest is one map short and the
    // skin stays locked.
    EXPECT_EQ(maps->GetTargetProgress(), 3);
    EXPECT_EQ(maps->GetCurrentProgress(), 2);
    EXPECT_FALSE(Owns("cattronaut"));
    SetCount("ReachedMaxMap", 3);
    // Since no event reaches this quest, the new count is noticed when the cell is bound and
    // started again: 3 of 3.
    Rebind("cattronaut", SkinOpeningType::Quest, SkinQuestType::MapComplete, 2);
    StepUntil([] { return Owns("cattronaut"); });
    EXPECT_TRUE(Owns("cattronaut")) << "decided when its cell starts";

    // Two quests on one event: each checks its own target; an event below a target keeps it listening.
    SetCount("OpenedVendingCount", 1);
    // Both cells listen to the same event with targets 2 and 3, so the counts 1 and 2 below
    // separate them.
    SkinBox* const near = Rebind("arcade_boy", SkinOpeningType::Quest, SkinQuestType::VendingUnlock, 2);
    SkinBox* const far = Rebind("cookieman", SkinOpeningType::Quest, SkinQuestType::VendingUnlock, 3);
    StepSeconds(0.2);
    Raise("OpenNewVendingMachine");
    StepSeconds(0.2);
    EXPECT_FALSE(Owns("arcade_boy"));
    EXPECT_TRUE(dynamic_cast<SkinCounterQuest*>(near->Quest())->IsListening());
    // The event carries no number. The quest reads the saved counter when it hears the event, so
    // the counter has to be written before the event is raised.
    SetCount("OpenedVendingCount", 2);
    Raise("OpenNewVendingMachine");
    StepUntil([] { return Owns("arcade_boy"); });
    EXPECT_TRUE(Owns("arcade_boy"));
    EXPECT_FALSE(Owns("cookieman"));
    EXPECT_FALSE(dynamic_cast<SkinCounterQuest*>(near->Quest())->IsListening());
    // The count of 2 is still short of its target of 3, and the other quest's completion must not
    // have unhooked this one.
    EXPECT_TRUE(dynamic_cast<SkinCounterQuest*>(far->Quest())->IsListening());

    // A zone quest shows "Coming Soon" but completes all the same.
    SetCount("OpenedZoneCount", 0);
    Rebind("icecream_boy", SkinOpeningType::Quest, SkinQuestType::ZoneUnlock, 1);
    StepSeconds(0.2);
    // Same order as above: first the counter, then the event that makes the quest look at it.
    SetCount("OpenedZoneCount", 1);
    Raise("OpenNewZone");
    StepUntil([] { return Owns("icecream_boy"); });
    StepSeconds(0.5);  // the grant's flow ends before the world goes
    EXPECT_TRUE(Owns("icecream_boy"));
}

TEST_F(SkinTest, AMachineUpgradeCompletesTheUpgradeQuestAsItHappens) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The target is set relative to the count found after the boot, so the test does not depend on
    // that count being 0. A counter that was never written reads as 0.
    const int64_t before = Player().FindWholeNumber("UpgradedMachineCount").value_or(0);
    Rebind("skin_space_cadet", SkinOpeningType::Quest, SkinQuestType::DeviceUpgrade, before + 1);
    StepSeconds(0.2);
    // Proves the skin was not granted by the count at the start, which leaves the upgrade as the
    // cause.
    ASSERT_FALSE(Owns("skin_space_cadet"));
    const auto ledger = MetaKit::MetaKitCoordinator::Instance()->GetSystem<TembuPavro::Core::PavroSystem>();
    // Goes through the real ledger and raises no event by hand. The game itself has to count the
    // upgrade and announce it, in that order, or the quest would read the old count and keep
    // waiting.
    TestSupport::Await(ledger->SetEntityLevelAsync("pc_map01_01", 2));
    StepUntil([] { return Owns("skin_space_cadet"); });
    StepSeconds(3);  // the grant's and the upgrade's flows end before the world goes
    EXPECT_EQ(Player().FindWholeNumber("UpgradedMachineCount").value_or(0), before + 1);
    EXPECT_TRUE(Owns("skin_space_cadet")) << "\"UpgradeMachine\" follows the counted upgrade";
}

// ---- the mends ----

TEST_F(SkinTest, ADevicePreferenceNamedLikeASkinGrantsNothing) {
    // Set before the first frame, so a cell that consulted the preference at its start would find
    // it.
    ASSERT_NO_FATAL_FAILURE(Boot([] { Engine::PlayerPrefs::SetInt("skin_cyber_ninja", 1); }));
    SkinBox* const ninja = Cell("skin_cyber_ninja");
    EXPECT_FALSE(ninja->HasSkin());
    EXPECT_FALSE(ninja->IsUnlocked());
    EXPECT_TRUE(ninja->lockImage.Get()->activeSelf());
    ninja->OnBoxClick();
    // The cell keeps its shipped record here, so the button shows that skin's usual way of being
    // won.
    EXPECT_EQ(MainButton().look, "gamerroad");
    ninja->OnMainButtonClick();
    EXPECT_EQ(Player().GetString("SelectedSkin", ""), "default_character");
}

TEST_F(SkinTest, ARewardClaimedTwiceGrantsItsSkinOnceAndOthersChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // A stalled transport holds requests back, and HeldCount tells how many are waiting. No frame
    // is stepped between the stall and each check, so the number is what the raised events sent.
    Backend::InProcessTransport& transport = *_world->Services().Transport();
    // Another skin's reward, or another kind naming this skin, changes nothing for the cell; the
    // skin no cell takes is kept for the next start.
    QuorVella::GamerRoadItemData other;
    other.rewardType = QuorVella::GamerRoadRewardType::PlayerSkin;
    other.rewardName = "bunny";
    QuorVella::GamerRoadItemData gems;
    // The kind is what differs here: the name matches the cell's skin, but a gem reward must not
    // grant it.
    gems.rewardType = QuorVella::GamerRoadRewardType::Gem;
    gems.rewardName = "skin_cyber_ninja";
    transport.SetStalled(true);
    Raise("GamerRoadReward", other);
    Raise("GamerRoadReward", gems);
    EXPECT_EQ(transport.HeldCount(), 0u) << "nothing granted";

    QuorVella::GamerRoadItemData skin = other;
    skin.rewardName = "skin_cyber_ninja";
    Raise("GamerRoadReward", skin);
    Raise("GamerRoadReward", skin);
    // Ownership alone could not stop the second grant, as the first has not reached the server
    // yet; the cell has to remember that one is running.
    EXPECT_EQ(transport.HeldCount(), 1u) << "one grant, the second reward arriving while it is under way";
    // Lets the held grant go through, so the rest of the test starts from a skin that is really
    // owned.
    transport.SetStalled(false);
    StepUntil([] { return Owns("skin_cyber_ninja"); });
    StepSeconds(1);  // the panel's refresh after the grant
    EXPECT_TRUE(Cell("skin_cyber_ninja")->IsUnlocked());

    transport.SetStalled(true);
    Raise("GamerRoadReward", skin);
    EXPECT_EQ(transport.HeldCount(), 0u) << "an owned skin is not granted again";
    transport.SetStalled(false);
    Raise("DailyRewardSkinClaim", std::string("skin_golden_ticket"));
    StepUntil([] { return Owns("skin_golden_ticket"); });
    StepSeconds(1);
    // Stalled again so that a repeated grant would show up as a held request. Ownership could not
    // reveal it, being true either way.
    transport.SetStalled(true);
    Raise("DailyRewardSkinClaim", std::string("skin_golden_ticket"));
    EXPECT_EQ(transport.HeldCount(), 0u) << "a second daily-reward claim grants nothing";
    transport.SetStalled(false);

    const std::vector<PendingSkinGrants::Entry> kept = PendingSkinGrants::List(Player());
    // Three skins were won and two were granted. The bunny's entry stays because no cell took that
    // reward.
    ASSERT_EQ(kept.size(), 1u) << "the granted skins are no longer kept";
    EXPECT_EQ(kept[0].skinId, "bunny");
    EXPECT_EQ(kept[0].expiresAt, 0);
}

TEST_F(SkinTest, AWonSkinWhoseGrantFailedIsGrantedAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Offline requests fail, whereas stalled ones merely wait. The won skin therefore has to
    // survive in the saved data.
    _world->Services().Transport()->SetOffline(true);
    Raise("DailyRewardSkinClaim", std::string("skin_golden_ticket"));
    StepSeconds(2);
    EXPECT_FALSE(Owns("skin_golden_ticket"));
    const std::vector<PendingSkinGrants::Entry> kept = PendingSkinGrants::List(Player());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].skinId, "skin_golden_ticket");
    _world->Services().Transport()->SetOffline(false);

    // The next start of the skins, from the shipped prefab.
    Engine::Transform* const skins = Manager()->transform();
    // Read before the object is destroyed, since the new instance is placed under the same parent.
    Engine::Transform* const canvas = skins->parent();
    // Destroyed at once, so the lookups by type below find the new manager and panel and not the
    // old ones.
    Engine::DestroyImmediate(skins->gameObject());
    const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("UI/SkinAndAbility");
    ASSERT_NE(prefab, nullptr);
    Engine::Instantiate(*prefab, canvas);
    StepUntil([] { return Owns("skin_golden_ticket"); });
    StepSeconds(0.2);
    EXPECT_TRUE(Owns("skin_golden_ticket"));
    // The entry is cleared once the grant succeeded, so a later start does not grant the skin
    // again.
    EXPECT_TRUE(PendingSkinGrants::List(Player()).empty());
    // The inventory owns the skin a little before the panel has refreshed its cells.
    StepSeconds(0.5);
    EXPECT_TRUE(Cell("skin_golden_ticket")->HasSkin()) << "its cell shows it owned";
}

TEST_F(SkinTest, AfterTheReleaseNoEventReachesACellAndARefreshNeverRelocks) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // A refresh unlocks what the inventory now holds and never locks a cell again.
    GrantOnServer("bunny");
    TestSupport::Await(Panel()->RefreshAsync());
    EXPECT_TRUE(Cell("bunny")->IsUnlocked());
    const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
    // Empties the player's inventory on the server, so the next refresh brings back a list without
    // the bunny. The cell must stay unlocked all the same.
    _world->Services().Kit()->Inventory().RemoveAllOf(backend->UserId());
    TestSupport::Await(Panel()->RefreshAsync());
    EXPECT_TRUE(Cell("bunny")->IsUnlocked());

    // A count of 0 against a target of 1 keeps the quest listening until the release, which makes
    // its unhooking visible.
    SetCount("OpenedMachineCount", 0);
    SkinBox* const quest = Rebind("skin_retro_gamer", SkinOpeningType::Quest, SkinQuestType::DeviceUnlock, 1);
    StepSeconds(0.2);
    Panel()->UIManagerOnRelease();
    EXPECT_FALSE(Cell("skin_cyber_ninja")->IsListeningForReward());
    EXPECT_FALSE(Cell("skin_golden_ticket")->IsListeningForReward());
    EXPECT_FALSE(dynamic_cast<SkinCounterQuest*>(quest->Quest())->IsListening());
    // The target is now met, so a quest that still heard the event below would grant its skin.
    SetCount("OpenedMachineCount", 1);
    Backend::InProcessTransport& transport = *_world->Services().Transport();
    transport.SetStalled(true);
    Raise("NewMachineOpened");
    Raise("DailyRewardSkinClaim", std::string("skin_golden_ticket"));
    EXPECT_EQ(transport.HeldCount(), 0u) << "no cell granted anything";
    transport.SetStalled(false);
    // Frames for a late grant to arrive, so the ownership check does not pass merely because it
    // came too early.
    StepSeconds(1);
    EXPECT_FALSE(Owns("skin_retro_gamer"));
}

TEST_F(SkinTest, AGachaSkinIsGrantedByTheTotalSpinForItsHoursAndOnlyWhenNotOwned) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* const popup = Engine::FindObjectOfType<QuorVella::GatchaRewardPopup>(true);
    ASSERT_NE(popup, nullptr);
    // The total number of spins decides which skin the popup offers. The duration is in seconds,
    // and 0 means the skin is kept.
    struct Case {
        int32_t     totalSpin;
        std::string skin;
        int32_t     duration;
    };
    for (const Case& c : {Case{2, "bunny", 7200}, Case{18, "mexican_cactus", 0}}) {
        SCOPED_TRACE(c.skin);
        // Written before the popup is filled, because the popup chooses the skin from this stored
        // total. The reward itself names none.
        Engine::PlayerPrefs::SetInt(QuorVella::GatchaRewardPopup::TotalSpinKey, c.totalSpin);
        QuorVella::GatchaReward reward;
        reward.gatchaRewardType = QuorVella::GatchaRewardType::GatchaSkin;
        reward.duration = c.duration;
        popup->SetRewardPopup(reward);
        StepUntil([popup] { return popup->IsOnShow(); });
        // The skin name was filled in by the popup. Fatal, since claiming a different skin would
        // make the wait below run to its limit.
        ASSERT_EQ(popup->CurrentReward().skinName, c.skin);
        popup->ClaimButton();
        StepUntil([&c] { return Owns(c.skin); });
        // Lets the claim finish before the next round reuses the same popup.
        StepSeconds(1);
        EXPECT_TRUE(Owns(c.skin));
    }
    // The timed skin runs out after its two hours, in every read, and the server agrees.
    Engine::WallClock::AdvanceMs(7200LL * 1000 + 1000);
    // The clock moved on by 7,201,000 ms, one second more than the 7200 seconds granted. Nothing
    // is refreshed in between, so the game's own copy must notice the expiry by itself.
    EXPECT_FALSE(Owns("bunny"));
    EXPECT_TRUE(Owns("mexican_cactus")) << "no duration: for good";
    const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
    EXPECT_EQ(_world->Services().Kit()->Inventory().Count(backend->UserId(), "bunny"), 0);
    EXPECT_TRUE(PendingSkinGrants::List(Player()).empty());
}

}  // namespace
}  // namespace RewardsTests
