/*
 * Fills a container with fake systems and checks the initialization walk, lookup by type, role
 * lists, pause, shutdown and removal. The systems write to one shared journal, so the order of its
 * entries is the order of calls across all of them. A system created with Init::Waits holds the
 * walk until the test opens its gate; with no gate in the way, the whole walk ends inside
 * InitializeAsync. Errors thrown by a system during the walk, pause or shutdown do not reach the
 * caller, so tests look for them in the memory logger.
 */
#include "platform/kit/core/SystemsContainer.h"

#include "platform/engine/Application.h"
#include "platform/kit/core/DeviceReachabilityProbe.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/NetworkMonitor.h"
#include "tests/platform/kit/core/KitTestSystems.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using KitTests::FakeSystem;
using ::testing::ElementsAre;
using Init = FakeSystem::Init;

class SystemsContainerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        logger = std::make_shared<MetaKit::MemoryLogger>();
        container = std::make_shared<MetaKit::SystemsContainer>("arcade-tests", nullptr, logger);
    }

    // Builds a system on the shared journal, passes any further arguments to its constructor and
    // adds it to the current container. The returned pointer is the instance that was added, so a
    // test can open its gate or set its flags afterwards.
    template <class T = FakeSystem, class... Args>
    std::shared_ptr<T> AddSystem(std::string name, Args&&... args) {
        auto system = std::make_shared<T>(std::move(name), journal, std::forward<Args>(args)...);
        container->Add(system);
        return system;
    }

    KitTests::Journal                          journal = KitTests::NewJournal();
    std::shared_ptr<MetaKit::MemoryLogger>     logger;
    std::shared_ptr<MetaKit::SystemsContainer> container;
};

TEST_F(SystemsContainerTest, WalkAwaitsEachSystemBeforeStartingTheNextAndReportsProgress) {
    auto first = AddSystem("First", Init::Waits);
    auto second = AddSystem("Second", Init::Waits);
    AddSystem("Third");
    AddSystem("Fourth");

    Engine::Task<void> walk = container->InitializeAsync();
    EXPECT_THAT(*journal, ElementsAre("init:First"));
    EXPECT_FLOAT_EQ(container->Progress(), 0.0f);

    // Opening the gate resumes the walk inside this call: First reports ready, Second starts, and
    // progress becomes 1 of 4, or 0.25.
    first->gate.SetResult();
    EXPECT_THAT(*journal, ElementsAre("init:First", "ready:First", "init:Second"));
    EXPECT_FLOAT_EQ(container->Progress(), 0.25f);
    EXPECT_FALSE(container->IsInitialized());
    EXPECT_FALSE(walk.IsCompleted());

    // Third and Fourth have no gate, so this one call carries the walk to its end and progress to
    // 4 of 4.
    second->gate.SetResult();
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(container->IsInitialized());
    EXPECT_FLOAT_EQ(container->Progress(), 1.0f);
    EXPECT_THAT(*journal, ElementsAre("init:First", "ready:First", "init:Second", "ready:Second",
                                      "init:Third", "ready:Third", "init:Fourth", "ready:Fourth"));
}

// The failed system gets its failure hook in place of a ready entry, and the next system starts
// after that. The task itself succeeds, so a caller that needs to know about failures cannot learn
// of them from it.
TEST_F(SystemsContainerTest, FailingSystemGetsItsHookIsLoggedAndTheWalkGoesOn) {
    AddSystem("Before");
    auto broken = AddSystem("Broken", Init::Throws);
    AddSystem("After");

    Engine::Task<void> walk = container->InitializeAsync();

    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_THAT(*journal, ElementsAre("init:Before", "ready:Before", "init:Broken", "failed:Broken",
                                      "init:After", "ready:After"));
    // The hook is given the container's own logger and the original exception, whose type is still
    // intact when rethrown below.
    EXPECT_EQ(broken->hookLogger, &container->Logger());
    ASSERT_TRUE(broken->hookError);
    EXPECT_THROW(std::rethrow_exception(broken->hookError), Engine::InvalidOperationException);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Broken"));
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Broken cannot start"));
    EXPECT_FALSE(broken->IsInitialized());
    // The flag is set although a system failed; progress counts only the successes.
    EXPECT_TRUE(container->IsInitialized());
    EXPECT_FLOAT_EQ(container->Progress(), 2.0f / 3.0f);
}

// An exception that leaves the failure hook must not stop the walk either. When it is the same
// error again, it adds no second log entry, so the count stays at 1.
TEST_F(SystemsContainerTest, HookThatRethrowsTheErrorIsLoggedOnceAndTheWalkGoesOn) {
    auto broken = AddSystem("Broken", Init::Throws);
    broken->rethrowFromHook = true;
    AddSystem("After");

    Engine::Task<void> walk = container->InitializeAsync();

    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_THAT(*journal, ElementsAre("init:Broken", "failed:Broken", "init:After", "ready:After"));
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 1u);
}

TEST_F(SystemsContainerTest, InitializedContainerCompletesAtOnceAndACallDuringTheWalkWaitsForIt) {
    auto gated = AddSystem("Gated", Init::Waits);

    Engine::Task<void> walk = container->InitializeAsync();
    // This call joins the walk already under way instead of starting another. A second walk would
    // initialize Gated twice and show up in the journal.
    Engine::Task<void> joined = container->InitializeAsync();
    EXPECT_FALSE(joined.IsCompleted());

    gated->gate.SetResult();
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(joined.IsCompletedSuccessfully());

    // After the walk has ended, a further call returns a completed task and leaves the systems
    // alone: the journal still has one init and one ready entry.
    Engine::Task<void> again = container->InitializeAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_THAT(*journal, ElementsAre("init:Gated", "ready:Gated"));
}

TEST_F(SystemsContainerTest, EmptyContainerIsInitialisedAtOnce) {
    Engine::Task<void> walk = container->InitializeAsync();
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(container->IsInitialized());
    // With no systems there is nothing to divide by; progress is defined as complete here instead
    // of 0 of 0.
    EXPECT_FLOAT_EQ(container->Progress(), 1.0f);
}

// Insertion order decides between several matches, not the closeness of the type, so the order of
// these three additions is part of the test.
TEST_F(SystemsContainerTest, LookupFindsTheFirstSystemOfTheTypeOrDerivedFromIt) {
    auto plain = AddSystem("Plain");
    auto derived = AddSystem<KitTests::DerivedLookupSystem>("Derived");
    auto base = AddSystem<KitTests::BaseLookupSystem>("Base");

    EXPECT_EQ(container->GetSystem<KitTests::DerivedLookupSystem>(), derived);
    // The derived system was added before the exact one, so it answers for the base type.
    EXPECT_EQ(container->GetSystem<KitTests::BaseLookupSystem>(), derived);
    EXPECT_EQ(container->GetSystem<FakeSystem>(), plain);
    EXPECT_EQ(container->GetSystem<KitTests::PauseSystem>(), nullptr);

    // The Try form returns false when no system matches; on a match it returns true and stores the
    // system in its argument.
    std::shared_ptr<KitTests::PauseSystem> missing;
    EXPECT_FALSE(container->TryGetSystem(missing));
    std::shared_ptr<KitTests::BaseLookupSystem> found;
    EXPECT_TRUE(container->TryGetSystem(found));
    EXPECT_EQ(found, derived);
    (void)base;
}

TEST_F(SystemsContainerTest, AddFilesEachSystemUnderTheRolesItImplements) {
    auto plain = AddSystem("Plain");
    auto pause = AddSystem<KitTests::PauseSystem>("Pause");
    auto sync = AddSystem<KitTests::SyncSystem>("Sync");
    auto storage = AddSystem<KitTests::StorageSystem>("Storage");
    // One system may fill several roles: this one is expected in both the analytics and the crash
    // log group, while Plain appears in none of the role lists and only in Systems().
    auto reporting = AddSystem<KitTests::ReportingSystem>("Reporting");
    auto user = AddSystem<KitTests::UserSystem>("User", "user-1");

    EXPECT_EQ(container->Systems().size(), 6u);
    EXPECT_THAT(container->PauseSystems(), ElementsAre(pause));
    EXPECT_THAT(container->SyncSystems(), ElementsAre(sync));
    EXPECT_THAT(container->StorageSystems(), ElementsAre(storage));
    EXPECT_THAT(container->Analytics().Systems(), ElementsAre(reporting));
    EXPECT_THAT(container->CrashLog().Systems(), ElementsAre(reporting));
    EXPECT_THAT(container->UserSystems(), ElementsAre(user));
    (void)plain;
}

TEST_F(SystemsContainerTest, AddRefusesNoneAndASystemAddedTwice) {
    EXPECT_THROW(container->Add(nullptr), Engine::ArgumentNullException);
    auto system = AddSystem("Once");
    // The same instance is refused, and the refused call leaves nothing behind, so the count stays
    // at 1.
    EXPECT_THROW(container->Add(system), Engine::InvalidOperationException);
    EXPECT_EQ(container->Systems().size(), 1u);
}

// The user reaches reporting systems on both sides of the user system: Early, initialized before
// it, and Late, whose turn comes after. The order in which they are added therefore does not
// matter for who gets the user.
TEST_F(SystemsContainerTest, InitialisedUserSystemBecomesTheUserOfTheAnalyticsAndCrashLogGroups) {
    auto early = AddSystem<KitTests::ReportingSystem>("Early");
    auto user = AddSystem<KitTests::UserSystem>("Backend", "player-42");
    auto late = AddSystem<KitTests::ReportingSystem>("Late");

    // No system here waits on a gate, so the walk is already over when Result() is called. With a
    // gated system, nothing after this point could open the gate in time.
    container->InitializeAsync().Result();

    EXPECT_EQ(early->analyticsUser, "player-42");
    EXPECT_EQ(early->crashLogUser, "player-42");
    EXPECT_EQ(late->analyticsUser, "player-42");
    EXPECT_EQ(container->Analytics().User(), user);
}

// The identity is taken only from a user system that initialized successfully. When it throws, the
// reporting system keeps its empty user and the group has none.
TEST_F(SystemsContainerTest, UserSystemThatFailedToInitialiseSetsNoUser) {
    auto reporting = AddSystem<KitTests::ReportingSystem>("Reporting");
    AddSystem<KitTests::UserSystem>("Backend", "player-42", Init::Throws);

    container->InitializeAsync().Result();

    EXPECT_EQ(reporting->analyticsUser, "");
    EXPECT_EQ(container->Analytics().User(), nullptr);
}

// Each forwarded call reaches the later systems although Refusing throws. It writes its entry
// before throwing, so the journal shows it both times, and two calls give two logged errors. Plain
// has no pause role and leaves no entry.
TEST_F(SystemsContainerTest, PauseIsForwardedInInsertionOrderPastAThrowingSystem) {
    auto refusing = AddSystem<KitTests::PauseSystem>("Refusing");
    refusing->throwOnPause = true;
    AddSystem("Plain");
    AddSystem<KitTests::PauseSystem>("Listening");

    container->OnApplicationPause(true);
    container->OnApplicationPause(false);

    EXPECT_THAT(*journal,
                ElementsAre("Refusing:paused", "Listening:paused", "Refusing:resumed", "Listening:resumed"));
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 2u);
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Refusing"));
}

// Systems stop in reverse order of addition, so one added later can still use the earlier ones
// while it stops. The container was never initialized, yet each system is stopped.
TEST_F(SystemsContainerTest, ShutdownStopsEverySystemLastAddedFirstOnce) {
    AddSystem("First");
    auto failing = AddSystem("Second");
    failing->throwOnShutdown = true;
    AddSystem("Third");

    Engine::Task<void> shutdown = container->ShutdownAsync();
    // Repeating the call is allowed and completes, but stops nothing again: the journal has one
    // entry for each system.
    Engine::Task<void> second = container->ShutdownAsync();

    EXPECT_TRUE(shutdown.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_THAT(*journal, ElementsAre("shutdown:Third", "shutdown:Second", "shutdown:First"));
    // Second wrote its entry and then threw; the error is logged, and First is still stopped after
    // it.
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Error, "Second cannot stop"));
}

TEST_F(SystemsContainerTest, RemovedSystemLeavesTheLookupTheRolesAndTheShutdown) {
    AddSystem("First");
    auto pause = AddSystem<KitTests::PauseSystem>("Pause");
    auto reporting = AddSystem<KitTests::ReportingSystem>("Reporting");
    AddSystem("Last");

    // Removal is by raw pointer and drops the system from the lookup and from its role lists
    // together. A repeated or null removal only returns false.
    EXPECT_TRUE(container->Remove(pause.get()));
    EXPECT_TRUE(container->Remove(reporting.get()));
    EXPECT_FALSE(container->Remove(pause.get()));
    EXPECT_FALSE(container->Remove(nullptr));

    EXPECT_EQ(container->GetSystem<KitTests::PauseSystem>(), nullptr);
    EXPECT_EQ(container->GetSystem<KitTests::ReportingSystem>(), nullptr);
    EXPECT_TRUE(container->PauseSystems().empty());
    EXPECT_TRUE(container->Analytics().Systems().empty());
    EXPECT_TRUE(container->CrashLog().Systems().empty());
    // Neither call reaches the removed systems: pause writes no entry, and shutdown stops just
    // Last and First. From its removal on, stopping such a system is no longer the container's
    // job.
    container->OnApplicationPause(true);
    container->ShutdownAsync().Result();
    EXPECT_THAT(*journal, ElementsAre("shutdown:Last", "shutdown:First"));
}

// The walk still waits for the removed system to finish, then has to find its place again. A plain
// index would skip Second: removing First moves Second into slot 0, and stepping on to slot 1
// would find nothing.
TEST_F(SystemsContainerTest, AWalkGoesOnWithTheNextSystemWhenTheCurrentOneIsRemoved) {
    auto first = AddSystem("First", Init::Waits);
    AddSystem("Second");

    Engine::Task<void> walk = container->InitializeAsync();
    EXPECT_TRUE(container->Remove(first.get()));
    first->gate.SetResult();

    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_THAT(*journal, ElementsAre("init:First", "ready:First", "init:Second", "ready:Second"));
    // Only Second is left to count, so progress is 1 of 1.
    EXPECT_FLOAT_EQ(container->Progress(), 1.0f);
}

// Progress is settled when the walk ends at 2 of 2. Adding Late must not lower it to 2 of 3, and
// removing Late, which is ready by then, must not disturb it either.
TEST_F(SystemsContainerTest, ASystemAddedAfterTheWalkLeavesTheProgressAsItWas) {
    AddSystem("First");
    AddSystem("Second");
    Engine::Task<void> walk = container->InitializeAsync();
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    auto late = AddSystem("Late");
    late->InitializeAsync().Result();  // made ready by its owner, not by the container
    EXPECT_FLOAT_EQ(container->Progress(), 1.0f);
    EXPECT_TRUE(container->Remove(late.get()));
    EXPECT_FLOAT_EQ(container->Progress(), 1.0f);
}

// Sync systems are told about changes, not about the state found at start. The monitor is already
// online while Gated holds the walk, and the journal has no "Sync:online" until the device has
// been offline and come back.
TEST_F(SystemsContainerTest, SyncSystemsHearConnectivityChangesOnceTheWalkHasEnded) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto monitor =
        std::make_shared<MetaKit::NetworkMonitor>(std::vector<std::shared_ptr<MetaKit::INetworkProbe>>{
            std::make_shared<MetaKit::DeviceReachabilityProbe>()});
    // Replaces the container from SetUp, which has no monitor. This must come before AddSystem,
    // which adds to whatever container the member holds at that moment.
    container = std::make_shared<MetaKit::SystemsContainer>("arcade-tests", monitor, logger);
    auto gated = AddSystem("Gated", Init::Waits);
    AddSystem<KitTests::SyncSystem>("Sync");

    // The walk starts the monitor; its first answer arrives before the sync system is wired.
    Engine::Task<void> walk = container->InitializeAsync();
    EXPECT_TRUE(monitor->IsOnline());
    gated->gate.SetResult();
    ASSERT_TRUE(walk.IsCompletedSuccessfully());

    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // 70 frames are enough to pass the device probe's interval, so each reachability change is
    // seen by one step before the next is set.
    StepFrames(70);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    StepFrames(70);

    EXPECT_THAT(*journal, ElementsAre("init:Gated", "ready:Gated", "init:Sync", "ready:Sync", "Sync:offline",
                                      "Sync:online"));
    // Lets go of the container before the monitor it was given, and of both before the engine
    // teardown; as a fixture member, the container reference would otherwise last until after
    // TearDown.
    container.reset();
    monitor.reset();
}

}  // namespace
