/*
 * Checks the queue that pairs free machines with waiting customers: whom it serves first, where it
 * places people, when it moves them up and how night clears it. Some tests let customers walk in
 * over stepped time, while others set the count or a position directly and call a single queue
 * method, so that one rule is seen alone.
 */
#include "tests/centre/CustomerFixture.h"

namespace CentreTests {
namespace {

constexpr size_t Queueing = 2;

class DeviceQueueTest : public CustomerFixture {};

TEST_F(DeviceQueueTest, TheMachineFreeLongestIsHandedOutAndAnAnnouncementTwiceIsQueuedOnce) {
    QueueTestMachine* const first = MakeMachine({5, 0, 0});
    QueueTestMachine* const second = MakeMachine({-5, 0, 0});
    QueueTestMachine* const third = MakeMachine({5, 0, 5});
    first->Announce();
    second->Announce();
    second->Announce();
    third->Announce();
    EXPECT_EQ(queue->FreeServices(), 3u);
    EXPECT_EQ(queue->KnownMachines(), 3u);

    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(4);
    EXPECT_EQ(customer->AssignedMachine(), first);
    EXPECT_EQ(queue->FreeServices(), 2u);
    // Handing over a machine takes the customer out of the count as well.
    EXPECT_EQ(queue->CustomerCountCache(), 0);
}

TEST_F(DeviceQueueTest, PlacesBeyondTheLimitSitAtItAndAFullQueueHasNoRoom) {
    queue->customerDistance = {0, 0, 2};
    queue->AssignCustomerLimitPos({0, 0, 10});
    queue->maxCustomerCountOnQueue = 7;
    // Place n lies at 2 * n until the limit of 10: n = 4 gives 8, n = 5 gives 10, and n = 7 would
    // give 14 but stays at 10.
    const float expected[] = {0, 2, 4, 6, 8, 10, 10, 10};
    for (int32_t n = 0; n < 8; ++n) {
        queue->set_CustomerCountCache(n);
        EXPECT_FLOAT_EQ(queue->LastCustomerPos().z, expected[n]) << n;
        // Room follows the count and not the position: n = 6 still has room although it already
        // stands at the limit.
        EXPECT_EQ(queue->HasEmptyPlace(), n < 7) << n;
    }
}

TEST_F(DeviceQueueTest, OnlyACustomerMoreThanOneUnitOffItsPlaceIsMovedUp) {
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(4);
    ASSERT_TRUE(InState(customer, Queueing));
    const struct {
        float offset;
        bool  moved;
    } cases[] = {{0.8f, false}, {1.0f, false}, {1.5f, true}};
    for (const auto& c : cases) {
        // Flag and place are reset to values the queue would not leave, so a result from the case
        // before cannot pass.
        customer->CanWaitPlayQueue = false;
        customer->InPlayQueuePos = {0, 0, 99};
        customer->transform()->set_position({0, 0, c.offset});
        queue->OrganiseQueue();
        EXPECT_EQ(customer->CanWaitPlayQueue, c.moved) << c.offset;
        if (c.moved) {
            EXPECT_FLOAT_EQ(customer->InPlayQueuePos.z, 0.0f);
        }
    }
}

TEST_F(DeviceQueueTest, NightEmptiesTheQueueAndAnAnnouncementAtNightIsSentHome) {
    std::vector<Customers::CenterCustomer*> waiting;
    for (int i = 0; i < 5; ++i) {
        waiting.push_back(Spawn());
        StepSeconds(0.6f);
    }
    StepSeconds(4);
    ASSERT_EQ(queue->WaitingCustomers(), 5u);
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    queue->NightStart();
    EXPECT_EQ(queue->WaitingCustomers(), 0u);
    EXPECT_EQ(queue->CustomerCountCache(), 0);
    for (const Customers::CenterCustomer* const customer : waiting) {
        EXPECT_TRUE(customer->CanReturnHome);
    }

    Customers::CenterCustomer* const late = Spawn();
    // Cleared so that only the call below can have set it.
    late->CanReturnHome = false;
    queue->AddCustomerToQueue(late);
    EXPECT_EQ(queue->WaitingCustomers(), 0u);
    EXPECT_TRUE(late->CanReturnHome);
}

}  // namespace
}  // namespace CentreTests
