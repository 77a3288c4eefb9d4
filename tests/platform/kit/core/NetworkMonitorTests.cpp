/*
 * Runs the network monitor against probes whose answers the test controls, and steps engine time
 * to reach the next probe. The monitor starts offline, is online once each of its probes has
 * answered online, and raises ConnectivityChanged when that combined state changes. The first
 * round of probing happens inside Start, so reachability, probe flags and listeners have to be in
 * place before that call.
 */
#include "platform/kit/core/NetworkMonitor.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/DeviceReachabilityProbe.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Engine::NetworkReachability;
using ::testing::ElementsAre;

// A probe whose answer the test sets; it can also throw, or hold its answer until released.
class ScriptedProbe : public MetaKit::INetworkProbe {
public:
    ScriptedProbe(int intervalSeconds, int retries) : _intervalSeconds(intervalSeconds), _retries(retries) {}

    // The call is counted before the flags are looked at, so failed and stalled probes count too.
    // A throw wins over a stall, and it leaves the call itself instead of ending up in a returned
    // task.
    Engine::Task<bool> ProbeAsync(Engine::CancellationToken) override {
        ++calls;
        if (throws) {
            throw Engine::IOException("probe exploded");
        }
        if (stalls) {
            return Stalled(pending);
        }
        return Engine::Task<bool>::FromResult(online);
    }
    int IntervalSeconds() const override { return _intervalSeconds; }
    int Retries() const override { return _retries; }

    bool                               online = true;
    bool                               throws = false;
    bool                               stalls = false;
    Engine::TaskCompletionSource<bool> pending;  // answers a stalled probe
    int                                calls = 0;

private:
    // Takes the source by value so that the suspended coroutine does not depend on the probe's own
    // members.
    static Engine::Task<bool> Stalled(Engine::TaskCompletionSource<bool> pending) {
        const bool answer = co_await pending.Task();
        co_return answer;
    }

    int _intervalSeconds;
    int _retries;
};

class NetworkMonitorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Gives each test the same online starting point, whatever an earlier test left behind.
        Engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    std::shared_ptr<MetaKit::NetworkMonitor>
    MakeMonitor(std::vector<std::shared_ptr<MetaKit::INetworkProbe>> probes) {
        auto monitor = std::make_shared<MetaKit::NetworkMonitor>(std::move(probes), logger);
        // Subscribed before the caller can start the monitor, so the change raised by the first
        // answer is recorded as well.
        monitor->ConnectivityChanged.Subscribe([this](bool online) { changes.push_back(online); });
        return monitor;
    }

    std::shared_ptr<MetaKit::MemoryLogger> logger = std::make_shared<MetaKit::MemoryLogger>();
    std::vector<bool>                      changes;
};

TEST_F(NetworkMonitorTest, DeviceGoingOfflineAndBackRaisesTheConnectivityChange) {
    auto monitor = MakeMonitor({std::make_shared<MetaKit::DeviceReachabilityProbe>()});

    monitor->Start();
    EXPECT_TRUE(monitor->IsOnline());

    Engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    // 30 frames fall short of the device probe's interval; the 40 that follow pass it, so the new
    // reachability is noticed only then.
    StepFrames(30);
    EXPECT_TRUE(monitor->IsOnline()) << "the next probe is one interval away";
    StepFrames(40);
    EXPECT_FALSE(monitor->IsOnline());

    Engine::Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    StepFrames(70);
    EXPECT_TRUE(monitor->IsOnline());
    // The first true comes from Start, which takes the monitor from offline to online.
    EXPECT_THAT(changes, ElementsAre(true, false, true));
}

// A missing answer counts like an offline one: the device probe alone does not bring the monitor
// online, and no change is raised until the backend answers.
TEST_F(NetworkMonitorTest, OnlineOnlyWhenEveryProbeHasAnsweredOnline) {
    auto backend = std::make_shared<ScriptedProbe>(60, 0);
    backend->stalls = true;
    auto monitor = MakeMonitor({std::make_shared<MetaKit::DeviceReachabilityProbe>(), backend});

    monitor->Start();
    EXPECT_FALSE(monitor->IsOnline()) << "the backend probe has not answered yet";

    backend->pending.SetResult(true);
    EXPECT_TRUE(monitor->IsOnline());

    Engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    StepFrames(70);
    EXPECT_FALSE(monitor->IsOnline());
    EXPECT_THAT(changes, ElementsAre(true, false));
}

// With two retries, an offline answer changes the state only after the last retry agrees. Calls
// add up as 1 at Start, 2 at 60 s, 3 at 61 s and 4 at 62 s, and the monitor stays online until the
// fourth.
TEST_F(NetworkMonitorTest, OfflineAnswerIsRetriedBeforeItCounts) {
    auto probe = std::make_shared<ScriptedProbe>(60, 2);
    auto monitor = MakeMonitor({probe});
    monitor->Start();
    ASSERT_TRUE(monitor->IsOnline());

    probe->online = false;
    Engine::Runtime::Run(60.5f);  // the next probe, at 60 s
    EXPECT_EQ(probe->calls, 2);
    EXPECT_TRUE(monitor->IsOnline());

    Engine::Runtime::Run(1.0f);  // the first retry, at 61 s
    EXPECT_TRUE(monitor->IsOnline());
    Engine::Runtime::Run(1.0f);  // the second and last, at 62 s
    EXPECT_EQ(probe->calls, 4);
    EXPECT_FALSE(monitor->IsOnline());
}

TEST_F(NetworkMonitorTest, RetryThatSucceedsKeepsTheGameOnline) {
    auto probe = std::make_shared<ScriptedProbe>(60, 4);
    auto monitor = MakeMonitor({probe});
    monitor->Start();

    probe->online = false;
    Engine::Runtime::Run(61.5f);  // the next probe, at 60 s, and one retry, at 61 s
    probe->online = true;
    // The retry at 62 s finds the probe online again. The offline answers at 60 s and 61 s leave
    // no trace in changes, because the state never switched.
    Engine::Runtime::Run(1.0f);

    EXPECT_TRUE(monitor->IsOnline());
    EXPECT_THAT(changes, ElementsAre(true));
}

TEST_F(NetworkMonitorTest, ThrowingProbeCountsAsOfflineAndIsLogged) {
    auto probe = std::make_shared<ScriptedProbe>(60, 0);
    probe->throws = true;
    auto monitor = MakeMonitor({probe});

    monitor->Start();

    EXPECT_FALSE(monitor->IsOnline());
    // The monitor was offline before Start, so an offline result is no change and raises nothing.
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Warning, "probe exploded"));
}

TEST_F(NetworkMonitorTest, ThrowingListenerIsLoggedAndProbingGoesOn) {
    auto monitor = std::make_shared<MetaKit::NetworkMonitor>(
        std::vector<std::shared_ptr<MetaKit::INetworkProbe>>{
            std::make_shared<MetaKit::DeviceReachabilityProbe>()},
        logger);
    monitor->ConnectivityChanged.Subscribe(
        [](bool) { throw Engine::InvalidOperationException("listener broke"); });

    monitor->Start();
    Engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
    StepFrames(70);

    EXPECT_FALSE(monitor->IsOnline());
    // One error for the online change at Start and one for the offline change after 70 frames: the
    // state is updated and probing continues although the listener threw.
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 2u);
}

// With no probes nothing can say offline, but the state still turns online only at Start, and the
// change is raised as usual.
TEST_F(NetworkMonitorTest, MonitorWithoutProbesIsOnlineOnceStarted) {
    auto monitor = MakeMonitor({});
    EXPECT_FALSE(monitor->IsOnline());
    monitor->Start();
    EXPECT_TRUE(monitor->IsOnline());
    EXPECT_THAT(changes, ElementsAre(true));
}

TEST_F(NetworkMonitorTest, StoppedOrReleasedMonitorDropsALateAnswer) {
    auto probe = std::make_shared<ScriptedProbe>(1, 0);
    probe->stalls = true;
    auto monitor = MakeMonitor({probe});
    monitor->Start();

    // Drops the test's only reference while a probe is pending. The suspended flow must neither
    // report the late answer nor probe again, although 120 frames pass on a 1 s interval.
    monitor.reset();
    probe->pending.SetResult(true);
    StepFrames(120);

    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(NetworkMonitorTest, StopEndsTheProbing) {
    auto probe = std::make_shared<ScriptedProbe>(1, 0);
    auto monitor = MakeMonitor({probe});
    monitor->Start();
    monitor->Stop();
    EXPECT_FALSE(monitor->IsRunning());

    StepFrames(180);

    // The one call is the probe made inside Start; the 180 frames after Stop add none.
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(monitor->IsOnline()) << "the last state stays";
}

// The null entry is refused in the constructor, before any probing, so this needs no engine
// fixture.
TEST(NetworkMonitorConstructionTest, RefusesAnEmptyProbe) {
    EXPECT_THROW(MetaKit::NetworkMonitor({nullptr}), Engine::ArgumentNullException);
}

}  // namespace
