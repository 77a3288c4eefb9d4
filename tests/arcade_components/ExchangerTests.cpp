/*
 * Runs the resource exchanger and its checkout counter on entities in a ledger world, from
 * delivery through exchange to pick-up. Goods delivered to an exchanger are spent from the ledger
 * and held as input; an exchange turns them into output coins by the level's rate, and taking
 * hands the coins over as items. The counter shares the exchange and output side but holds no
 * input. Stored amounts live in preferences under keys made from the entity id, so a test that
 * wants an initial stock writes them before it builds the device. Exchanges are tasks that advance
 * only as the tests step frames.
 */
#include "arcade_components/exchange/ResourceExchanger.h"
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/queues/ILineQueueCharacter.h"
#include "arcade_components/resources/AbstractResourceBubble.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/arcade_components/ExchangeFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::AbstractResourceBubble;
using TembuPavro::Arcade::ResourceAmounts;
using TembuPavro::Arcade::ResourceExchanger;
using TembuPavro::Arcade::ResourceExchangerBase;
using TembuPavro::Arcade::ResourceExchangerCheckoutCounter;

// Keeps the last lines a device wrote on its bubble.
class RecordingBubble final : public AbstractResourceBubble {
    // This name has to match the "component" and "type" strings in DevicePrefab, which is how the
    // prefab text finds the class.
    ENGINE_COMPONENT("FrameworkTests.RecordingBubble")

public:
    void SetResources(const ResourceLines& resources, float /*progress*/) override { lines = resources; }
    ResourceLines lines;
};
ENGINE_REGISTER_COMPONENT(RecordingBubble);

// One good, "gem", paid out in "player_coin".
std::string ExchangeConfig(int outputCapacity, int inputCapacity, float rate, float processTime = 0.1f) {
    // Doubled braces are literal JSON braces for fmt. There is one level record, which fits the
    // level 1 that Make gives its entity. The default process time of 0.1 spans about four frames
    // of 0.03, far below the frame limit in Serve.
    return fmt::format(R"({{"output_id": "player_coin", "levels": [{{"output_capacity": {0},
        "input_capacity": {{"gem": {1}}}, "rate": {{"gem": {2}}}, "process_time": {3}}}]}})",
                       outputCapacity, inputCapacity, rate, processTime);
}

// An exchanger with one line, both areas, an output grid of 125 cells, a display grid for "gem"
// of the given size and a bubble; `device` names the component, so a counter fits the same shape.
std::string DevicePrefab(const std::string& device = "ResourceExchanger", int width = 2, int length = 2,
                         int height = 5, bool withLine = true) {
    // EntityComponents lists the device with an empty ref, meaning the entity's own object, and
    // through that list the entity initialises the device. Placeholder 4 becomes nothing when no
    // line is wanted, leaving an empty array. Placeholder 5 begins with a comma and is filled only
    // for ResourceExchanger, so for a counter the Sink, Shelf and Bubble children exist but no
    // field refers to them. Both pieces are passed as arguments, so their braces are single.
    return fmt::format(R"({{"name": "Device", "components": [
  {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "{0}"}}]}}}},
  {{"type": "{0}", "fields": {{
    "_linePositions": [{4}],
    "_sourceInteractionArea": {{"ref": "Source", "component": "InteractionArea"}},
    "_outputStorageGrid": {{"ref": "Output", "component": "Grid3D"}}{5}}}}}],
 "children": [
  {{"name": "Line0", "transform": {{"position": [0, 0, -2]}}}},
  {{"name": "Source", "components": [{{"type": "BoxCollider", "fields": {{"isTrigger": true}}}}, {{"type": "InteractionArea"}}]}},
  {{"name": "Sink", "components": [{{"type": "BoxCollider", "fields": {{"isTrigger": true}}}}, {{"type": "InteractionArea"}}]}},
  {{"name": "Output", "components": [{{"type": "Grid3D", "fields": {{"_width": 5, "_length": 5, "_height": 5}}}}]}},
  {{"name": "Shelf", "components": [{{"type": "Grid3D", "fields": {{"_width": {1}, "_length": {2}, "_height": {3}}}}}]}},
  {{"name": "Bubble", "components": [{{"type": "FrameworkTests.RecordingBubble"}}]}}]}})",
                       device, width, length, height,
                       withLine ? R"({"ref": "Line0", "component": "Transform"})" : "",
                       device != "ResourceExchanger" ? "" : R"(,
    "_sinkInteractionArea": {"ref": "Sink", "component": "InteractionArea"},
    "_displayStorageGrids": [{"ResourceId": "gem", "Grid": {"ref": "Shelf", "component": "Grid3D"}}],
    "_storageResourceBubble": {"ref": "Bubble", "component": "FrameworkTests.RecordingBubble"})");
}

// Spelled out by hand instead of calling the device's own key helper, so a change in the stored
// key format makes these tests fail.
std::string OutputKey(const std::string& entityId = "exchanger_01") {
    return std::string(TembuPavro::Constants::EXCHANGER_SAVED_OUTPUT_RESOURCES_PREFIX) + "." + entityId;
}
std::string InputKey(const std::string& entityId = "exchanger_01") {
    return std::string(TembuPavro::Constants::EXCHANGER_SAVED_INPUT_RESOURCES_PREFIX) + "." + entityId;
}

class ExchangerTest : public FrameworkTests::ExchangeFixture {
protected:
    // The device reads its saved amounts while it is being spawned, so preferences have to be
    // written before this call. Tests that change the level later call Spawn themselves in order
    // to keep hold of the record.
    template <class Device = ResourceExchanger>
    Device* Make(const std::string& config, const std::string& prefab = DevicePrefab(),
                 const std::string& entityId = "exchanger_01") {
        return Spawn<Device>(prefab, Record(entityId, config, 1));
    }

    // Grants the gems and delivers them, as a payer would.
    void Deliver(ResourceExchanger& exchanger, int64_t amount) {
        // The grant comes first because AddResources spends the same amount from the ledger. A
        // delivery that is accepted therefore leaves the ledger's gem balance as it was.
        _ledger->GrantResources(ResourceAmounts{{"gem", amount}});
        exchanger.AddResources(ResourceAmounts{{"gem", amount}});
    }

    // Runs one exchange to its end; false when it did not end within 200 frames.
    bool Serve(ResourceExchangerBase& device, int64_t amount, int* started = nullptr) {
        // The callback counts how often the exchange starts. It keeps the caller's pointer, so the
        // counter must outlive the task.
        Engine::Task<void> task = device.Exchange("gem", amount, [started] {
            if (started != nullptr) {
                ++*started;
            }
        });
        // Completion is tested before each step, so a task that is already finished uses no
        // frames. The limit of 200 frames makes a stuck exchange return false instead of hanging
        // the test.
        for (int frame = 0; frame < 200 && !task.IsCompleted(); ++frame) {
            Steps(1);
        }
        return task.IsCompleted();
    }
};

TEST_F(ExchangerTest, AnExchangePaysTheTruncatedSinglePrecisionGainAndTakesItsGoods) {
    struct Case {
        float   rate;
        int64_t amount;
        int64_t gain;
    } const cases[] = {{1.5f, 3, 4}, {0.1f, 7, 0}, {1.9f, 3, 5}, {2.0f, 5, 10}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("rate {0} x {1}", c.rate, c.amount));
        // A new id for each case keeps the amounts saved by one exchanger from being loaded by the
        // next.
        const std::string        id = "exchanger_" + std::to_string(++n);
        ResourceExchanger* const exchanger = Make(ExchangeConfig(100, 10, c.rate), DevicePrefab(), id);
        Deliver(*exchanger, 10);
        int started = 0;
        ASSERT_TRUE(Serve(*exchanger, c.amount, &started));
        EXPECT_EQ(started, 1);
        EXPECT_EQ(exchanger->OutputCount(), c.gain);
        EXPECT_EQ(exchanger->InputStorage().At("gem"), 10 - c.amount);
        // The fallback of -1 makes the zero-gain case meaningful: 0 must really have been saved,
        // not merely be absent.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey(id), -1), c.gain);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(InputKey(id), ""),
                  fmt::format(R"({{"gem":{0}}})", 10 - c.amount));
        EXPECT_EQ(exchanger->OutputStorageGrid()->ItemsCount, c.gain);
        Engine::DestroyImmediate(exchanger->gameObject());
    }

    // The counter takes no goods: the same payment needs only room in the output.
    ResourceExchangerCheckoutCounter* const counter = Make<ResourceExchangerCheckoutCounter>(
        ExchangeConfig(100, 10, 1.9f), DevicePrefab("ResourceExchangerCheckoutCounter"), "counter_01");
    // No gems are delivered to the counter, yet its exchange completes. The balance noted here
    // shows that it spends none from the ledger either.
    const int64_t gems = Net("gem");
    ASSERT_TRUE(Serve(*counter, 3));
    EXPECT_EQ(counter->OutputCount(), 5);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey("counter_01"), -1), 5);
    EXPECT_EQ(Net("gem"), gems);
}

// One shelf item stands for capacity divided by cells, in whole units. With 100 units over 2 x 2 x
// 5 = 20 cells that is 5 units an item, so 23 held show 4 items, 4 held show none and 100 fill all
// 20 cells. With 10 units over 27 cells the division gives 0, and the shelf stays empty even at
// full capacity.
TEST_F(ExchangerTest, DisplayGridsShowOneItemPerCapacityOverCellsUnits) {
    struct Case {
        int     capacity, width, length, height;
        int64_t held;
        int     items;
    } const cases[] = {
        {100, 2, 2, 5, 23, 4},
        {100, 2, 2, 5, 4, 0},
        {10, 3, 3, 3, 10, 0},
        {100, 2, 2, 5, 100, 20},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("capacity {0} held {1}", c.capacity, c.held));
        ResourceExchanger* const exchanger =
            Make(ExchangeConfig(100, c.capacity, 1),
                 DevicePrefab("ResourceExchanger", c.width, c.length, c.height),
                 "exchanger_" + std::to_string(++n));
        Deliver(*exchanger, c.held);
        const auto* const shelf = exchanger->DisplayStorageGrids().front().Grid.Get();
        EXPECT_EQ(shelf->ItemsCount, c.items);
        // The bubble shows the exact amount, for example "23/100", where the shelf shows only
        // whole items.
        EXPECT_EQ(exchanger->gameObject()->GetComponentInChildren<RecordingBubble>()->lines.At("gem"),
                  fmt::format("{0}/{1}", c.held, c.capacity));
        Engine::DestroyImmediate(exchanger->gameObject());
    }
}

// ResourceStock::ShowStock leaves surplus items in place, but the input shelf must follow the held
// amount down, here from 4 items to 2.
TEST_F(ExchangerTest, TheShelfShrinksAsExchangesTakeGoods) {
    ResourceExchanger* const exchanger = Make(ExchangeConfig(100, 100, 1));
    Deliver(*exchanger, 23);
    ASSERT_TRUE(Serve(*exchanger, 10));
    EXPECT_EQ(exchanger->DisplayStorageGrids().front().Grid->ItemsCount, 2);  // 13 held, 5 a shelf item
}

// A delivery is accepted whole or not at all; it is never cut down to the room left. The gem
// balance goes from 20 to 15 with the first delivery, stays at 15 when the second is turned away,
// and is then lowered to 1 for the third.
TEST_F(ExchangerTest, ADeliveryIsKeptWholeWhenItFitsAndSpentFromTheLedger) {
    // Captures engine messages, where the exchanger's overflow warning goes. The ledger's refusal
    // is written to _logger instead, so the two checks look in different places.
    Engine::LogCapture       log;
    ResourceExchanger* const exchanger = Make(ExchangeConfig(100, 10, 1));
    _ledger->GrantResources(ResourceAmounts{{"gem", 20}});

    exchanger->AddResources(ResourceAmounts{{"gem", 5}});
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 5);
    EXPECT_EQ(Net("gem"), 15);

    // 5 held + 8 overflows 10: nothing kept, nothing spent, the payer keeps its 8.
    exchanger->AddResources(ResourceAmounts{{"gem", 8}});
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 5);
    EXPECT_EQ(Net("gem"), 15);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "[ResourceExchanger] [exchanger_01] Tried to add more resources than the input "
                             "capacity: 8 of gem"));

    // The ledger cannot cover a delivery (a worker's units were never in it): the ledger refuses
    // with its own message and the exchanger keeps the delivery all the same.
    _ledger->ConsumeResources(ResourceAmounts{{"gem", 14}});
    exchanger->AddResources(ResourceAmounts{{"gem", 3}});
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 8);
    EXPECT_EQ(Net("gem"), 1);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "Not enough resources to consume 3 gem"));

    // A good the level does not take changes nothing.
    exchanger->AddResources(ResourceAmounts{{"cash_map01", 1}});
    EXPECT_FALSE(exchanger->InputStorage().ContainsKey("cash_map01"));
    // Requested means the room left: a capacity of 10 less the 8 held.
    EXPECT_EQ(exchanger->RequestedResources().At("gem"), 2);
}

TEST_F(ExchangerTest, AnExchangeWaitsForOutputRoomAndItsGoods) {
    // With 98 of 100 coins stored and a gain of 3 for one gem, the output is one coin short of
    // room until something is taken.
    Engine::PlayerPrefs::SetInt(OutputKey(), 98);
    ResourceExchanger* const exchanger = Make(ExchangeConfig(100, 10, 3));
    EXPECT_EQ(exchanger->OutputCount(), 98);
    int                started = 0;
    // Started before the gem arrives, so the same task first lacks both conditions, then only the
    // room. While it waits, the delivered gem stays counted in the input storage.
    Engine::Task<void> task = exchanger->Exchange("gem", 1, [&started] { ++started; });
    Steps(10);
    EXPECT_EQ(started, 0);  // neither the room nor the good yet
    Deliver(*exchanger, 1);
    Steps(10);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 1);

    // Taking one coin lowers the output to 97, and 97 + 3 = 100 fits exactly, so a gain that fills
    // the output to the brim is allowed.
    const auto taken = exchanger->TakeResources(ResourceAmounts{{"player_coin", 1}});
    EXPECT_EQ(taken.size(), 1u);
    for (int frame = 0; frame < 50 && !task.IsCompleted(); ++frame) {
        Steps(1);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(exchanger->OutputCount(), 100);
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 0);
}

// Waiting makes sense only for a condition that can come true, so these requests finish at once
// with a warning and never call the start callback. Seven gems at rate 3 would gain 21, above the
// output capacity of 20. Six gems gain only 18, which fits, so there the input capacity of 5 is
// what rules the exchange out.
TEST_F(ExchangerTest, AnExchangeThatCanNeverStartIsRefusedAtOnce) {
    struct Case {
        const char* name;
        const char* good;
        int64_t     amount;
        const char* reason;
    } const cases[] = {
        {"gain above the output capacity", "gem", 7, "its gain 21 is above the output capacity 20"},
        {"more than the input capacity", "gem", 6, "more than the input capacity 5 of gem"},
        {"a good without a rate", "cash_map01", 1, "the level has no rate for cash_map01"},
    };
    ResourceExchanger* const                exchanger = Make(ExchangeConfig(20, 5, 3));
    ResourceExchangerCheckoutCounter* const counter = Spawn<ResourceExchangerCheckoutCounter>(
        DevicePrefab("ResourceExchangerCheckoutCounter"), Record("counter_01", ExchangeConfig(20, 5, 3), 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ResourceExchangerBase* const device :
             {static_cast<ResourceExchangerBase*>(exchanger), static_cast<ResourceExchangerBase*>(counter)}) {
            // For the counter, 6 gems are an ordinary payment whose gain of 18 fits in 20, so no
            // refusal is to be expected.
            if (device == counter && std::string(c.name) == "more than the input capacity") {
                continue;  // the counter holds no input
            }
            Engine::LogCapture log;
            int                started = 0;
            Engine::Task<void> task = device->Exchange(c.good, c.amount, [&started] { ++started; });
            // No frame has been stepped since the call, so the refusal has to complete inside
            // Exchange itself.
            EXPECT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(started, 0);
            EXPECT_EQ(device->OutputCount(), 0);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.reason));
        }
    }
}

TEST_F(ExchangerTest, TakingHandsOverWhatIsHeldAndSavesTheRest) {
    Engine::PlayerPrefs::SetInt(OutputKey(), 3);
    // The level accepts only "gem", so the saved "retired_good" is dropped on loading while the 4
    // gems are kept.
    Engine::PlayerPrefs::SetString(InputKey(), R"({"gem": 4, "retired_good": 9})");
    ResourceExchanger* const exchanger = Make(ExchangeConfig(100, 10, 1));
    EXPECT_EQ(exchanger->InputStorage().Keys(), std::vector<std::string>{"gem"});
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 4);
    int changes = 0;
    // Set after the device is built, so changes made during loading are not counted.
    exchanger->set_OnSourceResourcesChange([&changes] { ++changes; });

    // Five coins are asked for but 3 are held, so 3 items come back and the saved output becomes
    // 0.
    const auto taken = exchanger->TakeResources(ResourceAmounts{{"player_coin", 5}});
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(exchanger->OutputCount(), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OutputKey(), -1), 0);
    for (const auto& item : taken) {
        ASSERT_NE(item.Get(), nullptr);
        EXPECT_EQ(item->ResourceId, "player_coin");
    }
    // A request without the output id takes nothing, but is still confirmed.
    EXPECT_TRUE(exchanger->TakeResources(ResourceAmounts{{"gem", 1}}).empty());
    // One change for the real take and one for the request that took nothing; code waiting on this
    // callback hears about both.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(exchanger->SourceInteractionArea()->IsInteractable());
    EXPECT_EQ(exchanger->SinkInteractionArea()->InteractionType(), "interaction.spend.resources");
}

TEST_F(ExchangerTest, TheCounterIsFullWhenTheBestPayingGoodNoLongerFits) {
    struct Case {
        const char* name;
        const char* config;
        int         output;
        bool        full;
    } const cases[] = {
        {"20 - 2.5 <= 18",
         R"({"output_id": "player_coin", "levels": [{"output_capacity": 20, "rate": {"apple": 2.5}}]})", 18,
         true},
        {"20 - 2.5 > 17",
         R"({"output_id": "player_coin", "levels": [{"output_capacity": 20, "rate": {"apple": 2.5, "pear": 1}}]})",
         17, false},
        {"no rates pay nothing", R"({"output_id": "player_coin", "levels": [{"output_capacity": 20}]})", 0,
         true},
        {"not built", R"({"output_id": "player_coin", "levels": []})", 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "counter_" + std::to_string(++n);
        Engine::PlayerPrefs::SetInt(OutputKey(id), c.output);
        auto* const counter = Make<ResourceExchangerCheckoutCounter>(
            c.config, DevicePrefab("ResourceExchangerCheckoutCounter"), id);
        EXPECT_EQ(counter->IsFull(), c.full);
        Engine::DestroyImmediate(counter->gameObject());
    }
}

TEST_F(ExchangerTest, ADeviceWithoutLinesIsInertWithAClearError) {
    // Has to exist before Make, since the error is logged while the device is being initialised.
    Engine::LogCapture       log;
    ResourceExchanger* const exchanger =
        Make(ExchangeConfig(100, 10, 1), DevicePrefab("ResourceExchanger", 2, 2, 5, false));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no line position is set in the scene"));
    EXPECT_FALSE(exchanger->IsInitialized());
    EXPECT_FALSE(exchanger->SourceInteractionArea()->IsInteractable());
    // The configuration has a record for level 1, yet an uninitialised device reports none, so
    // callers must be ready for a null level.
    EXPECT_EQ(exchanger->CurrentLevelConfig(), nullptr);
}

TEST_F(ExchangerTest, AnUpgradeAddsTheNewGoodsAndKeepsTheHeldOnes) {
    auto        record = Record("exchanger_01", R"({"output_id": "player_coin", "levels": [
        {"output_capacity": 10, "input_capacity": {"gem": 10}, "rate": {"gem": 1}},
        {"output_capacity": 10, "input_capacity": {"gem": 20, "cash_map01": 5}, "rate": {"gem": 1}}]})",
                                1);
    // The test keeps its own shared pointer to the record, so the level it changes below is the
    // one the entity reads.
    auto* const exchanger = Spawn<ResourceExchanger>(DevicePrefab(), record);
    Deliver(*exchanger, 6);
    // The level is changed first and the device told afterwards, because the upgrade handler works
    // from the level in force when it runs.
    record->Level = 2;
    exchanger->OnEntityUpgraded();
    EXPECT_EQ(exchanger->InputStorage().Keys(), (std::vector<std::string>{"gem", "cash_map01"}));
    EXPECT_EQ(exchanger->InputStorage().At("gem"), 6);
    // The 6 held gems survive the upgrade and are measured against the new capacity: 20 - 6 = 14,
    // where level 1 would have left room for 4.
    EXPECT_EQ(exchanger->RequestedResources().At("gem"), 14);
}

// The gain is not fixed when an exchange starts. Four gems at rate 1 would pay 4, but level 2 is
// in force when the exchange ends, so it pays 4 x 3 = 12.
TEST_F(ExchangerTest, TheGainIsComputedAgainWithTheLevelInForceAtCompletion) {
    auto        record = Record("exchanger_01", R"({"output_id": "player_coin", "levels": [
        {"output_capacity": 50, "input_capacity": {"gem": 10}, "rate": {"gem": 1}, "process_time": 0.5},
        {"output_capacity": 50, "input_capacity": {"gem": 10}, "rate": {"gem": 3}, "process_time": 0.5}]})",
                                1);
    auto* const exchanger = Spawn<ResourceExchanger>(DevicePrefab(), record);
    Deliver(*exchanger, 4);
    int                started = 0;
    Engine::Task<void> task = exchanger->Exchange("gem", 4, [&started] { ++started; });
    // Two frames are 0.06 s, enough to start but well short of the process time of 0.5, so the
    // upgrade falls in the middle of the exchange.
    Steps(2);
    ASSERT_EQ(started, 1);
    record->Level = 2;  // an upgrade while the exchange runs
    exchanger->OnEntityUpgraded();
    for (int frame = 0; frame < 50 && !task.IsCompleted(); ++frame) {
        Steps(1);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(exchanger->OutputCount(), 12);
}

}  // namespace
