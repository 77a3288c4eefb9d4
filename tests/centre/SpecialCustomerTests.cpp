/*
 * Follows a bad customer through a simulated centre: from the queue to a machine, through his play
 * or a slap, and home again, with the HUD requests, spawn rhythm, introduction popup and analytics
 * that go with it. Most tests send him, step time, and announce a machine on the event bus, which
 * is how he gets one. The order sets the phase: a machine announced after he has queued catches
 * him on his way, while one announced first has him playing after five seconds. The two derived
 * fixtures add a bus recorder and analytics to the same setup.
 */
#include "centre/CentreRunCounters.h"
#include "centre/customers/BadCustomer.h"
#include "centre/customers/CustomerSpawn.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Sprite.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"
#include "tests/centre/CustomerFixture.h"
#include "tests/centre/SpecialCustomerFixture.h"
#include "tests/centre/TokenFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CentreTests {

ENGINE_REGISTER_COMPONENT(WearingTestMachine);
ENGINE_REGISTER_COMPONENT(TestSecondSeat);

namespace {

// --- The bad customer ---

TEST_F(SpecialCustomerTest, ASlapCountsOnlyOnTheWayToTheMachineAndOnlyOnce) {
    // With no machine announced yet he has nowhere to go but the queue, so the first slap falls in
    // a phase where it must be refused.
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(3.5f);  // fifteen units at six per second: in the queue
    ASSERT_TRUE(bad->IsInPlayQueue);
    bad->Slap();
    EXPECT_FALSE(bad->IsSlapped());

    // Announcing the machine only now hands it to him at once; 0.3 s later he has it assigned but
    // is still walking, the phase in which a slap counts.
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    StepSeconds(0.3f);
    ASSERT_EQ(bad->AssignedMachine(), machine);
    // The baseline is taken after the machine's own announcement, so the + 1 below is the one
    // event raised by the slap. The second slap must add neither an event nor a count.
    const int announced = events.Count("OnArcadeMachineAvailable");
    bad->Slap();
    bad->Slap();
    EXPECT_TRUE(bad->IsSlapped());
    EXPECT_EQ(Counters().badCustomersSlapped, 1);
    // Stopped where he stands, and the machine is offered to the queue again at once.
    EXPECT_EQ(events.Count("OnArcadeMachineAvailable"), announced + 1);
    // The queue must hold the machine as a free service again, otherwise no later customer could
    // be given it.
    EXPECT_EQ(queue->FreeServices(), 1u);
    const glm::vec3 stoppedAt = bad->transform()->position();
    // 2.0 s lies inside the slap's 2.15 s and 2.0 + 0.3 = 2.3 s lies past it, so the two checks
    // bracket the moment he starts for home.
    StepSeconds(2.0f);
    EXPECT_LT(glm::distance(bad->transform()->position(), stoppedAt), 0.05f);
    EXPECT_FALSE(bad->CanReturnHomeForWalk);
    StepSeconds(0.3f);  // the slap's 2.15 s are over: he walks home
    EXPECT_TRUE(bad->CanReturnHomeForWalk);
    StepSeconds(4);
    // Time runs on for another four seconds to show that he doesn't resume his visit: the machine
    // keeps its 10 points and never starts to work.
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    EXPECT_FALSE(machine->IsWorking());
}

TEST_F(SpecialCustomerTest, ASlapWhilePlayingEndsThePlayAndSparesTheMachine) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    // A play of 20 s can't run out within this test, so the end of play seen below has to come
    // from the slap.
    machine->playMs = 20000;
    machine->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    ASSERT_TRUE(machine->IsWorking());
    bad->Slap();
    StepSeconds(0.1f);
    EXPECT_EQ(Counters().badCustomersSlapped, 1);
    // The machine is freed by the customer's own end of play, which takes time; reading it right
    // after the slap would be too early.
    StepSeconds(3);  // his end of play: a face, 250 ms, then 2 s
    EXPECT_FALSE(machine->IsWorking());
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    // Either return flag is accepted: the test pins that he leaves, not which way home he takes.
    EXPECT_TRUE(bad->CanReturnHomeForWalk || bad->CanReturnHome);
}

TEST_F(SpecialCustomerTest, AnUnslappedBadCustomerLeavesHisMachineBroken) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    // By now the play has ended by itself. The durability is checked as a range from -2 to -1, so
    // the test holds for each value in it, and all of them are below zero.
    StepSeconds(1.5f);
    EXPECT_FALSE(machine->CheckDurability());
    EXPECT_GE(machine->Durability(), -2.0f);
    EXPECT_LE(machine->Durability(), -1.0f);
    StepSeconds(2.5f);
    EXPECT_TRUE(bad->CanReturnHomeForWalk);
}

// A second seat has no durability of its own: the machine it belongs to takes the damage.
TEST_F(SpecialCustomerTest, AnUnslappedBadCustomerOnASecondSeatBreaksItsMainMachine) {
    WearingTestMachine* const main = MakeMachine({5, 0, 0});  // never announced: only its seat is offered
    Engine::GameObject* const body = Engine::GameObject::Create("Seat2");
    // The seat stands where the other tests put their machine, so the same five seconds bring him
    // to it and into play.
    body->transform()->set_position({-5, 0, 0});
    Engine::GameObject* const place = Engine::GameObject::Create("SeatPlace");
    place->transform()->set_position({-5, 0, 1.5f});
    TestSecondSeat* const seat = body->AddComponent<TestSecondSeat>();
    // The place to stand and the owning machine are set before the announcement, since from then
    // on a customer can be sent to this seat.
    seat->Seat(place->transform());
    seat->BelongTo(main);
    seat->Announce();
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(5);
    ASSERT_TRUE(InState(bad, BadPlaying));
    // His assignment is the seat and not the main machine, so the damage read from `main` below
    // must have been passed on by the seat.
    ASSERT_EQ(bad->AssignedMachine(), seat);
    StepSeconds(1.5f);
    EXPECT_FALSE(main->CheckDurability());
    EXPECT_GE(main->Durability(), -2.0f);
    EXPECT_LE(main->Durability(), -1.0f);
}

TEST_F(SpecialCustomerTest, SentHomeByTheNightABadCustomerDamagesNothing) {
    // The two are sent 3.5 s apart, so the first is ahead in the queue and takes the single
    // machine while the second is still waiting. Night then meets one customer in each phase.
    BadCustomer* const walking = SendBadCustomer();
    StepSeconds(3.5f);
    BadCustomer* const waiting = SendBadCustomer();
    StepSeconds(3.5f);
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    // 0.2 s is enough to assign the machine but not to reach it; the asserts below make sure the
    // test really has one walking and one waiting customer.
    StepSeconds(0.2f);
    ASSERT_EQ(walking->AssignedMachine(), machine);
    ASSERT_FALSE(InState(walking, BadPlaying));
    ASSERT_TRUE(waiting->IsInPlayQueue);
    // Going home can end a customer's existence. A Ref then gives null from Get, where the raw
    // pointers above would dangle, so only the refs are used after nightfall.
    const Engine::Ref<BadCustomer> walkingRef(walking);
    const Engine::Ref<BadCustomer> waitingRef(waiting);

    // The state changes before the event is raised, so a listener that reads it while handling
    // OnNightStart already finds night.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    QuorVella::DayNightCycle::OnNightStart.Invoke();
    StepSeconds(2.5f);
    for (const Engine::Ref<BadCustomer>& ref : {walkingRef, waitingRef}) {
        const BadCustomer* const customer = ref.Get();
        // Three outcomes are fine: the object is gone, he is walking home, or he is already
        // inactive.
        EXPECT_TRUE(customer == nullptr || customer->CanReturnHomeForWalk ||
                    !customer->gameObject()->activeSelf());
    }
    StepSeconds(6);
    EXPECT_FLOAT_EQ(machine->Durability(), 10.0f);
    EXPECT_FALSE(machine->IsWorking());
}

// Keeps the HUD arrow requests heard on the bus, with their items.
class NavigationRecorder final : public QuorVella::IEventListener {
public:
    // Listens from construction to destruction. The bus is given a plain `this`, so the destructor
    // has to take it off again before the recorder's memory goes.
    NavigationRecorder() {
        for (const char* event : kEvents) {
            QuorVella::EventManager::Instance()->AddListener(event, this);
        }
    }
    ~NavigationRecorder() override {
        QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        for (const char* event : kEvents) {
            // Checked for each event, as the bus may be gone, or may no longer know the event, by
            // the time the recorder is destroyed.
            if (bus != nullptr && bus->HasEvent(event)) {
                bus->RemoveListener(event, this);
            }
        }
    }
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        // The pointer form of any_cast gives null instead of throwing when the payload has another
        // type. Such an event is still recorded, with a null item, so the counts in the tests stay
        // complete.
        const auto* const item = std::any_cast<std::shared_ptr<QuorVella::NavigationItem>>(&eventData);
        heard.emplace_back(std::string(eventType), item != nullptr ? *item : nullptr);
    }

    static constexpr const char* kEvents[] = {QuorVella::NavigationController::NavigationAlertEvent,
                                              QuorVella::NavigationController::CancelNavigationAlertEvent};
    std::vector<std::pair<std::string, std::shared_ptr<QuorVella::NavigationItem>>> heard;
};

// A bad customer leaves the queue for a machine, asks for the HUD arrow on his way there and
// withdraws the request, once, when `stop` stops him.
class BadCustomerNavigationTest : public SpecialCustomerTest {
protected:
    // `stop` is a plain function pointer, so the callers' lambdas can't capture anything. A failed
    // ASSERT leaves just this helper, which is why the tests have no steps after calling it.
    void HandAMachineThenStop(void (*stop)(BadCustomer* bad), int playMs = 20000, float waitSeconds = 6) {
        // Created before the customer is sent, so that a request made too early, while he is still
        // queueing, would be heard as well.
        NavigationRecorder requests;
        const auto         icon = Engine::Sprite::Create("bad", Engine::Rect{0, 0, 10, 10});
        BadCustomer* const bad = SendBadCustomer();
        // The icon has to be in place before a machine is announced, because the request sent on
        // assignment carries it.
        bad->iconForNavigation = icon;
        StepSeconds(3.5f);
        ASSERT_TRUE(bad->IsInPlayQueue);
        EXPECT_TRUE(requests.heard.empty()) << "waiting in the queue he asks for nothing";

        WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
        machine->playMs = playMs;
        machine->Announce();
        StepSeconds(0.3f);
        ASSERT_EQ(bad->AssignedMachine(), machine);
        ASSERT_EQ(requests.heard.size(), 1u);
        // The shared pointer is kept so that the later comparison is one of identity: the
        // withdrawal must carry this very object, not one with equal fields.
        const std::shared_ptr<QuorVella::NavigationItem> item = requests.heard[0].second;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(requests.heard[0].first, "NavigationAlert");
        EXPECT_EQ(item->itemKey, 0);
        EXPECT_EQ(item->navItemTransform.Get(), bad->transform());
        EXPECT_EQ(item->navItemIcon, icon);
        EXPECT_EQ(item->bgColor, QuorVella::NavigationBackground::Red);

        stop(bad);
        StepSeconds(waitSeconds);  // he walks home and back into the pool
        // This assert guards the index below; the exact count at the end then rules out a second
        // withdrawal during the walk home.
        ASSERT_GE(requests.heard.size(), 2u);
        EXPECT_EQ(requests.heard[1].first, "CancelNavigationAlert");
        EXPECT_EQ(requests.heard[1].second, item) << "withdrawn with the same item";
        EXPECT_EQ(requests.heard.size(), 2u) << "withdrawn once";
    }
};

TEST_F(BadCustomerNavigationTest, SlappedOnHisWayHeWithdrawsHisArrowRequest) {
    HandAMachineThenStop([](BadCustomer* bad) { bad->Slap(); });
}

TEST_F(BadCustomerNavigationTest, SentHomeHeWithdrawsHisArrowRequest) {
    HandAMachineThenStop([](BadCustomer* bad) { bad->ImmediatelyReturnHome(); });
}

TEST_F(BadCustomerNavigationTest, PlayedOutHeWithdrawsHisArrowRequest) {
    // Nothing stops him here: a play of one second ends by itself. The wait grows to 10 s because
    // the rest of the walk, the play and the way home all have to fit in it.
    HandAMachineThenStop([](BadCustomer*) {}, 1000, 10);
}

// --- The spawner's bad customers ---

TEST_F(SpecialCustomerTest, WithAProbabilityOfAHundredEveryEighthCustomerIsBad) {
    // Both flags are needed to put the introduction in the past. With the first one alone the
    // popup can still be asked for, as the restart test further down shows.
    Engine::PlayerPrefs::SetInt("CanSpawnBadCustomer", 1);  // introduced on an earlier day
    Engine::PlayerPrefs::SetInt("BadCustomerTutorialCompleted", 1);
    // Far more room than the customers of this test can fill, so a full queue can't hold back the
    // stream and disturb the count.
    queue->maxCustomerCountOnQueue = 1000;
    CustomerSpawn* const spawner = AddSpawner(100);
    ASSERT_TRUE(spawner->CanNormalSpawnBadCustomer());
    // Six machines of 60 a minute: a customer every 0.16 s or so.
    for (int i = 0; i < 6; ++i) {
        QuorVella::EventManager::Instance()->TriggerEvent("OnArcadeMachineInit", std::any(int32_t{60}));
    }
    StepSeconds(4);  // the first frame's burst of ordinary customers (1.25 x 6, 350 ms apart) is over
    // In the stream a bad customer comes as the eighth after the last one.
    std::vector<int32_t> badAt;
    // Steps single frames so that customersSpawned is read in the frame the bad customer appears;
    // a larger step would blur the position. The loop gives up after 60 x 20 = 1200 frames if
    // three of them never come.
    const int32_t        badBefore = Counters().badCustomers;
    for (int frame = 0; frame < 60 * 20 && badAt.size() < 3; ++frame) {
        StepFrames(1);
        if (Counters().badCustomers - badBefore > static_cast<int32_t>(badAt.size())) {
            badAt.push_back(Counters().customersSpawned);
        }
    }
    ASSERT_EQ(badAt.size(), 3u);
    // Only differences are compared, since the counter already includes the opening burst: one at
    // position n is followed by n + 8 and n + 16.
    EXPECT_EQ(badAt[1] - badAt[0], 8);
    EXPECT_EQ(badAt[2] - badAt[1], 8);
    // The loop ends in the frame of the third bad customer, so the offset is read just after one
    // was spawned.
    EXPECT_EQ(spawner->BadCustomerOffset(), 0);
}

TEST_F(SpecialCustomerTest, OnDayFourThePopupComesFirstThenTheBadAndTheRichCustomer) {
    Engine::GameObject* const popupObject = Engine::GameObject::Create("BadCustomerPopUp");
    popupObject->SetActive(false);
    auto* const intro = popupObject->AddComponent<Customers::BadCustomerPopUp>();
    intro->popupRoot = Engine::Ref<Engine::GameObject>(popupObject);
    // Tells after the popup is closed whether the component was destroyed, which the raw pointer
    // can't; `intro` must not be used after that point.
    const Engine::Ref<Customers::BadCustomerPopUp> introRef(intro);
    QuorVella::CenterLevelManager::CenterLevel = 2;  // the displayed level 3
    SetZonesOpenedInMap(3);
    StartDay(4);
    CustomerSpawn* const spawner = AddSpawner();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    // This flag is already stored when the popup is asked for, while BadCustomerTutorialCompleted
    // follows only on closing. Between the two lies the state that the restart test sets up.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CanSpawnBadCustomer"), 1);
    EXPECT_EQ(Counters().badCustomers, 0);
    EXPECT_EQ(Counters().richCustomers, 0);  // the rich customer waits for the popup

    // Closing the popup is what releases both customers: the counters were zero above and stand at
    // one a single frame later.
    intro->Hide();
    StepFrames(1);
    EXPECT_EQ(Counters().badCustomers, 1);
    EXPECT_EQ(Counters().richCustomers, 1);
    EXPECT_TRUE(spawner->BadCustomerTutorialCompleted());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("BadCustomerTutorialCompleted"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("CanRichCustomerTimerStart"), 1);
    EXPECT_EQ(introRef.Get(), nullptr);

    // The next day asks for no popup again, and a later scene removes it at once.
    spawner->OnDayDurationStart();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    Engine::GameObject* const again = Engine::GameObject::Create("BadCustomerPopUp2");
    again->AddComponent<Customers::BadCustomerPopUp>();
    // The handle is taken before the frame is stepped, because the new popup removes its whole
    // object in that frame.
    const Engine::Ref<Engine::GameObject> againRef(again);
    StepFrames(1);
    EXPECT_EQ(againRef.Get(), nullptr);
}

TEST_F(SpecialCustomerTest, AnIntroductionInterruptedByARestartIsShownAgain) {
    Engine::PlayerPrefs::SetInt("CanSpawnBadCustomer", 1);  // shown, never closed
    Engine::GameObject* const popupObject = Engine::GameObject::Create("BadCustomerPopUp");
    popupObject->SetActive(false);
    popupObject->AddComponent<Customers::BadCustomerPopUp>()->popupRoot =
        Engine::Ref<Engine::GameObject>(popupObject);
    QuorVella::CenterLevelManager::CenterLevel = 2;
    StartDay(6);
    CustomerSpawn* const spawner = AddSpawner();
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("ShowPopup"), 1);
    // Ordinary bad customers are already allowed although the introduction is still to be closed:
    // this check needs just the first flag.
    EXPECT_TRUE(spawner->CanNormalSpawnBadCustomer());
}

TEST_F(SpecialCustomerTest, TheBadCustomerIsNotIntroducedBeforeDayFourOrBelowTheCentreLevel) {
    // Each case misses by one condition alone: day 3 at a sufficient level, then day 4 one level
    // short. So neither condition can hide that the other isn't checked.
    const struct {
        int32_t day;
        int32_t centreLevel;  // 0-based
    } cases[] = {{3, 2}, {4, 1}};
    CustomerSpawn* const spawner = AddSpawner();
    for (const auto& c : cases) {
        StartDay(c.day);
        QuorVella::CenterLevelManager::CenterLevel = c.centreLevel;
        EXPECT_FALSE(spawner->CanSpecialSpawnBadCustomer()) << "day " << c.day;
        spawner->OnDayDurationStart();
        StepSeconds(1);
        EXPECT_EQ(events.Count("ShowPopup"), 0) << "day " << c.day;
        EXPECT_FALSE(spawner->CanNormalSpawnBadCustomer());
    }
}

}  // namespace
}  // namespace CentreTests

namespace CentreTests {
namespace {

// The bad customer's reports: his arrival at a machine, and how his visit ended, once.
class BadCustomerAnalyticsTest : public SpecialCustomerTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which builds the fixture; afterwards it would come too late
        // for that setup.
        _withAnalytics = true;
        SpecialCustomerTest::SetUp();
    }
    // The "slapped" texts of the results that arrived, in order.
    std::vector<std::string> Results() const {
        // Reports take time to arrive, so the fixture is stepped first; reading at once could miss
        // the last one.
        _analytics->StepUntilArrived();
        std::vector<std::string> slapped;
        for (const TestSupport::SentAnalytics& result : _analytics->LiveOps("badCustomerResult")) {
            // The text is taken by position, not by key: "slapped" has to stay the first property
            // of the report. For a report without properties `at` throws and the test fails.
            slapped.push_back(result.properties.at(0).second);
        }
        return slapped;
    }
    void NightFalls() {
        QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
        QuorVella::DayNightCycle::OnNightStart.Invoke();
        StepSeconds(2.5f);
    }
};

TEST_F(BadCustomerAnalyticsTest, SlappedOnHisWayHeIsReportedEnteredAndSlappedOnly) {
    // The day is set before he is sent, as the arrival report quotes it: counter 4 becomes the
    // text "4".
    QuorVella::DayNightCycle::DayCounter = 4;
    BadCustomer* const bad = SendBadCustomer();
    StepSeconds(3.5f);
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    StepSeconds(0.3f);
    ASSERT_EQ(bad->AssignedMachine(), machine);
    bad->Slap();
    StepSeconds(2.5f);
    // Nightfall is a second possible end to the visit. It comes after the slap was reported and
    // must not add another result.
    NightFalls();
    const auto entered = _analytics->LiveOps("badCustomerEntered");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].properties, (std::vector<std::pair<std::string, std::string>>{{"day", "4"}}));
    EXPECT_EQ(Results(), std::vector<std::string>{"True"});
}

TEST_F(BadCustomerAnalyticsTest, PlayedOutHeIsReportedUnslappedOnceEvenWhenTheNightComesAfter) {
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    SendBadCustomer();
    StepSeconds(5);
    StepSeconds(1.5f);
    // The broken machine proves that he had finished playing before the night, so the single
    // "False" belongs to the play.
    ASSERT_FALSE(machine->CheckDurability());
    NightFalls();
    EXPECT_EQ(Results(), std::vector<std::string>{"False"});
}

TEST_F(BadCustomerAnalyticsTest, SentHomeByTheNightOnHisWayHeIsUnslappedAndFromTheQueueHeIsNothing) {
    BadCustomer* const walking = SendBadCustomer();
    StepSeconds(3.5f);
    BadCustomer* const waiting = SendBadCustomer();
    StepSeconds(3.5f);
    WearingTestMachine* const machine = MakeMachine({-5, 0, 0});
    machine->Announce();
    StepSeconds(0.2f);
    ASSERT_EQ(walking->AssignedMachine(), machine);
    ASSERT_TRUE(waiting->IsInPlayQueue);
    NightFalls();
    // One result for two customers: the walker ends unslapped, and the one in the queue, who never
    // got a machine, leaves neither a result nor an arrival.
    EXPECT_EQ(Results(), std::vector<std::string>{"False"});
    EXPECT_EQ(_analytics->LiveOps("badCustomerEntered").size(), 1u);
}

}  // namespace
}  // namespace CentreTests
