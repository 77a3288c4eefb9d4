/*
 * Checks how EventManager hands an event to its listeners: the order of calls, what happens when
 * the list changes or a listener dies during a dispatch, and how one bus replaces another. Each
 * test gets a fresh bus, and its listeners write to one shared record, so call order can be
 * compared across listeners. Some listeners are plain objects and some are engine components,
 * which can be destroyed while still registered.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace QuorVella;
using ::testing::ElementsAre;

namespace {

// Shared by all listeners and emptied in SetUp. Tests that dispatch more than once also clear it
// in between, so each expectation covers a single dispatch.
std::vector<std::string> g_heard;

// A listener that records what it hears and can run an action while it is called.
struct Ear : IEventListener {
    std::string               name;
    std::function<void(Ear&)> action;
    std::vector<std::any>     payloads;
    explicit Ear(std::string n) : name(std::move(n)) {}
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        // Recording comes before the action, so a listener that throws or removes itself still
        // appears in the record.
        g_heard.push_back(name + ":" + std::string(eventType));
        payloads.push_back(eventData);
        if (action) {
            action(*this);
        }
    }
};

class EventManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_heard.clear();
        bus = Engine::GameObject::Create("Bus")->AddComponent<EventManager>();
        // The components and helpers below reach the bus through Instance(), so the tests depend
        // on it being this one and not one left by an earlier test.
        ASSERT_EQ(EventManager::Instance(), bus);
    }
    EventManager* bus = nullptr;
};

TEST_F(EventManagerTest, DispatchesFromTheLastRegisteredToTheFirst) {
    Ear a("A"), b("B"), c("C");
    bus->AddListener("Ping", &a);
    bus->AddListener("Ping", &b);
    bus->AddListener("Ping", &c);
    bus->AddListener("Other", &a);
    bus->TriggerEvent("Ping", 42);
    EXPECT_THAT(g_heard, ElementsAre("C:Ping", "B:Ping", "A:Ping"));
    EXPECT_EQ(std::any_cast<int>(a.payloads.at(0)), 42);
}

TEST_F(EventManagerTest, ADoubleRegistrationIsCalledTwiceAndNeedsTwoRemovals) {
    Ear a("A"), b("B");
    bus->AddListener("Ping", &a);
    bus->AddListener("Ping", &b);
    bus->AddListener("Ping", &a);
    bus->TriggerEvent("Ping");
    // The list is A, B, A and is walked from the back. Removing the earliest A leaves B, A, heard
    // as A then B; had the later one gone, the order would be B then A.
    EXPECT_THAT(g_heard, ElementsAre("A:Ping", "B:Ping", "A:Ping"));
    bus->RemoveListener("Ping", &a);  // the earliest registration goes first
    g_heard.clear();
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("A:Ping", "B:Ping"));
    bus->RemoveListener("Ping", &a);
    EXPECT_EQ(bus->ListenerCount("Ping"), 1u);
}

TEST_F(EventManagerTest, AListenerMayRemoveItselfAndEarlierOnesStillHear) {
    Ear a("A"), b("B"), c("C");
    // Taking B out of A, B, C moves only C, which was already called. A keeps its place, so the
    // backward walk still reaches it.
    b.action = [this](Ear& self) { bus->RemoveListener("Ping", &self); };
    bus->AddListener("Ping", &a);
    bus->AddListener("Ping", &b);
    bus->AddListener("Ping", &c);
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("C:Ping", "B:Ping", "A:Ping"));
    g_heard.clear();
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("C:Ping", "A:Ping"));
}

TEST_F(EventManagerTest, AListenerAddedDuringADispatchHearsOnlyTheNextOne) {
    Ear a("A"), late("Late");
    a.action = [&](Ear&) {
        // Adds Late only while A is alone. Late goes behind A in the list, where the backward walk
        // has already been, so it is first heard in the next dispatch, ahead of A.
        if (bus->ListenerCount("Ping") == 1) {
            bus->AddListener("Ping", &late);
        }
    };
    bus->AddListener("Ping", &a);
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("A:Ping"));
    g_heard.clear();
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("Late:Ping", "A:Ping"));
}

TEST_F(EventManagerTest, RemovingFromAnEventWithNoEntryFailsWithTheEventName) {
    Ear a("A"), stranger("S");
    bus->AddListener("Ping", &a);
    bus->RemoveListener("Ping", &stranger);  // not registered: nothing happens
    EXPECT_EQ(bus->ListenerCount("Ping"), 1u);
    bus->RemoveListener("Ping", &a);
    // Removing the last listener also drops the event's entry. That is why the same call, harmless
    // for a stranger while the entry existed, throws from here on.
    EXPECT_FALSE(bus->HasEvent("Ping"));
    try {
        bus->RemoveListener("Ping", &a);
        FAIL() << "expected NotExistEventException";
    } catch (const NotExistEventException& error) {
        EXPECT_STREQ(error.what(), "Event <Ping> is not found to remove");
    }
    // The same call was just caught as NotExistEventException, so this passes only if that type
    // derives from ExistEventException; callers may catch either.
    EXPECT_THROW(bus->RemoveListener("Ping", &a), ExistEventException);
}

TEST_F(EventManagerTest, RaisingAnEventNobodyHearsDoesNothingAndNoPayloadIsPassedAsNothing) {
    Ear a("A");
    bus->TriggerEvent("Nobody", std::string("ignored"));
    bus->AddListener("Ping", &a);
    bus->TriggerEvent("Ping");
    ASSERT_EQ(a.payloads.size(), 1u);
    EXPECT_FALSE(a.payloads[0].has_value());
}

TEST_F(EventManagerTest, AFailingListenerEndsTheDispatch) {
    Ear a("A"), b("B");
    b.action = [](Ear&) { throw Engine::InvalidOperationException("listener failed"); };
    bus->AddListener("Ping", &a);
    bus->AddListener("Ping", &b);
    // B registered last and is called first. Its exception passes through TriggerEvent to the
    // caller, and A is never reached.
    EXPECT_THROW(bus->TriggerEvent("Ping"), Engine::InvalidOperationException);
    EXPECT_THAT(g_heard, ElementsAre("B:Ping"));
}

TEST_F(EventManagerTest, RemovingOtherListenersDuringADispatchDoesNotFail) {
    Ear a("A"), b("B"), c("C");
    // C is called first and empties the list, which removes the entry itself while the dispatch is
    // still walking it. The walk has to cope with both.
    c.action = [&](Ear&) {
        bus->RemoveListener("Ping", &a);
        bus->RemoveListener("Ping", &b);
        bus->RemoveListener("Ping", &c);
    };
    bus->AddListener("Ping", &a);
    bus->AddListener("Ping", &b);
    bus->AddListener("Ping", &c);
    EXPECT_NO_THROW(bus->TriggerEvent("Ping"));
    EXPECT_THAT(g_heard, ElementsAre("C:Ping"));
}

TEST_F(EventManagerTest, ASecondBusRemovesItselfAndTheFirstKeepsItsListeners) {
    Ear a("A");
    bus->AddListener("Ping", &a);
    Engine::GameObject* other = Engine::GameObject::Create("Bus2");
    EXPECT_EQ(other->AddComponent<EventManager>(), nullptr);
    EXPECT_EQ(other->GetComponent<EventManager>(), nullptr);
    EXPECT_TRUE(other->IsAlive());  // only the component goes
    EXPECT_EQ(EventManager::Instance(), bus);
    EXPECT_EQ(bus->ListenerCount("Ping"), 1u);
}

// Listeners of a scene that goes away remove themselves in any order relative to the bus.
class SceneEar : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("SceneEar")
public:
    // Needs a bus before the component is enabled, because it registers with whatever Instance()
    // returns at that time.
    void OnEnable() override { EventManager::Instance()->AddListener("Ping", this); }
    void OnDisable() override { EventManager::Instance()->RemoveListener("Ping", this); }
    void OnEvent(std::string_view, const std::any&) override { ++heard; }
    int  heard = 0;
};

TEST_F(EventManagerTest, TheBusOutlivesItsObjectUntilANewBusTakesOver) {
    Engine::GameObject* listener = Engine::GameObject::Create("Listener");
    listener->AddComponent<SceneEar>();
    Engine::DestroyImmediate(bus->gameObject());
    // Instance() goes on returning the destroyed bus, and its table can still be used. This lets a
    // listener that is torn down after the bus unregister without failing. A new bus may take over
    // here because the old one is no longer alive, unlike the second bus in the test above.
    EventManager* dead = EventManager::Instance();
    EXPECT_EQ(dead, bus);
    EXPECT_FALSE(dead->IsAlive());
    EXPECT_NO_THROW(Engine::DestroyImmediate(listener));  // removes itself from the old table
    EXPECT_FALSE(dead->HasEvent("Ping"));
    auto* fresh = Engine::GameObject::Create("Bus3")->AddComponent<EventManager>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(EventManager::Instance(), fresh);
}

// A scene listener that never removes itself, as a careless component would.
class ForgetfulEar : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("ForgetfulEar")
public:
    void OnEvent(std::string_view eventType, const std::any&) override {
        g_heard.push_back(name() + ":" + std::string(eventType));
    }
};

ForgetfulEar* ForgetfulListener(const std::string& name) {
    auto* ear = Engine::GameObject::Create(name)->AddComponent<ForgetfulEar>();
    ear->set_name(name);
    EventManager::Instance()->AddListener("Ping", ear);
    return ear;
}

TEST_F(EventManagerTest, ADestroyedListenerIsSkippedAndDroppedWhileTheOthersHearInOrder) {
    Engine::LogCapture log;
    Ear                a("A");
    bus->AddListener("Ping", &a);
    ForgetfulEar* gone = ForgetfulListener("Gone");
    Ear           c("C");
    bus->AddListener("Ping", &c);
    Engine::DestroyImmediate(gone->gameObject());

    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("C:Ping", "A:Ping"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "<Ping>"));
    // The dead entry is gone after one dispatch, leaving A and C.
    EXPECT_EQ(bus->ListenerCount("Ping"), 2u);

    // A listener destroyed by another one during the dispatch is not called either.
    ForgetfulEar* victim = ForgetfulListener("Victim");
    Ear           killer("Killer");
    killer.action = [victim](Ear&) { Engine::DestroyImmediate(victim->gameObject()); };
    bus->AddListener("Ping", &killer);
    g_heard.clear();
    bus->TriggerEvent("Ping");
    EXPECT_THAT(g_heard, ElementsAre("Killer:Ping", "C:Ping", "A:Ping"));
    // The list was A, C, Victim, Killer. Killer runs first and destroys Victim before the walk
    // gets there; the three left are A, C and Killer, so Victim was dropped in the same dispatch.
    EXPECT_EQ(bus->ListenerCount("Ping"), 3u);
}

TEST_F(EventManagerTest, AnEventWhoseListenersAreAllDeadLeavesNoEntry) {
    Engine::LogCapture log;
    Engine::DestroyImmediate(ForgetfulListener("Only")->gameObject());
    bus->TriggerEvent("Ping");
    EXPECT_TRUE(g_heard.empty());
    EXPECT_FALSE(bus->HasEvent("Ping"));
}

// Dropping inside a nested dispatch would move the outer walk's current listener under its next
// position and call it twice; the nested dispatch only skips the dead entry.
TEST_F(EventManagerTest, ANestedDispatchSkipsADeadListenerAndTheOuterOneDropsIt) {
    Engine::LogCapture log;
    Ear                a("A");
    bus->AddListener("Ping", &a);
    ForgetfulEar* gone = ForgetfulListener("Gone");
    Ear           b("B"), c("C");
    bus->AddListener("Ping", &b);
    bus->AddListener("Ping", &c);
    Engine::DestroyImmediate(gone->gameObject());
    bool nested = false;
    c.action = [&](Ear&) {
        // The exchange returns the old value, so only C's first call starts a nested dispatch;
        // without the flag C would recurse without end.
        if (!std::exchange(nested, true)) {
            bus->TriggerEvent("Ping");
        }
    };
    bus->TriggerEvent("Ping");
    // The list is A, Gone, B, C. The outer walk calls C, which runs a full inner walk of C, B, A;
    // then the outer one goes on with B and A. The single warning comes from the outer walk
    // dropping Gone.
    EXPECT_THAT(g_heard, ElementsAre("C:Ping", "C:Ping", "B:Ping", "A:Ping", "B:Ping", "A:Ping"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_EQ(bus->ListenerCount("Ping"), 3u);
}

TEST_F(EventManagerTest, TheBootSceneHoldsTheBus) {
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    Engine::SceneManager::LoadSceneNow("boot");
    ASSERT_NE(EventManager::Instance(), nullptr);
    // A bus that is not null proves little, since Instance() can return a destroyed one. Being
    // alive and belonging to the boot scene shows that the fixture's bus was replaced.
    EXPECT_TRUE(EventManager::Instance()->IsAlive());
    EXPECT_EQ(EventManager::Instance()->gameObject()->scene().name(), "boot");
}

}  // namespace
