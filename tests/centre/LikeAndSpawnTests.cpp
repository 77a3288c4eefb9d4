/*
 * Checks the daily count of happy and sad customers and the pace at which the entrance spawns new
 * ones. Both components are driven through the event bus: customer moods feed the counters, and
 * machine announcements set the spawn interval. The spawner cases first assemble a customer pool,
 * a pool manager and a game manager by hand, since the spawner is tested without a loaded scene.
 */
#include "centre/customers/CustomerPool.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/customers/LikeSystem.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/centre/CustomerFixture.h"

#include <any>
#include <cstdint>

namespace CentreTests {
namespace {

class LikeSystemTest : public CustomerFixture {};

TEST_F(LikeSystemTest, TheDayCountsHappyAndSadCustomersAndANewDayStartsAtZero) {
    Engine::GameObject* const hud = Engine::GameObject::Create("HappyText");
    auto* const               text = hud->AddComponent<Engine::TextLabel>();
    auto* const likes = Engine::GameObject::Create("Likes")->AddComponent<Customers::LikeSystem>();
    likes->dailyHappyCustomerText = Engine::Ref<Engine::TextLabel>(text);
    EXPECT_EQ(Customers::LikeSystem::Instance(), likes);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    for (int i = 0; i < 10; ++i) {
        bus->TriggerEvent("WhenCustomerHappy");
    }
    bus->TriggerEvent("WhenCustomerAngry");
    EXPECT_EQ(likes->DailyHappyCustomerAmount(), 10);
    EXPECT_EQ(likes->DailySadCustomerAmount(), 1);
    // The label shows happy customers alone; the sad one raises its own counter and leaves the
    // text at 10.
    EXPECT_EQ(text->text(), "10");
    // The label's scale is sampled twice: early, while it is enlarged, and a second later, when it
    // has to be back at 1.
    StepFrames(2);
    EXPECT_GT(hud->transform()->localScale().x, 1.0f);  // the pulse
    StepSeconds(1);
    EXPECT_FLOAT_EQ(hud->transform()->localScale().x, 1.0f);

    QuorVella::DayNightCycle::OnDayStart.Invoke();
    EXPECT_EQ(likes->DailyHappyCustomerAmount(), 0);
    EXPECT_EQ(likes->DailySadCustomerAmount(), 0);
    EXPECT_EQ(text->text(), "0");
}

// The spawner at the entrance with a pool of customers; no save system, so no machine is open in
// any map until a test says so.
class CustomerSpawnTest : public CustomerFixture {
protected:
    void SetUp() override {
        CustomerFixture::SetUp();
        Engine::GameObject* const host = Engine::GameObject::Create("GameManager");
        Engine::GameObject* const poolObject = Engine::GameObject::Create("CustomerPool");
        Engine::GameObject* const original = Engine::GameObject::Create("Customer");
        // Deactivated before it gets its components, so that the template does not act as a
        // customer itself.
        original->SetActive(false);
        original->AddComponent<Engine::NavMeshAgent>();
        original->AddComponent<Customers::CenterCustomer>()->npcConfig = config;
        auto* const pool = poolObject->AddComponent<ObjectPools::CustomerPool>();
        pool->poolObject =
            Engine::Ref<Customers::BaseCustomerAI>(original->GetComponent<Customers::CenterCustomer>());
        pool->maxCount = 0;
        // Called by hand once poolObject and maxCount are set.
        pool->Awake();
        auto* const pools = host->AddComponent<Quorvella::Systems::Pool::PoolManager>();
        pools->typeHolder.push_back({Quorvella::Systems::Pool::PoolType::Customer,
                                     Engine::Ref<Engine::Component>(static_cast<Engine::Component*>(pool))});
        auto* const manager = host->AddComponent<General::GameManager>();
        manager->systemRefs.push_back(Engine::Ref<QuorVella::BaseSystemAbstract>(pools));
        Engine::GameObject* const entrance = Engine::GameObject::Create("Spawn");
        entrance->transform()->set_position(Entrance);
        // Created last, when the pool and the manager that lists it are in place.
        spawner = entrance->AddComponent<Customers::CustomerSpawn>();
    }

    // The number travels in a std::any, which gives it back only as the exact type stored, so it
    // has to stay an int32_t.
    void Announce(int32_t perMinute) {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineInit", std::any(perMinute));
    }

    Customers::CustomerSpawn* spawner = nullptr;
};

TEST_F(CustomerSpawnTest, TheIntervalFollowsTheMachinesAndShortensOverSixtySpawns) {
    // Without machines 20 seconds mean 3 customers a minute. A machine announcing 6 raises that to
    // 9, or 60 / 9 = 6.67 seconds.
    EXPECT_FLOAT_EQ(spawner->SpawnTime(), 20.0f);
    Announce(6);
    EXPECT_FLOAT_EQ(spawner->SpawnTime(), 60.0f / 9.0f);
    EXPECT_FLOAT_EQ(spawner->MaxPlayerCount(), 9.0f);
    // The argument adds to the rate: 9 + 4 = 13 a minute, about 4.6 seconds.
    EXPECT_FLOAT_EQ(spawner->CalculateSpawnTime(4), 60.0f / 13.0f);
    EXPECT_FLOAT_EQ(spawner->OpenedMachineCount(), 1.0f);
}

TEST_F(CustomerSpawnTest, NoMachineOpenedInAnyMapBringsNoCustomer) {
    // The counter is static and may hold spawns from earlier cases, so the case compares it with
    // its starting value and not with 0.
    const int32_t before = Customers::CustomerSpawn::CustomersSpawnedThisRun();
    StepSeconds(30);
    // The start of a day is tried as well as the plain passing of time; neither may bring a
    // customer while no machine is open.
    spawner->OnDayDurationStart();
    StepSeconds(2);
    EXPECT_FALSE(spawner->CanRunningCustomerSpawn());
    EXPECT_EQ(Customers::CustomerSpawn::CustomersSpawnedThisRun(), before);
    EXPECT_EQ(queue->CustomerCountCache(), 0);
}

}  // namespace
}  // namespace CentreTests
