// Cost of one analytics catalogue event, from the call to the services' records: the property map,
// its text metadata, the live-ops event sent through the in-process transport and taken by the
// live-ops service in the next scheduler pass (which appends it to its events file), the cloud
// analytics event (its record line) and, for the launch, the attribution event.
#include "bench/SignedInLedger.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tests/support/GlobalState.h"

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* Host = "liveops.analytics.bench";

// The catalogue over a signed-in live-ops service and the two stand-ins, all recording into a
// data folder of their own, logging warnings and worse only (as a run without --verbose does), so
// no debug line is built.
struct AnalyticsBenchWorld {
    AnalyticsBenchWorld() {
        TestSupport::ResetGlobals();
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
        folder = std::filesystem::temp_directory_path() / "arcade-analytics-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Application::OpenPersistentDataFolder(folder.string());
        Backend::LiveOpsOptions options;
        options.EventsPath = Backend::LiveOpsService::EventsFileIn(folder.string());
        service = std::make_shared<Backend::LiveOpsService>(options);
        const std::weak_ptr<Backend::LiveOpsService> weak = service;
        Backend::Endpoints::Register(
            Backend::Endpoints::Address("https", Host, 443),
            std::make_shared<Backend::LocalServiceTransport>(
                [weak](const Backend::TransportRequest& request) { return weak.lock()->Handle(request); }));
        const auto logger = std::make_shared<MetaKit::EngineLogger>();
        auto       authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> client) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn =
                    client->AuthenticateAsync("bench-user", {}, {});
                MetaKit::LiveOpsSession session = co_await signIn;
                co_return session;
            });
        const auto liveOps =
            std::make_shared<MetaKit::LiveOpsSystem>(logger, "https", Host, 443, "", authorizer, false);
        Bench::RunToCompletion(liveOps->InitializeAsync());
        catalogue = std::make_shared<CustomGameAnalyticsSystem>(
            liveOps,
            std::make_shared<QuorVella::CloudAnalyticsSystem>(
                logger, 43200, QuorVella::CloudAnalyticsSystem::DefaultRemoteConfigFilename),
            std::make_shared<QuorVella::AttributionSystem>(
                nullptr, logger, "benchapp", Sdk::AttributionEnvironment::Sandbox,
                Sdk::AttributionLogLevel::Info, false, false, true),
            logger);
    }
    ~AnalyticsBenchWorld() {
        catalogue.reset();
        TestSupport::ResetGlobals();
        service.reset();
        std::filesystem::remove_all(folder);
    }
    // One scheduler pass: what the last call sent arrives.
    static void Deliver() { Engine::Scheduler::Main().RunDue(); }

    std::filesystem::path                      folder;
    std::shared_ptr<Backend::LiveOpsService>   service;
    std::shared_ptr<CustomGameAnalyticsSystem> catalogue;
};

// The launch: one event to each of the three services, without properties.
void BM_CatalogueLaunchThroughTheThreeServices(benchmark::State& state) {
    AnalyticsBenchWorld bench;
    for (auto _ : state) {
        bench.catalogue->AppLaunch();
        AnalyticsBenchWorld::Deliver();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueLaunchThroughTheThreeServices);

// The exchange's cash-out: eleven properties of three kinds, to the live-ops and cloud services.
void BM_CatalogueCashoutThroughTheServices(benchmark::State& state) {
    AnalyticsBenchWorld bench;
    for (auto _ : state) {
        bench.catalogue->TokenCashout(20, 1, 2, 3, 200, 40, 500, "map01", "cash_map01", 4, "Day");
        AnalyticsBenchWorld::Deliver();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueCashoutThroughTheServices);

}  // namespace
