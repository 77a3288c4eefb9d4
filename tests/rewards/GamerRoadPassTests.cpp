// The gamer road pass on the shipped map01, booted as a new device boots it: the cells' states by
// row, level and pass, the claim-alls and the single claims with their grants, the rebuild of a
// map load, the popup's glide and the pass's countdown.
#include "centre/helpers/PermanentTokenHelperNpc.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/IDisplayItem.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/gamer_road/DiscountTimer.h"
#include "rewards/gamer_road/GamerRoad.h"
#include "rewards/gamer_road/GamerRoadItem.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "rewards/gamer_road/GamerRoadReward.h"
#include "shop/Store.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace RewardsTests {
namespace {

using QuorVella::GamerRoad;
using QuorVella::GamerRoadItem;
using QuorVella::GamerRoadItemData;
using QuorVella::GamerRoadItemState;
using QuorVella::GamerRoadRewardType;
using QuorVella::SaveValue;
using State = QuorVella::GamerRoadItemState;

// Turns the seconds used in the tests into the frame counts that BootedMap01 steps by. The waits
// in this fixture depend on it matching the length of a stepped frame.
constexpr int kFramesPerSecond = 60;

// Boots a whole map for each test and gives the tests short ways to reach its live objects. The
// accessors look an object up on each call because Reload replaces the road; a pointer kept from
// before a Reload must not be used after it.
class GamerRoadPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        _world = std::make_unique<TestSupport::BootedMap01>();
        ASSERT_NE(Road(), nullptr);
        // The road is built over several frames, so its cells cannot be read right after the boot.
        // StepUntil does not fail on a timeout, so the assertion after it does.
        StepUntil([] { return Road()->IsInitialized(); });
        ASSERT_TRUE(Road()->IsInitialized()) << "the level manager built the road at the map's start";
    }
    void TearDown() override { _world.reset(); }

    // The flag includes inactive objects. The popup is inactive while closed, and a plain search
    // would miss it.
    static GamerRoad*            Road() { return Engine::FindObjectOfType<GamerRoad>(true); }
    static QuorVella::SavedData& Player() {
        return *MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>()->PlayerData();
    }
    static QuorVella::CurrencyManager& Wallet() { return *QuorVella::CurrencyManager::Instance(); }
    static QuorVella::UIManager&       Queue() {
              return *General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
    }
    static std::string PopupOnShow() {
        // An empty queue gives an empty id, so comparing with "" asks whether no popup is on show.
        const QuorVella::IDisplayItem* const item = Queue().ActiveUI();
        return item != nullptr ? item->PopupId() : std::string();
    }
    static void StepSeconds(double seconds) {
        // Adding a half rounds to the nearest frame, where a plain cast would drop a frame
        // whenever the product falls just under a whole number. 0.05 seconds becomes 3 frames and
        // 1.2 seconds becomes 72.
        TestSupport::BootedMap01::Step(static_cast<int>(seconds * kFramesPerSecond + 0.5));
    }
    template <class Done>
    static void StepUntil(Done done, double limitSeconds = 10) {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // The default limit is 600 frames, after which the call returns quietly and the caller has
        // to check the result.
        for (int frame = 0; frame < limitSeconds * kFramesPerSecond && !done(); ++frame) {
            TestSupport::BootedMap01::Step(1);
        }
    }

    // The saved level and counts, as a map load would find them.
    static void Save(int32_t level, int32_t claimedFree, int32_t claimedPremium) {
        // Writes the save and leaves the road on the map as it is. The cells show these numbers
        // after a Reload, so the order is Save, then Reload.
        Player().SetData(QuorVella::GamerRoadLevelManager::GamerRoadLevelKey, SaveValue(level));
        Player().SetData(GamerRoad::ClaimedFreeKey, SaveValue(claimedFree));
        Player().SetData(GamerRoad::ClaimedPremiumKey, SaveValue(claimedPremium));
    }
    // The pass as its purchase leaves it: granted on the server, the game's inventory refreshed.
    void GrantPass() const {
        const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
        _world->Services().Kit()->Inventory().Grant(backend->UserId(), {{"gamer_road", 1}}, false);
        auto* const inventory =
            General::GameManager::Instance()->GetSystem<Quorvella::Systems::Inventory::InventoryManager>();
        // The grant above changes the server's inventory. The game answers from its own copy,
        // which has to be fetched again before HasItem can find the pass.
        TestSupport::Await(inventory->RefreshInventoryAsync());
        ASSERT_TRUE(inventory->HasItem("gamer_road"));
    }

    // A map load of the gamer road: the HUD's gamer road with its popup made again from the
    // shipped prefab, built from the saved counts.
    static GamerRoad* Reload() {
        Engine::Transform* const canvas = General::GameAssets::Instance()->GameplayCanvas.Get()->transform();
        if (Engine::Transform* const old = canvas->Find("GamerRoad")) {
            // The old road goes at once and not at the end of the frame, so a later search cannot
            // find two roads and return the wrong one.
            Engine::DestroyImmediate(old->gameObject());
        }
        const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("UI/GamerRoad");
        EXPECT_NE(prefab, nullptr);
        Engine::GameObject* const hud = Engine::Instantiate(*prefab, canvas);
        // The next Reload finds this object by name under the canvas. Under any other name it
        // would stay there beside its replacement.
        hud->set_name("GamerRoad");
        GamerRoad* const             road = hud->GetComponentInChildren<GamerRoad>(true);
        // The build takes frames, and the object could be destroyed during them. The reference
        // then reads as null, where a plain pointer would dangle, and the caller gets that null
        // back to check.
        const Engine::Ref<GamerRoad> ref(road);
        StepUntil([ref] { return ref.Get() != nullptr && ref.Get()->IsInitialized(); });
        EXPECT_TRUE(ref.Get() != nullptr && ref.Get()->IsInitialized());
        return ref.Get();
    }
    // Opens the road through the popup queue and waits until it is on show.
    static void Open() {
        Road()->TriggerShow();
        // Being first in the queue and being active are separate steps, so both are awaited before
        // a test clicks a button on the road.
        StepUntil([] { return PopupOnShow() == GamerRoad::Id && Road()->gameObject()->activeSelf(); });
        ASSERT_EQ(PopupOnShow(), GamerRoad::Id);
    }

    static int IconsInFlight(const std::string& pool) {
        int count = 0;
        Engine::Runtime::ForEachObject([&](Engine::GameObject* object) {
            // Counts active copies whose name starts with the pool's name. The "(Clone)" test
            // leaves out the template, and the active test leaves out copies that are not in use.
            count += object->activeInHierarchy() && object->name().rfind(pool, 0) == 0 &&
                             object->name().find("(Clone)") != std::string::npos
                         ? 1
                         : 0;
            return true;
        });
        return count;
    }

    static QuorVella::Scripts::PlayerMovement::PlayerController& Controller() {
        return *General::GameManager::Instance()->PlayerController.Get();
    }
    static Helpers::PermanentTokenHelperNpc* Robot() {
        // Inactive robots are searched too, since the robot may not have been given to the player
        // yet. Without a gamer-road robot the result is null.
        for (auto* robot : Engine::FindObjectsOfType<Helpers::PermanentTokenHelperNpc>(true)) {
            if (robot->IsGamerRoadRobot()) {
                return robot;
            }
        }
        return nullptr;
    }

    std::unique_ptr<TestSupport::BootedMap01> _world;
};

// The redraw table of a cell's state.
void ExpectLooks(const GamerRoadItem& cell, State state) {
    SCOPED_TRACE(static_cast<int>(state));
    const bool claimable = state == State::CanClaimable;
    // A cell blocked by the missing pass is not dimmed. It shows the lock like a locked cell, but
    // keeps the active background and full opacity, and its button does not respond.
    const bool dimmed = state == State::Locked || state == State::Claimed;
    EXPECT_EQ(cell.tickImage.Get()->gameObject()->activeSelf(), state == State::Claimed);
    EXPECT_EQ(cell.lockImage.Get()->activeSelf(), state == State::Locked || state == State::BlockedByPremium);
    EXPECT_EQ(cell.glow.Get()->activeSelf(), claimable);
    EXPECT_EQ(cell.ItemClaimButton()->interactable(), claimable);
    EXPECT_EQ(cell.buttonImageObj.Get()->activeSelf(), claimable);
    EXPECT_EQ(cell.backgroundImage.Get()->sprite(), dimmed ? cell.passiveBg : cell.activeBg);
    EXPECT_FLOAT_EQ(cell.rewardImage.Get()->color().a, dimmed ? 0.5f : 1.0f);
    EXPECT_FLOAT_EQ(cell.itemDescription.Get()->color().a, dimmed ? 0.5f : 1.0f);
}

TEST_F(GamerRoadPassTest, CellsFollowTheRowTheLevelTheCountsAndThePass) {
    struct Case {
        const char*        what;
        // The level counts from 0 and the rows from 1, so a row is reached when its number is at
        // most level + 1. Level 2 opens rows 1 to 3.
        int32_t            level, claimedFree, claimedPremium;
        bool               pass;
        std::vector<State> free, premium;  // rows 1 to 4
        bool               claimable;
    };
    // In the first case premium row 1 is blocked by the pass but row 2 is locked, so the level is
    // judged before the pass. The cases without the pass come first because nothing here takes a
    // granted pass back.
    const Case cases[] = {
        {"a new player",
         0,
         0,
         0,
         false,
         {State::CanClaimable, State::Locked, State::Locked, State::Locked},
         {State::BlockedByPremium, State::Locked, State::Locked, State::Locked},
         true},
        {"free track done at displayed level 3",
         2,
         3,
         0,
         false,
         {State::Claimed, State::Claimed, State::Claimed, State::Locked},
         {State::BlockedByPremium, State::BlockedByPremium, State::BlockedByPremium, State::Locked},
         false},
        {"the same with the pass",
         2,
         3,
         0,
         true,
         {State::Claimed, State::Claimed, State::Claimed, State::Locked},
         {State::CanClaimable, State::CanClaimable, State::CanClaimable, State::Locked},
         true},
        {"premium ahead of free",
         2,
         1,
         3,
         true,
         {State::Claimed, State::CanClaimable, State::CanClaimable, State::Locked},
         {State::Claimed, State::Claimed, State::Claimed, State::Locked},
         true},
        {"a level past the last row, every row claimed",
         25,
         20,
         20,
         true,
         {State::Claimed, State::Claimed, State::Claimed, State::Claimed},
         {State::Claimed, State::Claimed, State::Claimed, State::Claimed},
         false},
    };
    bool passGranted = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pass lives in the inventory and not in the popup, so one grant lasts through the
        // Reloads of the later cases.
        if (c.pass && !passGranted) {
            GrantPass();
            passGranted = true;
        }
        Save(c.level, c.claimedFree, c.claimedPremium);
        GamerRoad* const road = Reload();
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->Rewards().size(), 20u) << "one row per entry of the record";
        for (size_t row = 0; row < c.free.size(); ++row) {
            SCOPED_TRACE(row + 1);
            EXPECT_EQ(road->FreeRewardList()[row].Get()->CurrentState(), c.free[row]);
            EXPECT_EQ(road->PremiumRewardList()[row].Get()->CurrentState(), c.premium[row]);
            ExpectLooks(*road->FreeRewardList()[row].Get(), c.free[row]);
            ExpectLooks(*road->PremiumRewardList()[row].Get(), c.premium[row]);
            // Level 0 puts the line on row 2 and level 2 puts it on row 4. At level 25 it would be
            // row 27, which none of the rows looked at here is, so they show no line.
            EXPECT_EQ(road->Rewards()[row].Get()->lockLine.Get()->activeSelf(),
                      static_cast<int32_t>(row + 1) == c.level + 2)
                << "the lock line sits on the first row beyond the level";
        }
        EXPECT_EQ(road->HasClaimableItem(), c.claimable);
        EXPECT_EQ(road->GamerRoadLevelManager()->levelWarning.Get()->activeSelf(), c.claimable)
            << "the warning sign follows the road once it is built";
    }
}

TEST_F(GamerRoadPassTest, AFreeClaimAllTakesTheReachedRowsInOrderWithoutIconsAndCloses) {
    // Level 4 reaches rows 1 to 5 with none of them claimed, so the claim-all has five rewards to
    // give and row 6 must stay locked.
    Save(4, 0, 0);
    Reload();
    // Both balances are read after the rebuild and just before the claim, so the differences below
    // come from the claim alone.
    const int gems = Wallet().GetGemAmount();
    const int coins = Wallet().GetPlayerCoinAmount();
    Open();
    ASSERT_TRUE(Road()->FreeClaimButton()->interactable());
    Road()->FreeClaimButton()->Click();
    // No frame has been stepped since the click: the count and the currencies must already have
    // moved. The cells' looks, the closing and the saved count are checked after the wait.
    EXPECT_EQ(Road()->ClaimedFreeIndex(), 5) << "five claimable rows, counted as they are claimed";
    EXPECT_EQ(Wallet().GetGemAmount(), gems + 25) << "rows 1 and 5: 10 and 15 gems";
    EXPECT_EQ(Wallet().GetPlayerCoinAmount(), coins + 5) << "row 2: 5 player coins";
    EXPECT_EQ(IconsInFlight("GemUI"), 0) << "a claim-all flies no currency";
    StepSeconds(2);
    for (size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(Road()->FreeRewardList()[row].Get()->CurrentState(), State::Claimed);
    }
    EXPECT_EQ(Road()->FreeRewardList()[5].Get()->CurrentState(), State::Locked);
    EXPECT_FALSE(Road()->FreeClaimButton()->interactable());
    EXPECT_EQ(PopupOnShow(), "") << "the road closes a quarter second after its refresh";
    EXPECT_EQ(Player().GetInt(GamerRoad::ClaimedFreeKey, -1), 5);
    // One report a row, with the free count right after its claim and the road's level (saved 4).
    const auto claims = TestSupport::CloudEventsNamed("gamer_road_claimed");
    ASSERT_EQ(claims.size(), 5u);
    for (size_t row = 0; row < claims.size(); ++row) {
        // The comparison covers the order of the fields as well as their values. Row numbers start
        // at 1, while the road's level is the saved 4 and not the 5 a player sees.
        EXPECT_EQ(claims[row],
                  (std::vector<std::pair<std::string, std::string>>{{"rewardType", "Free"},
                                                                    {"rewardLevel", std::to_string(row + 1)},
                                                                    {"gamerRoadLevel", "4"}}));
    }
}

TEST_F(GamerRoadPassTest, WithoutThePassThePremiumClaimAllOpensTheShopAtItemsAndAClosingRoadLeavesTheShopUp) {
    Open();
    Road()->PremiumClaimButton()->Click();
    // The shop's category is set during the click itself, while the shop takes some frames to come
    // up through the queue.
    EXPECT_EQ(General::GameAssets::Instance()->Store.Get()->TargetCategory(), "Items");
    StepSeconds(0.2);
    EXPECT_EQ(PopupOnShow(), QuorVella::Scripts::Core::UI::Store::Id);
    EXPECT_EQ(Road()->ClaimedPremiumIndex(), 0) << "nothing is claimed without the pass";
    General::GameAssets::Instance()->Store.Get()->TriggerHide();
    StepUntil([] { return PopupOnShow() == GamerRoad::Id && Road()->gameObject()->activeSelf(); });
    ASSERT_EQ(PopupOnShow(), GamerRoad::Id) << "the road shows again when the shop closes";

    // A shop opened on top while the road closes after its claim-all stays up.
    Road()->FreeClaimButton()->Click();
    // Waits for the refresh after the claim, which starts the quarter second until the road closes
    // itself. The shop has to be opened inside that short time for the two to overlap.
    StepUntil([] { return !Road()->FreeClaimButton()->interactable(); });
    Road()->PurchaseButton();
    // One second is well past the pending close. It must neither take the shop down nor remove the
    // road that waits beneath it.
    StepSeconds(1);
    EXPECT_EQ(PopupOnShow(), QuorVella::Scripts::Core::UI::Store::Id);
    EXPECT_TRUE(Queue().Contains(Road())) << "the covered road waits under the shop";
    General::GameAssets::Instance()->Store.Get()->TriggerHide();
    StepSeconds(1);
    // Once the shop is gone the road returns, which shows that the pending close was dropped and
    // not just put off.
    EXPECT_EQ(PopupOnShow(), GamerRoad::Id);
}

TEST_F(GamerRoadPassTest, EachKindOfRewardReachesItsReceiver) {
    GamerRoad* const     road = Road();
    // Row 11 is far beyond a new player's level, so nothing else claims it. The same cell serves
    // for each kind, with new data each time.
    GamerRoadItem* const cell = road->FreeRewardList()[10].Get();
    // Builds the cell from the data, then makes it claimable by hand because the level would not
    // allow it. The claim's task is left to run as frames are stepped, so a check without a step
    // sees just what the claim does at once. The last argument tells the cell's own button from a
    // claim-all.
    const auto           claim = [&](GamerRoadRewardType type, int32_t amount, int32_t image, bool self) {
        GamerRoadItemData data;
        data.rewardType = type;
        data.rewardAmount = amount;
        data.rewardImage = image;
        cell->Init(
                      data, [] {}, road);
        cell->SetState(State::CanClaimable);
        cell->ClaimReward(self).Forget();
    };
    {
        SCOPED_TRACE("25 gems from the cell's own button");
        const int gems = Wallet().GetGemAmount();
        claim(GamerRoadRewardType::Gem, 25, 0, true);
        // The full 25 gems are in the wallet before any icon has flown. The icons are for show, so
        // their limit of ten does not change the amount.
        EXPECT_EQ(Wallet().GetGemAmount(), gems + 25);
        StepSeconds(0.6);
        EXPECT_EQ(IconsInFlight("GemUI"), 10) << "at most ten icons fly";
        EXPECT_EQ(cell->CurrentState(), State::Claimed);
        // Lets the ten icons land. Any still flying would be counted in the next block, which
        // expects none.
        StepSeconds(3);
    }
    {
        SCOPED_TRACE("25 gems in a claim-all");
        const int gems = Wallet().GetGemAmount();
        claim(GamerRoadRewardType::Gem, 25, 0, false);
        EXPECT_EQ(Wallet().GetGemAmount(), gems + 25);
        StepSeconds(0.6);
        EXPECT_EQ(IconsInFlight("GemUI"), 0);
        StepSeconds(1);
    }
    {
        SCOPED_TRACE("a magnet of 5 minutes on the cell");
        claim(GamerRoadRewardType::MagnetBooster, 5, 1, false);
        EXPECT_EQ(cell->itemDescription.Get()->text(), "5min");
        StepSeconds(0.2);
        auto* const boosters = General::GameManager::Instance()->GetSystem<Managers::BoosterManager>();
        const Boosters::Booster* const magnet = boosters->GetCollectedBooster(QuorVella::BoosterType::Magnet);
        ASSERT_NE(magnet, nullptr);
        EXPECT_FLOAT_EQ(magnet->activityDuration, static_cast<float>(cell->timeAddedToMagnet))
            << "the cell's scene-set time, not the minutes shown";
        StepSeconds(1);
    }
    {
        SCOPED_TRACE("stack capacity at once");
        // Capacity is compared with its value before the claim, as other rewards or the map's own
        // settings may have set it.
        const int32_t before = Controller().tokenCollector.Get()->tokenMaxCapacity;
        claim(GamerRoadRewardType::PlayerStackCapacity, 3, 4, false);
        EXPECT_EQ(cell->stackAmountText.Get()->text(), "+3");
        EXPECT_EQ(Controller().tokenCollector.Get()->tokenMaxCapacity, before + 3);
        StepSeconds(0.2);
    }
    {
        SCOPED_TRACE("speed after 100 ms");
        const float before = Controller().movementSpeed;
        claim(GamerRoadRewardType::PlayerSpeed, 10, 5, false);
        EXPECT_EQ(cell->speedAmountText.Get()->text(), "10%");
        // Three frames, about 50 ms, is inside the delay, so the speed must not have changed. The
        // six frames below bring the total to about 150 ms.
        StepSeconds(0.05);
        EXPECT_FLOAT_EQ(Controller().movementSpeed, before);
        StepSeconds(0.1);
        // The 10 is a percentage of the base speed and not of the current one. With a base of 5 it
        // would add 0.5 however much speed had been gained before.
        EXPECT_FLOAT_EQ(Controller().movementSpeed, before + Controller().BaseMovementSpeed() * 0.1f);
        StepSeconds(0.6);
    }
    {
        SCOPED_TRACE("the robot kinds reach the gamer-road robot");
        auto* const robot = Robot();
        ASSERT_NE(robot, nullptr);
        const int32_t capacity = robot->IncreaseCapacityAmount();
        claim(GamerRoadRewardType::HelperRobotStackCapacity, 2, 8, false);
        StepSeconds(0.2);
        EXPECT_EQ(robot->IncreaseCapacityAmount(), capacity + 2);
        claim(GamerRoadRewardType::HelperRobotSpeed, 9, 9, false);
        StepSeconds(0.2);
        // The speed ratio is compared as a whole, while the capacity above is compared as a gain
        // of 2 over its starting value.
        EXPECT_EQ(robot->IncreaseSpeedRatio(), 9);
    }
}

TEST_F(GamerRoadPassTest, ACellBeyondTheFirstUnclaimedRowClaimsNothingUntilTheRowsBeforeItAreTaken) {
    // Rows 1 to 3 are all reached, so the third cell looks claimable. Looks and permission differ
    // here: a claim also needs the row to be the next one on its track.
    Save(2, 0, 0);
    GamerRoad* const road = Reload();
    Open();
    GamerRoadItem* const third = road->FreeRewardList()[2].Get();
    ASSERT_EQ(third->CurrentState(), State::CanClaimable);
    third->ItemClaimButton()->Click();
    StepSeconds(0.5);
    EXPECT_EQ(road->ClaimedFreeIndex(), 0);
    EXPECT_EQ(third->CurrentState(), State::CanClaimable);
    road->FreeRewardList()[0].Get()->ItemClaimButton()->Click();
    // The second click comes with no frame in between, so the first must already have marked the
    // cell as claimed. Otherwise the count would reach 2 or the reward would be given twice.
    road->FreeRewardList()[0].Get()->ItemClaimButton()->Click();
    EXPECT_EQ(road->ClaimedFreeIndex(), 1) << "a second tap on a claimed cell does nothing";
    StepSeconds(2);
    // Row 2 is still open, so the third cell is refused again, even after the first claim has had
    // time to finish.
    third->ItemClaimButton()->Click();
    EXPECT_EQ(road->ClaimedFreeIndex(), 1);
    road->FreeRewardList()[1].Get()->ItemClaimButton()->Click();
    // Now accepted, although no frame has passed since row 2 was clicked: the count moves from 1
    // to 2 during that click, which makes row 3 next, and then to 3.
    third->ItemClaimButton()->Click();
    EXPECT_EQ(road->ClaimedFreeIndex(), 3);
    StepSeconds(3);  // the claims' grants, saves and store refreshes end before the world goes
}

TEST_F(GamerRoadPassTest, AMapLoadRebuildsTheSameCellsAndGivesBackTheLastingRewards) {
    GrantPass();
    Save(4, 5, 5);  // free row 4: +2 stack; premium row 2: the robot; premium row 5: +2 robot stack
    GamerRoad*         road = Reload();
    std::vector<State> before;
    // Six rows take in the five claimed ones and the first locked one on both tracks, so a rebuild
    // that shifted the border would show.
    for (size_t row = 0; row < 6; ++row) {
        before.push_back(road->FreeRewardList()[row].Get()->CurrentState());
        before.push_back(road->PremiumRewardList()[row].Get()->CurrentState());
    }
    // The first Reload has already given the lasting rewards once. The player and the robot live
    // on through a Reload here, so giving them back again shows as a further gain over these
    // figures.
    const int32_t capacity = Controller().tokenCollector.Get()->tokenMaxCapacity;
    const int32_t robotCapacity = Robot()->IncreaseCapacityAmount();
    const int32_t robotLevel = Robot()->CurrentLevel();
    road = Reload();
    std::vector<State> after;
    for (size_t row = 0; row < 6; ++row) {
        after.push_back(road->FreeRewardList()[row].Get()->CurrentState());
        after.push_back(road->PremiumRewardList()[row].Get()->CurrentState());
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(Controller().tokenCollector.Get()->tokenMaxCapacity, capacity + 2);
    EXPECT_EQ(Robot()->IncreaseCapacityAmount(), robotCapacity + 2);
    // Leaves time for a late grant to show. Premium row 2 is among the claimed rows, so a rebuild
    // that repeated every claim would raise the robot's level here.
    StepSeconds(1);
    EXPECT_EQ(Robot()->CurrentLevel(), robotLevel) << "the robot itself is not given again";
}

TEST_F(GamerRoadPassTest, ClosingTheRoadRevealsAHiddenPlayerCoinCounterOnlyWithACoin) {
    UI::Resources* const bar = Engine::FindObjectOfType<UI::Resources>(true);
    ASSERT_NE(bar, nullptr);
    bar->HidePlayerCoinCounter();
    // The first half depends on an empty purse, so the test stops here if the new player starts
    // with coins.
    ASSERT_EQ(Wallet().GetPlayerCoinAmount(), 0);
    Open();
    Road()->TriggerHide();
    StepSeconds(0.5);
    EXPECT_FALSE(bar->playerCoinResource.Get()->gameObject()->activeSelf());
    // A single coin is the smallest amount that should bring the counter back when the road next
    // closes.
    Wallet().GrantPlayerCoin(1);
    Open();
    Road()->TriggerHide();
    StepSeconds(0.5);
    EXPECT_TRUE(bar->playerCoinResource.Get()->gameObject()->activeSelf());
    // Once the counter is showing, the bar has nothing left to wait for and must have stopped
    // listening to popups.
    EXPECT_FALSE(bar->ListensForPopups());
}

TEST_F(GamerRoadPassTest, TheFirstOpeningGlidesToThePlayersPlaceAndLaterOnesJump) {
    EXPECT_FLOAT_EQ(GamerRoad::FirstScrollPosition(20, 30), 1.0f);
    EXPECT_FLOAT_EQ(GamerRoad::GlideStart(20, 30), 1.0f);
    EXPECT_FLOAT_EQ(GamerRoad::GlideTarget(20, 30), 20.0f / 30.0f);
    // The glide is 1/3 long, from 1 to 20/30. At time 0 it has already covered a fifth of that,
    // 0.2/3, and so stands near 0.933. At time 2 it rests on the target and does not run past it.
    EXPECT_FLOAT_EQ(GamerRoad::GlidePosition(1.0f, 20.0f / 30.0f, 0.0f), 1.0f - 0.2f / 3.0f);
    EXPECT_FLOAT_EQ(GamerRoad::GlidePosition(1.0f, 20.0f / 30.0f, 2.0f), 20.0f / 30.0f);

    // Eight free rows are claimed out of 20, so the road should come to rest at 8/20 = 0.4.
    Save(9, 8, 0);
    GamerRoad* const road = Reload();
    int              shown = 0;
    road->GamerRoadOnShown.Subscribe([&shown] { ++shown; });
    Open();
    EXPECT_FALSE(road->scrollRect.Get()->enabled()) << "no scrolling by hand during the glide";
    // Long enough for the glide to end, which reports the road as shown once and gives scrolling
    // back to the player.
    StepSeconds(1.2);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(road->scrollRect.Get()->enabled());
    EXPECT_NEAR(road->scrollRect.Get()->verticalNormalizedPosition(), 8.0f / 20.0f, 0.01f);
    road->TriggerHide();
    StepSeconds(0.2);
    // This opening has to reach the same position without a glide, so the count of shown reports
    // stays at 1.
    Open();
    StepSeconds(1.2);
    EXPECT_EQ(shown, 1) << "only the first opening of a scene glides";
    EXPECT_NEAR(road->scrollRect.Get()->verticalNormalizedPosition(), 8.0f / 20.0f, 0.01f);
}

TEST_F(GamerRoadPassTest, ACellThatCannotBeGrantedIsFoundWhenBuiltAndNeverClaimable) {
    // Has to exist before Init, because the errors checked below are logged while the cell is
    // built and not when it is claimed.
    Engine::LogCapture   log;
    GamerRoad* const     road = Road();
    GamerRoadItem* const first = road->FreeRewardList()[0].Get();
    GamerRoadItemData    unknown;
    unknown.rewardType = static_cast<GamerRoadRewardType>(12);
    first->Init(
        unknown, [] {}, road);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "reward type 12"));
    // Asking for the claimable state must not override the finding made in Init: the cell falls
    // back to locked.
    first->SetState(State::CanClaimable);
    EXPECT_EQ(first->CurrentState(), State::Locked);
    // At level 0 without the pass, the first free row is the one row that could be claimed. With
    // that row refused, the road has nothing to offer.
    EXPECT_FALSE(road->HasClaimableItem()) << "the track's next row cannot be granted";

    GamerRoadItemData offSprites;
    // The reward type keeps its default here, so the sprite index is the part of the data that is
    // tested.
    offSprites.rewardImage = 99;
    first->Init(
        offSprites, [] {}, road);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "sprite 99"));
    EXPECT_FALSE(first->IsGrantable());

    // Building again replaces the rows: the road never holds two of a row.
    TestSupport::Await(road->Initialize());
    // Adding rows without removing the old ones would give 40.
    EXPECT_EQ(road->Rewards().size(), 20u);
    EXPECT_EQ(road->FreeRewardList().size(), 20u);
    // The cell is fetched from the list again because the rebuild replaced it. The pointer taken
    // at the start of the test must not be used from here on.
    EXPECT_TRUE(road->FreeRewardList()[0].Get()->IsGrantable());
}

// --- The countdown --------------------------------------------------------------------------------

class DiscountTimerTest : public GamerRoadPassTest {
protected:
    static QuorVella::DiscountTimer* NewTimer() {
        auto* const timer = Engine::GameObject::Create("Timer")->AddComponent<QuorVella::DiscountTimer>();
        timer->initialDays = 3;
        timer->initialHours = 0;
        // The initial days and hours are set before this first frame, so that the countdown starts
        // from 72 hours. The saved time has to be written before this function is called.
        TestSupport::BootedMap01::Step(1);
        return timer;
    }
};

TEST_F(DiscountTimerTest, CountsDownFromTheLastRunAndStartsAgainWhenItRunsOut) {
    struct Case {
        const char* what;
        double      hoursAway;  // < 0: no saved time
        const char* text;
    };
    // At 25 hours away, 72 - 25 leaves 47 hours, and the moment that has passed since makes it
    // just under, so whole hours read "1d 22h". A fresh 72 hours reads "2d 23h" for the same
    // reason. 97 hours is more than the whole countdown, so it starts again.
    const Case cases[] = {{"a first run", -1, "2d 23h"},
                          {"25 hours away", 25, "1d 22h"},
                          {"4 days and an hour away", 97, "2d 23h"},
                          {"4 days and half an hour away", 96.5, "3d 0h"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hoursAway < 0) {
            Engine::PlayerPrefs::SetString(QuorVella::DiscountTimer::LastPlayTimeKey, "");
        } else {
            Engine::PlayerPrefs::SetString(QuorVella::DiscountTimer::LastPlayTimeKey,
                                           Engine::DateTime::Now().AddHours(-c.hoursAway).ToString("o"));
        }
        QuorVella::DiscountTimer* const timer = NewTimer();
        EXPECT_EQ(timer->Text(), c.text);
        // A timer left alive would go on writing the shared preference and spoil the time set for
        // the next case.
        Engine::Destroy(timer->gameObject());
    }
    EXPECT_EQ(Road()->GamerRoadLevelManager()->GetComponent<QuorVella::DiscountTimer>()->Text(),
              Road()
                  ->GamerRoadLevelManager()
                  ->GetComponent<QuorVella::DiscountTimer>()
                  ->timerTextOnGamerRoadButton.Get()
                  ->text())
        << "the shipped countdown shows on the HUD's button";
}

TEST_F(DiscountTimerTest, KeepsItsTimeAtMostOnceASecondAndWhenTheGamePausesAndReadsBadTextAsNone) {
    // The shipped countdown keeps the same preference: it rests while this one is watched.
    Road()->GamerRoadLevelManager()->GetComponent<QuorVella::DiscountTimer>()->set_enabled(false);
    Engine::PlayerPrefs::SetString(QuorVella::DiscountTimer::LastPlayTimeKey, "yesterday-ish");
    QuorVella::DiscountTimer* const timer = NewTimer();
    EXPECT_EQ(timer->Text(), "2d 23h") << "a text that does not read counts as none";
    // The word stands in for the saved time, so any write by the timer replaces it and can be
    // seen. The running timer counts on from what it read at its start.
    Engine::PlayerPrefs::SetString(QuorVella::DiscountTimer::LastPlayTimeKey, "mark");
    StepSeconds(0.5);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(QuorVella::DiscountTimer::LastPlayTimeKey), "mark");
    // Together with the first wait this makes 1.1 seconds, just past the one-second interval, so
    // exactly now the mark should have given way to a time that parses.
    StepSeconds(0.6);
    Engine::DateTime written;
    EXPECT_TRUE(Engine::DateTime::TryParse(
        Engine::PlayerPrefs::GetString(QuorVella::DiscountTimer::LastPlayTimeKey), written));
    Engine::PlayerPrefs::SetString(QuorVella::DiscountTimer::LastPlayTimeKey, "mark");
    // No frame is stepped between the mark and the check, so the write has to come from the pause
    // itself and not from the one-second interval.
    timer->OnApplicationPause(true);
    EXPECT_NE(Engine::PlayerPrefs::GetString(QuorVella::DiscountTimer::LastPlayTimeKey), "mark");
}

}  // namespace
}  // namespace RewardsTests
