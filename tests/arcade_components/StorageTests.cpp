/*
 * Checks storages, which hold units of one resource up to their level's capacity, and stands,
 * which add standing points and timed takes for waiting customers. A test may first write saved
 * counts to PlayerPrefs, then builds a device from scene text bound to a ledger record; Init reads
 * the configuration, level and saved counts. Deliveries and takes then have to keep the held
 * count, the saved values, the grid's items and the change callbacks in agreement. The record
 * stays with the test, which edits it in place and calls OnEntityUpgraded to have a new level
 * taken up. StandTest builds on StorageTest for its helpers and key names.
 */
#include "tests/arcade_components/StorageFixture.h"

#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/storage/ResourceStand.h"
#include "arcade_components/storage/ResourceStorage.h"
#include "ledger/core/Constants.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace FrameworkTests {
namespace {

using TembuPavro::Arcade::ResourceAmounts;
using TembuPavro::Arcade::ResourceStand;
using TembuPavro::Arcade::ResourceStorage;

// The first level holds 10 and the second 20. The 2 x 2 x 5 grid has 20 cells, so it has room for
// either level.
constexpr const char* kStorageConfig =
    R"({"resource_id": "unit", "levels": [{"max_capacity": 10, "workers_count": 2}, {"max_capacity": 20}]})";
// The short process time lets a test see a take both under way and finished within a few steps.
constexpr const char* kStandConfig =
    R"({"resource_id": "unit", "levels": [{"max_capacity": 4, "process_time": 0.1}]})";

using Pairs = std::vector<std::pair<std::string, int64_t>>;
// Turns the amounts into plain pairs in their iteration order, so that a test can compare the
// whole content at once and a surplus entry fails too.
Pairs Items(const ResourceAmounts& amounts) {
    Pairs items;
    for (const auto& [id, amount] : amounts) {
        items.emplace_back(id, amount);
    }
    return items;
}

// This must build the key exactly as the storage does, since tests use it both to plant a saved
// count before Init and to read back what was saved.
std::string StoredKey(const std::string& id) {
    return std::string(TembuPavro::Constants::STORAGE_SAVED_RESOURCE_PREFIX) + "." + id;
}
// The lifetime count has a key of its own because it only grows with deliveries, while the stored
// count also falls with takes.
std::string LifetimeKey(const std::string& id) {
    return std::string(TembuPavro::Constants::STORAGE_LIFETIME_FILLED_PREFIX) + "." + id;
}

class StorageTest : public StorageFixture {
protected:
    // A storage of entity `id` with a grid of 2 x 2 x 5 and an output area.
    ResourceStorage* MakeStorage(const std::string& id, int32_t level,
                                 const std::string& config = kStorageConfig) {
        // The record is kept in the fixture so that a test can change the level or flags after
        // loading. A second call replaces it, so only the latest device can be changed this way.
        _record = Record(id, config, level);
        // The text passes through fmt, so JSON braces are doubled and {0} becomes the id. The id
        // is also the root object's name and therefore the start of each reference path.
        Engine::GameObject* const root = LoadBound(fmt::format(R"({{"name": "{0}", "components": [
            {{"type": "ResourceStorage", "fields": {{
                "_storageGrid": {{"ref": "{0}/Grid", "component": "Grid3D"}},
                "_outputInteractionArea": {{"ref": "{0}/Output", "component": "InteractionArea"}}}}}},
            {{"type": "PavroEntity", "fields": {{"_entityId": "{0}"}}}}],
          "children": [
            {{"name": "Grid", "components": [{{"type": "Grid3D", "fields": {{"_width": 2, "_length": 2, "_height": 5}}}}]}},
            {{"name": "Output", "components": [{{"type": "BoxCollider", "fields": {{"isTrigger": true}}}},
                                               {{"type": "InteractionArea"}}]}}]}})",
                                                               id),
                                                   _record);
        auto* const               storage = root->GetComponent<ResourceStorage>();
        // Both callbacks are set before Init, so calls made during initialisation are recorded as
        // well. Tests that compare the sequence clear the list first.
        storage->set_OnSourceResourcesChange([this] { _calls.push_back("source"); });
        storage->set_OnSinkResourcesChange([this] { _calls.push_back("sink"); });
        storage->Init(*root->GetComponent<TembuPavro::Core::PavroEntity>());
        return storage;
    }
    // The device must have a child named "Grid"; the result of Find is used without a check, so a
    // renamed child would crash the test instead of failing it.
    static TembuPavro::Utils::Grid3D* Grid(const Engine::Component* device) {
        return device->transform()->Find("Grid")->gameObject()->GetComponent<TembuPavro::Utils::Grid3D>();
    }
    static TembuPavro::Arcade::InteractionArea* Area(const Engine::Component* device, const char* name) {
        return device->transform()
            ->Find(name)
            ->gameObject()
            ->GetComponent<TembuPavro::Arcade::InteractionArea>();
    }

    std::shared_ptr<TembuPavro::Core::PavroEntityData> _record;
    std::vector<std::string>                           _calls;
};

TEST_F(StorageTest, ADeliveryKeepsWhatFitsAndCountsItAsHeldAndFilled) {
    // Saved counts are written before the storage is made, because Init is where they are read.
    Engine::PlayerPrefs::SetInt(StoredKey("s1"), 8);
    Engine::PlayerPrefs::SetInt(LifetimeKey("s1"), 30);
    ResourceStorage* const storage = MakeStorage("s1", 1);
    EXPECT_EQ(storage->CurrentStorageCount(), 8);
    EXPECT_EQ(Grid(storage)->ItemsCount, 8);
    // The request is the room that is left: capacity 10 minus the 8 held gives 2.
    EXPECT_EQ(Items(storage->RequestedResources()), (Pairs{{"unit", 2}}));
    EXPECT_FALSE(storage->IsFull());
    EXPECT_FALSE(storage->ConsumptionResponsibility());
    EXPECT_EQ(Area(storage, "Output")->InteractionType(), "interaction.collect.resources.from.source");
    _calls.clear();

    // Five units arrive and only two fit, so the held count goes from 8 to 10 and the lifetime
    // count from 30 to 32, not 35.
    storage->AddResources({{"unit", 5}});
    EXPECT_EQ(storage->CurrentStorageCount(), 10);
    EXPECT_EQ(storage->LifetimeFilledAmount(), 32);
    EXPECT_EQ(storage->AvailableCapacity(), 0);
    EXPECT_TRUE(storage->IsFull());
    EXPECT_EQ(Grid(storage)->ItemsCount, 10);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(StoredKey("s1")), 10);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(LifetimeKey("s1")), 32);
    // The exact order and number of calls are compared: the delivery that fills the storage
    // reports the sink side twice. A change in how callbacks are raised shows up here.
    EXPECT_EQ(_calls, (std::vector<std::string>{"source", "sink", "sink"}));

    // Another resource, or a full storage, changes nothing.
    storage->AddResources({{"wood", 3}});
    storage->AddResources({{"unit", 3}});
    EXPECT_EQ(storage->CurrentStorageCount(), 10);
    EXPECT_EQ(storage->LifetimeFilledAmount(), 32);
}

TEST_F(StorageTest, ASavedCountPastWhatTheLevelHoldsIsHeldToItWithAWarningNamingTheKey) {
    // Each unit held stands as an item: two billion would never finish standing, and a count below
    // none would leave room for more than the level holds.
    for (const auto& [id, saved, held] :
         std::vector<std::tuple<std::string, int32_t, int64_t>>{{"s1", 2'000'000'000, 10}, {"s2", -4, 0}}) {
        // Each case has its own id and so its own key, which keeps the first storage's saved count
        // out of the second case.
        Engine::PlayerPrefs::SetInt(StoredKey(id), saved);
        // The capture starts before the storage is made, since the warning is given while the
        // saved count is read.
        const Engine::LogCapture log;
        ResourceStorage* const   storage = MakeStorage(id, 1);
        EXPECT_EQ(storage->CurrentStorageCount(), held) << saved;
        EXPECT_EQ(Grid(storage)->ItemsCount, held) << saved;
        // Capacity follows the corrected count and not the saved one: 10 - 10 leaves 0 for the
        // first case, and 10 - 0 leaves 10 for the second.
        EXPECT_EQ(storage->AvailableCapacity(), 10 - held) << saved;
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Warning,
                         fmt::format("The saved \"{}\" of {} is outside 0 to 10", StoredKey(id), saved)))
            << saved;
    }
}

TEST_F(StorageTest, ATakeHandsOverWhatIsHeldOneItemPerUnitAndLeavesTheLifetimeCount) {
    ResourceStorage* const storage = MakeStorage("s1", 1);
    storage->AddResources({{"unit", 3}});
    _calls.clear();

    // The request exceeds the stock of 3, so the take is cut down to what is held and does not
    // fail.
    const auto items = storage->TakeResources({{"unit", 4}});
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        // The items are live scene objects, one per unit with an amount of 1, and not a single
        // item carrying the total.
        ASSERT_NE(item.Get(), nullptr);
        EXPECT_EQ(item->ResourceId, "unit");
        EXPECT_EQ(item->ResourceAmount, 1);
        EXPECT_TRUE(item->IsCollectable);
    }
    EXPECT_EQ(storage->CurrentStorageCount(), 0);
    EXPECT_EQ(Grid(storage)->ItemsCount, 0);
    // The default of -1 tells a saved zero apart from a key that was never written or was removed.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(StoredKey("s1"), -1), 0);
    EXPECT_EQ(storage->LifetimeFilledAmount(), 3);
    // A take reports each side once: there is less to collect and more room to fill.
    EXPECT_EQ(_calls, (std::vector<std::string>{"source", "sink"}));

    // A request without the storage's resource gets nothing and changes nothing.
    storage->AddResources({{"unit", 2}});
    // The list is cleared after the delivery, so an empty list at the end proves that the refused
    // take raised no callback.
    _calls.clear();
    EXPECT_TRUE(storage->TakeResources({{"wood", 2}}).empty());
    EXPECT_EQ(storage->CurrentStorageCount(), 2);
    EXPECT_TRUE(_calls.empty());
}

TEST_F(StorageTest, NothingIsOfferedWhileTheEntityIsBusy) {
    ResourceStorage* const storage = MakeStorage("s1", 1);
    storage->AddResources({{"unit", 4}});
    EXPECT_EQ(Items(storage->AvailableResources()), (Pairs{{"unit", 4}}));

    // The flag is changed in the record the entity already holds, so the storage must read it on
    // each request and not keep a copy from Init.
    _record->IsBeingUpgraded = true;
    EXPECT_TRUE(storage->AvailableResources().IsEmpty());
}

TEST_F(StorageTest, BothCountsSurviveARestartAndAnUpgrade) {
    ResourceStorage* storage = MakeStorage("s1", 1);
    storage->AddResources({{"unit", 6}});
    storage->TakeResources({{"unit", 2}});
    // Destroying the object and building another with the same id stands for a restart: only the
    // values in PlayerPrefs carry over.
    Engine::DestroyImmediate(storage->gameObject());

    storage = MakeStorage("s1", 1);
    // Six delivered minus two taken leaves 4 held, while the lifetime count stays at 6.
    EXPECT_EQ(storage->CurrentStorageCount(), 4);
    EXPECT_EQ(storage->LifetimeFilledAmount(), 6);
    EXPECT_EQ(Grid(storage)->ItemsCount, 4);

    // The record changes before the notice, because the storage looks up its level when notified.
    // The second level holds 20, so 20 - 4 = 16 is requested.
    _record->Level = 2;
    storage->OnEntityUpgraded();
    EXPECT_EQ(storage->CurrentStorageCount(), 4);
    EXPECT_EQ(Items(storage->RequestedResources()), (Pairs{{"unit", 16}}));
}

TEST_F(StorageTest, AStorageNotBuiltIsInert) {
    // A saved count is planted on purpose: at level 0 there is no level configuration to hold it,
    // and it must not show up as held units or grid items.
    Engine::PlayerPrefs::SetInt(StoredKey("s1"), 5);
    ResourceStorage* const storage = MakeStorage("s1", 0);

    EXPECT_EQ(storage->CurrentStorageCount(), 0);
    EXPECT_EQ(Grid(storage)->ItemsCount, 0);
    EXPECT_EQ(storage->CurrentLevelConfig(), nullptr);
    EXPECT_TRUE(storage->RequestedResources().IsEmpty());
    // Without a level there is no capacity to reach, so an unbuilt storage that holds nothing must
    // still not count as full.
    EXPECT_FALSE(storage->IsFull());
    // An empty interaction type means that the area was never set up, so a player entering it has
    // nothing to collect.
    EXPECT_TRUE(Area(storage, "Output")->InteractionType().empty());
    storage->AddResources({{"unit", 3}});
    EXPECT_EQ(storage->CurrentStorageCount(), 0);
}

// Settings the reader cannot take leave that one storage inert, and the log names the entity and
// the member.
TEST_F(StorageTest, AnUnreadableConfigurationIsLoggedWithItsEntityAndMemberAndLeavesTheStorageInert) {
    // The saved count shows that the storage stays empty because its configuration was refused,
    // and not because nothing had been saved.
    Engine::PlayerPrefs::SetInt(StoredKey("s1"), 5);
    Engine::LogCapture     log;
    ResourceStorage* const storage =
        MakeStorage("s1", 1, R"({"resource_id": "unit", "levels": [{"max_capacity": "ten"}]})");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "ResourceStorage [s1]: the configuration cannot be read"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "max_capacity"));
    EXPECT_EQ(storage->CurrentLevelConfig(), nullptr);
    EXPECT_TRUE(storage->AvailableResources().IsEmpty());
    EXPECT_TRUE(storage->RequestedResources().IsEmpty());
    EXPECT_EQ(storage->CurrentStorageCount(), 0);
    EXPECT_TRUE(Area(storage, "Output")->InteractionType().empty());
    storage->OnEntityUpgraded();  // read again, and refused again
    EXPECT_EQ(storage->CurrentLevelConfig(), nullptr);
}

// Derives from StorageTest for its record and its Grid and Area helpers, and inherits none of its
// tests, since those belong to the base fixture alone.
class StandTest : public StorageTest {
protected:
    ResourceStand* MakeStand(const std::string& id, int32_t level, const std::string& config = kStandConfig) {
        _record = Record(id, config, level);
        // The scene adds a sink area and three standing points, whose order in the list is the
        // order in which they are handed out. No change callbacks are set here, so the stand has
        // to work without them.
        Engine::GameObject* const root = LoadBound(fmt::format(R"({{"name": "{0}", "components": [
            {{"type": "ResourceStand", "fields": {{
                "_storageGrid": {{"ref": "{0}/Grid", "component": "Grid3D"}},
                "_outputInteractionArea": {{"ref": "{0}/Output", "component": "InteractionArea"}},
                "_sinkInteractionArea": {{"ref": "{0}/Sink", "component": "InteractionArea"}},
                "_standingPoints": [{{"ref": "{0}/P1", "component": "Transform"}},
                                    {{"ref": "{0}/P2", "component": "Transform"}},
                                    {{"ref": "{0}/P3", "component": "Transform"}}]}}}},
            {{"type": "PavroEntity", "fields": {{"_entityId": "{0}"}}}}],
          "children": [
            {{"name": "Grid", "components": [{{"type": "Grid3D", "fields": {{"_width": 2, "_length": 2, "_height": 2}}}}]}},
            {{"name": "Output", "components": [{{"type": "InteractionArea"}}]}},
            {{"name": "Sink", "components": [{{"type": "InteractionArea"}}]}},
            {{"name": "P1"}}, {{"name": "P2"}}, {{"name": "P3"}}]}})",
                                                               id),
                                                   _record);
        auto* const               stand = root->GetComponent<ResourceStand>();
        stand->Init(*root->GetComponent<TembuPavro::Core::PavroEntity>());
        return stand;
    }
};

TEST_F(StandTest, StandingPointsGoInOrderUntilAllAreTakenAndComeBackWhenReleased) {
    ResourceStand* const     stand = MakeStand("st1", 1);
    // Asking for a point also occupies it, so each call has a side effect and the order of these
    // three lines matters.
    Engine::Transform* const first = stand->GetStandingPoint();
    Engine::Transform* const second = stand->GetStandingPoint();
    Engine::Transform* const third = stand->GetStandingPoint();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "P1");
    EXPECT_EQ(second->gameObject()->name(), "P2");
    EXPECT_EQ(third->gameObject()->name(), "P3");
    // Null means that all points are taken; a caller has to check for it before walking anywhere.
    EXPECT_EQ(stand->GetStandingPoint(), nullptr);

    // A transform that is not a standing point frees nothing.
    stand->ReleaseStandingPoint(stand->transform());
    EXPECT_EQ(stand->GetStandingPoint(), nullptr);

    stand->ReleaseStandingPoint(second);
    // P2 is the only free point now, so it is handed out again although P1 comes earlier in the
    // list.
    EXPECT_EQ(stand->GetStandingPoint(), second);
    // The literal 0 selects the overload that takes an index, not a null transform. Index 0 is P1,
    // the first point in the list.
    stand->ReleaseStandingPoint(0);
    EXPECT_EQ(stand->GetStandingPoint(), first);
    // A re-initialisation keeps the occupation.
    stand->OnEntityUpgraded();
    // All three points are occupied again by now, so a null result shows that the upgrade did not
    // free them.
    EXPECT_EQ(stand->GetStandingPoint(), nullptr);
}

TEST_F(StandTest, TheSinkAreaTakesThePaymentsAndTheOutputAreaIsOff) {
    ResourceStand* const stand = MakeStand("st1", 1);
    EXPECT_EQ(Area(stand, "Sink")->InteractionType(), "interaction.spend.resources");
    // The stand itself handles the payments, so what is paid in the sink area goes straight to it.
    EXPECT_EQ(Area(stand, "Sink")->InteractionHandler(), stand);
    // A stand hands out its units through takes, so the output area inherited from the storage is
    // switched off as a whole object.
    EXPECT_FALSE(Area(stand, "Output")->gameObject()->activeSelf());
    EXPECT_EQ(Items(stand->RequestedResources()), (Pairs{{"unit", 4}}));
}

TEST_F(StandTest, AStandNotBuiltAsksForNothingButKeepsItsSinkArea) {
    ResourceStand* const stand = MakeStand("st1", 0);
    // Unlike the areas of an unreadable configuration, the sink area is set up even at level 0; it
    // is the empty request that keeps payments out.
    EXPECT_EQ(Area(stand, "Sink")->InteractionType(), "interaction.spend.resources");
    EXPECT_EQ(stand->CurrentLevelConfig(), nullptr);
    EXPECT_TRUE(stand->RequestedResources().IsEmpty());
}

TEST_F(StandTest, AnUnreadableConfigurationLeavesTheStandInertWithBothAreasClosed) {
    struct Case {
        const char* config;
        const char* member;  // what the log names; empty for text that is no JSON at all
    };
    int n = 0;
    for (const Case& c :
         {Case{R"({"resource_id": "unit", "levels": [{"max_capacity": 4, "process_time": "slow"}]})",
               "process_time"},
          Case{R"({"resource_id": "unit", "levels": [)", ""}}) {
        SCOPED_TRACE(c.config);
        Engine::LogCapture   log;
        // A new id for each case gives each stand its own object name, saved counts and log text.
        const std::string    id = "st" + std::to_string(++n);
        ResourceStand* const stand = MakeStand(id, 1, c.config);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                 "ResourceStand [" + id + "]: the configuration cannot be read"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.member));
        EXPECT_EQ(stand->CurrentLevelConfig(), nullptr);
        // No customer has taken a point, so null here comes from the stand being inert and not
        // from its points being occupied.
        EXPECT_EQ(stand->GetStandingPoint(), nullptr);
        EXPECT_TRUE(Area(stand, "Sink")->InteractionType().empty());
        EXPECT_FALSE(Area(stand, "Output")->gameObject()->activeSelf());
        // The empty callback is acceptable because the take is refused before it would ever start.
        Engine::Task<void> take = stand->TakeResource(1, {});
        EXPECT_TRUE(take.IsCompleted());  // refused at once: no level record
    }
}

TEST_F(StandTest, OfTwoWaitingCustomersTheFirstToCheckTakesAndTheItemsGoAfterTheProcessTime) {
    ResourceStand* const     stand = MakeStand("st1", 1);
    std::vector<std::string> started;
    // Both tasks are started while the stand is empty, so they wait side by side, and the list
    // records which one gets to take.
    Engine::Task<void>       first = stand->TakeResource(2, [&started] { started.push_back("first"); });
    Engine::Task<void>       second = stand->TakeResource(2, [&started] { started.push_back("second"); });
    Steps(3);
    EXPECT_TRUE(started.empty());

    // Two units serve exactly one of the customers. The first to check takes both, and the second
    // finds nothing and goes on waiting.
    stand->AddResources({{"unit", 2}});
    Steps(1);
    EXPECT_EQ(started, (std::vector<std::string>{"first"}));
    // The units are subtracted and saved as soon as the take starts, before the process time is
    // over, so that the other customer cannot claim the same units.
    EXPECT_EQ(stand->CurrentStorageCount(), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(StoredKey("st1"), -1), 0);
    EXPECT_EQ(stand->LifetimeFilledAmount(), 2);
    // The items stay on show while the take is processed.
    EXPECT_EQ(Grid(stand)->ItemsCount, 2);
    EXPECT_FALSE(first.IsCompleted());

    // The wait is slightly longer than the process time of 0.1, so the first take finishes and its
    // items leave the grid.
    StepFor(0.12f);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(Grid(stand)->ItemsCount, 0);
    EXPECT_FALSE(second.IsCompleted());
    // The second customer was not started by the end of the first take; only new units can do
    // that.
    EXPECT_EQ(started.size(), 1u);

    // Three units arrive and the second take uses two, which leaves 1. The lifetime count adds
    // deliveries only: 2 + 3 = 5.
    stand->AddResources({{"unit", 3}});
    Steps(1);
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(stand->CurrentStorageCount(), 1);
    EXPECT_EQ(stand->LifetimeFilledAmount(), 5);
}

TEST_F(StandTest, ATakeWhoseTakerIsGoneEndsWithoutTakingWhenTheUnitsArrive) {
    ResourceStand* const            stand = MakeStand("st1", 1);
    Engine::CancellationTokenSource taker;
    bool                            started = false;
    Engine::Task<void>              take = stand->TakeResource(
                     2, [&started] { started = true; }, taker.Token());
    Steps(2);
    // The cancellation comes before the delivery, so the take is still waiting. The three units
    // would be enough for it, and all three must remain.
    taker.Cancel();
    stand->AddResources({{"unit", 3}});
    Steps(2);
    EXPECT_TRUE(take.IsCompleted());
    // The callback marks the start of a take, so a cancelled one must end without calling it.
    EXPECT_FALSE(started);
    EXPECT_EQ(stand->CurrentStorageCount(), 3);
}

TEST_F(StandTest, ATakeAboveTheCapacityIsRefusedAtOnce) {
    ResourceStand* const stand = MakeStand("st1", 1);
    Engine::LogCapture   log;
    bool                 started = false;
    // The stand can never hold 5 units at once when its level allows 4, so waiting would not end.
    // The take completes immediately with a warning and without starting.
    Engine::Task<void>   take = stand->TakeResource(5, [&started] { started = true; });
    EXPECT_TRUE(take.IsCompleted());
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "holds at most 4"));
}

}  // namespace
}  // namespace FrameworkTests
