#include "centre/CentreRunCounters.h"
#include "centre/customers/RichCustomer.h"
#include "centre/customers/RichCustomerOfferPoint.h"
#include "centre/customers/RichCustomerPopUp.h"
#include "centre/customers/RichCustomerSystem.h"
#include "tests/centre/SpecialCustomerFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CentreTests {
namespace {

// --- The rich customer ---

TEST_F(SpecialCustomerTest, TheDurationTextReadsMinutesFromAMinuteOn) {
    const struct {
        float       seconds;
        const char* text;
    } cases[] = {{90, "1:30 MIN"}, {45, "0:45 SEC"}, {60, "1:00 MIN"}, {59, "0:59 SEC"}, {0, "0:00 SEC"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RichCustomerPopUp::FormatDuration(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(SpecialCustomerTest, AThirdZoneOpenedAtNightSpawnsNoneAndThereIsNeverASecondRichCustomer) {
    CustomerSpawn* const spawner = AddSpawner();
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::EventManager::Instance()->TriggerEvent("FirstMapThirdZoneOpened");
    EXPECT_EQ(Counters().richCustomers, 0);
    StartDay(5);
    QuorVella::EventManager::Instance()->TriggerEvent("FirstMapThirdZoneOpened");
    ASSERT_EQ(Counters().richCustomers, 1);
    RichCustomer* const first = spawner->ActiveRichCustomer();
    spawner->SpawnRichCustomer(true);
    spawner->SpawnRichCustomer(false);
    SetZonesOpenedInMap(3);
    spawner->OnDayDurationStart();
    StepSeconds(1);
    EXPECT_EQ(Counters().richCustomers, 1);
    EXPECT_EQ(spawner->ActiveRichCustomer(), first);
}

TEST_F(SpecialCustomerTest, StandingStillByTheRichCustomerAsksForTheOfferOncePerStop) {
    QuorVella::EventManager::Instance()->AddListener("OpenRichCustomerPopUp", &events);
    auto* const trigger =
        Engine::GameObject::Create("OfferTrigger")->AddComponent<RichSystem::RichCustomerTrigger>();
    Engine::Collider* const player = Player()->gameObject()->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(player, nullptr);
    Engine::GameObject* const stranger = Engine::GameObject::Create("Stranger");
    Engine::Collider* const   other = stranger->AddComponent<Engine::SphereCollider>();

    trigger->OnTriggerStay(player);  // not remembered yet: nothing
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 0);
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerStay(other);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 0);
    for (int i = 0; i < 3; ++i) {
        trigger->OnTriggerStay(player);
    }
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 1);
    EXPECT_TRUE(trigger->IsLocked());
    trigger->OnTriggerExit(other);  // someone else leaving unlocks nothing
    trigger->OnTriggerStay(player);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 1);

    trigger->OnTriggerExit(player);
    trigger->OnTriggerEnter(player);
    trigger->OnTriggerStay(player);
    EXPECT_EQ(events.Count("OpenRichCustomerPopUp"), 2);
}

TEST_F(SpecialCustomerTest, TheFirstRichCustomerIsShownByTheCameraAndLaterOnesAreNot) {
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    spawner->SpawnRichCustomer(true);
    RichCustomer* const first = spawner->ActiveRichCustomer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->CanActivateCamera());
    StepSeconds(2.5f);  // seven units to the offer point, and the turn
    ASSERT_TRUE(first->IsOnOfferPoint());
    EXPECT_EQ(events.Count("RichCustomerOnOfferPoint"), 1);
    EXPECT_FALSE(first->CanActivateCamera());  // the move was asked for

    StepSeconds(1);  // the offer time is up: he walks home and leaves
    StepSeconds(4);
    EXPECT_EQ(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_EQ(events.Count("RichCustomerReset"), 1);
    spawner->SpawnRichCustomer(false);
    ASSERT_NE(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_FALSE(spawner->ActiveRichCustomer()->CanActivateCamera());
}

// Gems, unlike the video, leave the offer timer running: when it ends he goes home even from the
// machine he plays.
TEST_F(SpecialCustomerTest, PaidWithGemsHeTakesABusyMachineAfterTwoSecondsAndLeavesItWhenHisOfferTimeEnds) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->playMs = 30000;
    machine->Announce();
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    StepSeconds(6.5f);  // the first frame's customer is playing
    Customers::BaseCustomerAI* const player = machine->GetActiveCustomer();
    ASSERT_NE(player, nullptr);

    offers->offerDuration = 8;  // long enough for him to reach the machine first
    spawner->SpawnRichCustomer(true);
    RichCustomer* const rich = spawner->ActiveRichCustomer();
    StepSeconds(2.2f);
    ASSERT_TRUE(rich->IsOnOfferPoint());
    offers->OnGemClick();  // no gems: the offer stays
    EXPECT_FALSE(rich->IsActive());
    EXPECT_EQ(offers->RunningTimers(), 1u);

    Wallet()->GrantGem(3);
    offers->OnGemClick();
    EXPECT_EQ(Wallet()->GetGemAmount(), 0);
    EXPECT_TRUE(rich->IsActive());
    EXPECT_EQ(offers->RunningTimers(), 1u);
    StepSeconds(1.9f);
    EXPECT_EQ(machine->GetActiveCustomer(), player);
    StepSeconds(0.2f);
    EXPECT_NE(machine->GetActiveCustomer(), player);

    StepSeconds(3);
    ASSERT_TRUE(InState(rich, RichPlaying));
    EXPECT_EQ(machine->GetActiveCustomer(), rich);
    EXPECT_TRUE(machine->richPlay);
    EXPECT_EQ(Counters().richCustomersServed, 1);
    EXPECT_EQ(events.Count("RichCustomerOfferTimeIsUp"), 0);
    StepSeconds(3.5f);  // his eight seconds are up while he plays
    EXPECT_EQ(events.Count("RichCustomerOfferTimeIsUp"), 1);
    StepSeconds(2);  // he gets up and walks home
    EXPECT_FALSE(InState(rich, RichPlaying));
    machine->CancelCts();
    StepSeconds(3);
}

// Once the periodic rich customer is on, one comes by day when the period has run out and none is
// in the centre; the next period counts from the moment he left.
TEST_F(SpecialCustomerTest, ThePeriodicRichCustomerComesOncePerPeriodCountedFromTheLastOnesLeaving) {
    Engine::PlayerPrefs::SetInt("CanRichCustomerTimerStart", 1);
    StartDay(5);
    CustomerSpawn* const spawner = AddSpawner();
    spawner->richCustomerSpawnDuration = 5;
    spawner->ResetTimer(3);
    StepSeconds(2.8f);
    EXPECT_EQ(Counters().richCustomers, 0);
    StepSeconds(0.4f);
    ASSERT_EQ(Counters().richCustomers, 1);
    EXPECT_EQ(events.Count("RichCustomerSpawned"), 1);
    ASSERT_NE(spawner->ActiveRichCustomer(), nullptr);

    // He waits out his one-second offer and walks home; no second one comes meanwhile.
    for (int frame = 0; frame < 60 * 20 && spawner->ActiveRichCustomer() != nullptr; ++frame) {
        StepFrames(1);
    }
    ASSERT_EQ(spawner->ActiveRichCustomer(), nullptr);
    EXPECT_EQ(events.Count("RichCustomerReset"), 1);
    EXPECT_EQ(Counters().richCustomers, 1);
    StepSeconds(4.7f);
    EXPECT_EQ(Counters().richCustomers, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(Counters().richCustomers, 2);
}

TEST_F(SpecialCustomerTest, OnHisWayToTheMachineHeDropsAPurpleTokenEveryTwoHundredMilliseconds) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 10});
    machine->playMs = 30000;
    machine->Announce();
    queue->set_CustomerCountCache(1000);
    CustomerSpawn* const spawner = AddSpawner();
    StartDay(5);
    spawner->SpawnRichCustomer(true);
    RichCustomer* const rich = spawner->ActiveRichCustomer();
    rich->dropTokenAmountWhileWalking = 5;
    StepSeconds(2.2f);
    ASSERT_TRUE(rich->IsOnOfferPoint());
    QuorVella::EventManager::Instance()->TriggerEvent("RewardAdsEvent",
                                                      std::any(std::string("RichCustomer")));
    EXPECT_EQ(offers->RunningTimers(), 0u);
    StepSeconds(2.0f);  // the 2 s wait; he starts walking on the next step
    const auto purpleOut = []() {
        return static_cast<int>(Engine::FindObjectsOfType<Collectables::Token>().size());
    };
    const int before = purpleOut();
    StepSeconds(0.15f);
    EXPECT_EQ(purpleOut(), before);
    StepSeconds(0.1f);
    EXPECT_EQ(purpleOut(), before + 1);
    StepSeconds(0.2f);
    EXPECT_EQ(purpleOut(), before + 2);
    StepSeconds(0.7f);
    EXPECT_EQ(purpleOut(), before + 5);
    StepSeconds(1);
    EXPECT_EQ(purpleOut(), before + 5);
    machine->CancelCts();
    StepSeconds(3);
}

}  // namespace
}  // namespace CentreTests
