// Cost of one analytics catalogue event, from the call to the services' records: the property map,
// its text metadata, the live-ops event sent through the in-process transport and taken by the
// live-ops service in the next scheduler pass (which appends it to its events file), the cloud
// analytics event and, for the launch, the attribution event.
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/kit/core/EngineLogger.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/GlobalState.h"
#include "tests/support/TaskSupport.h"

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// The catalogue over a signed-in live-ops service, logging warnings and worse only (as a run
// does without --verbose), so no debug line is built.
struct AnalyticsBenchWorld {
    AnalyticsBenchWorld() {
        TestSupport::ResetGlobals();
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
        world = std::make_unique<TestSupport::AnalyticsWorld>(std::make_shared<MetaKit::EngineLogger>());
        Engine::Task<void> signIn = world->liveOps->InitializeAsync();
        TestSupport::StepUntilDone(signIn);
    }
    ~AnalyticsBenchWorld() {
        world.reset();
        TestSupport::ResetGlobals();
    }
    // One scheduler pass: what the last call sent arrives.
    static void Deliver() { Engine::Scheduler::Main().RunDue(); }

    std::unique_ptr<TestSupport::AnalyticsWorld> world;
};

// The launch: one event to each of the three services, without properties.
void BM_CatalogueLaunchThroughTheThreeServices(benchmark::State& state) {
    AnalyticsBenchWorld bench;
    for (auto _ : state) {
        bench.world->catalogue->AppLaunch();
        AnalyticsBenchWorld::Deliver();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLaunchThroughTheThreeServices);

// The exchange's cash-out: eleven properties of three kinds, to the live-ops and cloud services.
void BM_CatalogueCashoutThroughTheServices(benchmark::State& state) {
    AnalyticsBenchWorld bench;
    for (auto _ : state) {
        bench.world->catalogue->TokenCashout(20, 1, 2, 3, 200, 40, 500, "map01", "cash_map01", 4, "Day");
        AnalyticsBenchWorld::Deliver();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueCashoutThroughTheServices);

}  // namespace
