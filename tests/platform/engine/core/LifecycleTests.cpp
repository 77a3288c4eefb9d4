/*
 * Drives small components through the engine's frame loop and compares the callbacks they receive,
 * in exact order, with an expected list. Recorder appends one string per callback to a global
 * vector; tests read it after Runtime::Step, or straight after a call that acts at once, such as
 * SetActive. The fixture empties that vector before each test, and many tests empty it again
 * midway so that the calls made while setting up drop out of the comparison. The later tests use
 * the same fixture for handles to destroyed objects, searches through the hierarchy, lookups by
 * interface and the fixed-step clock.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// One log shared by all recorders, so that the order between different objects shows as well as
// the order within one.
std::vector<std::string> g_calls;

// Records every lifecycle call it receives as "<name>.<Call>".
class Recorder : public Behaviour {
    ENGINE_COMPONENT("Recorder")
public:
    // AddComponent runs Awake before it returns when the object is active, so a label assigned
    // afterwards would come too late for the first entries. The constructor therefore copies the
    // label from here.
    static inline std::string s_nextLabel = "r";
    // Off by default: how many fixed steps fall in a frame depends on the game time gathered so
    // far, which would clutter the lists of tests that step by 0.01 s.
    static inline bool        s_recordFixed = false;
    std::string               label = s_nextLabel;
    // Counted per instance, so it survives g_calls.clear() and can be checked without reading the
    // shared log.
    int                       updates = 0;
    void                      Awake() override { g_calls.push_back(label + ".Awake"); }
    void                      OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void                      Start() override { g_calls.push_back(label + ".Start"); }
    void                      FixedUpdate() override {
        if (s_recordFixed) {
                                 g_calls.push_back(label + ".FixedUpdate");
        }
    }
    void Update() override {
        ++updates;
        g_calls.push_back(label + ".Update");
    }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(Recorder);

// The label must be in place before AddComponent, which constructs and may wake the recorder.
// Putting "r" back afterwards keeps a later plain AddComponent<Recorder>() from inheriting this
// label. With a null parent the object becomes a root.
Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(label, parent);
    Recorder::s_nextLabel = label;
    auto* recorder = object->AddComponent<Recorder>();
    Recorder::s_nextLabel = "r";
    return recorder;
}

class LifecycleTest : public TestSupport::EngineFixture {
protected:
    // Both values are global and would otherwise carry over from the previous test. The label
    // needs no reset here because MakeRecorder restores it.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
        Recorder::s_recordFixed = false;
    }
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateUpdateAndLateUpdate) {
    Recorder::s_recordFixed = true;
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>();  // wakes and enables at once
    EXPECT_THAT(g_calls, ElementsAre("r.Awake", "r.OnEnable"));
    g_calls.clear();
    // The frame is as long as one fixed step, 0.02 s, so exactly one FixedUpdate is expected.
    Runtime::Step(0.02f);
    EXPECT_THAT(g_calls, ElementsAre("r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("parent");
    // The parent must be inactive before the child is made; otherwise AddComponent would wake the
    // child at once.
    parent->SetActive(false);
    Recorder* child = MakeRecorder("child", parent->transform());
    EXPECT_TRUE(g_calls.empty());
    Runtime::Step(0.01f);
    EXPECT_EQ(child->updates, 0);
    parent->SetActive(true);
    Runtime::Step(0.01f);
    // The log was not cleared after the first step, so this also proves that the inactive frame
    // recorded nothing. Awake and OnEnable come from SetActive, the rest from the step after it.
    EXPECT_THAT(g_calls, ElementsAre("child.Awake", "child.OnEnable", "child.Start", "child.Update",
                                     "child.LateUpdate"));
}

TEST_F(LifecycleTest, DisablingAndReenablingCallsOnDisableAndOnEnableButStartOnce) {
    Recorder* r = MakeRecorder("r");
    Runtime::Step(0.01f);
    g_calls.clear();
    r->set_enabled(false);
    // A frame with the component disabled; it must add no Update between OnDisable and OnEnable in
    // the list below.
    Runtime::Step(0.01f);
    r->set_enabled(true);
    Runtime::Step(0.01f);
    EXPECT_THAT(g_calls, ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndCallsOnDisableThenOnDestroy) {
    Recorder*     parent = MakeRecorder("p");
    Recorder*     child = MakeRecorder("c", parent->transform());
    // The handle observes the child without owning it: it turns false once the child is destroyed.
    Ref<Recorder> childRef(child);
    Runtime::Step(0.01f);
    g_calls.clear();
    Destroy(parent->gameObject());
    EXPECT_TRUE(childRef);  // still alive until the frame ends
    Runtime::Step(0.01f);
    // Destroying the parent takes the child along. Both still run the whole frame, then OnDisable
    // goes through the two objects before the first OnDestroy is called.
    EXPECT_THAT(g_calls, ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                     "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childRef == nullptr);
}

// Creates a recorder during its first Update and destroys another object at once.
class Spawner : public Behaviour {
    ENGINE_COMPONENT("Spawner")
public:
    Ref<GameObject> victim;
    // Also serves as the flag that limits the spawning and the destroying to the first Update.
    Recorder*       spawned = nullptr;
    void            Update() override {
        if (spawned == nullptr) {
                       spawned = MakeRecorder("spawned");
                       Destroy(victim.Get());
        }
    }
};

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrameAndDestroyedOnesStopAfterIt) {
    // Made before the spawner so that it updates first; its Update is already logged when the
    // spawner destroys it.
    Recorder*   victim = MakeRecorder("victim");
    GameObject* spawnerObject = GameObject::Create("spawner");
    auto*       spawner = spawnerObject->AddComponent<Spawner>();
    spawner->victim = victim->gameObject();
    g_calls.clear();

    Runtime::Step(0.01f);
    // The new object woke inside Update but neither starts nor updates in the same frame; the
    // victim (earlier in the update order) finishes the frame, then goes.
    EXPECT_THAT(g_calls, ElementsAre("victim.Start", "victim.Update", "spawned.Awake", "spawned.OnEnable",
                                     "victim.LateUpdate", "victim.OnDisable", "victim.OnDestroy"));
    g_calls.clear();
    Runtime::Step(0.01f);
    EXPECT_THAT(g_calls, ElementsAre("spawned.Start", "spawned.Update", "spawned.LateUpdate"));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    Recorder*     r = MakeRecorder("r");
    Ref<Recorder> ref(r);
    Destroy(r->gameObject(), 0.5f);
    TestSupport::EngineFixture::StepFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // Six more frames bring the total to 26 x 0.02 = 0.52 s. Five would land on 0.5 s itself,
    // where rounding of the summed floats could decide the result.
    TestSupport::EngineFixture::StepFrames(6, 0.02f);
    EXPECT_FALSE(ref);
}

class Thrower : public Behaviour {
    ENGINE_COMPONENT("Thrower")
public:
    void Update() override { throw InvalidOperationException("boom in update"); }
};

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    // Created before the recorder, so the exception is thrown before the recorder's turn; its one
    // update then shows that the rest of the frame still ran.
    GameObject::Create("t")->AddComponent<Thrower>();
    Recorder*  after = MakeRecorder("after");
    LogCapture capture;
    Runtime::Step(0.01f);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "InvalidOperationException: boom in update"));
    EXPECT_EQ(after->updates, 1);
}

TEST_F(LifecycleTest, DeadHandleThrowsMissingReferenceAndEmptyHandleThrowsNullReference) {
    Recorder*       r = MakeRecorder("r");
    Ref<Recorder>   ref(r);
    Ref<GameObject> objectRef(r->gameObject());
    // Destroyed at once rather than at the end of a frame, so the handles are dead and the slot is
    // free without a step.
    DestroyImmediate(r->gameObject());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW((void)ref->label, MissingReferenceException);
    EXPECT_THROW((void)objectRef->name(), MissingReferenceException);
    // Never bound to an object, which is reported with a different exception from a handle whose
    // object has gone.
    Ref<Recorder> empty;
    EXPECT_THROW((void)empty->label, NullReferenceException);
    // A new object in the freed slot is not mistaken for the old one.
    Recorder* other = MakeRecorder("other");
    EXPECT_EQ(ref.Get(), nullptr);
    // Counterpart to the check above: a handle made from the new object does resolve, so the null
    // comes from the old handle and not from the slot.
    EXPECT_NE(Ref<Recorder>(other).Get(), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    Recorder* parent = MakeRecorder("p");
    MakeRecorder("c", parent->transform());
    Runtime::Step(0.01f);
    g_calls.clear();
    // Takes effect inside the call, parent first, with no step needed. Reactivating brings
    // OnEnable alone, since Awake and Start have already run.
    parent->gameObject()->SetActive(false);
    EXPECT_THAT(g_calls, ElementsAre("p.OnDisable", "c.OnDisable"));
    g_calls.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("p.OnEnable", "c.OnEnable"));
}

TEST_F(LifecycleTest, FindsComponentsThroughTheHierarchy) {
    Recorder* parent = MakeRecorder("p");
    Recorder* child = MakeRecorder("c", parent->transform());
    child->gameObject()->SetActive(false);
    // The search begins with the object itself, so the parent's own recorder is found before the
    // child is considered.
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), parent);
    // The argument true admits inactive objects; it is needed here because the starting object is
    // itself inactive.
    EXPECT_EQ(child->GetComponentInParent<Recorder>(true), child);
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    child->gameObject()->set_tag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);  // inactive objects are not found
    child->gameObject()->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), child->gameObject());
    EXPECT_EQ(GameObject::Find("p/c"), child->gameObject());
}

// Two interfaces beside the component base, so each sits at its own offset in the object.
struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};
struct Counted {
    virtual ~Counted() = default;
    virtual int Count() const = 0;
};
class Both final : public Behaviour, public Named, public Counted {
    ENGINE_COMPONENT("Both")
public:
    std::string Label() const override { return "both"; }
    int         Count() const override { return 2; }
};
ENGINE_REGISTER_COMPONENT(Both);
// Has Counted directly beside Behaviour, where Both has Named in between. An offset remembered for
// one type would thus be wrong for the other.
class OnlyCounted final : public Behaviour, public Counted {
    ENGINE_COMPONENT("OnlyCounted")
public:
    int Count() const override { return 1; }
};
ENGINE_REGISTER_COMPONENT(OnlyCounted);

// The lookups remember where each concrete type keeps each interface; asked again and again, by
// several types in turn, they must land where a dynamic_cast does.
TEST_F(LifecycleTest, LookupsByInterfaceFindTheSameComponentsAsDynamicCast) {
    GameObject*        object = GameObject::Create("o");
    // Added before Both, so it is the first match for Counted and the first entry in the list of
    // all matches.
    OnlyCounted* const one = object->AddComponent<OnlyCounted>();
    Both* const        both = object->AddComponent<Both>();
    Recorder::s_nextLabel = "r";
    // Implements neither interface; the lookups must pass over it.
    object->AddComponent<Recorder>();
    // The first round can fill whatever the lookups remember, and the later rounds must get the
    // same answers from it.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(object->GetComponent<Counted>(), dynamic_cast<Counted*>(one));
        EXPECT_EQ(object->GetComponent<Named>(), dynamic_cast<Named*>(both));
        EXPECT_EQ(object->GetComponent<Named>()->Label(), "both");
        EXPECT_EQ(object->GetComponent<Both>(), both);
        const std::vector<Counted*> counted = object->GetComponents<Counted>();
        ASSERT_EQ(counted.size(), 2u);
        EXPECT_EQ(counted[0]->Count(), 1);
        EXPECT_EQ(counted[1]->Count(), 2);
        EXPECT_EQ(FindObjectsOfType<Named>().size(), 1u);
        EXPECT_EQ(object->GetComponent<Transform>(), object->transform());
        // A failed cast has to stay a failure when repeated, so the absence of an interface must
        // be remembered correctly too.
        EXPECT_EQ(detail::ComponentCast<Named>(one), nullptr);
        EXPECT_EQ(detail::ComponentCast<const Counted>(both), static_cast<const Counted*>(both));
    }
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndDeltaTimeIsTheFixedStepInside) {
    float seenInFixed = 0;
    int   fixedSteps = 0;
    // Runs once per fixed step and reads the delta time from inside that phase, where it must be
    // the fixed step and not the frame's length.
    auto  hook = Runtime::AddHook(FramePhase::PhysicsStep, [&] {
        ++fixedSteps;
        seenInFixed = Time::deltaTime();
    });
    StepFrames(10, 0.05f);  // 0.5 s of game time: 25 fixed steps
    // The hook refers to local variables of this test, so it must be gone before they are.
    Runtime::RemoveHook(hook);
    EXPECT_EQ(fixedSteps, 25);
    EXPECT_FLOAT_EQ(seenInFixed, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    // Stops game time but not unscaled time: the next ten frames add 0.5 s to unscaledTime, making
    // 1.0 s, while time stays at 0.5 s.
    Time::set_timeScale(0);
    StepFrames(10, 0.05f);
    EXPECT_EQ(fixedSteps, 25);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
}

}  // namespace
