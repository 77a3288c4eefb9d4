/*
 * Drives a coordinator through creation, start-up, pause, quit and destruction while the test
 * decides when and how its container arrives. The engine builds the component without arguments,
 * so the overrides reach the fixture's script through a global pointer, count their calls there
 * and wait on its completion source. Setting that source's result resumes the waiting flow in
 * place, which is why tests can check the outcome on the next line.
 */
#include "platform/kit/core/MetaKitCoordinator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/platform/kit/core/KitTestSystems.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using ContainerPtr = std::shared_ptr<MetaKit::SystemsContainer>;
using ::testing::ElementsAre;

// What the test coordinator does and saw; the engine creates components with no arguments.
struct Script {
    // Creation stays pending until a test sets this result, so a test can look at the coordinator
    // both before and after its container arrives.
    Engine::TaskCompletionSource<ContainerPtr> creation;
    std::function<void()>                      createThrows;  // when set, CreateSystemsAsync fails with it
    int                                        createCalls = 0;
    int                                        completedCalls = 0;
    int                                        failedCalls = 0;
    std::exception_ptr                         failedWith;
};

// The overrides use this without a null check, so it must be set before a coordinator is created
// and stay set until the last one is gone.
Script* g_script = nullptr;

class TestCoordinator : public MetaKit::MetaKitCoordinator {
protected:
    // Counts the request, then hands copies of the script's fields to the coroutine below; this
    // function is not a coroutine itself.
    Engine::Task<ContainerPtr> CreateSystemsAsync() override {
        ++g_script->createCalls;
        return Create(g_script->creation, g_script->createThrows);
    }
    Engine::Task<void> SystemsInitializeCompleted() override {
        ++g_script->completedCalls;
        co_return;
    }
    Engine::Task<void> SystemsInitializeFailed(std::exception_ptr error) override {
        ++g_script->failedCalls;
        g_script->failedWith = error;
        co_return;
    }

private:
    // Static and with parameters by value, so the coroutine keeps what it needs and touches
    // neither the coordinator nor the script after a suspension. One test destroys the coordinator
    // while this is still waiting and completes the source afterwards.
    static Engine::Task<ContainerPtr> Create(Engine::TaskCompletionSource<ContainerPtr> creation,
                                             std::function<void()>                      createThrows) {
        // Throwing here, inside the coroutine body, makes the error part of the asynchronous
        // creation instead of the plain call in CreateSystemsAsync.
        if (createThrows) {
            createThrows();
        }
        ContainerPtr container = co_await creation.Task();
        co_return container;
    }
};

class MetaKitCoordinatorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_script = &script;
    }

    void TearDown() override {
        // A creation nobody completed would leave the coordinator's flow waiting for good.
        script.creation.TrySetResult(nullptr);
        // The base teardown runs while g_script still points at the script, because hooks that run
        // during it would go through that pointer. TrySetResult above is the variant that
        // tolerates a source the test has already completed.
        EngineFixture::TearDown();
        g_script = nullptr;
    }

    static TestCoordinator* CreateCoordinator(const char* name = "Coordinator") {
        return Engine::GameObject::Create(name)->AddComponent<TestCoordinator>();
    }

    ContainerPtr NewContainer() {
        // The null argument is the network monitor: these containers run without one.
        return std::make_shared<MetaKit::SystemsContainer>("arcade-tests", nullptr, logger);
    }

    Script                                 script;
    KitTests::Journal                      journal = KitTests::NewJournal();
    std::shared_ptr<MetaKit::MemoryLogger> logger = std::make_shared<MetaKit::MemoryLogger>();
};

TEST_F(MetaKitCoordinatorTest, FirstCoordinatorRegistersAndSurvivesSceneLoadsASecondDestroysItsObject) {
    TestCoordinator* first = CreateCoordinator("First");
    EXPECT_EQ(MetaKit::MetaKitCoordinator::Instance(), first);
    EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");

    TestCoordinator*                      second = CreateCoordinator("Second");
    const Engine::Ref<Engine::GameObject> secondObject(second->gameObject());
    // One frame lets the engine carry out the destruction. The Ref then compares equal to null,
    // which a raw pointer to the object would not. The count of one creation call shows that the
    // duplicate never asked for systems.
    StepFrames(1);

    EXPECT_EQ(secondObject, nullptr);
    EXPECT_EQ(MetaKit::MetaKitCoordinator::Instance(), first);
    EXPECT_EQ(script.createCalls, 1);
}

TEST_F(MetaKitCoordinatorTest, PlaceholderIsCurrentUntilCreateSystemsAsyncReturns) {
    TestCoordinator* coordinator = CreateCoordinator();

    // Creation has not finished, yet Container() is not null: callers get an uninitialized
    // container in which the lookup finds nothing.
    const ContainerPtr placeholder = coordinator->Container();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->IsInitialized());
    EXPECT_EQ(coordinator->GetSystem<KitTests::FakeSystem>(), nullptr);
    EXPECT_EQ(script.completedCalls, 0);

    // The system must be added before SetResult, since the coordinator swaps the container in and
    // initializes it during that call.
    const ContainerPtr built = NewContainer();
    auto               system = std::make_shared<KitTests::FakeSystem>("Only", journal);
    built->Add(system);
    script.creation.SetResult(built);

    EXPECT_EQ(coordinator->Container(), built);
    EXPECT_TRUE(built->IsInitialized());
    EXPECT_EQ(coordinator->GetSystem<KitTests::FakeSystem>(), system);
    EXPECT_EQ(script.completedCalls, 1);
    EXPECT_EQ(script.failedCalls, 0);
}

TEST_F(MetaKitCoordinatorTest, ContainerWaitingOnASystemCompletesOnlyWhenItIsDone) {
    TestCoordinator*   coordinator = CreateCoordinator();
    const ContainerPtr built = NewContainer();
    auto gated = std::make_shared<KitTests::FakeSystem>("Gated", journal, KitTests::FakeSystem::Init::Waits);
    built->Add(gated);
    script.creation.SetResult(built);

    // The swap comes before initialization ends: the new container is already current while the
    // completed hook still waits for the gated system.
    EXPECT_EQ(coordinator->Container(), built);
    EXPECT_EQ(script.completedCalls, 0);
    gated->gate.SetResult();
    EXPECT_EQ(script.completedCalls, 1);
}

// The hook receives the innermost cause. In the second case "outer wrapper" carries "inner cause"
// nested inside it, and the message that arrives is "inner cause".
TEST_F(MetaKitCoordinatorTest, ExceptionFromCreateSystemsAsyncGoesToSystemsInitializeFailed) {
    struct Case {
        const char*           name;
        std::function<void()> thrower;
        const char*           expectedMessage;
    };
    const Case cases[] = {
        {"plain error", [] { throw std::runtime_error("no configuration"); }, "no configuration"},
        {"nested error",
         [] {
             try {
                 throw std::runtime_error("inner cause");
             } catch (...) {
                 std::throw_with_nested(std::runtime_error("outer wrapper"));
             }
         },
         "inner cause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.failedCalls = 0;
        script.failedWith = nullptr;
        // Set before the coordinator is created, because creation starts inside AddComponent.
        script.createThrows = c.thrower;
        TestCoordinator*   coordinator = CreateCoordinator();
        const ContainerPtr placeholder = coordinator->Container();

        EXPECT_EQ(script.failedCalls, 1);
        EXPECT_EQ(script.completedCalls, 0);
        EXPECT_EQ(coordinator->Container(), placeholder);
        try {
            std::rethrow_exception(script.failedWith);
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.expectedMessage);
        }
        // Removes the coordinator before the next pass; otherwise the next one would be a
        // duplicate, destroy its own object and never report a failure.
        Engine::DestroyImmediate(coordinator->gameObject());
    }
}

TEST_F(MetaKitCoordinatorTest, PauseAndQuitReachTheContainersSystems) {
    CreateCoordinator();
    const ContainerPtr built = NewContainer();
    built->Add(std::make_shared<KitTests::PauseSystem>("Pause", journal));
    script.creation.SetResult(built);
    StepFrames(1);
    // Drops the entries written during initialization, so that the journal holds only what pause
    // and quit cause.
    journal->clear();

    Engine::Runtime::SendApplicationPause(true);
    Engine::Runtime::SendApplicationPause(false);
    Engine::Runtime::SendApplicationQuit();

    EXPECT_THAT(*journal, ElementsAre("Pause:paused", "Pause:resumed", "shutdown:Pause"));
}

// A result that arrives after the coordinator's death is dropped: the container is not
// initialized, its system is never called, and neither hook runs.
TEST_F(MetaKitCoordinatorTest, CoordinatorDestroyedDuringCreationCallsNeitherHook) {
    TestCoordinator* coordinator = CreateCoordinator();
    Engine::DestroyImmediate(coordinator->gameObject());
    EXPECT_EQ(MetaKit::MetaKitCoordinator::Instance(), nullptr);

    const ContainerPtr built = NewContainer();
    built->Add(std::make_shared<KitTests::FakeSystem>("Never", journal));
    script.creation.SetResult(built);

    EXPECT_EQ(script.completedCalls, 0);
    EXPECT_EQ(script.failedCalls, 0);
    EXPECT_FALSE(built->IsInitialized());
    EXPECT_TRUE(journal->empty());
}

}  // namespace
