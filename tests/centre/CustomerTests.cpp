/*
 * Runs whole customer visits against stepped time and checks state, assigned machine, queue size
 * and event counts at chosen moments. Play machines are announced to the queue, which pairs them
 * with customers; the vending machine defined here lists itself through an event and is picked
 * after a play. Step lengths build on one another, so a changed walking speed, play time or rest
 * shifts the later checks of a test. Customers that get home are destroyed, so tests that outlast
 * a visit watch them through Engine::Ref. The last fixture adds an analytics world to see which
 * departures are reported as lost.
 */
#include "centre/devices/ServiceStatus.h"
#include "tests/centre/CustomerFixture.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/AnalyticsWorld.h"

namespace CentreTests {

// A vending machine without a ledger: lists itself while free by day; a serve lasts a second.
class ListedVendingMachine final : public QuorVella::Machines {
    ENGINE_COMPONENT("CentreTests.ListedVendingMachine")

public:
    // Availability is nothing but the absence of a running serve; level, energy and time of day
    // are not asked.
    bool IsAvailable() const override { return !IsWorking(); }
    void CheckMachineStatus() override {
        if (IsAvailable()) {
            // The cast fixes the type the payload carries. A listener receives a std::any, which
            // gives its content back only to a cast naming exactly that type, so a pointer of the
            // machine's own class would not be recognised as an IService.
            QuorVella::EventManager::Instance()->TriggerEvent("OnVendingMachineAvailable",
                                                              static_cast<QuorVella::IService*>(this));
        }
    }
    int     served = 0;
    int64_t serveMs = 1000;

protected:
    void               CheckNewDevicePopup() override {}
    Engine::Task<void> Work(bool /*isRichCustomer*/) override {
        // Counted when the serve begins, before the wait, so a cancelled serve counts too.
        ++served;
        // The wait hangs on the token of cts, which is how CancelCts can end a long serve early.
        Engine::Task<void> wait = Engine::Delay(serveMs, cts->Token());
        co_await wait;
    }
};

ENGINE_REGISTER_COMPONENT(QueueTestMachine);
ENGINE_REGISTER_COMPONENT(ListedVendingMachine);

namespace {

// These indexes are handed to InState and must follow the numbering of the customer's states; a
// state inserted there shifts the ones after it.
constexpr size_t Arrival = 0, Walking = 1, Queueing = 2, Playing = 3, Vending = 4, Leaving = 5;

class CustomerTest : public CustomerFixture {};

TEST_F(CustomerTest, AngerGrowsOnlyWhileQueueingAndMovingUpKeepsItWithoutANewAnnouncement) {
    Customers::CenterCustomer* const customer = Spawn();
    // The walk takes 2.5 s, so after 4 s the customer has already stood in the queue for about 1.5
    // s.
    StepSeconds(4);  // 15 units at 6 per second
    ASSERT_TRUE(InState(customer, Queueing));
    EXPECT_EQ(events.Count("OnCustomerAvailable"), 1);
    EXPECT_EQ(queue->WaitingCustomers(), 1u);
    StepSeconds(2.1f);
    // Kept as the reference for the second half: the value must stand still during the walk and
    // may grow again only after it.
    const int32_t anger = customer->AngerLevel();
    EXPECT_GE(anger, 2);

    // Ten units at 6 per second take about 1.7 s. The check after two frames and 1.2 s therefore
    // falls in mid-walk, and the one 2 s later falls after the arrival.
    customer->MoveInPlayQueue({0, 0, 10});
    StepFrames(2);
    ASSERT_TRUE(InState(customer, Walking));
    StepSeconds(1.2f);  // still walking the ten units
    EXPECT_EQ(customer->AngerLevel(), anger);
    StepSeconds(2);
    ASSERT_TRUE(InState(customer, Queueing));
    // Still one announcement: a second one on returning to the queue would offer the same customer
    // twice.
    EXPECT_EQ(events.Count("OnCustomerAvailable"), 1);
    EXPECT_EQ(queue->WaitingCustomers(), 1u);
    EXPECT_GE(customer->AngerLevel(), anger);
}

TEST_F(CustomerTest, AnAngryCustomerLeavesTheQueueByIdentityAndWalksHome) {
    Customers::CenterCustomer* const patient = Spawn(100);
    StepSeconds(1);
    // The argument is how much anger the customer bears. The patient one starts a second earlier
    // and so stands ahead in the queue, which makes the one that leaves not the first in line.
    // Removing by position instead of by identity would fail here.
    Customers::CenterCustomer* const impatient = Spawn(3);
    StepSeconds(4);
    ASSERT_EQ(queue->WaitingCustomers(), 2u);
    StepSeconds(3.2f);
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 1);
    EXPECT_EQ(queue->WaitingCustomers(), 1u);
    EXPECT_EQ(queue->CustomerCountCache(), 1);
    EXPECT_TRUE(InState(patient, Queueing));
    EXPECT_TRUE(impatient->CanReturnHomeForWalk || impatient->CanReturnHome);

    // The machine freed now goes to the customer still waiting, not to the one leaving.
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    // Announced only after the departure, so the assignment shows whom the queue still counts as
    // waiting.
    machine->Announce();
    StepFrames(2);
    EXPECT_EQ(patient->AssignedMachine(), machine);
    EXPECT_EQ(impatient->AssignedMachine(), nullptr);
    StepSeconds(4);
    // The walk home must not raise the event again. Only the count is read here, since the
    // customer who left may be destroyed by now.
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 1);
}

TEST_F(CustomerTest, ACustomerPlaysItsMachineAndGoesHomeHappy) {
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    // The machine is free before anyone arrives, so the customer gets it on reaching the queue
    // instead of waiting there and growing angry.
    machine->Announce();
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(4);
    EXPECT_EQ(customer->AssignedMachine(), machine);
    StepSeconds(1.5f);
    ASSERT_TRUE(InState(customer, Playing));
    EXPECT_TRUE(customer->IsPlaying);
    EXPECT_EQ(machine->GetActiveCustomer(), customer);
    // Happiness is reported while the customer is still playing, not when the play ends.
    EXPECT_EQ(events.Count("WhenCustomerHappy"), 1);
    StepSeconds(4);  // a second of play and 2.25 s of rest
    EXPECT_FALSE(customer->IsPlaying);
    EXPECT_EQ(machine->GetActiveCustomer(), nullptr);
    EXPECT_TRUE(InState(customer, Walking));
    // Taken while the customer is still alive. The raw pointer must not be read after the next
    // step, whereas the reference then yields null.
    Engine::Ref<Customers::CenterCustomer> ref(customer);
    StepSeconds(5);
    // Without a pool in this scene the customer ends by being destroyed.
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(CustomerTest, ACustomerSentHomeWhileSeatedSitsTwoSecondsFirst) {
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    // Ten seconds of play outlast the test's steps, so the customer leaves its seat because it was
    // removed and not because the play ended.
    machine->playMs = 10000;
    machine->Announce();
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(5.5f);
    ASSERT_TRUE(InState(customer, Playing));
    ASSERT_TRUE(machine->IsWorking());
    machine->RemoveCustomerFromDevice();
    ASSERT_EQ(machine->GetActiveCustomer(), nullptr);
    // The two checks lie on both sides of the two seconds: 1.8 s after the removal it still sits,
    // at 2.2 s it walks.
    StepSeconds(1.8f);
    EXPECT_TRUE(InState(customer, Playing));
    EXPECT_FALSE(customer->CanReturnHome);
    StepSeconds(0.4f);
    EXPECT_TRUE(InState(customer, Walking));
    // Being taken off a machine is no reason for anger, unlike the energy cut in the next test.
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 0);
}

TEST_F(CustomerTest, AMachineOutOfEnergySendsItsCustomerHomeAngry) {
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    machine->playMs = 10000;
    machine->Announce();
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(5.5f);
    ASSERT_TRUE(InState(customer, Playing));
    // The cut is told to the customer directly, so the machine's own ten-second play keeps running
    // and has to be cancelled at the end.
    customer->OnEnergyCutoff();
    StepSeconds(2.2f);
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 1);
    EXPECT_TRUE(InState(customer, Walking));
    machine->CancelCts();  // the machine's play ends with its energy
    // One frame lets the cancelled play finish before the fixture is torn down.
    StepFrames(1);
}

TEST_F(CustomerTest, NightSendsCustomersHomeFromEveryState) {
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    machine->Announce();
    Customers::CenterCustomer* const player = Spawn();
    StepSeconds(5.5f);
    ASSERT_TRUE(InState(player, Playing));
    Customers::CenterCustomer* const waiting = Spawn();
    StepSeconds(4);
    ASSERT_TRUE(InState(waiting, Queueing));
    Customers::CenterCustomer* const walking = Spawn();
    StepSeconds(0.5f);
    ASSERT_TRUE(InState(walking, Walking));
    Customers::CenterCustomer* const arriving = Spawn();
    // Set before any frame is stepped, which keeps this customer in its first state when night
    // falls.
    arriving->CanWalk = false;  // still at the door

    std::vector<Engine::Ref<Customers::CenterCustomer>> all{
        Engine::Ref<Customers::CenterCustomer>(player), Engine::Ref<Customers::CenterCustomer>(waiting),
        Engine::Ref<Customers::CenterCustomer>(walking), Engine::Ref<Customers::CenterCustomer>(arriving)};
    // The state is set before the event, so that a handler asking for the time during Invoke
    // already finds night.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    // No frame has been stepped since the event: the queue empties within the call itself.
    EXPECT_EQ(queue->WaitingCustomers(), 0u);
    // Covers the two seconds a seated customer may still sit before it walks.
    StepSeconds(2.2f);
    for (const Engine::Ref<Customers::CenterCustomer>& ref : all) {
        // On the walk home, or already back (without a pool here, destroyed).
        const Customers::CenterCustomer* const customer = ref.Get();
        // The first customer was seen seated 4.5 s before night, while play and rest take 3.25 s,
        // so it can be gone already; null has to pass.
        EXPECT_TRUE(customer == nullptr || customer->CanReturnHomeForWalk);
    }
    StepSeconds(6);
    for (const Engine::Ref<Customers::CenterCustomer>& ref : all) {
        EXPECT_EQ(ref.Get(), nullptr);
    }
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 0);
}

TEST_F(CustomerTest, ACustomerWhoPlaysThenVendsCountsTwiceHappyAndTheVendingMachineComesBack) {
    Engine::GameObject* const list = Engine::GameObject::Create("ServiceStatus");
    // The list has to exist before the vending machine reports itself, or nobody would take the
    // event up.
    General::GameAssets::Instance()->serviceStatus.Reset(list->AddComponent<QuorVella::ServiceStatus>());
    Engine::GameObject* const stand = Engine::GameObject::Create("Vending");
    stand->transform()->set_position({-6, 0, 4});
    auto* const vending = stand->AddComponent<ListedVendingMachine>();
    vending->CheckMachineStatus();
    ASSERT_TRUE(General::GameAssets::Instance()->ServiceStatus()->CheckAvailableVendingMachines());

    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    machine->Announce();
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(5.5f);
    ASSERT_TRUE(InState(customer, Playing));
    StepSeconds(3.5f);  // a second of play and 2.25 s of rest: off to the vending machine
    EXPECT_EQ(customer->GetStateFromPlay(), Customers::CenterCustomer::StatesFromMachines::Vending);
    EXPECT_EQ(customer->AssignedMachine(), vending);
    // The vending machine leaves the list as soon as it is assigned, while the customer is still
    // walking, so no second customer is sent to it.
    EXPECT_FALSE(General::GameAssets::Instance()->ServiceStatus()->CheckAvailableVendingMachines());
    StepSeconds(2);
    ASSERT_TRUE(InState(customer, Vending));
    EXPECT_TRUE(customer->IsVending());
    EXPECT_EQ(vending->served, 1);
    // One for the play and one for the vending: the second is counted as the serve begins.
    EXPECT_EQ(events.Count("WhenCustomerHappy"), 2);
    Engine::Ref<Customers::CenterCustomer> ref(customer);
    StepSeconds(4);
    // How far the customer has got depends on the length of the way home, so walking, leaving and
    // gone are all accepted.
    EXPECT_TRUE(ref.Get() == nullptr || InState(customer, Walking) || InState(customer, Leaving));
    EXPECT_TRUE(General::GameAssets::Instance()->ServiceStatus()->CheckAvailableVendingMachines())
        << "free again after the serve";
    StepSeconds(6);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(events.Count("WhenCustomerHappy"), 2);
    EXPECT_EQ(events.Count("WhenCustomerAngry"), 0);
}

TEST_F(CustomerTest, ACustomerWhoseVendingMachineIsServingAnotherOnArrivalGoesHome) {
    Engine::GameObject* const list = Engine::GameObject::Create("ServiceStatus");
    auto* const               status = list->AddComponent<QuorVella::ServiceStatus>();
    General::GameAssets::Instance()->serviceStatus.Reset(status);
    Engine::GameObject* const stand = Engine::GameObject::Create("Vending");
    stand->transform()->set_position({-6, 0, 4});
    auto* const vending = stand->AddComponent<ListedVendingMachine>();
    // Twenty seconds outlast the eleven stepped below, so the machine is sure to be busy when the
    // customer arrives.
    vending->serveMs = 20000;
    status->AddAvailableVendingMachine(vending);  // listed again while it serves, as a day start may
    // The call runs up to the wait inside Work, so the machine is working and served is 1 before
    // the customer is spawned.
    vending->StartWorking(false, false).Forget();

    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    machine->Announce();
    Customers::CenterCustomer* const customer = Spawn();
    StepSeconds(9);
    ASSERT_EQ(customer->GetStateFromPlay(), Customers::CenterCustomer::StatesFromMachines::Vending);
    StepSeconds(2);
    // Listing only brings the customer here; on arrival it asks the machine itself, finds it busy,
    // drops the assignment and turns home.
    EXPECT_FALSE(customer->IsVending());
    EXPECT_TRUE(customer->CanReturnHomeForWalk) << "on its way home";
    EXPECT_EQ(customer->AssignedMachine(), nullptr);
    EXPECT_EQ(vending->served, 1) << "the running serve keeps its own customer";
    EXPECT_EQ(events.Count("WhenCustomerHappy"), 1);
    vending->CancelCts();  // the serve ends with the test
    StepFrames(1);
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

// The customers' reports, through the catalogue the kit's lookup finds.
class CustomerAnalyticsTest : public CustomerFixture {
protected:
    // The base comes first in both directions: its scene stands before the analytics start, and is
    // taken down while the analytics world still exists.
    void SetUp() override {
        CustomerFixture::SetUp();
        _analytics = std::make_unique<TestSupport::AnalyticsWorld>(_logger);
        ASSERT_TRUE(_analytics->StartCoordinator(_logger, {std::make_shared<QuorVella::SceneSystem>()}));
    }
    void TearDown() override {
        CustomerFixture::TearDown();
        _analytics.reset();
    }

    std::shared_ptr<MetaKit::MemoryLogger>       _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::unique_ptr<TestSupport::AnalyticsWorld> _analytics;
};

// One customer out of patience is one lost customer; one sent home by a machine out of energy is
// angry but not lost.
TEST_F(CustomerAnalyticsTest, ACustomerWhoseAngerRunsOutIsReportedLostOnceAndAnEnergyCutIsNot) {
    Spawn(3);
    // Four seconds bring the customer into the queue and 3.2 s more exhaust its patience of 3.
    StepSeconds(4 + 3.2f);
    ASSERT_EQ(events.Count("WhenCustomerAngry"), 1);
    // Made only after the first customer has given up; an earlier machine would have been handed
    // to it.
    QueueTestMachine* const machine = MakeMachine({5, 0, 0});
    machine->playMs = 10000;
    machine->Announce();
    Customers::CenterCustomer* const player = Spawn();
    StepSeconds(5.5f);
    ASSERT_TRUE(InState(player, Playing));
    player->OnEnergyCutoff();
    StepSeconds(2.2f);
    ASSERT_EQ(events.Count("WhenCustomerAngry"), 2);
    machine->CancelCts();
    // Reports arrive with a delay. Reading them sooner could miss a wrongly sent second report,
    // and the count of one would prove nothing.
    _analytics->StepUntilArrived();

    const auto lost = _analytics->LiveOps("lostCustomer");
    // Asserted rather than expected, because the next check reads the first element.
    ASSERT_EQ(lost.size(), 1u);
    // No wallet, host or saved map in this world: their figures read 0.
    EXPECT_EQ(lost[0].properties,
              (std::vector<std::pair<std::string, std::string>>{{"moneyInWallet", "0"},
                                                                {"moneyId", "cash_map01"},
                                                                {"numberOfBrokenDevices", "0"},
                                                                {"numberOfUnlockDevices", "0"}}));
}

}  // namespace
}  // namespace CentreTests
