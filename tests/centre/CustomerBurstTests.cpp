/*
 * Tests the two ways customers enter the centre: the burst at the start of a day and the steady
 * stream between bursts. The fixture prepares the map, the queue and a pool registered with the
 * pool manager, and each test then adds the spawner and drives it with machine events, queue
 * counts and stepped time. The number spawned is a static count, so tests compare it before and
 * after a step instead of expecting a fixed total.
 */
#include "centre/characters/NpcConfig.h"
#include "centre/customers/CenterCustomer.h"
#include "centre/customers/CustomerPool.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/queue/DeviceQueue.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "progression/DayNightCycle.h"
#include "tests/centre/CentreFixture.h"

#include <any>
#include <cstdint>

namespace CentreTests {
namespace {

// The centre's small map with saves, a machine opened earlier in the game, a floor, the queue and
// a customer pool; the spawner is added by each test once the scene runs.
class CustomerBurstTest : public CentreFixture {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which reads the flag when it builds the container.
        _withSaves = true;
        CentreFixture::SetUp();
        ASSERT_TRUE(_saves->IsInitialized());
        // Written before any spawner exists, so a spawner that reads the count when it starts
        // finds one opened machine.
        _saves->PlayerData()->SetData("OpenedMachineCount", int32_t{1});
        LoadMap();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("NavFloor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {60, 60});
        floor->BuildNavMesh();
        queue = Engine::GameObject::Create("Queue")->AddComponent<Queue::DeviceQueue>();
        queue->maxCustomerCountOnQueue = 3;
        auto                      config = std::make_shared<AI::NpcConfig>();
        Engine::GameObject* const original = Engine::GameObject::Create("Customer");
        // The original stays inactive because it is there for the pool to copy, not to walk the
        // map itself.
        original->SetActive(false);
        original->AddComponent<Engine::NavMeshAgent>();
        original->AddComponent<Customers::CenterCustomer>()->npcConfig = config;
        auto* const pool =
            Engine::GameObject::Create("CustomerPool")->AddComponent<ObjectPools::CustomerPool>();
        pool->poolObject =
            Engine::Ref<Customers::BaseCustomerAI>(original->GetComponent<Customers::CenterCustomer>());
        pool->maxCount = 0;
        // Called by hand because the pool was added to an active object before its original and
        // its count were set.
        pool->Awake();
        // Needs the map loaded, since the host and its pool manager come from the scene. The scene
        // text registers only the money pool, so the customer pool is added to the holder list
        // here.
        General::GameManager::Instance()
            ->GetSystem<Quorvella::Systems::Pool::PoolManager>()
            ->typeHolder.push_back({Quorvella::Systems::Pool::PoolType::Customer,
                                    Engine::Ref<Engine::Component>(static_cast<Engine::Component*>(pool))});
        StepFrames(1);
    }

    Customers::CustomerSpawn* AddSpawner() {
        Engine::GameObject* const entrance = Engine::GameObject::Create("Spawn");
        // The entrance is placed before the spawner is added, so the spawner never sees the
        // default position.
        entrance->transform()->set_position({0, 0, 20});
        Customers::CustomerSpawn* const spawner = entrance->AddComponent<Customers::CustomerSpawn>();
        StepFrames(1);
        return spawner;
    }
    // Sends one event per machine. The payload's type matters as much as its value, because
    // std::any_cast succeeds only for the exact type stored, here int32_t.
    static void Announce(int32_t machines) {
        for (int32_t i = 0; i < machines; ++i) {
            QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineInit", std::any(int32_t{6}));
        }
    }
    // Assumes 60 frames a second and rounds to the nearest frame: 1.2 seconds become 72 frames.
    static void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    Queue::DeviceQueue* queue = nullptr;
};

TEST_F(CustomerBurstTest, EachDayStartSendsABurstOfOneAndAQuarterCustomersPerMachine) {
    Customers::CustomerSpawn* const spawner = AddSpawner();
    ASSERT_TRUE(spawner->CanRunningCustomerSpawn());
    StepSeconds(1.2f);  // the first frame's burst, with no machine announced: one customer
    // Machines are added to those already announced, so the second row makes four. At 1.25
    // customers each, three machines give 3.75, which comes out as 4, and four give exactly 5.
    const struct {
        int32_t machines;
        int32_t burst;
    } cases[] = {{3, 4}, {1, 5}};  // three machines, then four
    int32_t before = Customers::CustomerSpawn::CustomersSpawnedThisRun();
    EXPECT_GE(before, 1);
    for (const auto& c : cases) {
        Announce(c.machines);
        queue->set_CustomerCountCache(1000);  // no room: the stream adds none, the burst ignores it
        before = Customers::CustomerSpawn::CustomersSpawnedThisRun();
        spawner->OnDayDurationStart();
        StepSeconds(2.5f);
        EXPECT_EQ(Customers::CustomerSpawn::CustomersSpawnedThisRun() - before, c.burst)
            << spawner->OpenedMachineCount() << " machines";
    }
}

TEST_F(CustomerBurstTest, AFullQueueHoldsTheSpawnClockAtZero) {
    Customers::CustomerSpawn* const spawner = AddSpawner();
    // Five seconds are well short of the first interval, so the clock is seen running before the
    // queue fills.
    StepSeconds(5);
    EXPECT_GT(spawner->TimeValue(), 0.0f);
    queue->set_CustomerCountCache(queue->maxCustomerCountOnQueue);
    StepFrames(2);
    EXPECT_FLOAT_EQ(spawner->TimeValue(), 0.0f);
    const int32_t before = Customers::CustomerSpawn::CustomersSpawnedThisRun();
    StepSeconds(25);  // longer than the 20 s interval
    EXPECT_EQ(Customers::CustomerSpawn::CustomersSpawnedThisRun(), before);
}

// The stream's interval starts at 60 / the customers a minute and shortens with each spawn, over 60
// spawns, towards the midpoint of that and 60 / (the customers a minute + 4); a purchase starts
// the shortening over.
TEST_F(CustomerBurstTest, TheStreamsIntervalShortensWithEachSpawnAndAPurchaseStartsItOver) {
    Customers::CustomerSpawn* const spawner = AddSpawner();
    Announce(1);  // 3 + 6 customers a minute
    const float slow = 60.0f / 9.0f;
    // With slow at about 6.667 seconds and the faster end at 60 / 13, about 4.615, the midpoint is
    // about 5.641. Each spawn therefore takes about 0.017 seconds off the interval.
    const float mid = (slow + 60.0f / 13.0f) / 2.0f;
    EXPECT_FLOAT_EQ(spawner->SpawnTime(), slow);
    // Steps until the stream lets its next customer in, the queue kept with room.
    const auto nextSpawn = [&]() {
        const float counter = spawner->SpawnCounter();
        // Stops at the first change of the counter, or after 1800 frames, which is 30 seconds and
        // several intervals long. If no customer comes, the counter check after the call fails.
        // The cache is reset on each frame so that customers already let in cannot close the
        // stream.
        for (int frame = 0; frame < 60 * 30 && spawner->SpawnCounter() == counter; ++frame) {
            queue->set_CustomerCountCache(0);
            StepFrames(1);
        }
    };
    double last = Engine::Time::unscaledTimeAsDouble();
    for (int spawn = 1; spawn <= 4; ++spawn) {
        nextSpawn();
        ASSERT_FLOAT_EQ(spawner->SpawnCounter(), static_cast<float>(spawn));
        EXPECT_FLOAT_EQ(spawner->SpawnTime(), slow + (mid - slow) * static_cast<float>(spawn) / 60.0f)
            << spawn;
        const double now = Engine::Time::unscaledTimeAsDouble();
        // The first gap is left out because it was not measured from a spawn. The 0.05 seconds
        // allow for three frames at 60 a second.
        if (spawn > 1) {
            EXPECT_LT(now - last, slow + 0.05) << "spawn " << spawn << " came after the shortened interval";
        }
        last = now;
    }
    QuorVella::EventManager::Instance()->TriggerEvent("NewArcadeMachineBuy");
    // The counter returns to zero, so the next spawn is the first again and brings the interval
    // back to about 6.650 seconds, as after the very first one.
    EXPECT_FLOAT_EQ(spawner->SpawnCounter(), 0.0f);
    nextSpawn();
    EXPECT_FLOAT_EQ(spawner->SpawnCounter(), 1.0f);
    EXPECT_FLOAT_EQ(spawner->SpawnTime(), slow + (mid - slow) / 60.0f);
}

}  // namespace
}  // namespace CentreTests
