/*
 * Checks which component callbacks the engine calls, in what order, and what happens when one
 * throws or a hook removes itself. Small components write to a shared list as they are called; a
 * test steps the runtime and compares the list with the expected sequence. Compile-time checks
 * cover the callback mask worked out for each component type. The last tests cover walking and
 * finding objects, whose results depend on creation order and on destruction taking effect by the
 * end of a step.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Shared by all the components below, so the fixture clears it before each test and entries appear
// in the order of the calls.
std::vector<std::string> g_heard;

// A component overriding nothing, and one overriding through a base, privately, or by overload:
// the engine skips only callbacks it can prove are the base's own.
class Plain : public Behaviour {};

class UpdatesInBase : public Behaviour {
public:
    void Update() override { g_heard.push_back("base.Update"); }
};
// Declares no override itself, yet must be called: the one it inherits is not Behaviour's own.
class DerivedWithoutOverride : public UpdatesInBase {};

// Private overrides are still reached through the base's virtual functions, but a check that names
// them on the derived type runs into their access. The mask must include them all the same.
class PrivateOverrides : public Behaviour {
    ENGINE_COMPONENT("TestPrivateOverrides")
private:
    void FixedUpdate() override { g_heard.push_back("private.FixedUpdate"); }
    void LateUpdate() override { g_heard.push_back("private.LateUpdate"); }
    void Start() override { g_heard.push_back("private.Start"); }
};
// Registering lets AddComponent make this type from its string name, a route on which the caller
// never names the C++ type.
ENGINE_REGISTER_COMPONENT(PrivateOverrides);

class OnlyQuits : public Behaviour {
public:
    void OnApplicationQuit() override { g_heard.push_back("quit"); }
};

// A callback missing from the mask would be skipped, so the masks are compared exactly, one bit
// for each overridden callback.
static_assert(detail::CallbackKindsOf<Plain>() == 0);
static_assert(detail::CallbackKindsOf<DerivedWithoutOverride>() == detail::kUpdate);
static_assert(detail::CallbackKindsOf<PrivateOverrides>() ==
              (detail::kFixedUpdate | detail::kLateUpdate | detail::kStart));
static_assert(detail::CallbackKindsOf<OnlyQuits>() == detail::kOnApplicationQuit);

class CallbackTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_heard.clear();
    }
};

TEST_F(CallbackTest, OverridesAreCalledHoweverTheyAreDeclaredOrTheComponentIsMade) {
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Plain>();
    object->AddComponent<DerivedWithoutOverride>();
    object->AddComponent("TestPrivateOverrides");  // made by name, through the factory
    Runtime::Step(0.02f);
    // The order goes by pass, not by component: base.Update comes from the second component and
    // falls between calls to the third. The step of 0.02 yields a single FixedUpdate, before
    // Update.
    EXPECT_THAT(g_heard,
                ElementsAre("private.Start", "private.FixedUpdate", "base.Update", "private.LateUpdate"));
    EXPECT_EQ(Runtime::ComponentCount(), 3u);
}

TEST_F(CallbackTest, ApplicationEventsReachOnlyTheirListenersInCreationOrder) {
    GameObject::Create("a")->AddComponent<OnlyQuits>();
    GameObject::Create("b")->AddComponent<Plain>();
    GameObject::Create("c")->AddComponent<OnlyQuits>();
    Runtime::Step(0.01f);  // they go to started components
    Runtime::SendApplicationQuit();
    EXPECT_THAT(g_heard, ElementsAre("quit", "quit"));
}

// Throws from the callback its name gives.
class Throws : public Behaviour {
public:
    // Selects the one callback that throws; an empty string matches none of them and so turns the
    // throwing off.
    static inline std::string s_where;
    void                      Start() override { Throw("Start"); }
    void                      FixedUpdate() override { Throw("FixedUpdate"); }
    void                      Update() override { Throw("Update"); }
    void                      LateUpdate() override { Throw("LateUpdate"); }
    void                      OnDisable() override { Throw("OnDisable"); }

private:
    static void Throw(const char* where) {
        if (s_where == where) {
            throw InvalidOperationException(std::string("boom in ") + where);
        }
    }
};

TEST_F(CallbackTest, WhatEscapesAnyPassIsLoggedAndTheRestOfThePassRuns) {
    for (const char* where : {"Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable"}) {
        SCOPED_TRACE(where);
        Runtime::Reset();
        Throws::s_where = where;
        GameObject* object = GameObject::Create("t");
        object->AddComponent<Throws>();
        auto*      after = GameObject::Create("after")->AddComponent<UpdatesInBase>();
        // Set up before the step and the deactivation, because either may be where the exception
        // is thrown.
        LogCapture capture;
        Runtime::Step(0.02f);
        // This triggers OnDisable, the one callback in the list that the step above does not
        // reach.
        object->SetActive(false);
        EXPECT_TRUE(capture.Contains(LogLevel::Exception, std::string("boom in ") + where));
        // The second object was created after the throwing one, so its entry shows that the pass
        // went on past the exception.
        EXPECT_EQ(g_heard.back(), "base.Update");
        EXPECT_TRUE(after->HasStarted());
        // Without this, an entry from one round could satisfy the check in the next.
        g_heard.clear();
    }
    Throws::s_where.clear();
}

TEST_F(CallbackTest, AHookRemovingItselfDoesNotMakeTheNextOneMissThePass) {
    std::vector<int> ran;
    // Declared ahead of the call because the hook captures it by reference and reads it when it
    // runs, by which time the id has been assigned.
    Runtime::HookId  first = 0;
    first = Runtime::AddHook(FramePhase::EndOfFrame, [&] {
        ran.push_back(1);
        Runtime::RemoveHook(first);
    });
    const Runtime::HookId second = Runtime::AddHook(FramePhase::EndOfFrame, [&] { ran.push_back(2); });
    Runtime::Step(0.01f);
    Runtime::Step(0.01f);
    Runtime::RemoveHook(second);
    Runtime::Step(0.01f);
    // The first step runs both hooks, giving 1 and 2; the second step only the remaining one,
    // giving 2; the third neither.
    EXPECT_THAT(ran, ElementsAre(1, 2, 2));
}

TEST_F(CallbackTest, ObjectWalksSeeLiveObjectsInCreationOrderAndSkipDestroyedOnes) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c");
    Destroy(b);
    // The destroyed child is gone from walks and counts after this step, while its parent stays.
    Runtime::Step(0.01f);
    std::vector<GameObject*> seen;
    Runtime::ForEachObject([&](GameObject* object) {
        seen.push_back(object);
        // Returning true keeps the walk going to the next object.
        return true;
    });
    EXPECT_THAT(seen, ElementsAre(a, c));
    EXPECT_EQ(Runtime::Objects(), seen);
    EXPECT_EQ(Runtime::ObjectCount(), 2u);
    // Many objects made and destroyed: the storage is compacted and still walks in order.
    for (int i = 0; i < 300; ++i) {
        Destroy(GameObject::Create("temp"));
    }
    GameObject* d = GameObject::Create("d");
    Runtime::Step(0.01f);
    // The 300 temporary objects came between c and d, and removing them must not disturb the order
    // of those left.
    EXPECT_THAT(Runtime::Objects(), ElementsAre(a, c, d));
    EXPECT_EQ(GameObject::Find("d"), d);
}

TEST_F(CallbackTest, FindMatchesWholeNamesAlongThePathFromTheRoot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    // This name itself contains the separator, so "a/b/c" can be found only by matching whole
    // names, not by splitting the path at each slash.
    GameObject* slashed = GameObject::Create("a/b");
    GameObject* under = GameObject::Create("c", slashed->transform());
    struct Case {
        const char* path;
        GameObject* found;
    };
    for (const Case& c :
         {Case{"Root/Mid/Leaf", leaf}, Case{"Root/Mid", mid}, Case{"Mid/Leaf", nullptr},
          Case{"Root/Leaf", nullptr}, Case{"xRoot/Mid/Leaf", nullptr}, Case{"Root/Mid/Leafy", nullptr},
          Case{"Root//Mid/Leaf", nullptr}, Case{"a/b/c", under}, Case{"Leaf", leaf}}) {
        // A bare name finds an object at any depth, as "Leaf" does, while a path with a slash has
        // to start at a root: "Mid/Leaf" finds nothing.
        EXPECT_EQ(GameObject::Find(c.path), c.found) << c.path;
    }
}

}  // namespace
