// Cost of the ledger's operations and of its synchronisation, over the shipped ledger
// configuration and an embedded backend reached through the in-process transport.
#include "ledger/core/PavroSystem.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using TembuPavro::Core::EntityCreationData;
using TembuPavro::Core::PavroSystem;

template <class T>
void Run(Engine::Task<T>&& task) {
    Engine::Task<T> held = std::move(task);
    for (int frame = 0; frame < 600 && !held.IsCompleted(); ++frame) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    if (!held.IsCompleted()) {
        throw std::runtime_error("a ledger task did not complete");
    }
    held.Result();
}

// A signed-in ledger over a fresh backend, as the game has it after start-up.
struct LedgerWorld {
    LedgerWorld() {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Runtime::Reset();
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::WallClock::Reset();
        server = std::make_shared<Backend::BackendServer>();
        Backend::KitSeed kit;
        kit.Validate();
        kitServer = Backend::KitServer::Install(*server, std::move(kit));
        const auto content =
            std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "backend" / "ledger";
        ledgerServer = Backend::LedgerServer::InstallFrom(*server, content.string());
        transport = std::make_shared<Backend::InProcessTransport>(server);
        auto client = std::make_shared<MetaKit::BackendClient>(transport, "defaultkey");
        auto authorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
            [](std::shared_ptr<MetaKit::BackendClient> c) -> Engine::Task<std::shared_ptr<MetaKit::Session>> {
                Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
                    c->AuthenticateDeviceAsync("bench-device");
                std::shared_ptr<MetaKit::Session> session = co_await signIn;
                co_return session;
            });
        backend = std::make_shared<MetaKit::BackendSystem>(logger, client, authorizer, nullptr);
        Run(backend->InitializeAsync());
        progressions = std::make_shared<MetaKit::ProgressionSystem>(logger, backend);
        Run(progressions->InitializeAsync());
        ledger = std::make_shared<PavroSystem>(backend, progressions, nullptr, logger);
        Run(ledger->InitializeAsync());
    }

    ~LedgerWorld() {
        ledger.reset();
        Engine::Runtime::Reset();
    }

    // `count` arcade machines of the first map under new ids.
    std::vector<std::string> CreateMachines(int64_t count) {
        std::vector<EntityCreationData> creations;
        std::vector<std::string>        ids;
        for (int64_t i = 0; i < count; ++i) {
            EntityCreationData creation;
            creation.EntityId = "bench_" + std::to_string(nextId++);
            creation.EntityType = "map01_arcade_machine";
            ids.push_back(creation.EntityId);
            creations.push_back(std::move(creation));
        }
        Run(ledger->CreateEntitiesAsync(std::move(creations)));
        return ids;
    }

    std::shared_ptr<MetaKit::MemoryLogger>       logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<Backend::BackendServer>      server;
    std::shared_ptr<Backend::KitServer>          kitServer;
    std::shared_ptr<Backend::LedgerServer>       ledgerServer;
    std::shared_ptr<Backend::InProcessTransport> transport;
    std::shared_ptr<MetaKit::BackendSystem>      backend;
    std::shared_ptr<MetaKit::ProgressionSystem>  progressions;
    std::shared_ptr<PavroSystem>                 ledger;
    int64_t                                      nextId = 0;
};

// A grant and a spending of the same amount, with N reservations held: each recomputes every net
// balance over the reservations and saves the resource delta.
void BM_LedgerGrantConsume(benchmark::State& state) {
    LedgerWorld world;
    world.ledger->GrantResources({{"gem", 1000}});
    for (int64_t i = 0; i < state.range(0); ++i) {
        world.ledger->PartiallyConsumeResources("reservation." + std::to_string(i), {{"gem", 1}});
    }
    for (auto _ : state) {
        world.ledger->GrantResources({{"gem", 5}});
        world.ledger->ConsumeResources({{"gem", 5}});
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerGrantConsume)->Arg(0)->Arg(16);

// An upgrade (and the level set that takes it back) with N entities in the ledger: every entity
// operation copies and recalculates the whole state.
void BM_LedgerUpgrade(benchmark::State& state) {
    LedgerWorld                    world;
    const std::vector<std::string> ids = world.CreateMachines(state.range(0));
    world.ledger->GrantResources({{"cash_map01", int64_t{1} << 40}});
    for (auto _ : state) {
        Run(world.ledger->UpgradeEntityAsync(ids.front()));
        Run(world.ledger->SetEntityLevelAsync(ids.front(), 0));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerUpgrade)->Arg(10)->Arg(100)->Arg(500);

// One synchronisation carrying N creations, N level sets and the resource amounts, answered by the
// embedded backend with the complete state.
void BM_LedgerSyncManyDeltas(benchmark::State& state) {
    LedgerWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> ids = world.CreateMachines(state.range(0));
        for (const std::string& id : ids) {
            Run(world.ledger->SetEntityLevelAsync(id, 2));
        }
        world.ledger->GrantResources({{"gem", 3}, {"cash_map01", 100}});
        state.ResumeTiming();

        Run(world.ledger->SyncAsync(true, false));

        state.PauseTiming();
        Run(world.ledger->ConsumeEntitiesAsync(ids));
        Run(world.ledger->SyncAsync(true, false));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LedgerSyncManyDeltas)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
