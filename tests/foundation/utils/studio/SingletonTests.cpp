/*
 * Exercises a component type that looks up, creates, keeps or discards its single instance, using
 * real objects placed in a test scene. A test picks its own Single number, sets that type's static
 * switches, places named objects and compares what Instance() returns with the placed pointers and
 * the captured warnings. The order matters: placing an object can already resolve the instance, so
 * a switch set too late may have no effect. Since the switches are static and stay set, a new test
 * needs an unused number. Tests that destroy objects step a frame before they look at the result.
 */
#include "foundation/utils/studio/Singleton.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace StudioSingletonTests {
namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using QuorVella::Scripts::Helper::Singleton;

// Each test uses its own type, since the holder and the flags are per type.
template <int Id>
class Single final : public Singleton<Single<Id>> {
public:
    // Counts calls of the hook, so 0 shows that the creation step left it out, as it does while
    // Lazy is set.
    int awakened = 0;

protected:
    void AwakeSingleton() override { ++awakened; }
};

class SingletonTest : public TestSupport::EngineFixture {
protected:
    // AddComponent runs the creation step before it returns, so tests can read awakened without
    // stepping a frame.
    template <class T>
    static T* Place(const std::string& name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
    // One frame is enough for a requested destruction to take effect.
    static void EndFrame() { StepFrames(1); }
};

TEST_F(SingletonTest, FindsThePlacedInstanceOnceAndKeepsIt) {
    using S = Single<1>;
    S* const placed = Place<S>("Audio");
    EXPECT_EQ(placed->awakened, 1);
    EXPECT_EQ(S::Instance(), placed);
    // The repeated lookup must neither switch to another object nor make a new one.
    EXPECT_EQ(S::Instance(), placed);
}

TEST_F(SingletonTest, CreatesAnInstanceWhenTheSceneHasNone) {
    using S = Single<2>;
    // Must exist before Instance(), since the warning is logged while the object is being made.
    LogCapture capture;
    S* const   created = S::Instance();
    ASSERT_NE(created, nullptr);
    // The expected text holds the letter T, not the name of the class, so it is the same for each
    // Single<Id> that creates one.
    EXPECT_EQ(created->gameObject()->name(), "T [Singleton]");
    EXPECT_EQ(created->awakened, 1);  // its creation step ran once and found itself
    EXPECT_TRUE(capture.Contains(
        LogLevel::Warning,
        "[Singleton] An instance of 'T' is needed in the scene, so 'T [Singleton]' was created."));
    EXPECT_EQ(S::Instance(), created);
    // One object in total shows that the new component's creation step, which runs inside
    // Instance(), did not create another.
    EXPECT_EQ(Engine::FindObjectsOfType<S>().size(), 1u);
}

TEST_F(SingletonTest, APersistentInstanceSurvivesSceneLoads) {
    using S = Single<3>;
    S::Persist = true;
    LogCapture capture;
    S* const   created = S::Instance();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "was created and is kept across scene loads."));
    // A kept instance lives outside the active scene, so comparing the scene names shows this
    // without loading anything.
    EXPECT_NE(created->gameObject()->scene().name(), Engine::SceneManager::GetActiveScene().name());
}

TEST_F(SingletonTest, ExtraInstancesLiveOnUnlessDestroyOthersIsSet) {
    using S = Single<4>;
    S* const   first = Place<S>("First");  // its creation step resolves the instance
    // Started after the first placement, so the count of 0 below covers the second object and the
    // frame.
    LogCapture capture;
    S* const   second = Place<S>("Second");
    EndFrame();
    EXPECT_EQ(S::Instance(), first);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(second->awakened, 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(SingletonTest, ResolvingAmongSeveralWarnsAndTakesTheFirst) {
    using S = Single<12>;
    S::Lazy = true;  // the creation step does nothing, so nothing is resolved while placing
    S* const   first = Place<S>("First");
    S* const   second = Place<S>("Second");
    LogCapture capture;
    // Neither placement resolved anything, so this lookup sees both objects, reports 2 and takes
    // the one placed first.
    EXPECT_EQ(S::Instance(), first);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] 2 instances of 'T'!"));
    EndFrame();
    EXPECT_TRUE(second->IsAlive());
}

TEST_F(SingletonTest, ResolvingRemovesExtrasWhenDestroyOthersIsSet) {
    using S = Single<5>;
    S::Lazy = true;  // the creation step does nothing, so both stay until resolved
    S* const             first = Place<S>("First");
    // A raw pointer could not be checked after the destruction; a Ref then gives null.
    const Engine::Ref<S> second(Place<S>("Second"));
    const Engine::Ref<S> third(Place<S>("Third"));
    S::DestroyOthers = true;
    LogCapture capture;
    EXPECT_EQ(S::Instance(), first);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] 3 instances of 'T'!"));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "[Singleton] Deleting extra 'T' instance attached to 'Second'"));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "[Singleton] Deleting extra 'T' instance attached to 'Third'"));
    EndFrame();
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(third.Get(), nullptr);
    // The kept object was resolved through Instance() alone, which does not make up for the hook
    // that Lazy left out.
    EXPECT_EQ(first->awakened, 0);
}

TEST_F(SingletonTest, ALateInstanceRemovesItselfWithOneWarningWhenDestroyOthersIsSet) {
    using S = Single<6>;
    S::DestroyOthers = true;
    S* const first = Place<S>("First");
    // With the instance known beforehand, the latecomer need not count objects, hence one warning
    // here and two in the next test.
    ASSERT_EQ(S::Instance(), first);
    LogCapture           capture;
    const Engine::Ref<S> late(Place<S>("Latecomer"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "[Singleton] Deleting extra 'T' instance attached to 'Latecomer'"));
    EndFrame();
    EXPECT_EQ(late.Get(), nullptr);
    EXPECT_EQ(S::Instance(), first);
}

TEST_F(SingletonTest, ALateInstanceBeforeAnyLookupAlsoRemovesItselfOnce) {
    using S = Single<7>;
    S::DestroyOthers = true;
    S::Lazy = true;
    S* const first = Place<S>("First");
    // First left the instance unresolved, so clearing Lazy now makes the latecomer's creation step
    // perform the first lookup, with two objects present.
    S::Lazy = false;
    LogCapture capture;
    Place<S>("Latecomer");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);  // the count, then one deleting warning
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "[Singleton] Deleting extra 'T' instance attached to 'Latecomer'"));
    EndFrame();
    EXPECT_EQ(S::Instance(), first);
    EXPECT_EQ(Engine::FindObjectsOfType<S>().size(), 1u);
}

TEST_F(SingletonTest, InactiveInstancesAreFoundOnlyWithFindInactive) {
    using Hidden = Single<8>;
    using Visible = Single<9>;
    Hidden::FindInactive = true;
    // Without Lazy the placements would resolve while the objects are still active, and the
    // lookups below would return them without searching.
    Hidden::Lazy = true;
    Visible::Lazy = true;
    Hidden* const hidden = Place<Hidden>("Hidden");
    hidden->gameObject()->SetActive(false);
    Visible* const visible = Place<Visible>("Visible");
    visible->gameObject()->SetActive(false);

    EXPECT_EQ(Hidden::Instance(), hidden);
    Visible* const made = Visible::Instance();
    EXPECT_NE(made, visible);
    EXPECT_EQ(made->gameObject()->name(), "T [Singleton]");
}

TEST_F(SingletonTest, ADestroyedInstanceReadsAsNoneOnADevice) {
    using S = Single<10>;
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    EXPECT_FALSE(S::ApplicationIsQuitting());
    S* const placed = Place<S>("Audio");
    ASSERT_EQ(S::Instance(), placed);
    Engine::Destroy(placed->gameObject());
    EndFrame();
    EXPECT_EQ(S::Instance(), nullptr);  // resolved once: not looked up again
}

TEST_F(SingletonTest, InTheEditorDestructionDropsTheHolderSoTheNextLookupSearchesAgain) {
    using S = Single<11>;
    for (const auto platform : {Engine::RuntimePlatform::WindowsEditor, Engine::RuntimePlatform::OSXEditor}) {
        Engine::Application::SetPlatform(platform);
        EXPECT_TRUE(S::ApplicationIsQuitting());
        S* const placed = Place<S>("Audio");
        ASSERT_EQ(S::Instance(), placed);
        Engine::Destroy(placed->gameObject());
        EndFrame();
        // A holder that still kept the destroyed instance would give null here, as on a device.
        S* const replacement = Place<S>("Replacement");
        EXPECT_EQ(S::Instance(), replacement);
        // Both passes share one type, so this cleanup is what lets the second platform start with
        // no instance.
        Engine::Destroy(replacement->gameObject());
        EndFrame();
    }
}

}  // namespace
}  // namespace StudioSingletonTests
